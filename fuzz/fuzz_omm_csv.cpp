// Fuzz target: the OMM CSV reader on arbitrary bytes, with the invariants
// of element_source_checks.h.

#include <cstdint>

#include "fuzz/element_source_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sgp4ecef_fuzz::read_and_check(sgp4ecef_fuzz::as_text(data, size),
                                  sgp4ecef::element_sources::InputFormat::csv);
    return 0;
}
