/*
 * Decides whether a set matches the --select list. Digit items, and Alpha-5 items turned into
 * digits, are compared as numbers; any other item is a case-insensitive shell glob.
 */
#include "batch/selection.h"

#include <fnmatch.h>

#include <string>

#include "propagation/mean_elements.h"

namespace sgp4ecef::batch {

namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string_view without_leading_zeros(std::string_view digits) {
    // Keeps at least one digit, so "000" becomes "0" and "025544" becomes "25544".
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

}  // namespace

bool is_selected(const std::vector<std::string>& items, std::string_view catalog_number,
                 std::string_view name) {
    if (items.empty()) {
        return true;
    }
    const std::string catalog(catalog_number);
    const std::string name_text(name);
    for (const std::string& given : items) {
        // An Alpha-5 number ("A0000") selects by its value (100000), as digits do.
        std::string item = given;
        if (item.size() == 5 && item[0] >= 'A' && item[0] <= 'Z' && all_digits(item.substr(1))) {
            const std::int64_t number = catalog_number_from_text(item.c_str(), 5);
            // A negative result leaves the item as given; it then fails the digit test and is
            // matched as a glob.
            if (number >= 0) item = std::to_string(number);
        }
        if (all_digits(item)) {
            if (all_digits(catalog) &&
                without_leading_zeros(item) == without_leading_zeros(catalog)) {
                return true;
            }
            // An item of digits never falls through to glob matching.
            continue;
        }
        // The glob is the item as typed, tried against the name first, then against the catalogue
        // number.
        if (fnmatch(given.c_str(), name_text.c_str(), FNM_CASEFOLD) == 0 ||
            fnmatch(given.c_str(), catalog.c_str(), FNM_CASEFOLD) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace sgp4ecef::batch
