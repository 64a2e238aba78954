/*
 * A program that uses an installed sgp4ecef the way a foreign C program
 * would: built with the flags of the pkg-config file or with the CMake
 * package, run against the installed libsgp4ecef.so.
 *
 *   consumer LINE1 LINE2 T...
 *
 * Prints the version of the header and of the library on the first line,
 * then one line "t,x,y,z,vx,vy,vz" per instant that sgp4ecef_states_at
 * evaluates (m and m/s, with %f: fields 3 to 9 of the console program's
 * entries) and "t,failed: TEXT" for an instant that fails. Exit status 0 when
 * every instant was evaluated, 1 otherwise, 2 on a usage error.
 */
#include <sgp4ecef.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>

#define MAX_INSTANTS 16

int main(int argc, char** argv) {
    if (argc < 4 || argc - 3 > MAX_INSTANTS) {
        fprintf(stderr, "usage: consumer LINE1 LINE2 T... (at most %d instants)\n", MAX_INSTANTS);
        return 2;
    }
    int32_t count = argc - 3;
    int64_t times[MAX_INSTANTS];
    for (int32_t i = 0; i < count; ++i) {
        times[i] = strtoll(argv[3 + i], NULL, 10);
    }
    double output[6 * MAX_INSTANTS];
    int32_t status[MAX_INSTANTS];
    int32_t evaluated = sgp4ecef_states_at(argv[1], argv[2], times, count, output, status);
    if (evaluated == SGP4ECEF_REFUSED) {
        fprintf(stderr, "consumer: the library refused the element lines\n");
        return 2;
    }

    printf("header %s, library %s\n", SGP4ECEF_VERSION_STRING, sgp4ecef_version());
    for (int32_t i = 0; i < count; ++i) {
        if (status[i] != SGP4ECEF_SUCCESS) {
            printf("%" PRId64 ",failed: %s\n", times[i], sgp4ecef_status_text(status[i]));
            continue;
        }
        const double* s = output + 6 * i;
        printf("%" PRId64 ",%f,%f,%f,%f,%f,%f\n", times[i], s[0], s[1], s[2], s[3], s[4], s[5]);
    }
    return evaluated == count ? 0 : 1;
}
