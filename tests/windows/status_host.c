/* A Windows program that loads sgp4ecef.dll from its own directory, resolves
 * the functions that explain themselves by name and by ordinal (3 to 6), and
 * checks them against the DLL's own GenerateXYZByTimes: the successful slots
 * bit for bit, the failed ones as NaN with their status, the caller's lines
 * left as they were, the version, a status text and a checksum finding; and
 * the element-source reader (ordinal 10) on the low orbit as an orbit
 * mean-elements message in KVN, whose states are the lines' bit for bit.
 *
 *   status_host
 *
 * Exit status 0 when every check passes; otherwise 1, with the failed checks
 * on standard output.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "sgp4ecef.h"

/* Loads sgp4ecef.dll from the program's own directory, resolves exports both by name and by
   ordinal, and runs a series of checks that each add to one shared failure count, which becomes
   the exit status. The typedefs are the signatures the resolved addresses are cast to before
   calling. compare runs one element set through GenerateXYZByTimes and sgp4ecef_states_at on fresh
   copies of the lines, then checks statuses, slots and the returned count. main then checks NULL
   refusal, version, status text and a checksum finding, and ends with the KVN message read into
   mean elements. */
typedef void(SGP4ECEF_CALL *TimesFunction)(char *, char *, const int64_t *, int32_t, double *);
typedef int32_t(SGP4ECEF_CALL *StatesAtFunction)(const char *, const char *, const int64_t *,
                                                 int32_t, double *, int32_t *);
typedef const char *(SGP4ECEF_CALL *StatusTextFunction)(int32_t);
typedef const char *(SGP4ECEF_CALL *VersionFunction)(void);
typedef int32_t(SGP4ECEF_CALL *CheckFunction)(const char *, const char *,
                                              sgp4ecef_check_finding *, int32_t);
typedef int32_t(SGP4ECEF_CALL *ReadElementsFunction)(const char *, int64_t, int32_t,
                                                     sgp4ecef_mean_elements *, int32_t,
                                                     sgp4ecef_source_finding *, int32_t,
                                                     int32_t *);
typedef int32_t(SGP4ECEF_CALL *ElementsStatesFunction)(const sgp4ecef_mean_elements *,
                                                       const int64_t *, const double *, int32_t,
                                                       double *, int32_t *);

/* A low orbit (about 420 km, 51.6 degrees), epoch 2024-03-15 12:00 UTC, and a
 * perigee 600 km below the surface half a 96-minute turn after its epoch
 * (2024-03-15 12:00 UTC too). */
static const char kLowLine1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
static const char kLowLine2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
static const char kLowPerigeeLine1[] = "1 99005U 24005A   24075.50000000  .00000000  00000-0  00000-0 0  9997";
static const char kLowPerigeeLine2[] = "2 99005  51.6400 120.0000 1000000  90.0000 180.0000 15.00000000  1235";
/* Base of every test instant below; offsets are in seconds, so +5400 is 90 minutes on and -86400 a
   day before. */
static const int64_t kEpoch = 1710504000;

/* Instants per compare call; the slot arrays hold six doubles per instant, hence kCount * 6. */
enum { kCount = 6 };

/* Shared by check, resolve and main; any nonzero value makes main return 1. */
static int failures = 0;

/* A failure is counted and printed but never stops the run, so every later check still reports. */
static void check(int ok, const char *what) {
    if (!ok) {
        printf("FAIL: %s\n", what);
        ++failures;
    }
}

/* Both resolutions of an export must give the same address. */
static FARPROC resolve(HMODULE module, const char *name, WORD ordinal) {
    FARPROC by_name = GetProcAddress(module, name);
    /* A small integer cast to a name pointer asks GetProcAddress for that ordinal rather than a
       name. */
    FARPROC by_ordinal = GetProcAddress(module, (LPCSTR)(ULONG_PTR)ordinal);
    /* A missing name or a different address by ordinal counts as a failure and yields NULL. */
    if (by_name == NULL || by_name != by_ordinal) {
        printf("FAIL: %s is exported at ordinal %u\n", name, (unsigned)ordinal);
        ++failures;
        return NULL;
    }
    return by_name;
}

/* The states of one element set through both functions; expected_status
 * lists the status each instant must get. */
