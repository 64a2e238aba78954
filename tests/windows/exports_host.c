/* A C program that loads the library (sgp4ecef.dll with LoadLibrary on
 * Windows, libsgp4ecef.so with dlopen on Linux), calls every export on the
 * same inputs and prints every result: doubles as the hexadecimal of their
 * bits, integers and texts as they are. The same source built for both
 * platforms must print the same bytes (compare_exports.py); a difference is
 * a result that is not the Linux library's.
 *
 *   exports_host LIBRARY EXPORT_LIST EOP_FILE CATALOGUE...
 *
 * LIBRARY      the library's path
 * EXPORT_LIST  "name ordinal" a line (cmake/ExportTable.cmake): every name
 *              must resolve; on Windows its ordinal must lead to the same
 *              function
 * EOP_FILE     an IERS Earth orientation file
 * CATALOGUE    element sets in any format: each is read (its format, sets
 *              and findings printed); the first one's sets go through the
 *              frames, passes, the Sun and geodesy
 *
 * Exit status 0 when every function resolved and every call ran; the
 * results themselves are judged by the comparison.
 */
#include <inttypes.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sgp4ecef.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* Every resolved address is held in this one function-pointer type, and each call site casts it to
   the typedef with the export's real signature before calling, since a call through any other
   pointer type is undefined. */
typedef void (*AnyFunction)(void);

/* Counts every fail() call. lines_and_texts and main stop before calling anything once it is
   nonzero, so a missing export is never called through a NULL pointer, and the exit status is 1
   whenever it is nonzero. */
static int failures = 0;

/* Failures go to stdout, not stderr, so they land in the same output that is compared between the
   two platforms. */
static void fail(const char *what, const char *detail) {
    printf("FAIL: %s %s\n", what, detail);
    ++failures;
}

#ifdef _WIN32
/* The module handle shared by open_library, by_name and by_ordinal; open_library must succeed
   before either lookup is used. */
static HMODULE library;
static int open_library(const char *path) { return (library = LoadLibraryA(path)) != NULL; }
static AnyFunction by_name(const char *name) {
    /* GetProcAddress returns FARPROC, and the cast through void (*)(void) turns it into
       AnyFunction without going through an object pointer. */
    return (AnyFunction)(void (*)(void))GetProcAddress(library, name);
}
static AnyFunction by_ordinal(int ordinal) {
    /* MAKEINTRESOURCEA puts the ordinal in the low word of a pointer, which GetProcAddress treats
       as an ordinal lookup rather than a name. */
    return (AnyFunction)(void (*)(void))GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
}
#else
static void *library;
/* RTLD_NOW binds all of the library's undefined symbols at load time, so a missing dependency
   makes this fail here instead of at some later call. */
static int open_library(const char *path) { return (library = dlopen(path, RTLD_NOW)) != NULL; }
static AnyFunction by_name(const char *name) {
    AnyFunction function;
    /* dlsym returns an object pointer. ISO C defines no cast from it to a function pointer, so its
       bytes are copied instead; this relies on both pointer kinds having the same size and
       representation, as POSIX requires for dlsym. */
    void *address = dlsym(library, name);
    memcpy(&function, &address, sizeof function);
    return function;
}
#endif

/* Every name of the list resolves (and, on Windows, its ordinal too, to the
 * same function). */
static void resolve_all(const char *list_path) {
    /* Each line of the list holds a name and an ordinal separated by white space. */
    FILE *list = fopen(list_path, "r");
    if (list == NULL) {
        fail("cannot read", list_path);
        return;
    }
    char name[128];
    int ordinal;
    int count = 0;
    /* %127s keeps the name within the 128-byte buffer with its terminator. The loop ends at end of
       file or at the first pair that does not scan, and count covers only the pairs read before
       that point. */
    while (fscanf(list, "%127s %d", name, &ordinal) == 2) {
        ++count;
        AnyFunction function = by_name(name);
        if (function == NULL) fail("the library does not export", name);
#ifdef _WIN32
        /* The ordinal is compared only when the name resolved. On Linux the ordinal is read but
           never used. */
        if (function != NULL && by_ordinal(ordinal) != function) fail("wrong ordinal:", name);
#endif
    }
    fclose(list);
    /* An empty or unparsable list would otherwise pass with zero checks, so it counts as a
       failure. */
    if (count == 0) fail("no function listed in", list_path);
    printf("%d exported functions resolve\n", count);
}

