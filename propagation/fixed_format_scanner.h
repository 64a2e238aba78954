#pragma once
// A small formatted scanner for the element lines, with the semantics of the
// C library's sscanf for the few conversions the reader uses, but independent
// of the process locale (the exported functions run inside host programs that
// may have set a comma-decimal locale).
//
// Each conversion first skips white space (except character()), then reads at
// most `width` characters, stopping at the first one that cannot continue the
// number or word. Once a conversion fails, or the text ends, every later call
// fails too and leaves its destination untouched, as a scan that stopped.

#include <cstdint>

namespace sgp4ecef {

class FixedFormatScanner {
public:
    explicit FixedFormatScanner(const char* text) : cursor_(text) {}

    // A blank in a format: skips any amount of white space, including none.
    void skip_space();
    // %Nd and %Nld: optional sign and decimal digits.
    bool integer(int width, std::int64_t& value);
    // %Ns: a word of non-blank characters, NUL-terminated in `destination`,
    // which must hold width + 1 characters.
    bool word(int width, char* destination);
    // %1c: the next character, white space included.
    bool character(char& value);
    // %Nlf: a decimal (or hexadecimal, infinity, NaN) floating-point number,
    // rounded correctly.
    bool real(int width, double& value);

    bool failed() const { return failed_; }

private:
    const char* cursor_;
    bool failed_ = false;
};

}  // namespace sgp4ecef
