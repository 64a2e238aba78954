#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// JSON Lines: one object per row with CSV's column names as keys.
const RowFormat& jsonl_rows();
}  // namespace sgp4ecef::batch
