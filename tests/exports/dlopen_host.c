/*
 * Loads the shared library by path at run time, as a foreign program would,
 * finds both batch functions by their plain names and checks what they write.
 *
 *   dlopen_host PATH/libsgp4ecef.so
 *
 * Exit status 0 when every check passes; otherwise 1, with the failed checks
 * on standard error.
 */
#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "sgp4ecef.h"

typedef void(SGP4ECEF_CALL* PeriodFunction)(char*, char*, int64_t, int32_t, int32_t, double*);
typedef void(SGP4ECEF_CALL* TimesFunction)(char*, char*, const int64_t*, int32_t, double*);

/* A made-up low orbit (about 420 km, 51.6 degrees), epoch 2024-03-15 12:00 UTC. */
static const char kLine1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
static const char kLine2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
static const int64_t kEpoch = 1710504000;

enum { kCount = 5, kStep = 300 };

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "dlopen_host: FAILED: %s\n", what);
        ++failures;
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PATH_TO_LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "dlopen_host: %s\n", dlerror());
        return 1;
    }
    /* Object pointer to function pointer: the conversion POSIX guarantees. */
    PeriodFunction by_period;
    TimesFunction by_times;
    void* symbol = dlsym(library, "GenerateXYZByPeriod");
    memcpy(&by_period, &symbol, sizeof by_period);
    symbol = dlsym(library, "GenerateXYZByTimes");
    memcpy(&by_times, &symbol, sizeof by_times);
    check(by_period != NULL, "GenerateXYZByPeriod is exported");
    check(by_times != NULL, "GenerateXYZByTimes is exported");
    if (by_period == NULL || by_times == NULL) {
        return 1;
    }

    sgp4ecef_state_slot period_slots[kCount];
    sgp4ecef_state_slot times_slots[kCount];
    int64_t times[kCount];
    memset(period_slots, 0, sizeof period_slots);
    memset(times_slots, 0xff, sizeof times_slots);
    for (int i = 0; i < kCount; ++i) {
        times[i] = kEpoch + (int64_t)i * kStep;
    }

    /* Every call gets fresh copies: the lines are edited in place. */
    char line1[sizeof kLine1];
    char line2[sizeof kLine2];
    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    by_period(line1, line2, kEpoch, kStep, kCount, &period_slots[0].x);
    check(line1[44] == '.' && line1[53] == '.' && line2[25] == '.',
          "the caller's lines hold the reader's edits");

    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    by_times(line1, line2, times, kCount, &times_slots[0].x);

    check(sizeof(sgp4ecef_state_slot) == 48, "a slot is 48 bytes");
    check(memcmp(period_slots, times_slots, sizeof period_slots) == 0,
          "period and listed times write the same slots");
    for (int i = 0; i < kCount; ++i) {
        const sgp4ecef_state_slot* s = &period_slots[i];
        const double radius = sqrt(s->x * s->x + s->y * s->y + s->z * s->z);
        const double speed = sqrt(s->vx * s->vx + s->vy * s->vy + s->vz * s->vz);
        check(radius > 6400e3 && radius < 50000e3, "radius between 6400 km and 50000 km");
        check(speed > 1000.0 && speed < 9000.0, "speed of an Earth orbit");
        printf("%lld,%f,%f,%f,%f,%f,%f\n", (long long)times[i], s->x, s->y, s->z, s->vx, s->vy,
               s->vz);
    }
    dlclose(library);
    return failures == 0 ? 0 : 1;
}
