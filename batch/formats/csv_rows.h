#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// CSV rows (RFC 4180, header row).
const RowFormat& csv_rows();
}  // namespace sgp4ecef::batch
