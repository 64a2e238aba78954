/* Times GenerateXYZByPeriod in a process of its own, for the comparison of
 * the Windows DLL under Wine with the Linux shared library (scripts/bench):
 * Google Benchmark is not built for Windows here, and a whole-process timing
 * would mix Wine's start-up into the figure. It loads the library the way a
 * customer does, fills the low-orbit sample's slots at 60 s steps in batches
 * of 10 000 and prints the fastest batch's cost per slot in ns.
 *
 *   slot_timer LIBRARY [BATCHES]
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sgp4ecef.h"

#ifdef _WIN32
#include <windows.h>
typedef HMODULE Library;
static Library open_library(const char *path) { return LoadLibraryA(path); }
static void *find_function(Library library, const char *name) {
    return (void *)(uintptr_t)GetProcAddress(library, name);
}
static double now_ns(void) {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return (double)count.QuadPart * 1e9 / (double)frequency.QuadPart;
}
#else
#include <dlfcn.h>
#include <time.h>
typedef void *Library;
static Library open_library(const char *path) { return dlopen(path, RTLD_NOW); }
static void *find_function(Library library, const char *name) { return dlsym(library, name); }
static double now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}
#endif

typedef void(SGP4ECEF_CALL *PeriodFunction)(char *, char *, int64_t, int32_t, int32_t, double *);

enum { BATCH = 10000 };

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: slot_timer LIBRARY [BATCHES]\n");
        return 2;
    }
    const int batches = argc > 2 ? atoi(argv[2]) : 20;
    Library library = open_library(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "slot_timer: cannot load %s\n", argv[1]);
        return 2;
    }
    PeriodFunction period = (PeriodFunction)find_function(library, "GenerateXYZByPeriod");
    if (period == NULL) {
        fprintf(stderr, "slot_timer: no GenerateXYZByPeriod in %s\n", argv[1]);
        return 2;
    }
    static double slots[6 * BATCH];
    double best = 1e300;
    double checksum = 0.0;
    for (int b = 0; b < batches; ++b) {
        /* Fresh copies each call: the reader edits the lines in place. */
        char line1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
        char line2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
        const double start = now_ns();
        period(line1, line2, 1710504000 + (int64_t)b * 60 * BATCH, 60, BATCH, slots);
        const double elapsed = now_ns() - start;
        if (elapsed < best) {
            best = elapsed;
        }
        checksum += slots[0];
    }
    printf("%.1f ns per slot (fastest of %d batches of %d; checksum %.6f)\n", best / BATCH, batches, BATCH, checksum);
    return 0;
}
