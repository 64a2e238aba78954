#pragma once
// Helpers of the sgp4ecef-batch tests: catalogue files in a scratch folder,
// runs of the built programs, CSV rows split into fields.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/element_sets.h"

namespace sgp4ecef::batch::testing {

using sgp4ecef::testing::ProgramRun;

// A file with the given bytes, removed at the end of the test.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& bytes) {
        char name[] = "/tmp/sgp4ecef_batch_test_XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        if (fd >= 0) {
            close(fd);
        }
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline ProgramRun run_batch(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "sgp4ecef-batch");
    return sgp4ecef::testing::run_program_at(SGP4ECEF_BATCH_EXECUTABLE, arguments);
}

inline ProgramRun run_console(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"sgp4ecef"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return sgp4ecef::testing::run_program_at(SGP4ECEF_EXECUTABLE, words);
}

// Three-line form of an element set.
inline std::string three_lines(const std::string& name, const sgp4ecef::testing::ElementSet& set) {
    return name + "\n" + set.line1 + "\n" + set.line2 + "\n";
}

inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

// The data rows of a CSV output (header left out), each split at commas
// (the test catalogues have no commas in their names).
inline std::vector<std::vector<std::string>> csv_rows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines = split(out, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            rows.push_back(split(lines[i], ','));
        }
    }
    return rows;
}

inline double number(const std::string& text) { return std::stod(text); }

// A CSV output as rows of named columns.
class Table {
public:
    explicit Table(const std::string& out)
        : header_(split(out.substr(0, out.find('\n')), ',')), rows_(csv_rows(out)) {}

    std::size_t size() const { return rows_.size(); }
    const std::string& text(std::size_t row, const char* name) const { return rows_[row][column(name)]; }
    double at(std::size_t row, const char* name) const { return number(text(row, name)); }

private:
    std::size_t column(const char* name) const {
        for (std::size_t i = 0; i < header_.size(); ++i) {
            if (header_[i] == name) return i;
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace sgp4ecef::batch::testing
