#pragma once
// Opening an input file (a catalogue, a --times file) with the system's
// reason when it cannot be read: "cat.tle: cannot open: No such file or
// directory". A directory is refused here: a stream opened on one reads
// nothing.

#include <fstream>
#include <string>

namespace sgp4ecef::batch {

// Opens `path` for binary reading into `in`. Returns false, with `error`
// set to "PATH: cannot open: REASON" (strerror's text), when it cannot.
bool open_input_file(const std::string& path, std::ifstream& in, std::string& error);

}  // namespace sgp4ecef::batch
