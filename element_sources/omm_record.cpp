// Keyword values of one message to mean elements, with the refusals.

#include "element_sources/omm_record.h"

#include <array>
#include <type_traits>

#include "element_sources/omm_values.h"
#include "element_sources/two_line_catalogue.h"

namespace sgp4ecef::element_sources {

namespace {

// The keywords of the message that carry the elements, the metadata that
// decides whether they are SGP4's, and the header's. Others are ignored.
constexpr std::array<std::string_view, 28> kKeywords = {
    "CCSDS_OMM_VERS", "CREATION_DATE", "ORIGINATOR", "MESSAGE_ID", "OBJECT_NAME", "OBJECT_ID",
    "CENTER_NAME", "REF_FRAME", "REF_FRAME_EPOCH", "TIME_SYSTEM", "MEAN_ELEMENT_THEORY", "EPOCH",
    "MEAN_MOTION", "SEMI_MAJOR_AXIS", "ECCENTRICITY", "INCLINATION", "RA_OF_ASC_NODE",
    "ARG_OF_PERICENTER", "MEAN_ANOMALY", "GM", "EPHEMERIS_TYPE", "CLASSIFICATION_TYPE",
    "NORAD_CAT_ID", "ELEMENT_SET_NO", "REV_AT_EPOCH", "BSTAR", "MEAN_MOTION_DOT",
    "MEAN_MOTION_DDOT"};

// The index of a keyword in kKeywords, at compile time for the literals
// below (-1 for no keyword).
constexpr int keyword_index_of(std::string_view key) {
    // Linear search, usable at compile time. The OMM_KEYWORD macro passes the result through
    // std::integral_constant, which forces the search to run during compilation. A misspelt
    // literal then becomes -1 rather than a runtime lookup.
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
        if (kKeywords[k] == key) return static_cast<int>(k);
    }
    return -1;
}

// A keyword known at compile time: its index.
#define OMM_KEYWORD(name) std::integral_constant<int, keyword_index_of(name)>::value

// Strips only space, tab, CR and LF at either end; form feed and vertical tab stay. The view
// points into the caller's string, so it lives only as long as that string.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                             text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// ASCII-only case folding: 'a'..'z' are shifted up by 32 and every other byte is compared as is.
// So "teme" matches "TEME", but accented letters never fold.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// The fields by keyword, with the first repeated keyword.
class FieldIndex {
public:
    // A cached keyword of -1 or above is trusted; only -2 ("not yet") triggers a lookup. Unknown
    // keys (-1) are skipped, so their repeats never count.
    explicit FieldIndex(const std::vector<OmmKeyValue>& fields) {
        for (const OmmKeyValue& field : fields) {
            const int index = field.keyword >= -1 ? field.keyword : omm_keyword_index(field.key);
            if (index < 0) continue;
            const auto k = static_cast<std::size_t>(index);
            const std::string_view value = trim(field.value);
            const bool present = !field.null && !value.empty();
            // Two values of one keyword: which one is meant is unknown.
            if (seen_[k] && repeated_.empty()) repeated_ = std::string(kKeywords[k]);
            seen_[k] = true;
            if (present) values_[k] = value;
            present_[k] = present;
        }
    }
    // The value of the keyword of that index; nullptr when absent, null or empty.
    const std::string_view* find(int keyword) const {
        // keyword must be a valid index into kKeywords (0 .. 27). Callers pass the constants built
        // from keyword_index_of, never -1 from an unknown name.
        const auto k = static_cast<std::size_t>(keyword);
        return present_[k] ? &values_[k] : nullptr;
    }
    const std::string& repeated() const { return repeated_; }

private:
    std::array<std::string_view, kKeywords.size()> values_{};
    std::array<bool, kKeywords.size()> present_{};
    std::array<bool, kKeywords.size()> seen_{};
    std::string repeated_;
};

// Builds a single reason such as `EPOCH "2026-13-01" is not a date`, so each refusal names the
// keyword, the offending text and why.
std::string field_problem(std::string_view key, std::string_view value, const std::string& why) {
    return std::string(key) + " " + element_sources::quoted(value) + " " + why;
}

// Copies text into a fixed NUL-terminated field that is all zeros, cut at
// a character boundary of UTF-8 when it is too long. (A byte loop: names
// are a few bytes, and the block copy the compiler makes of memcpy and
// memset here costs more to start than the copy itself.)
void copy_text(std::string_view text, char* to, std::size_t room) {
    // One byte is kept back for the terminating NUL, which is already there because the field was
    // zeroed. If the cut lands on a UTF-8 continuation byte (10xxxxxx), n backs off to the start
    // of that character. Example: room 3, bytes 61 C3 A9 62 ("aéb"): n starts at 2, text[2] is A9,
    // a continuation byte, so n becomes 1 and only "a" is copied.
    std::size_t n = text.size() < room - 1 ? text.size() : room - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xc0u) == 0x80u) --n;
    for (std::size_t k = 0; k < n; ++k) to[k] = text[k];
}

}  // namespace

