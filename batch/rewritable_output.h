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

// Whether several threads can write parts of one file at their own places
// (write_in_place): POSIX's pwrite; not on Windows.
bool writes_in_place();

// Writes `bytes` at `position` of the file under `out` without moving its
// position or touching its buffer; several threads may at once. False when
// the write fails.
bool write_in_place(std::FILE* out, std::int64_t position, std::string_view bytes);

// Moves `out` (whose buffer holds nothing pending) to `position`: after
// write_in_place, where the parts end.
bool move_to(std::FILE* out, std::int64_t position);

}  // namespace sgp4ecef::batch
