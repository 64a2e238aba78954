#pragma once
// One orbit mean-elements message as keyword = value texts, whatever file
// format it came in (CSV row, JSON object, XML segment, KVN block), turned
// into mean elements: the value rule of omm_values.h for every number, the
// checks that refuse what SGP4 cannot use, one reason when it is refused.

#include <string>
#include <string_view>
#include <vector>

#include "propagation/mean_elements.h"

namespace sgp4ecef::element_sources {

// A keyword and its text as the message gives it (blanks at either end are
// ignored). A null or empty value counts as absent.
struct OmmKeyValue {
    std::string key;
    std::string value;
    bool null = false;
    // The keyword's index (omm_keyword_index of the key) when the reader
    // has looked it up already, as CSV does once for its header; -2: not yet.
    int keyword = -2;
};

// What a message gives: the elements, or the reason it was refused.
struct OmmOutcome {
    MeanElements elements{};
    std::string name;       // OBJECT_NAME, cleaned (valid UTF-8, no controls); "" when none
    std::string object_id;  // OBJECT_ID, the international designator; "" when none
    std::string problem;    // "" when read; else e.g. "EPOCH \"2026-13-01\" is not a date"
};

// Reads a message's fields. Mandatory: EPOCH, MEAN_MOTION, ECCENTRICITY,
// INCLINATION, RA_OF_ASC_NODE, ARG_OF_PERICENTER, MEAN_ANOMALY, NORAD_CAT_ID,
// BSTAR. Optional (0 or 'U' when absent): MEAN_MOTION_DOT, MEAN_MOTION_DDOT,
// ELEMENT_SET_NO, REV_AT_EPOCH, CLASSIFICATION_TYPE, EPHEMERIS_TYPE,
// OBJECT_NAME, OBJECT_ID. Refused as not SGP4 mean elements: EPHEMERIS_TYPE
// other than 0, MEAN_ELEMENT_THEORY other than SGP4, REF_FRAME other than
// TEME, CENTER_NAME other than EARTH, TIME_SYSTEM other than UTC. Other
// keywords are ignored. A keyword given twice refuses the message.
OmmOutcome read_omm_fields(const std::vector<OmmKeyValue>& fields);

// How a message is named in findings: `record 17 (OBJECT_NAME "ISS (ZARYA)")`,
// or with NORAD_CAT_ID when it has no name, or `record 17` alone.
std::string record_label(std::size_t record, const std::vector<OmmKeyValue>& fields);

// The keywords the readers know, for the formats that must tell a keyword
// from other text (KVN, the CSV header).
bool is_omm_keyword(std::string_view key);

// The index of a keyword among those the readers know, or -1 (blanks at
// either end ignored): for OmmKeyValue::keyword.
int omm_keyword_index(std::string_view key);

}  // namespace sgp4ecef::element_sources
