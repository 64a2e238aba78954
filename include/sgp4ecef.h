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
 * the same time. The functions further below (sgp4ecef_*) read the lines
 * without editing them, so calls on the same lines may run at once too; they
 * give every instant a status and write NaN into the slots that failed.
 */
#ifndef SGP4ECEF_H
#define SGP4ECEF_H

#include <stdint.h>

#include "sgp4ecef_version.h" /* SGP4ECEF_VERSION_MAJOR, _MINOR, _PATCH, _STRING */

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

/* ------------------------------------------------------------------------
 * Functions that explain themselves. These read the lines without editing
 * them, give every instant a status and never leave a slot as garbage. They
 * are exported by libsgp4ecef.so and sgp4ecef.dll (not by sgp4ecef.exe).
 * ------------------------------------------------------------------------ */

/* Status of one instant. 1, 2, 3, 4 and 6 are the propagator's own codes. */
enum {
    SGP4ECEF_SUCCESS = 0,
    SGP4ECEF_MEAN_ECCENTRICITY_OUT_OF_RANGE = 1,      /* mean eccentricity >= 1 or < -0.001 */
    SGP4ECEF_MEAN_MOTION_NOT_POSITIVE = 2,            /* mean motion <= 0 */
    SGP4ECEF_PERTURBED_ECCENTRICITY_OUT_OF_RANGE = 3, /* lunar-solar eccentricity outside 0..1 */
    SGP4ECEF_SEMI_LATUS_RECTUM_NEGATIVE = 4,          /* the osculating orbit is no ellipse */
    SGP4ECEF_DECAYED = 6,                             /* the satellite is below the surface */
    SGP4ECEF_INSTANT_OUTSIDE_CALENDAR = 10,  /* outside 1969-12-31 12:00 .. 3001-01-01 20:59:59 */
    SGP4ECEF_TOO_FAR_FROM_EPOCH = 11,        /* more than 5.5e8 minutes from the element epoch */
    SGP4ECEF_NOT_FINITE = 12,                /* the state came out as NaN or infinity */
    SGP4ECEF_FRACTION_OUT_OF_RANGE = 13,     /* an instant's fraction of a second is not in [0, 1) */
    SGP4ECEF_NO_EARTH_ORIENTATION_DATA = 14  /* itrf, gcrs: the instant is outside the Earth
                                                orientation data (or in its refused predictions) */
};

/* Return value of a refused call (NULL pointer, short line, negative count). */
#define SGP4ECEF_REFUSED (-1)

/*
 * States at the instants the caller lists, each with a status.
 *
 * line1, line2  the two element lines, NUL-terminated, NOT edited (the call
 *               works on its own copy of the first 69 characters). A line
 *               may be longer than 69 characters (a trailing CR, LF or
 *               blanks; nothing past column 69 is read) but not shorter.
 *               The lines are not checked: see sgp4ecef_check_elements.
 * times         count instants, Unix seconds, in any order
 * count         number of instants, 0 or more
 * output        room for count slots (6 * count doubles): slot i receives the
 *               state at times[i], or six NaN when that instant failed
 * status        room for count codes: status[i] is SGP4ECEF_SUCCESS or the
 *               reason slot i is NaN (see the enum above). The instant is
 *               judged first (10, 11), then the elements: elements the
 *               theory cannot use fail at every other instant, a decayed
 *               orbit only at the instants it is below the surface
 *
 * The instants are evaluated in index order on one working record, as
 * GenerateXYZByTimes does: the successful slots are bit for bit those that
 * GenerateXYZByTimes writes for the same lines, cut after column 69, and
 * instants. (GenerateXYZByTimes reads up to the NUL, so on a line with text
 * past column 69 its scans may read that text.)
 *
 * returns the number of instants evaluated successfully (0 .. count), or
 * SGP4ECEF_REFUSED, writing nothing, when a line is NULL or shorter than 69
 * characters, count is negative, or times, output or status is NULL with
 * count above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_states_at(const char* line1, const char* line2,
                                                      const int64_t* times, int32_t count,
                                                      double* output, int32_t* status);

/* A short English text for a status code ("success", "decayed", ...); a code
 * that is not in the enum gives "unknown status". The text is static. */
SGP4ECEF_API const char* SGP4ECEF_CALL sgp4ecef_status_text(int32_t status);

/* The library's version, "MAJOR.MINOR.PATCH" (SGP4ECEF_VERSION_STRING of the
 * header it was built with). */
SGP4ECEF_API const char* SGP4ECEF_CALL sgp4ecef_version(void);

