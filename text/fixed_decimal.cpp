// Fixed-point decimal text of doubles: a fast path by one multiplication
// where it provably rounds as the exact value does, exact integer rounding on
// the double's bits otherwise.

#include "text/fixed_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/exact_decimal_units.h"

namespace sgp4ecef {

char* write_fixed(char* text, double value, int decimals) {
    switch (decimals) {
        case 6:
            return fixed_decimal_detail::write_fixed_of<6>(text, value);
        case 9:
            return fixed_decimal_detail::write_fixed_of<9>(text, value);
        default:
            break;
    }
    // Other precisions: the same exact rounding without the fast path.
    if (!(std::fabs(value) < 1.0e18 / static_cast<double>(kDecimalPowersOfTen[decimals]))) {
        return compat::to_chars(text, text + kFixedTextCapacity, value, std::chars_format::fixed,
                                decimals)
            .ptr;
    }
    const std::uint64_t units = exact_decimal_units(std::fabs(value), decimals);
    char* cursor = text;
    if (std::signbit(value)) {
        *cursor++ = '-';
    }
    cursor = std::to_chars(cursor, text + kFixedTextCapacity, units / kDecimalPowersOfTen[decimals]).ptr;
    if (decimals > 0) {
        *cursor++ = '.';
        std::uint64_t fraction = units % kDecimalPowersOfTen[decimals];
        for (int digit = decimals - 1; digit >= 0; --digit) {
            cursor[digit] = static_cast<char>('0' + fraction % 10u);
            fraction /= 10u;
        }
        cursor += decimals;
    }
    return cursor;
}

void append_fixed(std::string& out, double value, int decimals) {
    char text[kFixedTextCapacity];
    out.append(text, static_cast<std::size_t>(write_fixed(text, value, decimals) - text));
}

}  // namespace sgp4ecef