/* The function `name`, or a failure. */
static AnyFunction need(const char *name) {
    /* Returns NULL after recording a failure, so callers check failures, not each pointer, before
       making any call. */
    AnyFunction function = by_name(name);
    if (function == NULL) fail("missing", name);
    return function;
}

/* Each typedef must match the export's prototype in sgp4ecef.h exactly, including the
   SGP4ECEF_CALL calling convention, because the casts from AnyFunction cannot check this. */
typedef int32_t(SGP4ECEF_CALL *ReadElements)(const char *, int64_t, int32_t,
                                             sgp4ecef_mean_elements *, int32_t,
                                             sgp4ecef_source_finding *, int32_t, int32_t *);
typedef sgp4ecef_earth_orientation *(SGP4ECEF_CALL *EarthOrientationRead)(const char *, int64_t,
                                                                         char *, int32_t);
typedef void(SGP4ECEF_CALL *EarthOrientationFree)(sgp4ecef_earth_orientation *);
typedef int32_t(SGP4ECEF_CALL *StatesInFrame)(const sgp4ecef_mean_elements *, const int64_t *,
                                              const double *, int32_t, int32_t,
                                              const sgp4ecef_earth_orientation *, int32_t,
                                              double *, int32_t *);
typedef int32_t(SGP4ECEF_CALL *Passes)(const sgp4ecef_mean_elements *, const sgp4ecef_station *,
                                       int64_t, int64_t, const sgp4ecef_pass_options *,
                                       sgp4ecef_pass *, int32_t, sgp4ecef_pass_event *, int32_t,
                                       sgp4ecef_pass_summary *);
typedef int32_t(SGP4ECEF_CALL *SunlightAt)(const sgp4ecef_mean_elements *,
                                           const sgp4ecef_station *, const int64_t *,
                                           const double *, int32_t, sgp4ecef_sunlight *);
typedef int32_t(SGP4ECEF_CALL *Geodetic)(const double *, int32_t, double *);
typedef int32_t(SGP4ECEF_CALL *LookAngles)(const sgp4ecef_station *, const double *, int32_t,
                                           double *);

/* The two Generate functions take non-const lines, so callers pass writable copies rather than the
   string constants. */
typedef void(SGP4ECEF_CALL *PeriodFunction)(char *, char *, int64_t, int32_t, int32_t, double *);
typedef void(SGP4ECEF_CALL *TimesFunction)(char *, char *, const int64_t *, int32_t, double *);
typedef int32_t(SGP4ECEF_CALL *StatesAt)(const char *, const char *, const int64_t *, int32_t,
                                         double *, int32_t *);
typedef const char *(SGP4ECEF_CALL *StatusText)(int32_t);
typedef const char *(SGP4ECEF_CALL *Version)(void);
typedef int32_t(SGP4ECEF_CALL *CheckElements)(const char *, const char *,
                                              sgp4ecef_check_finding *, int32_t);
typedef int32_t(SGP4ECEF_CALL *ElementsFromLines)(const char *, const char *,
                                                  sgp4ecef_mean_elements *,
                                                  sgp4ecef_check_finding *, int32_t);
typedef int32_t(SGP4ECEF_CALL *ElementsStatesAt)(const sgp4ecef_mean_elements *, const int64_t *,
                                                 const double *, int32_t, double *, int32_t *);
typedef int32_t(SGP4ECEF_CALL *InstantFromText)(const char *, int32_t, int64_t *, int32_t *,
                                                char *, int32_t);
typedef int32_t(SGP4ECEF_CALL *ElementsFromOmm)(const char *const *, const char *const *, int32_t,
                                                sgp4ecef_mean_elements *, char *, int32_t);
typedef int32_t(SGP4ECEF_CALL *DetectFormat)(const char *, int64_t);

