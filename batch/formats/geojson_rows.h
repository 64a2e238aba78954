#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// GeoJSON (RFC 7946): a FeatureCollection with one ground-track Feature per
// set, and with --points one Point Feature per row.
const RowFormat& geojson_rows();
}  // namespace sgp4ecef::batch