static void compare(TimesFunction by_times, StatesAtFunction states_at, const char *name,
                    const char *line1, const char *line2, const int64_t *times,
                    const int32_t *expected_status) {
    /* 80 bytes hold a 69-character line and its terminator; strcpy needs each line to fit. */
    char copy1[80];
    char copy2[80];
    double batch[kCount * 6];
    double states[kCount * 6];
    int32_t status[kCount];
    char what[160];
    int successes = 0;

    /* Fills with a sentinel so the failed-instant check can tell that GenerateXYZByTimes left
       those slots alone. */
    for (int i = 0; i < kCount * 6; ++i) batch[i] = -1.0e300;
    strcpy(copy1, line1);
    strcpy(copy2, line2);
    /* by_times takes non-const lines, so it works on copies, refreshed from the originals before
       states_at so both calls start from the same text. */
    by_times(copy1, copy2, times, kCount, batch);

    strcpy(copy1, line1);
    strcpy(copy2, line2);
    const int32_t returned = states_at(copy1, copy2, times, kCount, states, status);
    snprintf(what, sizeof what, "%s: the caller's lines are left as they were", name);
    /* States_at was given copies; comparing them to the originals shows it wrote nothing into the
       caller's lines. */
    check(strcmp(copy1, line1) == 0 && strcmp(copy2, line2) == 0, what);

    for (int i = 0; i < kCount; ++i) {
        snprintf(what, sizeof what, "%s, instant %d: status %d, expected %d", name, i,
                 (int)status[i], (int)expected_status[i]);
        check(status[i] == expected_status[i], what);
        if (status[i] == SGP4ECEF_SUCCESS) {
            ++successes;
            snprintf(what, sizeof what, "%s, instant %d: the slot of GenerateXYZByTimes, bit for bit",
                     name, i);
            /* memcmp compares bytes, so the match is exact to the bit, including signed zeros and
               NaN payloads. */
            check(memcmp(&states[i * 6], &batch[i * 6], 6 * sizeof(double)) == 0, what);
        } else {
            snprintf(what, sizeof what, "%s, instant %d: six NaN for a failed instant", name, i);
            int all_nan = 1;
            for (int j = 0; j < 6; ++j) all_nan = all_nan && isnan(states[i * 6 + j]);
            /* A failed instant needs six NaN from states_at, and GenerateXYZByTimes must have left
               at least the first slot of that instant untouched. */
            check(all_nan && batch[i * 6] == -1.0e300, what);
        }
    }
    snprintf(what, sizeof what, "%s: returns %d successes, counted %d", name, (int)returned,
             successes);
    /* The return value must equal the number of SGP4ECEF_SUCCESS statuses counted above. */
    check(returned == successes, what);
}