/* A double as the hexadecimal of its bits: equal texts, equal bits. */
static void put(const char *label, double value) {
    /* The bits are copied rather than converted, so -0.0 and NaN payloads keep their own texts;
       for example, 1.0 prints as 3ff0000000000000. */
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    /* The zero-padded width of 16 digits keeps every value the same length, so equal texts mean
       equal bits. */
    printf(" %s=%016" PRIx64, label, bits);
}

/* Returns a malloc'd buffer of *length + 1 bytes holding the file's bytes, with no terminator
   written, or NULL when the file cannot be opened or fully read. The caller passes the length to
   the readers alongside the text, and frees the buffer. */
static char *read_file(const char *path, long *length) {
    FILE *file = fopen(path, "rb");
    if (file == NULL) return NULL;
    fseek(file, 0, SEEK_END);
    *length = ftell(file);
    fseek(file, 0, SEEK_SET);
    char *text = malloc((size_t)*length + 1);
    if (text != NULL && fread(text, 1, (size_t)*length, file) != (size_t)*length) {
        free(text);
        text = NULL;
    }
    fclose(file);
    return text;
}

/* states holds six doubles per instant. status is NULL for the Generate functions, which report no
   per-instant status. */
static void put_states(const double *states, const int32_t *status, int count) {
    static const char *const kNames[6] = {"x", "y", "z", "vx", "vy", "vz"};
    for (int i = 0; i < count; ++i) {
        printf("  %d", i);
        if (status != NULL) printf(" status %d", (int)status[i]);
        for (int k = 0; k < 6; ++k) put(kNames[k], states[6 * i + k]);
        printf("\n");
    }
}

/* Integer and character fields print as text and the doubles as bits. The designator and the name
   print with %s, so the reader must leave them terminated. */
static void put_elements(const sgp4ecef_mean_elements *e) {
    printf("  elements %" PRId64 " %d %d %d %d '%c' [%s] [%s]", e->catalog_number,
           (int)e->epoch_year, (int)e->ephemeris_type, (int)e->element_set_number,
           (int)e->revolution_number, e->classification, e->international_designator, e->name);
    put("day", e->epoch_day_of_year);
    put("n", e->mean_motion_rev_per_day);
    put("e", e->eccentricity);
    put("i", e->inclination_deg);
    put("raan", e->raan_deg);
    put("w", e->arg_perigee_deg);
    put("m", e->mean_anomaly_deg);
    put("bstar", e->bstar_per_earth_radius);
    put("ndot", e->mean_motion_dot_rev_per_day2);
    put("nddot", e->mean_motion_ddot_rev_per_day3);
    printf("\n");
}

/* found prints as returned even when it exceeds capacity, but the loop stops at the smaller of the
   two: with 11 findings and capacity 8, the count line says 11 and eight entries follow. */
static void put_check_findings(const char *what, int32_t found, const sgp4ecef_check_finding *f,
                               int32_t capacity) {
    printf("%s: %d findings\n", what, (int)found);
    for (int32_t k = 0; k < found && k < capacity; ++k)
        printf("  code %d line %d column %d: %s\n", (int)f[k].code, (int)f[k].line,
               (int)f[k].column, f[k].message);
}

/* Paris, and a station in the southern and western hemispheres below the
 * ellipsoid. */
static const sgp4ecef_station kStations[] = {{48.8566, 2.3522, 35.0}, {-33.8688, -151.2093, -12.5}};
/* Derived from the array, so a new station is picked up by every loop over the stations in frames,
   passes and sunlight. */
enum { kStationCount = sizeof kStations / sizeof kStations[0] };

/* 2024-03-15 00:00 UTC: the Earth orientation file covers 13 to 18 March. */
static const int64_t kDay = 1710460800;

/* Instants: whole seconds and fractions over three days in the data, one
 * after it (no Earth orientation data for itrf and gcrs), one outside the
 * calendar, a fraction out of range. */
enum { kInstants = 12 };
/* kFractions[i] belongs to kSeconds[i]. Indices 0 to 8 lie within kDay + 250000 seconds, and index
   9 is six days and 7 seconds after kDay. */
static const int64_t kSeconds[kInstants] = {
    kDay,          kDay + 1,     kDay + 5400,  kDay + 21601,        kDay + 43200, kDay + 86399,
    kDay + 100000, kDay + 172800, kDay + 250000, kDay + 6 * 86400 + 7, 40000000000, kDay + 7};
