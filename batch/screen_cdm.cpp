/*
 * Writes one screening event as a keyword-value Conjunction Data Message. append_cdm first
 * propagates both element sets to TCA and takes each state into the GCRS frame. If either step
 * fails it returns false before anything is written. Only then does it build the whole message in
 * a local string through line(), which pads keywords into an aligned column, and append it to out
 * with a blank line after. fixed, utc_ms and utc turn numbers and Unix instants into the text the
 * keywords carry.
 */
#include "batch/screen_cdm.h"

#include "frames/frame_state.h"
#include "screening/event_rows.h"
#include "text/fixed_decimal.h"
#include "text/instant_text.h"

namespace sgp4ecef::batch {

namespace {

void line(std::string& out, const char* keyword, const std::string& value,
          const char* unit = nullptr) {
    // Keywords in a column of 24 characters, as messages are usually laid out.
    const std::string_view key(keyword);
    out += key;
    // Example: "TCA" is 3 characters and gets 21 spaces. "INTERNATIONAL_DESIGNATOR" is exactly 24
    // and gets a single space, so its equals sign sits one column further right.
    out.append(key.size() < 24 ? 24 - key.size() : 1, ' ');
    out += "= ";
    out += value;
    // A null unit writes no bracket, as for the text-only keywords.
    if (unit != nullptr) {
        out += " [";
        out += unit;
        out += ']';
    }
    out += '\n';
}

// Returns the value with the given number of decimals, through append_fixed on an empty string.
std::string fixed(double value, int decimals) {
    std::string text;
    append_fixed(text, value, decimals);
    return text;
}

// UTC as the message writes it: "2024-03-15T12:00:01.603", no zone letter.
std::string utc_ms(std::int64_t unix_ms) {
    std::string text = screening::tca_text(unix_ms);
    // Removes the final character, the zone letter the message leaves out.
    text.pop_back();
    return text;
}

// The same trimming for whole-second instants, used for the bounds of the screening window.
std::string utc(std::int64_t unix_s) {
    std::string text = instant_text(unix_s);
    text.pop_back();
    return text;
}

}  // namespace

bool append_cdm(std::string& out, const screening::ConjunctionEvent& event,
                const SetToRun& first, const SetToRun& second, const CdmSettings& settings,
                const double* probability) {
    // Both states in GCRF at TCA, m and m/s.
    EarthFixedState gcrf[2];
    // Indexed by o, so gcrf[0] and OBJECT1 belong to first, and gcrf[1] and OBJECT2 to second.
    const SetToRun* sets[2] = {&first, &second};
    for (int o = 0; o < 2; ++o) {
        // A fresh record for each set, initialised from its mean elements before it is evaluated.
        SatelliteRecord record{};
        initialise_from_mean_elements(sets[o]->elements, record);
        EvaluationStatus status{};
        gcrf[o] = frames::state_in_frame(record, event.tca, frames::Frame::kGcrs,
                                         settings.earth_orientation, nullptr, status);
        // Returning here, before m is filled, is what leaves out untouched on failure.
        if (status != EvaluationStatus::kSuccess) return false;
    }
    std::string m;
    line(m, "CCSDS_CDM_VERS", "1.0");
    line(m, "CREATION_DATE", settings.creation_date);
    line(m, "ORIGINATOR", "SGP4ECEF");
    // Names the first set, or gives its catalogue text when it has no name.
    line(m, "MESSAGE_FOR", first.name.empty() ? first.catalog : first.name);
    // Pairs the two catalogue texts with TCA in milliseconds, so two events of the same pair at
    // different instants get different ids.
    line(m, "MESSAGE_ID", "SGP4ECEF-" + first.catalog + "-" + second.catalog + "-" +
                              std::to_string(event.tca_unix_ms));
    m += "COMMENT Screened on mean elements (SGP4/SDP4 theory states); no covariance comes with\n";
    m += "COMMENT them: the covariance below is an assumed one, the same for every object.\n";
    line(m, "TCA", utc_ms(event.tca_unix_ms));
    line(m, "MISS_DISTANCE", fixed(event.miss_distance_m, 6), "m");
    line(m, "RELATIVE_SPEED", fixed(event.relative_speed_m_s, 6), "m/s");
    const char* const position_keys[3] = {"RELATIVE_POSITION_R", "RELATIVE_POSITION_T",
                                          "RELATIVE_POSITION_N"};
    const char* const velocity_keys[3] = {"RELATIVE_VELOCITY_R", "RELATIVE_VELOCITY_T",
                                          "RELATIVE_VELOCITY_N"};
    for (int c = 0; c < 3; ++c) line(m, position_keys[c], fixed(event.relative_position_rtn_m[c], 6), "m");
    for (int c = 0; c < 3; ++c) line(m, velocity_keys[c], fixed(event.relative_velocity_rtn_m_s[c], 6), "m/s");
    line(m, "START_SCREEN_PERIOD", utc(settings.from));
    line(m, "STOP_SCREEN_PERIOD", utc(settings.to));
    line(m, "SCREEN_VOLUME_FRAME", "RTN");
    line(m, "SCREEN_VOLUME_SHAPE", "ELLIPSOID");
    // All three semi-axes are the threshold, so the ellipsoid is the sphere of that radius that
    // the screen used.
    for (const char* key : {"SCREEN_VOLUME_X", "SCREEN_VOLUME_Y", "SCREEN_VOLUME_Z"}) {
        line(m, key, fixed(settings.threshold_m, 3), "m");
    }
    // COLLISION_PROBABILITY and its method appear only when the caller passes a probability.
    if (probability != nullptr) {
        line(m, "COLLISION_PROBABILITY", screening::probability_text(*probability));
        // The two-dimensional integral of the combined Gaussian over the
        // hard-body disc in the encounter plane.
        line(m, "COLLISION_PROBABILITY_METHOD", "FOSTER-1992");
    }
    // The lower triangle of the 6x6 position-velocity covariance, row by row: row i holds i+1
    // entries, so 1+2+...+6 = 21. Indices 0, 2 and 5 are the diagonal position terms.
    const char* const covariance_keys[21] = {
        "CR_R", "CT_R", "CT_T", "CN_R", "CN_T", "CN_N",
        "CRDOT_R", "CRDOT_T", "CRDOT_N", "CRDOT_RDOT",
        "CTDOT_R", "CTDOT_T", "CTDOT_N", "CTDOT_RDOT", "CTDOT_TDOT",
        "CNDOT_R", "CNDOT_T", "CNDOT_N", "CNDOT_RDOT", "CNDOT_TDOT", "CNDOT_NDOT"};
    for (int o = 0; o < 2; ++o) {
        const SetToRun& set = *sets[o];
        line(m, "OBJECT", o == 0 ? "OBJECT1" : "OBJECT2");
        line(m, "OBJECT_DESIGNATOR", set.catalog);
        line(m, "CATALOG_NAME", "SATCAT");
        line(m, "OBJECT_NAME", set.name.empty() ? "UNKNOWN" : set.name);
        line(m, "INTERNATIONAL_DESIGNATOR", set.object_id.empty() ? "UNKNOWN" : set.object_id);
        line(m, "EPHEMERIS_NAME", "NONE");
        line(m, "COVARIANCE_METHOD", "DEFAULT");
        line(m, "MANEUVERABLE", "N/A");
        line(m, "ORBIT_CENTER", "EARTH");
        line(m, "REF_FRAME", "GCRF");
        line(m, "GRAVITY_MODEL", "WGS-84 J2 J3 J4 (mean-element theory)");
        line(m, "ATMOSPHERIC_MODEL", "NONE (B* drag term)");
        line(m, "N_BODY_PERTURBATIONS", "MOON,SUN (deep space only)");
        line(m, "SOLAR_RAD_PRESSURE", "NO");
        line(m, "EARTH_TIDES", "NO");
        line(m, "INTRACK_THRUST", "NO");
        const EarthFixedState& s = gcrf[o];
        // m and m/s to the message's km and km/s
        line(m, "X", fixed(s.x / 1000.0, 9), "km");
        line(m, "Y", fixed(s.y / 1000.0, 9), "km");
        line(m, "Z", fixed(s.z / 1000.0, 9), "km");
        line(m, "X_DOT", fixed(s.vx / 1000.0, 12), "km/s");
        line(m, "Y_DOT", fixed(s.vy / 1000.0, 12), "km/s");
        line(m, "Z_DOT", fixed(s.vz / 1000.0, 12), "km/s");
        // The assumed covariance: the positions' variances on the diagonal,
        // nothing known of the velocities.
        for (int k = 0; k < 21; ++k) {
            double value = 0.0;
            // Only CR_R, CT_T and CN_N get a value, the squared sigma; for example sigma_m[1] =
            // 200 gives CT_T = 40000 m**2. The other 18 entries stay 0.
            if (k == 0) value = settings.sigma_m[0] * settings.sigma_m[0];
            if (k == 2) value = settings.sigma_m[1] * settings.sigma_m[1];
            if (k == 5) value = settings.sigma_m[2] * settings.sigma_m[2];
            // The unit depends on row and column. Position-position terms (k < 6) are m**2.
            // Velocity-velocity terms (k = 9, 13, 14 and 18 to 20) are m**2/s**2. The mixed terms
            // are m**2/s.
            const char* unit = k < 6 ? "m**2" : (k == 9 || k == 13 || k == 14 || k >= 18) ? "m**2/s**2" : "m**2/s";
            line(m, covariance_keys[k], fixed(value, 6), unit);
        }
    }
    out += m;
    // The blank line after each message separates consecutive messages in out.
    out += '\n';
    return true;
}

}  // namespace sgp4ecef::batch
