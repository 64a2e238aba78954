// The English texts of the evaluation statuses, beside their codes.

#include "earth_fixed/earth_fixed_state.h"

namespace sgp4ecef {

// Gives the fixed English text for a status code by casting the integer to EvaluationStatus. The
// pointer returned is to a string literal, so the caller may keep it for the whole run and must
// not free it.
const char* evaluation_status_text(int code) {
    switch (static_cast<EvaluationStatus>(code)) {
        case EvaluationStatus::kSuccess:
            return "success";
        case EvaluationStatus::kMeanEccentricityOutOfRange:
            return "mean eccentricity out of range";
        case EvaluationStatus::kMeanMotionNotPositive:
            return "mean motion not positive";
        case EvaluationStatus::kPerturbedEccentricityOutOfRange:
            return "perturbed eccentricity out of range";
        case EvaluationStatus::kSemiLatusRectumNegative:
            return "semi-latus rectum negative";
        case EvaluationStatus::kDecayed:
            return "decayed";
        case EvaluationStatus::kInstantOutsideCalendar:
            // The bounds in this text are the instants that kEarliestUnixTime and kLatestUnixTime
            // in utc_calendar.h allow, so changing one set of bounds means changing the other.
            return "instant outside 1969-12-31T12:00:00Z .. 3001-01-01T20:59:59Z";
        case EvaluationStatus::kTooFarFromEpoch:
            return "instant too far from the element epoch";
        case EvaluationStatus::kNotFinite:
            return "state not finite";
        case EvaluationStatus::kFractionOutOfRange:
            return "fraction of a second outside 0 .. 1";
        case EvaluationStatus::kNoEarthOrientationData:
            return "no Earth orientation data for this instant";
    }
    // Any code that matches none of the cases above ends here, so every integer gets a printable
    // text.
    return "unknown status";
}

}  // namespace sgp4ecef