static const double kFractions[kInstants] = {0.0, 0.25, 0.5, 0.999999, 0.125, 0.75,
                                             0.0, 0.3,  0.0, 0.5,      0.0,   1.5};

/* For each frame value from SGP4ECEF_FRAME_PEF to SGP4ECEF_FRAME_GCRS, the same states and status
   buffers are filled twice, first refusing and then accepting predicted Earth orientation values. */
static void frames(const sgp4ecef_mean_elements *set, const sgp4ecef_earth_orientation *data,
                   StatesInFrame in_frame, Geodetic geodetic, LookAngles look_angles) {
    /* Reused by every call, so each printout shows only what the latest call wrote. */
    double states[6 * kInstants];
    int32_t status[kInstants];
    /* Steps through every integer between the two constants, so the printout covers whatever frame
       values lie between them. */
    for (int32_t frame = SGP4ECEF_FRAME_PEF; frame <= SGP4ECEF_FRAME_GCRS; ++frame) {
        for (int32_t accept_predicted = 0; accept_predicted <= 1; ++accept_predicted) {
            int32_t successes = in_frame(set, kSeconds, kFractions, kInstants, frame, data,
                                         accept_predicted, states, status);
            printf("frame %d predicted %d: %d successes\n", (int)frame, (int)accept_predicted,
                   (int)successes);
            put_states(states, status, kInstants);
        }
        /* Geodesy of the Earth-fixed states (pef, itrf), NaN rows included. */
        if (frame == SGP4ECEF_FRAME_PEF || frame == SGP4ECEF_FRAME_ITRF) {
            /* These convert the states left by the second inner call, the one with
               accept_predicted set to 1. Each instant takes three doubles for geodesy and four for
               look angles. */
            double lat_lon_h[3 * kInstants];
            double look[4 * kInstants];
            /* The return value prints before the values, so a count of converted rows can be
               matched against the NaN rows that follow. */
            printf("geodetic %d:", (int)geodetic(states, kInstants, lat_lon_h));
            for (int i = 0; i < 3 * kInstants; ++i) put("g", lat_lon_h[i]);
            printf("\n");
            for (int s = 0; s < kStationCount; ++s) {
                /* The same Earth-fixed states are viewed from each station in turn. */
                printf("look angles %d:", (int)look_angles(&kStations[s], states, kInstants, look));
                for (int i = 0; i < 4 * kInstants; ++i) put("a", look[i]);
                printf("\n");
            }
        }
    }
    /* Refusals: an unknown frame, itrf without data. */
    printf("refused %d %d\n",
           (int)in_frame(set, kSeconds, NULL, kInstants, 7, data, 0, states, status),
           (int)in_frame(set, kSeconds, NULL, kInstants, SGP4ECEF_FRAME_ITRF, NULL, 0, states,
                         status));
}

/* Prints one pass event, with the whole seconds in decimal and every double as bits. */
static void put_event(const char *label, const sgp4ecef_pass_event *e) {
    printf("  %s %" PRId64, label, e->seconds);
    put("fraction", e->fraction);
    put("az", e->azimuth_deg);
    put("el", e->elevation_deg);
    put("range", e->range_m);
    put("rate", e->range_rate_m_s);
    printf(" illumination %d\n", (int)e->illumination);
}

/* Searches three days from kDay for each station and each option set, and prints the summary,
   every written pass and the reported maxima. Then it makes one call whose window ends before it
   starts. */
