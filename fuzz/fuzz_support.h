#pragma once
// Helpers shared by the fuzz targets: a check that stops the run loudly, and
// the decoding of input bytes into argument lists and integers.
//
// Every target defines LLVMFuzzerTestOneInput. Under clang with libFuzzer it
// is driven by the fuzzing engine; in every other build replay_main.cpp
// supplies a main that feeds it the files of a corpus.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A broken invariant: the message goes to standard error and the process
// aborts, which the fuzzing engine records as a crash with its input.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__,     \
                         #condition);                                                    \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

namespace sgp4ecef_fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Splits text at line feeds into words; the text after the last line feed is
// a word too, even when empty. A corpus file is then one argument a line.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> words;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            words.emplace_back(text.substr(begin));
            return words;
        }
        words.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// An argument vector over words, with the program name as element 0.
struct ArgumentList {
    explicit ArgumentList(const std::vector<std::string>& words_in) : words(words_in) {
        pointers.push_back("sgp4ecef");
        for (const std::string& word : words) {
            pointers.push_back(word.c_str());
        }
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(pointers.size()) - 1; }
    const char* const* argv() const { return pointers.data(); }

    std::vector<std::string> words;
    std::vector<const char*> pointers;
};

// Signed decimal text to a 64-bit integer: optional sign, digits up to the
// first other character, held at the ends of the 64-bit range. No digits
// gives 0.
inline std::int64_t decimal_to_int64(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range is the larger one.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value < (INT64_MIN + digit) / 10) {
            value = INT64_MIN;
        } else {
            value = value * 10 - digit;
        }
    }
    if (negative) {
        return value;
    }
    return value == INT64_MIN ? INT64_MAX : -value;
}

// The low 32 bits of a 64-bit integer as a signed 32-bit one, so that every
// 32-bit value, negative ones included, can be written in a corpus file.
inline std::int32_t low_32_bits(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace sgp4ecef_fuzz
