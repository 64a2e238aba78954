#pragma once
// Records of comma-separated text (RFC 4180): fields in double quotes may
// hold commas, line breaks and doubled quotes (""); records end at LF or
// CR LF; a last record without a line end counts. Unquoted fields are taken
// as they stand (blanks included).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sgp4ecef::element_sources {

class CsvRecords {
public:
    explicit CsvRecords(std::string_view text) : text_(text) {}

    // The next record's fields (reusing the vector's strings); false at the
    // end of the text. Lines that are empty are skipped.
    bool next(std::vector<std::string>& fields);

    // 1-based line where the last record began.
    std::size_t line() const { return record_line_; }
    // Set when the last record ended inside a quoted field (the text ended
    // first): the record holds what was read.
    bool unterminated_quote() const { return unterminated_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t record_line_ = 0;
    bool unterminated_ = false;
};

}  // namespace sgp4ecef::element_sources