static void passes(const sgp4ecef_mean_elements *set, Passes find) {
    enum { kCapacity = 64, kMaxima = 128 };
    /* These buffers are static and reused across calls, so only the entries the latest call
       reports, written passes and summary.maxima events, are printed. */
    static sgp4ecef_pass found[kCapacity];
    static sgp4ecef_pass_event maxima[kMaxima];
    /* Horizon without the Sun (the defaults), then 10 degrees with it. */
    const sgp4ecef_pass_options sunlit = {10.0, -6.0, 1, 0};
    /* A NULL options pointer asks for the library's defaults. */
    const sgp4ecef_pass_options *const kOptions[2] = {NULL, &sunlit};
    for (int s = 0; s < kStationCount; ++s) {
        for (int o = 0; o < 2; ++o) {
            sgp4ecef_pass_summary summary;
            /* The window runs from kDay to kDay + 259200 seconds, that is, three days. */
            int32_t written = find(set, &kStations[s], kDay, kDay + 3 * 86400, kOptions[o], found,
                                   kCapacity, maxima, kMaxima, &summary);
            printf("passes station %d options %d: %d written, %d found, %d maxima, status %d, "
                   "failure %" PRId64 ", states %" PRId64,
                   s, o, (int)written, (int)summary.passes, (int)summary.maxima,
                   (int)summary.status, summary.failure_seconds, summary.states);
            put("failure_fraction", summary.failure_fraction);
            printf("\n");
            for (int p = 0; p < written; ++p) {
                const sgp4ecef_pass *pass = &found[p];
                printf(" pass %d flags %d maxima %d first %d", p, (int)pass->flags,
                       (int)pass->maxima_count, (int)pass->first_maximum);
                put("duration", pass->duration_s);
                put("sunlit", pass->sunlit_s);
                put("visible", pass->visible_s);
                put("sun_el", pass->sun_elevation_deg);
                printf("\n");
                put_event("aos", &pass->aos);
                put_event("culmination", &pass->culmination);
                put_event("los", &pass->los);
            }
            /* summary.maxima may be larger than the buffer, so the loop is clamped to kMaxima. */
            for (int m = 0; m < summary.maxima && m < kMaxima; ++m) put_event("maximum", &maxima[m]);
        }
    }
    sgp4ecef_pass_summary summary;
    /* The end, kDay, comes before the start, kDay + 10. NULL maxima with capacity 0 shows the call
       accepts no event buffer. */
    printf("passes refused %d\n", (int)find(set, &kStations[0], kDay + 10, kDay, NULL, found,
                                            kCapacity, NULL, 0, &summary));
}

/* The loop starts at s = -1 to pass a NULL station, then passes each entry of kStations. Every
   instant's output is printed, failed ones included, with its status. */
static void sunlight(const sgp4ecef_mean_elements *set, SunlightAt at) {
    sgp4ecef_sunlight output[kInstants];
    for (int s = -1; s < kStationCount; ++s) {
        int32_t successes = at(set, s < 0 ? NULL : &kStations[s], kSeconds, kFractions, kInstants,
                               output);
        printf("sunlight station %d: %d successes\n", s, (int)successes);
        for (int i = 0; i < kInstants; ++i) {
            printf("  %d status %d illumination %d", i, (int)output[i].status,
                   (int)output[i].illumination);
            put("sun_x", output[i].sun_x_m);
            put("sun_y", output[i].sun_y_m);
            put("sun_z", output[i].sun_z_m);
            put("sun_el", output[i].sun_elevation_deg);
            put("margin", output[i].sunlit_margin_rad);
            printf("\n");
        }
    }
}

/* A low orbit (about 420 km, 51.6 degrees), epoch 2024-03-15 12:00 UTC, and
 * the same lines damaged: a wrong checksum, a letter in a numeric field. */
static const char kLine1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
static const char kLine2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
static const char kDamaged1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9993";
static const char kDamaged2[] = "2 99001  51.6400 120.0000 0005000  9O.0000 270.0000 15.50000000123459";

