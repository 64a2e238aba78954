#pragma once
// The const element lines of the functions that explain themselves: each call
// reads its own copy of the first 69 characters, which the reader may repair.

#include <cstring>

#include "propagation/propagator.h"

namespace sgp4ecef {

// Copies the first 69 characters of a line into `copy` (70 bytes, NUL last).
// Returns false when the line is NULL or ends before 69 characters; reads no
// further than those 69 bytes.
inline bool copy_element_line(const char* line, char (&copy)[kElementLineLength + 1]) {
    if (line == nullptr || std::memchr(line, '\0', kElementLineLength) != nullptr) {
        return false;
    }
    std::memcpy(copy, line, kElementLineLength);
    copy[kElementLineLength] = '\0';
    return true;
}

}  // namespace sgp4ecef
