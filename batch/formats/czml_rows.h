#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// CZML: a document packet, then one packet per set with its Earth-fixed
// positions as time-tagged samples.
const RowFormat& czml_rows();
}  // namespace sgp4ecef::batch