/* The functions on element lines, instants as text and status codes. */
static void lines_and_texts(void) {
    /* Any missing name, or any failure earlier in the run, makes this section return before
       calling anything. */
    Version version = (Version)need("sgp4ecef_version");
    StatusText status_text = (StatusText)need("sgp4ecef_status_text");
    PeriodFunction by_period = (PeriodFunction)need("GenerateXYZByPeriod");
    TimesFunction by_times = (TimesFunction)need("GenerateXYZByTimes");
    StatesAt states_at = (StatesAt)need("sgp4ecef_states_at");
    CheckElements check = (CheckElements)need("sgp4ecef_check_elements");
    ElementsFromLines from_lines = (ElementsFromLines)need("sgp4ecef_elements_from_lines");
    ElementsStatesAt elements_states = (ElementsStatesAt)need("sgp4ecef_elements_states_at");
    InstantFromText instant = (InstantFromText)need("sgp4ecef_instant_from_text");
    if (failures > 0) return;

    printf("version %s\n", version());
    /* Seventeen codes, -1 through 15. Each text prints with %s, so status_text must return a
       string for every one of them. */
    for (int32_t code = -1; code <= 15; ++code) printf("status %d: %s\n", (int)code, status_text(code));

    /* The batch functions on fresh, writable copies of the lines. */
    enum { kCount = 5 };
    /* sizeof kLine1 includes the terminator, so each copy is a complete string well inside the
       80-byte buffers. */
    char line1[80], line2[80];
    double slots[6 * kCount];
    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    /* Pre-filled with -1.0 so that any slot the call leaves untouched prints as bff0000000000000. */
    for (int i = 0; i < 6 * kCount; ++i) slots[i] = -1.0;
    /* Five instants, 997 seconds apart from 12:00 UTC: kDay + 43200, 44197, 45194, 46191 and
       47188. */
    by_period(line1, line2, kDay + 43200, 997, kCount, slots);
    printf("GenerateXYZByPeriod\n");
    put_states(slots, NULL, kCount);
    /* The lines are copied afresh because the earlier call received them as writable buffers. */
    memcpy(line1, kLine1, sizeof kLine1);
    memcpy(line2, kLine2, sizeof kLine2);
    /* Takes the first five entries of kSeconds and ignores their fractions. The slots are not
       refilled with -1.0, so any slot this call skips still shows the GenerateXYZByPeriod value. */
    by_times(line1, line2, kSeconds, kCount, slots);
    printf("GenerateXYZByTimes\n");
    put_states(slots, NULL, kCount);

    double states[6 * kInstants];
    int32_t status[kInstants];
    /* Whole seconds only, all twelve instants, with a status for each instant. */
    printf("states_at %d\n", (int)states_at(kLine1, kLine2, kSeconds, kInstants, states, status));
    put_states(states, status, kInstants);

    sgp4ecef_check_finding findings[8];
    /* The findings buffer is reused, and each print reads only as many entries as that call
       reported. */
    put_check_findings("check good", check(kLine1, kLine2, findings, 8), findings, 8);
    put_check_findings("check damaged", check(kDamaged1, kDamaged2, findings, 8), findings, 8);
    sgp4ecef_mean_elements elements;
    /* The same good lines are parsed into elements, and those elements then drive
       elements_states_at. */
    put_check_findings("from lines", from_lines(kLine1, kLine2, &elements, findings, 8), findings, 8);
    put_elements(&elements);
    /* Unlike states_at, this call also takes kFractions, including 1.5 at index 11. */
    printf("elements states %d\n",
           (int)elements_states(&elements, kSeconds, kFractions, kInstants, states, status));
    put_states(states, status, kInstants);

    /* Covers a plain UTC time, a space separator with a fraction, a date alone, '@' seconds
       including a negative one, month 13, a +01:00 offset, year 3001, a 60th second, ten fraction
       digits and the empty string. */
    static const char *const kTexts[] = {
        "2026-12-14T12:00:00Z", "2026-12-14 12:00:00.25", "2026-12-14", "@1700000000.25",
        "@-1.5", "2026-13-01T00:00:00Z", "2026-12-14T12:00:00+01:00", "3001-01-01T21:00:00Z",
        "2016-12-31T23:59:60Z", "2026-12-14T12:00:00.1234567891Z", ""};
    for (size_t k = 0; k < sizeof kTexts / sizeof kTexts[0]; ++k) {
        /* Filled with -7 beforehand, so an output the call leaves alone shows up as -7. */
        int64_t seconds = -7;
        int32_t nanoseconds = -7;
        char reason[128];
        /* The length comes from strlen, so the empty string is passed with length 0. */
        int32_t result = instant(kTexts[k], (int32_t)strlen(kTexts[k]), &seconds, &nanoseconds,
                                 reason, sizeof reason);
        printf("instant [%s] %d %" PRId64 " %d [%s]\n", kTexts[k], (int)result, seconds,
               (int)nanoseconds, reason);
    }
}