// The key is trimmed first, so " EPOCH " finds EPOCH. The size test comes before key[0], so an
// empty key returns -1 without reading past its end.
int omm_keyword_index(std::string_view key) {
    key = trim(key);
    // Length and first letter tell most keywords apart before the bytes do.
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
        const std::string_view keyword = kKeywords[k];
        if (keyword.size() == key.size() && keyword[0] == key[0] && keyword == key) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool is_omm_keyword(std::string_view key) { return omm_keyword_index(key) >= 0; }

// The first non-null, non-blank OBJECT_NAME is used, otherwise the first NORAD_CAT_ID. A name
// always wins over a number. With only NORAD_CAT_ID 25544 in record 17, the label is `record 17
// (NORAD_CAT_ID "25544")`.
std::string record_label(std::size_t record, const std::vector<OmmKeyValue>& fields) {
    std::string label = "record " + std::to_string(record);
    std::string_view name;
    std::string_view number;
    for (const OmmKeyValue& field : fields) {
        if (field.null) continue;
        const int keyword = field.keyword >= -1 ? field.keyword : omm_keyword_index(field.key);
        if (keyword == OMM_KEYWORD("OBJECT_NAME") && name.empty()) name = trim(field.value);
        if (keyword == OMM_KEYWORD("NORAD_CAT_ID") && number.empty()) number = trim(field.value);
    }
    if (!name.empty()) return label + " (OBJECT_NAME " + element_sources::quoted(name) + ")";
    if (!number.empty()) return label + " (NORAD_CAT_ID " + element_sources::quoted(number) + ")";
    return label;
}

OmmOutcome read_omm_fields(const std::vector<OmmKeyValue>& fields) {
    OmmOutcome out;
    const FieldIndex index(fields);
    // Duplicates are reported before anything else, because with two values the one meant is
    // unknown and every later check would read just one of them.
    if (!index.repeated().empty()) {
        out.problem = index.repeated() + " is given more than once";
        return out;
    }

    // Not SGP4 mean elements: refused before the numbers are looked at.
    struct Expected {
        std::string_view key;
        std::string_view value;
        const char* what;
        int keyword;
    };
    static constexpr Expected kSgp4Metadata[] = {
        {"MEAN_ELEMENT_THEORY", "SGP4", "mean elements of another theory",
         keyword_index_of("MEAN_ELEMENT_THEORY")},
        {"REF_FRAME", "TEME", "elements in another reference frame", keyword_index_of("REF_FRAME")},
        {"CENTER_NAME", "EARTH", "an orbit about another centre", keyword_index_of("CENTER_NAME")},
        {"TIME_SYSTEM", "UTC", "an epoch in another time system", keyword_index_of("TIME_SYSTEM")},
    };
    // Each of these keywords is optional: an absent one passes, and only a present value that
    // differs, ignoring case, refuses. Example: REF_FRAME "GCRF" gives `not SGP4 elements:
    // REF_FRAME is "GCRF" (elements in another reference frame), expected TEME`.
    for (const Expected& expected : kSgp4Metadata) {
        const std::string_view* value = index.find(expected.keyword);
        if (value != nullptr && !equal_ignoring_case(*value, expected.value)) {
            out.problem = "not SGP4 elements: " + std::string(expected.key) + " is " +
                          element_sources::quoted(*value) + " (" + expected.what + "), expected " +
                          std::string(expected.value);
            return out;
        }
    }
    if (const std::string_view* type = index.find(OMM_KEYWORD("EPHEMERIS_TYPE"))) {
        std::int64_t value = 0;
        // The range 0 .. 0 makes integer_value reject anything but zero, including non-numeric
        // text. The SGP4-XP note is added only when the text is exactly "4", so "04" is refused
        // without it.
        if (!integer_value(*type, 0, 0, value).empty()) {
            out.problem = "not SGP4 elements: EPHEMERIS_TYPE is " + element_sources::quoted(*type) +
                          (*type == "4" ? " (SGP4-XP, whose drag terms differ)" : "") +
                          ", expected 0";
            return out;
        }
    }

    MeanElements& e = out.elements;
    // Zeroing here is what makes absent optional numbers 0, and what gives the name fields their
    // terminators for copy_text further down.
    e = MeanElements{};
    e.classification = 'U';

    // The numbers, in the order of the message's data.
    struct Decimal {
        std::string_view key;
        int keyword;
        bool mandatory;
        bool exponent_form;
    };
    static constexpr Decimal kDecimals[] = {
        {"MEAN_MOTION", keyword_index_of("MEAN_MOTION"), true, false},
        {"ECCENTRICITY", keyword_index_of("ECCENTRICITY"), true, false},
        {"INCLINATION", keyword_index_of("INCLINATION"), true, false},
        {"RA_OF_ASC_NODE", keyword_index_of("RA_OF_ASC_NODE"), true, false},
        {"ARG_OF_PERICENTER", keyword_index_of("ARG_OF_PERICENTER"), true, false},
        {"MEAN_ANOMALY", keyword_index_of("MEAN_ANOMALY"), true, false},
        {"BSTAR", keyword_index_of("BSTAR"), true, true},
        {"MEAN_MOTION_DOT", keyword_index_of("MEAN_MOTION_DOT"), false, false},
        {"MEAN_MOTION_DDOT", keyword_index_of("MEAN_MOTION_DDOT"), false, true},
    };
    // Parallel to kDecimals: entry k of each array belongs together, so the two must keep the same
    // order and count.
    double* const destinations[] = {
        &e.mean_motion_rev_per_day, &e.eccentricity, &e.inclination_deg, &e.raan_deg,
        &e.arg_perigee_deg, &e.mean_anomaly_deg, &e.bstar_per_earth_radius,
        &e.mean_motion_dot_rev_per_day2, &e.mean_motion_ddot_rev_per_day3};

    // EPOCH is checked before the other numbers, so a message lacking both EPOCH and MEAN_MOTION
    // is reported as missing EPOCH.
    const std::string_view* epoch = index.find(OMM_KEYWORD("EPOCH"));
    if (epoch == nullptr) {
        out.problem = "EPOCH is missing";
        return out;
    }
    if (std::string why = epoch_value(*epoch, e.epoch_year, e.epoch_day_of_year); !why.empty()) {
        out.problem = field_problem("EPOCH", *epoch, why);
        return out;
    }
    // Stops at the first missing mandatory value or unreadable text, so only one reason is ever
    // given. Absent optional rates keep their 0.0.
    for (std::size_t k = 0; k < std::size(kDecimals); ++k) {
        const Decimal& d = kDecimals[k];
        const std::string_view* text = index.find(d.keyword);
        if (text == nullptr) {
            if (d.mandatory) {
                out.problem = std::string(d.key) + " is missing";
                return out;
            }
            continue;
        }
        // BSTAR and MEAN_MOTION_DDOT accept the exponent-form reader; every other value goes
        // through decimal_value.
        const std::string why =
            d.exponent_form ? exponent_form_value(*text, *destinations[k]) : decimal_value(*text, *destinations[k]);
        if (!why.empty()) {
            out.problem = field_problem(d.key, *text, why);
            return out;
        }
    }
    // The negated test also refuses NaN, for which every comparison is false. find cannot return
    // null here, because ECCENTRICITY is mandatory and has just been read.
    if (!(e.eccentricity >= 0.0 && e.eccentricity < 1.0)) {
        out.problem = field_problem("ECCENTRICITY", *index.find(OMM_KEYWORD("ECCENTRICITY")),
                                    "is outside 0 .. 1 (0 included, 1 not)");
        return out;
    }
    // Refuses 0, negative values and NaN alike, for the same reason as the eccentricity check
    // above.
    if (!(e.mean_motion_rev_per_day > 0.0)) {
        out.problem = field_problem("MEAN_MOTION", *index.find(OMM_KEYWORD("MEAN_MOTION")), "is not above 0");
        return out;
    }

    // The whole numbers.
    struct Whole {
        std::string_view key;
        int keyword;
        std::int64_t low;
        std::int64_t high;
        bool mandatory;
    };
    static constexpr Whole kWholes[] = {
        {"NORAD_CAT_ID", keyword_index_of("NORAD_CAT_ID"), 0, kLargestCatalogNumber, true},
        {"ELEMENT_SET_NO", keyword_index_of("ELEMENT_SET_NO"), 0, 2147483647, false},
        {"REV_AT_EPOCH", keyword_index_of("REV_AT_EPOCH"), 0, 2147483647, false},
    };
    // Absent optional counts stay 0. The loop bound of 3 must match the size of kWholes.
    std::int64_t values[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view* text = index.find(kWholes[k].keyword);
        if (text == nullptr) {
            if (kWholes[k].mandatory) {
                out.problem = std::string(kWholes[k].key) + " is missing";
                return out;
            }
            continue;
        }
        const std::string why = integer_value(*text, kWholes[k].low, kWholes[k].high, values[k]);
        if (!why.empty()) {
            out.problem = field_problem(kWholes[k].key, *text, why);
            return out;
        }
    }
    e.catalog_number = values[0];
    // The cast cannot change the value, because the upper bound given to integer_value was
    // 2147483647, the int32 maximum.
    e.element_set_number = static_cast<std::int32_t>(values[1]);
    e.revolution_number = static_cast<std::int32_t>(values[2]);

    if (const std::string_view* c = index.find(OMM_KEYWORD("CLASSIFICATION_TYPE"))) {
        // Accepts a single byte from 0x21 to 0x7e: printable ASCII without space. A multi-byte
        // UTF-8 letter counts as more than one byte and is refused.
        if (c->size() != 1 || static_cast<unsigned char>((*c)[0]) < 0x21 ||
            static_cast<unsigned char>((*c)[0]) > 0x7e) {
            out.problem = field_problem("CLASSIFICATION_TYPE", *c, "is not one letter");
            return out;
        }
        e.classification = (*c)[0];
    }
    if (const std::string_view* name = index.find(OMM_KEYWORD("OBJECT_NAME"))) {
        // clean_name makes the text valid UTF-8 without controls; the trim then removes blanks
        // that cleaning may leave at either end.
        out.name = std::string(trim(clean_name(*name)));
    }
    if (const std::string_view* id = index.find(OMM_KEYWORD("OBJECT_ID"))) {
        out.object_id = std::string(trim(clean_name(*id)));
    }
    // (e was made all zeros above.)
    copy_text(out.name, e.name, sizeof e.name);
    // The fixed-size copies can be shorter than out.name and out.object_id, which keep the full
    // text.
    copy_text(out.object_id, e.international_designator, sizeof e.international_designator);
    return out;
}

}  // namespace sgp4ecef::element_sources
