// Console program: Earth-fixed position and velocity of one satellite at one
// instant or at an evenly spaced series of instants.
//
//   sgp4ecef -a LINE1 -b LINE2 -t START [-p STEP -c COUNT]
//
// Writes one report entry per successful evaluation to standard output and
// nothing else; a rejected command line prints nothing. The exit status is
// always 0.

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/console_run.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Entries carry no line breaks, but no byte may be translated either.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return sgp4ecef::run_console(argc, argv, stdout);
}
