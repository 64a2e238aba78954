// Catalogues: the readers' sets turned into entries with one identity, one
// place and coded findings; the selection rule.

#include "element_sources/catalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "element_sources/two_line_catalogue.h"
#include "propagation/element_check.h"

namespace sgp4ecef::element_sources {

namespace {

// Byte tests on ASCII only, independent of the locale. folded lowers A-Z and returns every other
// byte, non-ASCII included, unchanged.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Empty text is not all digits, so an empty item is never a number to the selection rule.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

// Takes only spaces and tabs off both ends; the result views the same storage as the argument, so
// it must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The finding that refuses a two-line set whose catalogue number field
// (columns 3-7) is no number: Alpha-5 with I or O, or any other bytes.
CatalogueFinding number_refusal(const CatalogueSet& set) {
    CatalogueFinding finding;
    finding.line = set.line1_number;
    const std::string_view field = std::string_view(set.line1).substr(2, 5);
    const std::string shown = quoted(trimmed(field));
    if (field[0] == 'I' || field[0] == 'O') {
        finding.code = FindingCode::catalogue_number_i_or_o;
        finding.text = "line 1 of " + set.label + ": catalogue number " + shown +
                       " is not Alpha-5 (its letters leave out I and O); set skipped";
    } else {
        finding.code = FindingCode::catalogue_number_unreadable;
        finding.text = "line 1 of " + set.label + ": catalogue number " + shown +
                       " is no number (digits, or Alpha-5 A0000 .. Z9999); set skipped";
    }
    return finding;
}

}  // namespace

// The element check's findings on a two-line set, worded as the programs
// print them after "FILE:LINE: warning: ".
void check_entry(CatalogueSet& set) {
    // Only two-line sets are checked, and a set that already holds findings is left alone, so a
    // later call on a set checked during reading adds no duplicates.
    if (!set.two_line() || !set.findings.empty()) return;
    for (const ElementFinding& found : check_element_set(set.line1, set.line2)) {
        CatalogueFinding finding;
        // Element-check codes map onto a block of FindingCode that starts at element_check: check
        // code 3 becomes element_check + 3. The two enumerations must keep this order.
        finding.code = static_cast<FindingCode>(static_cast<int>(FindingCode::element_check) +
                                                static_cast<int>(found.code));
        // A warning on a set that stays in the catalogue, unlike the reader's findings and the
        // refusals.
        finding.skipped = false;
        finding.line = found.line == 2 ? set.line2_number : set.line1_number;
        finding.element_line = found.line;
        finding.column = found.column;
        std::string part = found.line == 0 ? std::string("the lines")
                                           : "line " + std::to_string(found.line == 2 ? 2 : 1);
        if (found.column > 0) part += " column " + std::to_string(found.column);
        finding.text = part + " of " + set.label + ": " + found.message;
        set.findings.push_back(std::move(finding));
    }
}

namespace {

// A number of the selection rule: digits, or Alpha-5; -1 for other text,
// -2 for digits beyond any catalogue number.
std::int64_t selection_number(std::string_view item) {
    // Leading zeros go, keeping at least one digit ("025544" gives 25544, "000" gives 0). More
    // than nine significant digits exceed any catalogue number and give -2, before the sum could
    // overflow.
    if (all_digits(item)) {
        while (item.size() > 1 && item.front() == '0') item.remove_prefix(1);
        if (item.size() > 9) return -2;
        std::int64_t value = 0;
        for (const char c : item) value = value * 10 + (c - '0');
        return value;
    }
    // Exactly a capital and four digits. A lowercase letter fails is_capital, so "a0000" is
    // matched as a glob instead.
    if (item.size() == 5 && is_capital(item[0]) && all_digits(item.substr(1))) {
        return catalog_number_from_text(item.data(), 5);  // -1 for I and O
    }
    return -1;
}

// A shell glob on bytes, ASCII case ignored: * any run, ? any byte, [...]
// a set of bytes (ranges a-z, ! or ^ first for its complement, ] first as
// itself), \ before a byte for that byte; a [ without its ] is itself.
bool glob_matches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;  // pattern index after the last *
    std::size_t star_text = 0;                  // text index that * has reached
    // Greedy matching with one backtrack point: on a mismatch, the pattern restarts after the
    // latest * and that * takes one more text byte. A later * replaces the earlier point.
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                star = ++p;
                star_text = t;
                continue;
            }
            if (c == '?') {
                ++p;
                ++t;
                continue;
            }
            if (c == '[') {
                std::size_t q = p + 1;
                const bool negated = q < pattern.size() && (pattern[q] == '!' || pattern[q] == '^');
                if (negated) ++q;
                bool found = false;
                bool first = true;
                // The first byte of the set is taken even when it is ']', so "[]a]" matches ']' or
                // 'a'.
                while (q < pattern.size() && (first || pattern[q] != ']')) {
                    first = false;
                    char low = pattern[q];
                    if (low == '\\' && q + 1 < pattern.size()) low = pattern[++q];
                    char high = low;
                    // A '-' before the closing ']' is no range, so "[a-]" matches 'a' or '-'.
                    if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']') {
                        q += 2;
                        high = pattern[q];
                        if (high == '\\' && q + 1 < pattern.size()) high = pattern[++q];
                    }
                    const char x = text[t];
                    // The byte matches the raw range or the folded one, so "[A-Z]" matches 'q'
                    // through 'a'..'z'.
                    if ((x >= low && x <= high) || (folded(x) >= folded(low) && folded(x) <= folded(high))) {
                        found = true;
                    }
                    ++q;
                }
                // The loop stopped on ']', so the set is closed. A byte the set does not match
                // falls through to backtracking.
                if (q < pattern.size()) {  // a closed set
                    if (found != negated) {
                        p = q + 1;
                        ++t;
                        continue;
                    }
                    advanced = false;
                } else if (text[t] == '[') {  // no ']': the '[' is itself
                    ++p;
                    ++t;
                    continue;
                }
            } else {
                char wanted = c;
                std::size_t next = p + 1;
                if (c == '\\' && p + 1 < pattern.size()) {
                    wanted = pattern[p + 1];
                    next = p + 2;
                }
                // A backslash that ends the pattern escapes nothing: no match.
                const bool dangling = c == '\\' && p + 1 == pattern.size();
                // Literal bytes compare with ASCII case folded, so "iss" matches "ISS".
                if (!dangling && folded(wanted) == folded(text[t])) {
                    p = next;
                    ++t;
                    advanced = true;
                    continue;
                }
            }
        }
        if (advanced) continue;
        // With no * seen yet, a mismatch cannot be undone.
        if (star == std::string_view::npos) return false;
        p = star;
        t = ++star_text;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

