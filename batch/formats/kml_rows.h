#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// KML 2.2: a Document with one Placemark per set, its track as lines at their
// height.
const RowFormat& kml_rows();
}  // namespace sgp4ecef::batch
