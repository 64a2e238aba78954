/*
 * Loads the shared library by path at run time, as a foreign program would,
 * finds the exported functions by their plain names and checks what they
 * write: the two batch functions, and the functions that explain themselves
 * through the types and codes of the header compiled as C.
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

/* Each typedef mirrors one exported signature and carries the header's SGP4ECEF_CALL, so calls
   through the looked-up address match the library's own. The two batch functions take writable
   char* lines, while the sgp4ecef_* functions take const char*. */
typedef void(SGP4ECEF_CALL* PeriodFunction)(char*, char*, int64_t, int32_t, int32_t, double*);
typedef void(SGP4ECEF_CALL* TimesFunction)(char*, char*, const int64_t*, int32_t, double*);
typedef int32_t(SGP4ECEF_CALL* StatesAtFunction)(const char*, const char*, const int64_t*, int32_t,
                                                 double*, int32_t*);
typedef const char*(SGP4ECEF_CALL* StatusTextFunction)(int32_t);
typedef const char*(SGP4ECEF_CALL* VersionFunction)(void);
typedef int32_t(SGP4ECEF_CALL* CheckFunction)(const char*, const char*, sgp4ecef_check_finding*,
                                              int32_t);
typedef int32_t(SGP4ECEF_CALL* FromLinesFunction)(const char*, const char*,
                                                  sgp4ecef_mean_elements*,
                                                  sgp4ecef_check_finding*, int32_t);
typedef int32_t(SGP4ECEF_CALL* ElementsStatesFunction)(const sgp4ecef_mean_elements*,
                                                       const int64_t*, const double*, int32_t,
                                                       double*, int32_t*);

/* A made-up low orbit (about 420 km, 51.6 degrees), epoch 2024-03-15 12:00 UTC. */
static const char kLine1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
static const char kLine2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
/* Unix seconds of the element set's epoch in kLine1, the reference for every instant below. */
static const int64_t kEpoch = 1710504000;

/* Five instants 300 s apart: 0, 300, 600, 900 and 1200 s after kEpoch. */
enum { kCount = 5, kStep = 300 };