// 666 gives "00666" and 100000 gives "100000"; negative numbers give "". The buffer holds any long
// long with its sign.
std::string catalogue_number_text(std::int64_t catalog_number) {
    if (catalog_number < 0) return {};
    char text[24];
    std::snprintf(text, sizeof text, catalog_number < 100000 ? "%05lld" : "%lld",
                  static_cast<long long>(catalog_number));
    return text;
}

// Blanks are trimmed first, so " 98067A " converts like "98067A".
std::string object_id_text(std::string_view designator) {
    designator = trimmed(designator);
    // YYNNNP..: launch year, launch of the year, piece (one to three letters).
    std::size_t letters = 0;
    while (5 + letters < designator.size() && is_capital(designator[5 + letters])) ++letters;
    // Five digits then one to three capitals and nothing more. "98067A" gives year 98 >= 57, so
    // "1998-067A"; "24001B" gives "2024-001B". "1998-067A" fails the test (byte 5 is a digit) and
    // is returned as written.
    if (designator.size() >= 6 && designator.size() == 5 + letters && letters <= 3 &&
        all_digits(designator.substr(0, 5))) {
        const int year = (designator[0] - '0') * 10 + (designator[1] - '0');
        return std::string(year >= 57 ? "19" : "20") + std::string(designator.substr(0, 2)) + "-" +
               std::string(designator.substr(2));
    }
    return std::string(designator);
}

// Applies the same number and object-id rules that read_catalogue_entries applies to read sets; a
// negative number becomes -1 and an empty printed number.
CatalogueIdentity identity_of(const MeanElements& elements) {
    CatalogueIdentity identity;
    identity.catalog_number = elements.catalog_number < 0 ? -1 : elements.catalog_number;
    identity.catalogue_number = catalogue_number_text(identity.catalog_number);
    identity.name = elements.name;
    identity.object_id = object_id_text(elements.international_designator);
    return identity;
}

