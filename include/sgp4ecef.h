/*
 * sgp4ecef: Earth-fixed satellite states from a two-line element set.
 *
 * The two batch functions of the library, usable from C and C++. Each call
 * reads one element set, evaluates it at a list of instants with the SGP4/SDP4
 * theory (WGS-84 constants) and writes one state slot per instant:
 *
 *   position x, y, z    metres, Earth-fixed frame (z along the polar axis,
 *                       x towards the Greenwich meridian)
 *   velocity vx, vy, vz metres per second, in the same rotating frame
 *
 * Instants are Unix times: whole seconds since 1970-01-01 00:00:00 UTC in a
 * signed 64-bit integer. Nothing is printed and nothing is returned: a slot
 * whose evaluation fails (decayed or unusable elements, an instant outside
 * 1969-12-31 12:00:00 .. 3001-01-01 20:59:59 UTC) is left as the caller had
 * it, so a caller that needs to tell failed slots apart fills the array with
 * a marker first.
 *
 * Both functions keep no state between calls and touch nothing but their
 * arguments, so calls on different buffers may run on different threads at
 * the same time.
 */
#ifndef SGP4ECEF_H
#define SGP4ECEF_H

#include <stdint.h>

/* Calling convention of the exported functions: the platform's standard one
 * for such exports, which differs from the default only on 32-bit Windows. */
#if defined(_WIN32) && !defined(_WIN64)
#define SGP4ECEF_CALL __stdcall
#else
#define SGP4ECEF_CALL
#endif

/* Symbol export: the library's own sources define SGP4ECEF_BUILDING; a
 * program that uses the functions sees plain declarations. */
#if defined(SGP4ECEF_BUILDING)
#if defined(_WIN32)
#define SGP4ECEF_API __declspec(dllexport)
#elif defined(__GNUC__)
#define SGP4ECEF_API __attribute__((visibility("default")))
#else
#define SGP4ECEF_API
#endif
#else
#define SGP4ECEF_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One element of the output array: 48 bytes, six doubles in this order.
 * Slot i starts at output + 6 * i. */
typedef struct {
    double x, y, z;    /* m, Earth-fixed */
    double vx, vy, vz; /* m/s, Earth-fixed */
} sgp4ecef_state_slot;

/*
 * States at evenly spaced instants: start, start + step, start + 2 step, ...
 *
 * line1, line2  the two element lines, each a writable, NUL-terminated buffer
 *               holding at least 69 characters. Read once per call and EDITED
 *               IN PLACE: a few columns are repaired so that the fields scan
 *               (for example a '.' is written at column 45 of line 1). The
 *               edits stay in the buffers, and edited lines read differently,
 *               so give every call a fresh copy of the lines as distributed.
 * start         first instant, Unix seconds
 * step          seconds between instants; 0 repeats start, negative goes back
 * count         number of instants; 0 or less writes nothing (the lines are
 *               still read and edited)
 * output        room for count slots (6 * count doubles); slot i receives the
 *               state at start + i * step when that evaluation succeeds
 *
 * Bad input: a NULL line, or a line with fewer than 69 characters before its
 * NUL, makes the call return at once without reading, editing or writing
 * anything; so does a NULL output with count above 0. A slot whose instant
 * does not fit in a signed 64-bit integer is left untouched.
 */
SGP4ECEF_API void SGP4ECEF_CALL GenerateXYZByPeriod(char* line1, char* line2, int64_t start,
                                                    int32_t step, int32_t count,
                                                    double* output);

/*
 * States at the instants the caller lists, in any order.
 *
 * line1, line2  as for GenerateXYZByPeriod: at least 69 characters each,
 *               edited in place; give every call fresh copies
 * times         count instants, Unix seconds
 * count         number of instants; 0 or less writes nothing (the lines are
 *               still read and edited)
 * output        room for count slots; slot i receives the state at times[i]
 *               when that evaluation succeeds
 *
 * Bad input: a NULL line, or a line with fewer than 69 characters before its
 * NUL, makes the call return at once without reading, editing or writing
 * anything; so does a NULL times or output with count above 0.
 */
SGP4ECEF_API void SGP4ECEF_CALL GenerateXYZByTimes(char* line1, char* line2, const int64_t* times,
                                                   int32_t count, double* output);

#ifdef __cplusplus
}
#endif

#endif /* SGP4ECEF_H */