int main(void) {
    char path[MAX_PATH];
    /* Walks back to the last path separator, keeping the directory and its separator; with none,
       length becomes 0 and the bare file name is loaded. */
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\' && path[length - 1] != '/') --length;
    path[length] = 0;
    strncat(path, "sgp4ecef.dll", MAX_PATH - strlen(path) - 1);
    HMODULE module = LoadLibraryA(path);
    if (module == NULL) {
        printf("FAIL: cannot load %s (error %lu)\n", path, (unsigned long)GetLastError());
        return 1;
    }

    TimesFunction by_times = (TimesFunction)(void (*)(void))resolve(module, "GenerateXYZByTimes", 2);
    StatesAtFunction states_at =
        (StatesAtFunction)(void (*)(void))resolve(module, "sgp4ecef_states_at", 3);
    StatusTextFunction status_text =
        (StatusTextFunction)(void (*)(void))resolve(module, "sgp4ecef_status_text", 4);
    VersionFunction version = (VersionFunction)(void (*)(void))resolve(module, "sgp4ecef_version", 5);
    CheckFunction check_elements =
        (CheckFunction)(void (*)(void))resolve(module, "sgp4ecef_check_elements", 6);
    /* Any of the five above being NULL would be called below, so the run stops here. */
    if (failures != 0) {
        return 1;
    }

    /* Per low_status, the fourth and sixth instants must be outside the calendar and the rest
       succeed. */
    const int64_t low_times[kCount] = {kEpoch,        kEpoch + 5400, kEpoch - 86400,
                                       -43201,        kEpoch + 60,   32535291600};
    const int32_t low_status[kCount] = {0, 0, 0, SGP4ECEF_INSTANT_OUTSIDE_CALENDAR, 0,
                                        SGP4ECEF_INSTANT_OUTSIDE_CALENDAR};
    compare(by_times, states_at, "low orbit", kLowLine1, kLowLine2, low_times, low_status);

    /* Half of a 96-minute turn is 2880 s, so 2400 and 3000 bracket the perigee and 1800 and 4200
       lie outside it. */
    const int64_t perigee_times[kCount] = {kEpoch,        kEpoch + 1800, kEpoch + 2400,
                                           kEpoch + 3000, kEpoch + 4200, kEpoch + 86400};
    /* Below the surface around the perigee only. */
    const int32_t perigee_status[kCount] = {0, 0, SGP4ECEF_DECAYED, SGP4ECEF_DECAYED, 0, 0};
    compare(by_times, states_at, "sub-surface perigee", kLowPerigeeLine1, kLowPerigeeLine2,
            perigee_times, perigee_status);

    /* With a NULL line and NULL outputs the call must refuse rather than write. */
    check(states_at(kLowLine1, NULL, low_times, kCount, NULL, NULL) == SGP4ECEF_REFUSED,
          "a NULL line is refused");
    check(strcmp(version(), SGP4ECEF_VERSION_STRING) == 0, "the version of the header");
    check(strcmp(status_text(SGP4ECEF_DECAYED), "decayed") == 0, "the text of status 6");
    check(strcmp(status_text(5), "unknown status") == 0, "code 5 is unknown");

    char bad_line2[sizeof kLowLine2];
    memcpy(bad_line2, kLowLine2, sizeof kLowLine2);
    /* Index 68 is column 69, the checksum digit the finding must point at; per the expected
       message the digits sum to 9 mod 10, so '0' there is wrong. */
    bad_line2[68] = '0';
    sgp4ecef_check_finding findings[2];
    /* Room for two findings, but exactly one must be returned. */
    check(check_elements(kLowLine1, bad_line2, findings, 2) == 1 &&
              findings[0].code == SGP4ECEF_CHECK_CHECKSUM && findings[0].line == 2 &&
              findings[0].column == 69 &&
              strcmp(findings[0].message, "checksum is 0, the digits sum to 9 (mod 10)") == 0,
          "a wrong checksum is found where it is");

    /* The low orbit as a KVN message, read by the DLL in any locale-free way,
     * evaluated from the mean elements. */
    ReadElementsFunction read_elements =
        (ReadElementsFunction)(void (*)(void))resolve(module, "sgp4ecef_read_elements", 10);
    ElementsStatesFunction elements_states_at =
        (ElementsStatesFunction)(void (*)(void))resolve(module, "sgp4ecef_elements_states_at", 8);
    /* A failed resolve has already been counted; only this block is skipped. */
    if (read_elements != NULL && elements_states_at != NULL) {
        static const char kKvn[] =
            "CCSDS_OMM_VERS = 2.0\r\nOBJECT_NAME = LOW\r\nEPOCH = 2024-03-15T12:00:00.000000\r\n"
            "MEAN_MOTION = 15.50000000\r\nECCENTRICITY = .0005000\r\nINCLINATION = 51.6400\r\n"
            "RA_OF_ASC_NODE = 120.0000\r\nARG_OF_PERICENTER = 90.0000\r\n"
            "MEAN_ANOMALY = 270.0000\r\nNORAD_CAT_ID = 99001\r\nBSTAR = 1.8E-4\r\n"
            "MEAN_MOTION_DOT = .00010000\r\nMEAN_MOTION_DDOT = 0\r\n";
        sgp4ecef_mean_elements elements;
        int32_t found = -1;
        /* Expects one element set from the message, found at 0, with the catalogue number of the
           lines. */
        check(read_elements(kKvn, (int64_t)strlen(kKvn), SGP4ECEF_FORMAT_AUTOMATIC, &elements, 1,
                            NULL, 0, &found) == 1 &&
                  found == 0 && elements.catalog_number == 99001,
              "the KVN message is read");
        const int64_t times[3] = {kEpoch, kEpoch + 5400, kEpoch - 86400};
        double from_lines[18];
        double from_message[18];
        int32_t status[3];
        char copy1[sizeof kLowLine1];
        char copy2[sizeof kLowLine2];
        memcpy(copy1, kLowLine1, sizeof copy1);
        memcpy(copy2, kLowLine2, sizeof copy2);
        /* The status array is shared by both calls; each must return 3, and the 18 doubles (three
           instants of six) must match byte for byte. */
        check(states_at(copy1, copy2, times, 3, from_lines, status) == 3 &&
                  elements_states_at(&elements, times, NULL, 3, from_message, status) == 3 &&
                  memcmp(from_lines, from_message, sizeof from_lines) == 0,
              "the message gives the lines' states bit for bit");
    }

    /* The version is read once more before FreeLibrary, after which no resolved pointer may be
       called. */
    printf("status_host: sgp4ecef.dll %s, %d failed checks\n", version(), failures);
    FreeLibrary(module);
    return failures == 0 ? 0 : 1;
}
