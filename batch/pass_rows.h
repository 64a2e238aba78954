#pragma once
// Rows of sgp4ecef-batch --passes: one row per pass, CSV with a header (units
// in the column names) or JSON Lines with the same keys and, in addition,
// every local maximum of the pass. A set whose evaluation fails inside the
// window ends with a row that has its status and, as aos_utc/aos_unix, the
// first failing instant.
//
// Columns, in order:
//   catalog_number,name,
//   aos_utc,aos_unix,aos_azimuth_deg,aos_range_m,
//   culmination_utc,culmination_unix,culmination_azimuth_deg,culmination_elevation_deg,
//   culmination_range_m,
//   los_utc,los_unix,los_azimuth_deg,los_range_m,
//   duration_s,aos_illumination,culmination_illumination,los_illumination,
//   sunlit_s,visible_s,sun_elevation_deg,
//   [aos_frequency_hz,aos_doppler_hz,culmination_frequency_hz,culmination_doppler_hz,
//    los_frequency_hz,los_doppler_hz,]   (with --frequency)
//   flags,status
// Times to the millisecond; angles with three decimals, ranges with one,
// seconds with three, frequencies with one. flags: starts_in_progress,
// ends_in_progress, ends_at_failure, joined by '|' (empty when none).

#include <optional>
#include <string>
#include <string_view>

#include "observer/pass_finder.h"

namespace sgp4ecef::batch {

struct PassColumns {
    std::optional<double> frequency_hz;  // the Doppler columns when given
};

class PassFormat {
public:
    virtual ~PassFormat() = default;
    virtual std::string header(const PassColumns& columns) const = 0;
    // One pass of a set, appended.
    virtual void pass(std::string& out, const PassColumns& columns, std::string_view catalog,
                      std::string_view name, const observer::Pass& pass) const = 0;
    // The row that ends a set's list when the search stopped early.
    virtual void failure(std::string& out, const PassColumns& columns, std::string_view catalog,
                         std::string_view name, const observer::PassList& list) const = 0;
};

// "csv" or "jsonl", or nullptr.
const PassFormat* find_pass_format(std::string_view name);

}  // namespace sgp4ecef::batch
