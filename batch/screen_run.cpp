/*
 * Runs a conjunction screen over the loaded sets and writes its events. run_screen copies the
 * elements and labels and marks the sets chosen by the primary list as primaries, by index. It
 * then calls screen_conjunctions and reports each set that failed to standard error. Every event
 * is formatted as a CSV row, a JSON line or a conjunction data message and written to out in
 * chunks. The returned totals count events, failed sets and refused messages.
 */
#include "batch/screen_run.h"

#include "element_sources/catalogue.h"
#include "earth_fixed/earth_fixed_state.h"
#include "screening/collision_probability.h"
#include "screening/conjunction_screen.h"
#include "screening/event_rows.h"
#include "text/instant_text.h"

namespace sgp4ecef::batch {

ScreenRunTotals run_screen(const std::vector<SetToRun>& sets, const ScreenRunSettings& settings,
                           std::FILE* out) {
    ScreenRunTotals totals;
    std::vector<MeanElements> elements;
    std::vector<screening::SetLabel> labels;
    elements.reserve(sets.size());
    labels.reserve(sets.size());
    screening::ScreeningSettings screen;
    screen.from = settings.from;
    screen.to = settings.to;
    screen.threshold_m = settings.threshold_m;
    screen.threads = settings.threads;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        elements.push_back(sets[i].elements);
        labels.push_back(screening::SetLabel{sets[i].catalog, sets[i].name});
        // Primaries are recorded by their index in sets, the same index the events carry in first
        // and second.
        if (!settings.primary.empty() &&
            element_sources::selects(settings.primary, sets[i].elements.catalog_number,
                                     sets[i].name)) {
            screen.primaries.push_back(i);
        }
    }
    // A primary list that selects nothing ends the run before screening: no rows, not even a
    // header, and primary_matched is false.
    if (!settings.primary.empty() && screen.primaries.empty()) {
        totals.primary_matched = false;
        return totals;
    }
    const screening::ScreeningResult result = screening::screen_conjunctions(elements, screen);
    for (const screening::ScreeningFinding& finding : result.findings) {
        const SetToRun& set = sets[finding.set];
        std::string text = "sgp4ecef-batch: " + set.where + ": " + set.label + ": " +
                           evaluation_status_text(static_cast<int>(finding.status));
        // A last valid instant before the window means the set failed from the start and was left
        // out.
        if (finding.last_valid < settings.from) {
            text += " at the window's start; not screened";
        } else {
            text += " after " + instant_text(finding.last_valid) + "; screened up to then";
        }
        text += '\n';
        std::fputs(text.c_str(), stderr);
    }
    totals.sets_failed = result.findings.size();
    std::string rows;
    const bool with_probability = settings.hard_body_radius_m > 0.0;
    // Only CSV gets a header, and it is written even when there are no events.
    if (!settings.jsonl && !settings.cdm) rows = screening::event_csv_header(with_probability);
    const double* sigma = settings.cdm_settings.sigma_m;
    const screening::PositionSigmas sigmas{sigma[0], sigma[1], sigma[2]};
    for (const screening::ConjunctionEvent& event : result.events) {
        // Both objects are given the same assumed sigmas.
        const double probability =
            with_probability ? screening::collision_probability(event, sigmas, sigmas,
                                                                settings.hard_body_radius_m)
                             : 0.0;
        const double* pc = with_probability ? &probability : nullptr;
        if (settings.cdm) {
            if (!append_cdm(rows, event, sets[event.first], sets[event.second],
                            settings.cdm_settings, pc)) {
                ++totals.messages_refused;
            }
        } else if (settings.jsonl) {
            screening::append_event_jsonl(rows, event, labels, pc);
        } else {
            screening::append_event_csv(rows, event, labels, pc);
        }
        // Flushes once the buffer passes 1 << 20 = 1048576 bytes, so a long screen does not hold
        // all its text at once.
        if (rows.size() > (1u << 20)) {
            std::fwrite(rows.data(), 1, rows.size(), out);
            rows.clear();
        }
    }
    std::fwrite(rows.data(), 1, rows.size(), out);
    // Counts every event, including those whose message was refused.
    totals.events = result.events.size();
    return totals;
}

}  // namespace sgp4ecef::batch
