#pragma once
// One console run, with its report written to a caller's stream, so that the
// whole program can be driven in-process (the program entry, the fuzz target
// of the console run, the tests of bad command lines).

#include <cstdio>

namespace sgp4ecef {

// Runs the console program on an argument list.
//
// argc, argv  the process arguments; element 0 is the program name
// out         receives the report entries (and nothing else); flushed before
//             the return
// returns 0 in every case: a rejected command line and a failed evaluation
// write nothing, and nothing is ever written anywhere but to out
int run_console(int argc, const char* const* argv, std::FILE* out);

}  // namespace sgp4ecef
