#pragma once
// Conjunction events as rows: CSV (units in the column names) and JSON Lines,
// one row per event, the same columns in the same order in both.

#include <string>
#include <string_view>
#include <vector>

#include "screening/conjunction_screen.h"

namespace sgp4ecef::screening {

// How a set is shown in the rows.
struct SetLabel {
    std::string catalog;  // catalogue number text, digits
    std::string name;     // "" when none
};

// The CSV header line, ending with a line feed; with_probability adds the
// last column, collision_probability.
std::string event_csv_header(bool with_probability = false);

// One event's row, ending with a line feed: labels[event.first] and
// labels[event.second] name the two sets; probability, when not null, is
// written last (scientific notation, six significant digits).
void append_event_csv(std::string& out, const ConjunctionEvent& event,
                      const std::vector<SetLabel>& labels, const double* probability = nullptr);
void append_event_jsonl(std::string& out, const ConjunctionEvent& event,
                        const std::vector<SetLabel>& labels, const double* probability = nullptr);

// "1.234560e-05": a probability as the rows write it.
std::string probability_text(double probability);

// TCA as "2024-03-15T12:00:01.603Z": UTC to the millisecond.
std::string tca_text(std::int64_t tca_unix_ms);

// "start", "end" or "" (the minimum lies inside the window).
const char* window_edge_text(const ConjunctionEvent& event);

}  // namespace sgp4ecef::screening