/* One orbit mean-elements message as keywords and values, read and
 * refused. */
static void omm_values(void) {
    /* The export takes parallel arrays of keywords and values, with their count. */
    ElementsFromOmm from_omm = (ElementsFromOmm)need("sgp4ecef_elements_from_omm");
    if (from_omm == NULL) return;
    static const char *const kKeys[] = {"OBJECT_NAME", "OBJECT_ID", "EPOCH", "MEAN_MOTION",
                                        "ECCENTRICITY", "INCLINATION", "RA_OF_ASC_NODE",
                                        "ARG_OF_PERICENTER", "MEAN_ANOMALY", "NORAD_CAT_ID",
                                        "BSTAR", "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"};
    /* Not const, so values[2] can be replaced for the refused call. */
    const char *values[] = {"LOW ORBIT SAMPLE", "2024-001A", "2024-03-15T12:00:00.000000",
                            "15.50000000", "0.0005000", "51.6400", "120.0000", "90.0000",
                            "270.0000", "99001", "0.00018", "0.0001", "0"};
    enum { kKeyCount = sizeof kKeys / sizeof kKeys[0] };
    sgp4ecef_mean_elements elements;
    char message[256];
    printf("omm %d [", (int)from_omm(kKeys, values, kKeyCount, &elements, message, sizeof message));
    printf("%s]\n", message);
    put_elements(&elements);
    /* Month 13 makes EPOCH invalid. elements and message are reused, so the second message
       overwrites the first. */
    values[2] = "2024-13-15T12:00:00";
    printf("omm refused %d [", (int)from_omm(kKeys, values, kKeyCount, &elements, message,
                                             sizeof message));
    printf("%s]\n", message);
}

/* A text of element sets: its format, its sets and the reader's findings. */
static void catalogue(const char *label, const char *text, int64_t length, ReadElements read,
                      DetectFormat detect) {
    /* Reads with automatic format detection into at most eight sets and eight findings, then
       prints detect's answer, the set count and each finding. */
    enum { kSets = 8, kFindings = 8 };
    sgp4ecef_mean_elements sets[kSets];
    sgp4ecef_source_finding findings[kFindings];
    /* Starts at -1 so that a count the reader never writes shows as -1. */
    int32_t finding_count = -1;
    int32_t count = read(text, length, SGP4ECEF_FORMAT_AUTOMATIC, sets, kSets, findings,
                         kFindings, &finding_count);
    printf("catalogue %s: format %d, %d sets, %d findings\n", label, (int)detect(text, length),
           (int)count, (int)finding_count);
    /* count may exceed kSets, so only the sets the array holds are printed. */
    for (int32_t k = 0; k < count && k < kSets; ++k) put_elements(&sets[k]);
    for (int32_t k = 0; k < finding_count && k < kFindings; ++k)
        printf("  record %d line %d: %s\n", (int)findings[k].record, (int)findings[k].line,
               findings[k].message);
}

/* Exit status 2 means bad usage and 1 means some failure. The order matters: the library opens
   first, then the list check, then the line and OMM functions, and only then are the remaining
   exports resolved. */
