#pragma once
#include "batch/formats/row_format.h"

namespace sgp4ecef::batch {
// NumPy .npy: one binary record per row (see npy_rows.cpp).
const RowFormat& npy_rows();
}  // namespace sgp4ecef::batch