/* One finding of the element-set check. */
typedef struct {
    int32_t code;      /* what is wrong: one of SGP4ECEF_CHECK_* */
    int32_t line;      /* 1 or 2 (catalogue numbers that differ: 2) */
    int32_t column;    /* 1-based column; 0 when it concerns the whole line */
    char message[128]; /* English, one line, NUL-terminated, e.g.
                          "checksum is 7, the digits sum to 2 (mod 10)" */
} sgp4ecef_check_finding;

/* Codes of the element-set check. */
enum {
    SGP4ECEF_CHECK_LINE_TOO_SHORT = 1,      /* fewer than 69 characters */
    SGP4ECEF_CHECK_LINE_TOO_LONG = 2,       /* more than 69 (other than trailing blanks, CR, LF) */
    SGP4ECEF_CHECK_LINE_NUMBER = 3,         /* column 1 is not '1' or '2' as it should be */
    SGP4ECEF_CHECK_CHECKSUM = 4,            /* column 69 does not match the line's sum */
    SGP4ECEF_CHECK_CATALOGUE_MISMATCH = 5,  /* the two lines name different satellites */
    SGP4ECEF_CHECK_EXPECTED_BLANK = 6,      /* a column that is blank in the format is not */
    SGP4ECEF_CHECK_EXPECTED_POINT = 7,      /* a decimal point column holds something else */
    SGP4ECEF_CHECK_NOT_PRINTABLE = 8,       /* a byte outside printable ASCII */
    SGP4ECEF_CHECK_BAD_FIELD = 9            /* a numeric field does not read as a number */
};

/*
 * Checks two element lines as distributed: line numbers in column 1,
 * checksums in column 69 (the sum of the digits modulo 10, '-' counting 1),
 * matching catalogue numbers, the fixed blanks and decimal points, printable
 * ASCII, the length, and the numeric fields (digits where digits belong).
 * The check is advice: the readers above stay as lenient as they are.
 *
 * line1, line2  NUL-terminated; not edited; read up to the NUL (a trailing
 *               CR, LF or blanks past column 69 is no finding)
 * findings      room for capacity findings (may be NULL when capacity is 0),
 *               written in line and column order, at most one per column
 * capacity      the most findings written; the rest are counted only
 *
 * returns the number of findings (0: the set is well formed), which may be
 * larger than capacity, or SGP4ECEF_REFUSED when a line is NULL, capacity
 * is negative, or findings is NULL with capacity above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_check_elements(const char* line1, const char* line2,
                                                           sgp4ecef_check_finding* findings,
                                                           int32_t capacity);


/* ------------------------------------------------------------------------
 * Mean elements as a value. Every element source (two-line sets, orbit
 * mean-elements messages, a caller's own numbers) fills this structure; it
 * is evaluated at instants finer than the second. Exported by
 * libsgp4ecef.so and sgp4ecef.dll.
 * ------------------------------------------------------------------------ */

/* Mean elements of one satellite at its epoch, in the units in which
 * element sets are distributed (without the two-line format's implied
 * decimal points and exponents). 208 bytes; texts NUL-terminated. */
typedef struct {
    int64_t catalog_number;     /* 0 .. 999999999; -1 when unreadable */
    int32_t epoch_year;         /* four digits, UTC */
    int32_t ephemeris_type;     /* 0 for SGP4 mean elements */
    int32_t element_set_number;
    int32_t revolution_number;  /* revolutions at epoch */
    double epoch_day_of_year;   /* 1.0 = 1 January 00:00 UTC, with the day's fraction */
    double mean_motion_rev_per_day;
    double eccentricity;
    double inclination_deg;
    double raan_deg;            /* right ascension of the ascending node */
    double arg_perigee_deg;
    double mean_anomaly_deg;
    double bstar_per_earth_radius;        /* B*, 1/Earth radii */
    double mean_motion_dot_rev_per_day2;  /* first derivative of the mean motion / 2 */
    double mean_motion_ddot_rev_per_day3; /* second derivative of the mean motion / 6 */
    char classification;                  /* 'U' when not given */
    char international_designator[16];    /* "1998-067A", or the two-line "98067A" */
    char name[80];                        /* "" when none */
} sgp4ecef_mean_elements;