CatalogueReading read_catalogue_entries(std::string_view text, const CatalogueOptions& options) {
    SourceReading reading = read_element_source(text, options.format);
    CatalogueReading out;
    out.format = reading.format;
    out.findings.reserve(reading.findings.size());
    for (SourceFinding& found : reading.findings) {
        CatalogueFinding finding;
        // A text_not_read finding on a nonzero record refuses one message; on record 0 it stays a
        // finding on the whole text.
        finding.code = found.code == FindingCode::text_not_read && found.record != 0
                           ? FindingCode::record_refused
                           : found.code;
        finding.line = found.line;
        finding.record = found.record;
        finding.text = std::move(found.message);
        out.findings.push_back(std::move(finding));
    }
    bool refused_any = false;
    out.sets.reserve(reading.sets.size());
    for (SourcedElements& read : reading.sets) {
        CatalogueSet set;
        set.elements = read.elements;
        set.line = read.line;
        set.record = read.record;
        set.line1 = std::move(read.line1);
        set.line2 = std::move(read.line2);
        set.line1_number = read.line1_number;
        set.line2_number = read.line2_number;
        CatalogueIdentity& identity = set.identity;
        // Copied from read.elements, since set.elements is a copy and read's strings are moved
        // from below.
        identity.catalog_number = read.elements.catalog_number < 0 ? -1 : read.elements.catalog_number;
        identity.catalogue_number = catalogue_number_text(identity.catalog_number);
        identity.name = std::move(read.name);
        identity.object_id = object_id_text(read.object_id);
        if (set.two_line()) {
            set.label = set_label(identity.name, set.line1);
            // A two-line number that did not decode refuses the set: its finding is added, the
            // element check is skipped and the set is not kept.
            if (identity.catalog_number < 0) {
                out.findings.push_back(number_refusal(set));
                refused_any = true;
                continue;
            }
            // With check off, check_entry can run later on only the sets a caller selects.
            if (options.check) check_entry(set);
        } else {
            // Message sets are labelled by their quoted name, or by the printed number when
            // unnamed.
            set.label = identity.name.empty() ? identity.catalogue_number
                                              : element_sources::quoted(identity.name);
        }
        out.sets.push_back(std::move(set));
    }
    if (refused_any) {
        // The refusals among the reader's findings, in line order.
        std::stable_sort(out.findings.begin(), out.findings.end(),
                         [](const CatalogueFinding& a, const CatalogueFinding& b) {
                             return a.line < b.line;
                         });
    }
    return out;
}

bool open_text_file(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code status_error;
    // The error_code overload does not throw. A path whose status cannot be read is not a
    // directory here, and the open below reports it.
    if (std::filesystem::is_directory(path, status_error)) {
        error = path + ": cannot open: " + std::strerror(EISDIR);
        return false;
    }
    // errno is cleared so that only a value set by this open is reported; if it stays zero, EIO's
    // text is used.
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        const int reason = errno != 0 ? errno : EIO;
        error = path + ": cannot open: " + std::strerror(reason);
        return false;
    }
    return true;
}

bool read_whole_stream(std::istream& in, const std::string& shown, std::string& text,
                       std::string& error) {
    char block[1 << 16];
    text.clear();
    // The condition also takes the last partial block, where read fails at end of file but gcount
    // is above zero.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() is a read error: eof and fail are how every read here ends.
    if (in.bad()) {
        error = shown + ": cannot read";
        return false;
    }
    return true;
}

bool read_catalogue_file(const std::string& path, const CatalogueOptions& options,
                         CatalogueReading& reading, std::string& error) {
    std::ifstream in;
    std::string text;
    if (!open_text_file(path, in, error) || !read_whole_stream(in, path, text, error)) return false;
    // reading is assigned only on success; on false it is left as it was.
    reading = read_catalogue_entries(text, options);
    return true;
}

bool selects(const std::vector<std::string>& items, std::int64_t catalog_number,
             std::string_view name) {
    // No items select every set; otherwise the first item that matches decides.
    if (items.empty()) return true;
    const std::string printed = catalogue_number_text(catalog_number);
    for (const std::string& item : items) {
        const std::int64_t number = selection_number(item);
        // A numeric item matches only its number. -2 matches nothing and is not tried as a glob
        // either.
        if (number != -1) {
            if (number >= 0 && number == catalog_number) return true;
            continue;
        }
        const std::size_t dash = item.find('-');
        // dash > 0 keeps a leading '-' out of ranges. "25544-25600" selects 25544 to 25600. A high
        // side past any number (-2) opens the top to kLargestCatalogNumber; a low side of -2
        // selects nothing. If either side is no number ("25544-" or "ISS-x"), the item falls to
        // the glob.
        if (dash != std::string::npos && dash > 0) {
            const std::int64_t low = selection_number(std::string_view(item).substr(0, dash));
            const std::int64_t high = selection_number(std::string_view(item).substr(dash + 1));
            if (low != -1 && high != -1) {
                const std::int64_t top = high == -2 ? kLargestCatalogNumber : high;
                if (low >= 0 && catalog_number >= low && catalog_number <= top) return true;
                continue;
            }
        }
        // Matching the printed number too means "255*" selects 25544 and "00*" selects numbers
        // printed with leading zeros.
        if (glob_matches(item, name) || glob_matches(item, printed)) return true;
    }
    return false;
}

}  // namespace sgp4ecef::element_sources
