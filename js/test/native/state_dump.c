/* The native library's results for the JavaScript package's identity test
 * (js/test/identity.test.js): for every element set of the two-line files
 * named on the command line, at the instants of the test's grid,
 *
 *   states at whole seconds (sgp4ecef_states_at on the lines), statuses
 *   states at seconds with fractions (sgp4ecef_elements_states_at), statuses
 *   the same instants in teme, statuses
 *   geodetic coordinates and look angles of the fractional states
 *
 * written to standard output as raw little-endian doubles and int32s, set
 * after set. scripts/test.d/80-webassembly compiles it against
 * libsgp4ecef.so; the test computes the same bytes with the package. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sgp4ecef.h"

enum { kCount = 3000 };
static const int64_t kFirst = 1710000000;  /* 2024-03-09T16:00:00Z */
static const int64_t kStep = 397;          /* s: about 14 days in all */

static void put(const void* data, size_t bytes) {
    if (fwrite(data, 1, bytes, stdout) != bytes) {
        perror("state_dump");
        exit(1);
    }
}

static void dump_set(const char* line1, const char* line2) {
    static int64_t seconds[kCount];
    static double fractions[kCount], states[6 * kCount], lat_lon_h[3 * kCount], look[4 * kCount];
    static int32_t status[kCount];
    for (int i = 0; i < kCount; ++i) {
        seconds[i] = kFirst + kStep * i;
        fractions[i] = (double)((i * 7919) % 256) / 256.0; /* exact beside the seconds in a double */
    }
    sgp4ecef_states_at(line1, line2, seconds, kCount, states, status);
    put(states, sizeof states);
    put(status, sizeof status);
    sgp4ecef_mean_elements elements;
    sgp4ecef_elements_from_lines(line1, line2, &elements, NULL, 0);
    sgp4ecef_elements_states_in_frame(&elements, seconds, fractions, kCount, SGP4ECEF_FRAME_TEME, NULL, 0,
                                      states, status);
    put(states, sizeof states);
    put(status, sizeof status);
    sgp4ecef_elements_states_at(&elements, seconds, fractions, kCount, states, status);
    put(states, sizeof states);
    put(status, sizeof status);
    const sgp4ecef_station station = {52.0, 5.0, 10.0};
    sgp4ecef_geodetic(states, kCount, lat_lon_h);
    put(lat_lon_h, sizeof lat_lon_h);
    sgp4ecef_look_angles(&station, states, kCount, look);
    put(look, sizeof look);
}

int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a) {
        FILE* file = fopen(argv[a], "r");
        if (!file) {
            perror(argv[a]);
            return 1;
        }
        char previous[256] = "", line[256];
        while (fgets(line, sizeof line, file)) {
            line[strcspn(line, "\r\n")] = '\0';
            if (line[0] == '2' && previous[0] == '1' && strlen(line) >= 69 && strlen(previous) >= 69) {
                dump_set(previous, line);
            }
            strcpy(previous, line);
        }
        fclose(file);
    }
    return 0;
}
