/*
 * Fills a record's look angles, Doppler shift and geodetic position from its state, as the run's
 * content asks.
 */
#include "batch/row_record.h"

#include "observer/doppler.h"

namespace sgp4ecef::batch {

bool complete_row_record(RowRecord& record, const RowRecordContent& content) {
    const EarthFixedState& state = *record.state;
    if (content.observer != nullptr) {
        record.look = content.observer->look_at(state);
        // The elevation test comes before the Doppler and geodetic work, so a row that is left out
        // costs only the look computation. Without an observer, the minimum is never applied.
        if (content.min_elevation_deg && record.look.elevation_deg < *content.min_elevation_deg) {
            return false;
        }
        if (content.columns.doppler) {
            record.doppler_hz =
                observer::doppler_shift_hz(content.columns.frequency_hz, record.look.range_rate_m_s);
        }
    }
    if (content.geodetic) {
        record.geodetic = geodetic_position(state.x, state.y, state.z);
    }
    return true;
}

}  // namespace sgp4ecef::batch