int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: exports_host LIBRARY EXPORT_LIST EOP_FILE CATALOGUE...\n");
        return 2;
    }
    if (!open_library(argv[1])) {
        fail("cannot load", argv[1]);
        return 1;
    }
    resolve_all(argv[2]);
    lines_and_texts();
    omm_values();
    ReadElements read_elements = (ReadElements)need("sgp4ecef_read_elements");
    DetectFormat detect_format = (DetectFormat)need("sgp4ecef_detect_format");
    EarthOrientationRead eop_read = (EarthOrientationRead)need("sgp4ecef_earth_orientation_read");
    EarthOrientationFree eop_free = (EarthOrientationFree)need("sgp4ecef_earth_orientation_free");
    StatesInFrame in_frame = (StatesInFrame)need("sgp4ecef_elements_states_in_frame");
    Passes find_passes = (Passes)need("sgp4ecef_passes");
    SunlightAt sunlight_at = (SunlightAt)need("sgp4ecef_elements_sunlight_at");
    Geodetic geodetic = (Geodetic)need("sgp4ecef_geodetic");
    LookAngles look_angles = (LookAngles)need("sgp4ecef_look_angles");
    /* The NULL results from need would otherwise be called below. */
    if (failures > 0) return 1;

    /* Every catalogue, and each cut to two thirds (a set or message cut
     * short: the reader's findings, an XML parser's message among them). */
    long length = 0;
    char *text = NULL;
    /* Arguments from index 4 on are catalogues, and each one is read whole and then cut. */
    for (int k = 4; k < argc; ++k) {
        if ((text = read_file(argv[k], &length)) == NULL) {
            fail("cannot read", argv[k]);
            return 1;
        }
        /* The label is the path's last four characters, so a path ending in .xml prints as .xml. */
        catalogue(argv[k] + strlen(argv[k]) - 4, text, length, read_elements, detect_format);
        /* Integer arithmetic: for example, a 3000-byte text is cut to 2000 bytes, which usually
           ends it partway through a set. */
        catalogue("cut", text, length * 2 / 3, read_elements, detect_format);
        if (k + 1 < argc) free(text);
    }
    /* The first catalogue is read again, because the loop kept only the last one. */
    text = read_file(argv[4], &length);
    long eop_length = 0;
    char *eop_text = read_file(argv[3], &eop_length);
    if (text == NULL || eop_text == NULL) {
        fail("cannot read the first catalogue or the Earth orientation file", argv[3]);
        return 1;
    }
    enum { kSets = 8 };
    sgp4ecef_mean_elements sets[kSets];
    /* NULL findings with capacity 0 and a NULL count pointer: the reader is called here without
       any findings output. */
    int32_t set_count = read_elements(text, length, SGP4ECEF_FORMAT_AUTOMATIC, sets, kSets,
                                      NULL, 0, NULL);
    /* More than kSets would mean the count exceeds what the array holds, so it is refused along
       with an empty catalogue. */
    if (set_count < 1 || set_count > kSets) {
        fail("the catalogue gives no sets, or too many:", argv[4]);
        return 1;
    }

    char error[256];
    /* The handle this returns is used by every frames call and released only by eop_free near the
       end. On refusal, error receives the reader's message. */
    sgp4ecef_earth_orientation *data = eop_read(eop_text, eop_length, error, sizeof error);
    if (data == NULL) {
        fail("the Earth orientation file is refused:", error);
        return 1;
    }
    /* A text that is no such file: the reader's message. */
    static const char kNotEop[] = "2024 03 15 not an Earth orientation file\n";
    /* Clears the buffer so that, if the reader writes no message, the brackets print empty instead
       of stale text. */
    error[0] = 0;
    printf("not a file: %s [%s]\n",
           eop_read(kNotEop, (int64_t)strlen(kNotEop), error, sizeof error) == NULL ? "refused"
                                                                                 : "read",
           error);

    /* Each set from the first catalogue goes through frames, passes and sunlight, in that order. */
    for (int32_t k = 0; k < set_count; ++k) {
        printf("set %d %s\n", (int)k, sets[k].name);
        frames(&sets[k], data, in_frame, geodetic, look_angles);
        passes(&sets[k], find_passes);
        sunlight(&sets[k], sunlight_at);
    }

    /* Geodesy's refusals and a position that is not finite. */
    const double not_finite[6] = {NAN, 1.0, 2.0, 0.0, 0.0, 0.0};
    double out[4];
    /* A latitude of 91 degrees, beyond the pole. */
    const sgp4ecef_station beyond_pole = {91.0, 0.0, 0.0};
    /* Three calls: a NULL positions array, a station beyond the pole, and a NaN position. All
       three share out. */
    printf("geodesy refused %d %d, not finite %d", (int)geodetic(NULL, 1, out),
           (int)look_angles(&beyond_pole, not_finite, 1, out), (int)geodetic(not_finite, 1, out));
    put("lat", out[0]);
    printf("\n");

    /* The orientation data goes back through the library's own free function. */
    eop_free(data);
    free(text);
    free(eop_text);
    /* The status reflects only resolution and calls; the printed results are judged by the
       comparison. */
    return failures > 0 ? 1 : 0;
}