/*
 * Mean elements from two element lines, with the findings of the element
 * check (sgp4ecef_check_elements).
 *
 * line1, line2  NUL-terminated, NOT edited, at least 69 characters (text
 *               past column 69 is not read)
 * elements      receives the values; the catalogue number is decoded from
 *               digits or Alpha-5 (A0000 = 100000 .. Z9999 = 339999, no I
 *               or O); the name is empty
 * findings, capacity  as for sgp4ecef_check_elements (findings may be NULL
 *               when capacity is 0)
 *
 * returns the number of findings (0: well formed), or SGP4ECEF_REFUSED,
 * writing nothing, when a line is NULL or shorter than 69 characters,
 * elements is NULL, capacity is negative, or findings is NULL with capacity
 * above 0. Evaluating the elements gives bit for bit the states of
 * sgp4ecef_states_at for the same lines.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_elements_from_lines(
    const char* line1, const char* line2, sgp4ecef_mean_elements* elements,
    sgp4ecef_check_finding* findings, int32_t capacity);

/*
 * States of mean elements at instants with a fraction of a second, each with
 * a status.
 *
 * elements   read only
 * seconds    count instants, Unix seconds, in any order
 * fractions  count fractions of a second in [0, 1) added to seconds[i], or
 *            NULL for whole seconds; a fraction of 0 gives bit for bit the
 *            state at the whole second. A fraction that is NaN or outside
 *            [0, 1) gives SGP4ECEF_FRACTION_OUT_OF_RANGE for that instant.
 * count      0 or more
 * output     room for count slots: the state, or six NaN when it failed
 * status     room for count codes, as for sgp4ecef_states_at
 *
 * returns the number of successes, or SGP4ECEF_REFUSED, writing nothing, when
 * elements is NULL, count is negative, or seconds, output or status is NULL
 * with count above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_elements_states_at(
    const sgp4ecef_mean_elements* elements, const int64_t* seconds, const double* fractions,
    int32_t count, double* output, int32_t* status);

/* ------------------------------------------------------------------------
 * Frames. The states above are pseudo-Earth-fixed (pef): the theory's
 * inertial state turned about the pole by the sidereal angle, UTC taken as
 * UT1, no polar motion. These functions give the same states in the theory's
 * own inertial frame (teme), a true ITRF and GCRS, the last two with the
 * Earth orientation data of an IERS file. Exported by libsgp4ecef.so.
 * ------------------------------------------------------------------------ */

enum {
    SGP4ECEF_FRAME_PEF = 0,  /* pseudo-Earth-fixed: the states above, bit for bit */
    SGP4ECEF_FRAME_TEME = 1, /* the theory's true-equator, mean-equinox inertial frame */
    SGP4ECEF_FRAME_ITRF = 2, /* ITRF: rotation at UT1, then polar motion (needs data) */
    SGP4ECEF_FRAME_GCRS = 3  /* GCRS, IAU 2006/2000A, inertial velocity (needs data) */
};

/* Earth orientation data read from an IERS file (opaque). */
typedef struct sgp4ecef_earth_orientation sgp4ecef_earth_orientation;

/*
 * Reads the text of an IERS Earth orientation file: finals2000A.all /
 * finals.data (Bulletin B values where present, Bulletin A elsewhere) or an
 * EOP C04 series; the layout is recognised from the text. Values are
 * interpolated linearly between the daily entries; a leap second is not
 * interpolated through.
 *
 * text, length    the file's bytes (need not be NUL-terminated)
 * error           room for error_capacity characters (may be NULL when
 *                 error_capacity is 0): "LINE: what is wrong", NUL-terminated
 *
 * returns the data, to be freed with sgp4ecef_earth_orientation_free, or
 * NULL when the text is no such file (error says why) or text is NULL.
 */
SGP4ECEF_API sgp4ecef_earth_orientation* SGP4ECEF_CALL sgp4ecef_earth_orientation_read(
    const char* text, int64_t length, char* error, int32_t error_capacity);

SGP4ECEF_API void SGP4ECEF_CALL sgp4ecef_earth_orientation_free(
    sgp4ecef_earth_orientation* data);

/*
 * States of mean elements in a frame, as sgp4ecef_elements_states_at gives
 * them in pef.
 *
 * frame             SGP4ECEF_FRAME_*
 * data              Earth orientation data for itrf and gcrs (NULL for pef
 *                   and teme)
 * accept_predicted  0: an instant that draws on the file's predictions fails
 *                   with SGP4ECEF_NO_EARTH_ORIENTATION_DATA
 * the rest          as for sgp4ecef_elements_states_at; an instant outside
 *                   the data fails with SGP4ECEF_NO_EARTH_ORIENTATION_DATA
 *
 * returns the number of successes, or SGP4ECEF_REFUSED, writing nothing, for
 * the refusals of sgp4ecef_elements_states_at, an unknown frame, or itrf or
 * gcrs without data.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_elements_states_in_frame(
    const sgp4ecef_mean_elements* elements, const int64_t* seconds, const double* fractions,
    int32_t count, int32_t frame, const sgp4ecef_earth_orientation* data,
    int32_t accept_predicted, double* output, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif /* SGP4ECEF_H */
