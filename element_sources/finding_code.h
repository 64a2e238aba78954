#pragma once
// The codes of catalogue findings, shared by the readers and the catalogue
// layer (catalogue.h).

namespace sgp4ecef::element_sources {

// What a finding says, as a code; its values are those of the
// SGP4ECEF_FINDING_* codes of the C header. Reader findings (a set or a
// message left out) below 100; the element check's warnings on a kept set
// are 100 plus the check's code (SGP4ECEF_CHECK_*).
enum class FindingCode : int {
    name_line_like_element_line = 1,   // a name line that starts "1 " or "2 ": its set skipped
    line2_without_line1 = 2,
    name_line_at_end = 3,              // a name line with nothing after it
    name_line_without_line1 = 4,
    line1_at_end = 5,                  // a truncated set
    line1_without_line2 = 6,
    line_length = 7,                   // an element line of other than 69 characters
    record_refused = 8,                // a message (OMM record) that cannot be read
    text_not_read = 9,                 // the text, or a part of it, is no format read
    catalogue_number_i_or_o = 10,      // Alpha-5 with I or O
    catalogue_number_unreadable = 11,  // a two-line field that is no number
    element_check = 100,               // plus ElementFindingCode
};

}  // namespace sgp4ecef::element_sources