/* check never stops the run, so one run reports every failed check before main turns the count
   into the exit status. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "dlopen_host: FAILED: %s\n", what);
        ++failures;
    }
}

/* Exit status 2 is kept for a wrong argument count, apart from the 1 of a failed load or check. */
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PATH_TO_LIBRARY\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW resolves every reference at load, so a missing dependency fails here rather than at
       a later call. RTLD_LOCAL keeps the library's symbols out of the global namespace. */
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "dlopen_host: %s\n", dlerror());
        return 1;
    }
    /* Object pointer to function pointer: the conversion POSIX guarantees. */
    PeriodFunction by_period;
    TimesFunction by_times;
    void* symbol = dlsym(library, "GenerateXYZByPeriod");
    /* A missing symbol leaves NULL in the function pointer, which the checks below catch before
       any call. */
    memcpy(&by_period, &symbol, sizeof by_period);
    symbol = dlsym(library, "GenerateXYZByTimes");
    memcpy(&by_times, &symbol, sizeof by_times);
    check(by_period != NULL, "GenerateXYZByPeriod is exported");
    check(by_times != NULL, "GenerateXYZByTimes is exported");
    /* Stops before calling through a NULL pointer. */
    if (by_period == NULL || by_times == NULL) {
        return 1;
    }

    sgp4ecef_state_slot period_slots[kCount];
    sgp4ecef_state_slot times_slots[kCount];
    int64_t times[kCount];
    memset(period_slots, 0, sizeof period_slots);
    /* The two arrays start from different bytes, zeros and all-ones, so the comparison after the
       calls passes only if both functions wrote every byte of every slot. */
    memset(times_slots, 0xff, sizeof times_slots);
    for (int i = 0; i < kCount; ++i) {
        /* Widening i before the multiply keeps the sum in 64 bits. These are exactly the instants
           GenerateXYZByPeriod derives from kEpoch, kStep and kCount. */
        times[i] = kEpoch + (int64_t)i * kStep;
    }

    /* Every call gets fresh copies: the lines are edited in place. */
    char line1[sizeof kLine1];
    char line2[sizeof kLine2];
    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    by_period(line1, line2, kEpoch, kStep, kCount, &period_slots[0].x);
    /* The indices count from zero. They are the places where the reader writes a point into the
       lines and leaves it in the caller's buffer. */
    check(line1[44] == '.' && line1[53] == '.' && line2[25] == '.',
          "the caller's lines hold the reader's edits");

    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    by_times(line1, line2, times, kCount, &times_slots[0].x);

    /* 48 is six doubles of eight bytes, with no padding, so &slots[0].x can be handed over as a
       flat array of 6 * kCount doubles. */
    check(sizeof(sgp4ecef_state_slot) == 48, "a slot is 48 bytes");
    /* Both calls cover the same five instants, so their slots must agree bit for bit. */
    check(memcmp(period_slots, times_slots, sizeof period_slots) == 0,
          "period and listed times write the same slots");
    for (int i = 0; i < kCount; ++i) {
        const sgp4ecef_state_slot* s = &period_slots[i];
        const double radius = sqrt(s->x * s->x + s->y * s->y + s->z * s->z);
        const double speed = sqrt(s->vx * s->vx + s->vy * s->vy + s->vz * s->vz);
        /* Radius in metres and speed in m/s, which are the units the slots are written in. Each
           instant also goes to standard output as one comma-separated row: time, then x, y, z, vx,
           vy, vz. */
        check(radius > 6400e3 && radius < 50000e3, "radius between 6400 km and 50000 km");
        check(speed > 1000.0 && speed < 9000.0, "speed of an Earth orbit");
        printf("%lld,%f,%f,%f,%f,%f,%f\n", (long long)times[i], s->x, s->y, s->z, s->vx, s->vy,
               s->vz);
    }

    /* The functions that explain themselves. */
    StatesAtFunction states_at;
    StatusTextFunction status_text;
    VersionFunction version;
    CheckFunction check_elements;
    symbol = dlsym(library, "sgp4ecef_states_at");
    memcpy(&states_at, &symbol, sizeof states_at);
    symbol = dlsym(library, "sgp4ecef_status_text");
    memcpy(&status_text, &symbol, sizeof status_text);
    symbol = dlsym(library, "sgp4ecef_version");
    memcpy(&version, &symbol, sizeof version);
    symbol = dlsym(library, "sgp4ecef_check_elements");
    memcpy(&check_elements, &symbol, sizeof check_elements);
    check(states_at != NULL && status_text != NULL && version != NULL && check_elements != NULL,
          "the sgp4ecef_* functions are exported");
    /* Returns before any of the four looked-up functions could be called through NULL. */
    if (failures != 0) {
        return 1;
    }

    /* The const lines themselves, once more with an instant before 1970 that
     * the calendar does not hold. */
    enum { kMore = kCount + 1 };
    int64_t more_times[kMore];
    sgp4ecef_state_slot states[kMore];
    int32_t status[kMore];
    memcpy(more_times, times, sizeof times);
    /* The sixth instant is the only failing one, so the expected count of successes is kCount, 5
       of 6. */
    more_times[kCount] = -43201;
    check(states_at(kLine1, kLine2, more_times, kMore, &states[0].x, status) == kCount,
          "sgp4ecef_states_at counts the successful instants");
    /* Only the first kCount slots are compared, so the NaN slot stays out. Passing, the const-line
       entry gives the very bits GenerateXYZByTimes wrote from editable copies. */
    check(memcmp(states, times_slots, sizeof times_slots) == 0,
          "sgp4ecef_states_at writes the slots of GenerateXYZByTimes");
    /* Checks the first and last of the six doubles: the failed slot is filled with NaN, not left
       as it was. */
    check(status[kCount] == SGP4ECEF_INSTANT_OUTSIDE_CALENDAR && isnan(states[kCount].x) &&
              isnan(states[kCount].vz),
          "an instant outside the calendar gives NaN and its status");
    /* The text must be non-empty and must differ from the success text. */
    check(strlen(status_text(status[kCount])) > 0 &&
              strcmp(status_text(status[kCount]), status_text(SGP4ECEF_SUCCESS)) != 0,
          "the status has a text of its own");
    /* 5 is passed as a code the header gives no meaning, and must map to the generic text. */
    check(strcmp(status_text(5), "unknown status") == 0, "code 5 is unknown");
    /* With a NULL line the return is SGP4ECEF_REFUSED instead of a count of successes. */
    check(states_at(kLine1, NULL, times, kCount, &states[0].x, status) == SGP4ECEF_REFUSED,
          "a NULL line is refused");
    check(strcmp(version(), SGP4ECEF_VERSION_STRING) == 0, "the version of the header");

    /* Room for two findings. check_elements returns how many it found, 0 for well-formed lines. */
    sgp4ecef_check_finding findings[2];
    check(check_elements(kLine1, kLine2, findings, 2) == 0, "the lines are well formed");
    char bad_line2[sizeof kLine2];
    memcpy(bad_line2, kLine2, sizeof kLine2);
    bad_line2[68] = '0';
    check(check_elements(kLine1, bad_line2, findings, 2) == 1 &&
              findings[0].code == SGP4ECEF_CHECK_CHECKSUM && findings[0].line == 2 &&
              findings[0].column == 69 && strlen(findings[0].message) > 0,
          "a wrong checksum is found where it is");
    printf("%s: %s\n", version(), findings[0].message);

    /* Mean elements as a value: filled from the lines, then evaluated at the
     * same instants, and at instants with a fraction of a second. */
    FromLinesFunction from_lines;
    ElementsStatesFunction elements_states_at;
    symbol = dlsym(library, "sgp4ecef_elements_from_lines");
    memcpy(&from_lines, &symbol, sizeof from_lines);
    symbol = dlsym(library, "sgp4ecef_elements_states_at");
    memcpy(&elements_states_at, &symbol, sizeof elements_states_at);
    check(from_lines != NULL && elements_states_at != NULL,
          "the mean-elements functions are exported");
    if (failures != 0) {
        return 1;
    }
    sgp4ecef_mean_elements elements;
    /* The struct crosses the library boundary by pointer, so its size here must be the library's
       208 bytes. */
    check(sizeof elements == 208, "the mean elements take 208 bytes");
    check(from_lines(kLine1, kLine2, &elements, findings, 2) == 0, "no findings on good lines");
    /* Equality is exact, so each field must be read to the very double the test names, including
       the designator as a NUL-terminated string. */
    check(elements.catalog_number == 99001 && elements.epoch_year == 2024 &&
              elements.epoch_day_of_year == 75.5 && elements.mean_motion_rev_per_day == 15.5 &&
              elements.eccentricity == 0.0005 && elements.bstar_per_earth_radius == 0.18 * 0.001 &&
              strcmp(elements.international_designator, "24001A") == 0 &&
              elements.classification == 'U' && elements.element_set_number == 999 &&
              elements.revolution_number == 12345,
          "the fields of the lines, in the units as distributed");
    sgp4ecef_state_slot from_elements[kMore];
    int32_t elements_status[kMore];
    /* A NULL fraction array means whole seconds, the same six instants as states_at above. */
    check(elements_states_at(&elements, more_times, NULL, kMore, &from_elements[0].x,
                             elements_status) == kCount,
          "sgp4ecef_elements_states_at counts the successful instants");
    /* Compares the first kCount slots, leaving out the NaN one, and all six statuses, including
       the outside-calendar code. */
    check(memcmp(from_elements, states, sizeof times_slots) == 0 &&
              memcmp(elements_status, status, sizeof status) == 0,
          "the elements give the bits and statuses of sgp4ecef_states_at");
    /* The same whole second twice; only the fractions differ. 0.5 is accepted while 1.5 is
       refused. */
    const int64_t half_seconds[2] = {kEpoch, kEpoch};
    const double fractions[2] = {0.5, 1.5};
    sgp4ecef_state_slot half[2];
    int32_t half_status[2];
    check(elements_states_at(&elements, half_seconds, fractions, 2, &half[0].x, half_status) == 1,
          "a fraction of 1.5 fails, 0.5 succeeds");
    check(half_status[0] == SGP4ECEF_SUCCESS &&
              half_status[1] == SGP4ECEF_FRACTION_OUT_OF_RANGE && isnan(half[1].x),
          "the fraction's own status");
    /* half[0] lies 0.5 s after from_elements[0]. With speeds below 9000 m/s, as checked above, x
       can move at most 4.5 km, so a shift between 1 and 5 km shows the fraction was applied. */
    check(fabs(half[0].x - from_elements[0].x) > 1000.0 &&
              fabs(half[0].x - from_elements[0].x) < 5000.0,
          "half a second moves a low orbit by some kilometres");

    dlclose(library);
    return failures == 0 ? 0 : 1;
}
