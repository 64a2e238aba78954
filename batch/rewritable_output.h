#pragma once
// The output written again where it began: a format whose header states the
// number of rows (npy) writes its header a second time when the number is
// known only at the end (--skip-failed, --min-elevation leave rows out).
// Only a regular file that is not opened for appending can be: a pipe or a
// terminal cannot seek, and a file opened for appending (>>) takes every
// write at its end.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace sgp4ecef::batch {

// Where `out` stands now (nothing written to it yet is pending), when it can
// be written again there later; nothing otherwise.
std::optional<std::int64_t> rewritable_position(std::FILE* out);

// Writes `bytes` at `position` (from rewritable_position), over what is
// there, and goes back to the end. False when a step fails.
bool rewrite_at(std::FILE* out, std::int64_t position, std::string_view bytes);

}  // namespace sgp4ecef::batch
