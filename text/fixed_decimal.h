#pragma once
// Doubles as fixed-point decimal text, exactly as C's "%.Nf" writes them in
// the C locale: the exact binary value rounded to N decimals, a halfway case
// to the even neighbour, "-" kept on negative values that round to zero
// ("-0.000000"). The one writer of every face's numbers: the console
// program's entries and the companion program's rows print the same text for
// the same number.

#include <cstddef>
#include <string>

namespace sgp4ecef {

// Longest text of one fixed number: sign, 309 integer digits, point, 9
// decimals.
inline constexpr std::size_t kFixedTextCapacity = 400;

// Writes "%.{decimals}f" of value at text (room for kFixedTextCapacity
// characters) and returns the end; decimals 0 to 9; any double, NaN and
// infinity as to_chars writes them.
char* write_fixed(char* text, double value, int decimals);

// The same, appended to a string.
void append_fixed(std::string& out, double value, int decimals);

}  // namespace sgp4ecef
