/*
 * Builds the columns of one --passes row after the set's catalog number and name: each is a key,
 * its text and whether JSON writes it as a bare number. Event times are first rounded to the
 * millisecond, then written twice, as UTC text and as Unix seconds, each padded to exactly three
 * decimals. The Doppler columns come from each event's range rate, and only when a frequency is
 * given. pass_column_names runs the same builder on an empty pass, so the header keys always match
 * the row order.
 */
#include "batch/formats/pass_columns.h"

#include <algorithm>
#include <cmath>

#include "observer/doppler.h"
#include "text/fixed_decimal.h"
#include "text/instant_text.h"

namespace sgp4ecef::batch {

namespace {

constexpr int kPassSecondsDecimals = 3;
constexpr int kPassFrequencyDecimals = 1;

// An event's instant rounded to the millisecond.
UnixTime millisecond_time(std::int64_t seconds, double fraction) {
    // The fraction is rounded to whole milliseconds, and a round-up to 1000 carries into the next
    // second: seconds 10 and fraction 0.9996 give 1000 ms, so the result is 11 s and 0 ns. Because
    // ms stays below 1000, ms * 1000000 fits the 32-bit nanosecond field.
    std::int64_t ms = static_cast<std::int64_t>(std::llround(fraction * 1000.0));
    std::int64_t whole = seconds;
    if (ms >= 1000) {
        whole += 1;
        ms -= 1000;
    }
    return UnixTime{whole, static_cast<std::uint32_t>(ms * 1000000)};
}

std::string flags_text(const observer::Pass& p) {
    std::string out;
    // Joins the flags with '|', so that no flags give an empty text and two flags give
    // "starts_in_progress|ends_in_progress".
    const auto add = [&out](const char* word) {
        if (!out.empty()) out.push_back('|');
        out.append(word);
    };
    if (p.starts_in_progress) add("starts_in_progress");
    if (p.ends_in_progress) add("ends_in_progress");
    if (p.ends_at_failure) add("ends_at_failure");
    return out;
}

// A time text with exactly three decimals (the millisecond), so that the
// times of a column line up: ".75" and "" padded to ".750" and ".000",
// before the 'Z' of a UTC text.
std::string three_decimals(std::string text) {
    // A trailing 'Z' is taken off first, so that the zeros go before it and it is put back
    // afterwards.
    const bool utc = !text.empty() && text.back() == 'Z';
    if (utc) text.pop_back();
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += ".000";
    } else {
        // Pads to three decimals: "12.75" has two digits after the point, so one '0' is added to
        // give "12.750". A text that already has three or more decimals gets nothing added.
        text.append(3 - std::min<std::size_t>(3, text.size() - point - 1), '0');
    }
    if (utc) text += 'Z';
    return text;
}

}  // namespace

std::string pass_fixed(double value, int decimals) {
    std::string out;
    append_fixed(out, value, decimals);
    return out;
}

void append_pass_time_columns(std::vector<PassColumn>& c, const char* utc_key,
                              const char* unix_key, std::int64_t seconds, double fraction) {
    const UnixTime t = millisecond_time(seconds, fraction);
    c.push_back({utc_key, three_decimals(instant_text(t)), false});
    // format_unix_seconds writes into the buffer and returns the length of its text, which builds
    // the string.
    char buffer[kInstantTextCapacity];
    c.push_back({unix_key,
                 three_decimals(std::string(buffer, format_unix_seconds(t.seconds, t.nanoseconds, buffer))),
                 true});
}

std::vector<PassColumn> pass_columns(const PassColumns& columns, const observer::Pass& p) {
    const auto fixed = pass_fixed;
    std::vector<PassColumn> c;
    // The most columns one pass can have is 28: 22 without --frequency plus the 6 frequency and
    // Doppler columns. Reserving 32 covers them all.
    c.reserve(32);
    append_pass_time_columns(c, "aos_utc", "aos_unix", p.aos.seconds, p.aos.fraction);
    c.push_back({"aos_azimuth_deg", fixed(p.aos.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"aos_range_m", fixed(p.aos.look.range_m, kPassRangeDecimals), true});
    append_pass_time_columns(c, "culmination_utc", "culmination_unix", p.culmination.seconds,
                             p.culmination.fraction);
    c.push_back({"culmination_azimuth_deg", fixed(p.culmination.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"culmination_elevation_deg", fixed(p.culmination.look.elevation_deg, kPassAngleDecimals), true});
    c.push_back({"culmination_range_m", fixed(p.culmination.look.range_m, kPassRangeDecimals), true});
    append_pass_time_columns(c, "los_utc", "los_unix", p.los.seconds, p.los.fraction);
    c.push_back({"los_azimuth_deg", fixed(p.los.look.azimuth_deg, kPassAngleDecimals), true});
    c.push_back({"los_range_m", fixed(p.los.look.range_m, kPassRangeDecimals), true});
    c.push_back({"duration_s", fixed(p.duration_s, kPassSecondsDecimals), true});
    c.push_back({"aos_illumination", observer::illumination_text(p.aos.illumination), false});
    c.push_back({"culmination_illumination", observer::illumination_text(p.culmination.illumination), false});
    c.push_back({"los_illumination", observer::illumination_text(p.los.illumination), false});
    c.push_back({"sunlit_s", fixed(p.sunlit_s, kPassSecondsDecimals), true});
    c.push_back({"visible_s", fixed(p.visible_s, kPassSecondsDecimals), true});
    c.push_back({"sun_elevation_deg", fixed(p.sun_elevation_deg, kPassAngleDecimals), true});
    // For each of AOS, culmination and LOS, the event's range rate gives both the received
    // frequency and the Doppler shift of the transmitted frequency f.
    if (columns.frequency_hz) {
        const double f = *columns.frequency_hz;
        const observer::PassEvent* events[3] = {&p.aos, &p.culmination, &p.los};
        const char* keys[3][2] = {{"aos_frequency_hz", "aos_doppler_hz"},
                                  {"culmination_frequency_hz", "culmination_doppler_hz"},
                                  {"los_frequency_hz", "los_doppler_hz"}};
        for (int i = 0; i < 3; ++i) {
            const double rate = events[i]->look.range_rate_m_s;
            c.push_back({keys[i][0], fixed(observer::received_frequency_hz(f, rate), kPassFrequencyDecimals), true});
            c.push_back({keys[i][1], fixed(observer::doppler_shift_hz(f, rate), kPassFrequencyDecimals), true});
        }
    }
    c.push_back({"flags", flags_text(p), false});
    c.push_back({"status", "ok", false});
    return c;
}

// The column names, from an empty pass.
std::vector<std::string> pass_column_names(const PassColumns& columns) {
    std::vector<std::string> names;
    // Only the keys are kept, because the values of a default pass are never shown.
    for (const PassColumn& c : pass_columns(columns, observer::Pass{})) names.emplace_back(c.key);
    return names;
}

}  // namespace sgp4ecef::batch
