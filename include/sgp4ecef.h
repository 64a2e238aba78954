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

/*
 * An instant written as text, read by the rules of sgp4ecef-batch (--at,
 * --times), so that every face accepts the same forms with the same words:
 *
 *   2026-12-14T12:00:00Z  2026-12-14T12:00:00  2026-12-14T12:00Z  2026-12-14T12:00
 *   2026-12-14T12:00:00.25Z   up to nine decimals of a second
 *   (a blank may stand for the T; a date alone is its midnight; UTC only)
 *   @1700000000  @1700000000.25   Unix seconds
 *
 * text, length  the characters (no NUL needed; length 0 or more)
 * seconds       receives the Unix seconds of the whole second at or before
 *               the instant (UTC as Unix time: no leap seconds)
 * nanoseconds   receives the nanoseconds after that second, 0 .. 999 999 999
 * reason        NULL, or room for capacity characters that receive a
 *               NUL-terminated English text of why the text is refused
 *               ("month 13 is not 1 to 12"), cut to fit; "" when it is read
 *
 * returns SGP4ECEF_SUCCESS (0) with seconds and nanoseconds written, or
 * SGP4ECEF_REFUSED (-1) when the text is no instant (other time zones,
 * fields out of range, leap seconds, more than nine decimals, instants
 * outside 1969-12-31T12:00:00Z .. 3001-01-01T20:59:59Z) or when text (with
 * length above 0), seconds or nanoseconds is NULL, length is negative, or
 * reason is NULL with capacity above 0; seconds and nanoseconds are then
 * left untouched.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_instant_from_text(
    const char* text, int32_t length, int64_t* seconds, int32_t* nanoseconds, char* reason,
    int32_t capacity);

/* ------------------------------------------------------------------------
 * Frames. The states above are pseudo-Earth-fixed (pef): the theory's
 * inertial state turned about the pole by the sidereal angle, UTC taken as
 * UT1, no polar motion. These functions give the same states in the theory's
 * own inertial frame (teme), a true ITRF and GCRS, the last two with the
 * Earth orientation data of an IERS file. Exported by libsgp4ecef.so and
 * sgp4ecef.dll.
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
 * The days the data cover, as Modified Julian Dates of their 0h UTC: the
 * first and the last entry, and the last entry that is no prediction
 * (Bulletin A flag P); before first when every entry is one. Instants after
 * the last 0h or before the first fail with SGP4ECEF_NO_EARTH_ORIENTATION_DATA,
 * as do instants after last_measured's 0h when predictions are refused.
 *
 * returns 0, or SGP4ECEF_REFUSED, writing nothing, when a pointer is NULL
 * or the data hold no day.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_earth_orientation_span(
    const sgp4ecef_earth_orientation* data, int32_t* first_mjd, int32_t* last_mjd,
    int32_t* last_measured_mjd);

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

/* ------------------------------------------------------------------------
 * Passes over a station, the Sun and the Earth's shadow. Exported by
 * libsgp4ecef.so and sgp4ecef.dll.
 *
 * A pass is a maximal interval in which the satellite's elevation seen from
 * the station is at or above a threshold. The station is a geodetic point of
 * the WGS-84 ellipsoid in the same Earth-fixed frame as the states. Event
 * times are refined to 1 ms on the theory's own states (within 0.1 s of the
 * crossing), culminations to 0.001° of elevation; no pass is missed whose
 * highest elevation exceeds the threshold by 0.01° or more.
 * ------------------------------------------------------------------------ */

/* Illumination of the satellite: conical shadow of a spherical Earth
 * (equatorial radius) lit by a spherical Sun. */
enum {
    SGP4ECEF_SUNLIT = 0,   /* the whole solar disc is seen */
    SGP4ECEF_PENUMBRA = 1, /* part of it */
    SGP4ECEF_UMBRA = 2     /* none of it */
};

/* Flags of a pass. */
enum {
    SGP4ECEF_PASS_STARTS_IN_PROGRESS = 1, /* above the threshold at the window's start: AOS is the start */
    SGP4ECEF_PASS_ENDS_IN_PROGRESS = 2,   /* above it at the window's end: LOS is the end */
    SGP4ECEF_PASS_ENDS_AT_FAILURE = 4     /* the theory failed during the pass: LOS is the last good instant */
};

typedef struct {
    double latitude_deg;  /* geodetic, -90 .. 90 */
    double longitude_deg; /* east positive */
    double height_m;      /* above the ellipsoid */
} sgp4ecef_station;

typedef struct {
    double min_elevation_deg;          /* the threshold; 0 is the horizon */
    double twilight_sun_elevation_deg; /* the station is dark when the Sun is below this (-6: civil twilight) */
    int32_t sunlight;                  /* non-zero: illumination, sunlit and visible seconds (costs the Sun) */
    int32_t reserved;                  /* 0 */
} sgp4ecef_pass_options;

/* One instant of a pass and what the station sees there. */
typedef struct {
    int64_t seconds;        /* Unix s */
    double fraction;        /* s, [0, 1), added to seconds */
    double azimuth_deg;     /* from north through east, [0, 360) */
    double elevation_deg;   /* above the ellipsoid's tangent plane at the station */
    double range_m;
    double range_rate_m_s;  /* positive receding */
    int32_t illumination;   /* SGP4ECEF_SUNLIT, _PENUMBRA or _UMBRA (SUNLIT without options.sunlight) */
    int32_t reserved;
} sgp4ecef_pass_event;

typedef struct {
    sgp4ecef_pass_event aos;         /* rise (acquisition of signal) */
    sgp4ecef_pass_event culmination; /* the highest elevation */
    sgp4ecef_pass_event los;         /* set (loss of signal) */
    double duration_s;               /* LOS - AOS */
    double sunlit_s;                 /* time in full sunlight during the pass (0 without options.sunlight) */
    double visible_s;                /* sunlit while the station is dark */
    double sun_elevation_deg;        /* the Sun from the station at culmination */
    int32_t flags;                   /* SGP4ECEF_PASS_* */
    int32_t maxima_count;            /* local maxima of the elevation in the pass (1 or more) */
    int32_t first_maximum;           /* their index in the maxima array of the call, or -1 when not written */
    int32_t reserved;
} sgp4ecef_pass;

typedef struct {
    int32_t passes;           /* passes found (may exceed the capacity: the first ones are written) */
    int32_t maxima;           /* local maxima found in all of them */
    int32_t status;           /* SGP4ECEF_SUCCESS when the whole window was searched, else why it stopped */
    int32_t reserved;
    int64_t failure_seconds;  /* the first instant that failed, when status is not SGP4ECEF_SUCCESS */
    double failure_fraction;
    int64_t states;           /* states the search evaluated */
} sgp4ecef_pass_summary;

/* Longest window of a pass search, days: ten years and a bit. */
#define SGP4ECEF_LONGEST_PASS_WINDOW_DAYS 3660

/*
 * Passes of mean elements over a station in a window [start, end].
 *
 * elements        read only
 * station         read only
 * start, end      Unix seconds, end >= start, at most
 *                 SGP4ECEF_LONGEST_PASS_WINDOW_DAYS (3660) days apart
 * options         read only, or NULL for a 0° threshold, -6° twilight, no Sun
 * passes          room for capacity passes, in time order
 * maxima          room for maxima_capacity events: every local maximum of
 *                 every pass written, in time order (may be NULL with 0)
 * summary         receives the counts and the status (never NULL)
 *
 * returns the number of passes written (at most capacity), or
 * SGP4ECEF_REFUSED, writing nothing, when a pointer that is needed is NULL,
 * a capacity is negative, end < start or the window is too long, or the
 * station's latitude is outside -90 .. 90 or not finite. A set that cannot
 * be evaluated throughout ends the list at its first failing instant, with
 * that instant's status in the summary.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_passes(
    const sgp4ecef_mean_elements* elements, const sgp4ecef_station* station, int64_t start,
    int64_t end, const sgp4ecef_pass_options* options, sgp4ecef_pass* passes, int32_t capacity,
    sgp4ecef_pass_event* maxima, int32_t maxima_capacity, sgp4ecef_pass_summary* summary);

/* The Sun and the shadow at one instant. */
typedef struct {
    double sun_x_m, sun_y_m, sun_z_m; /* the Sun, Earth-fixed frame of the states, m */
    double sun_elevation_deg;         /* seen from the station (NaN when no station is given) */
    double sunlit_margin_rad;         /* angular distance of the solar disc from the Earth's edge: > 0 sunlit */
    int32_t illumination;             /* SGP4ECEF_SUNLIT, _PENUMBRA, _UMBRA (UMBRA when the state failed) */
    int32_t status;                   /* the state's status (SGP4ECEF_SUCCESS ...) */
} sgp4ecef_sunlight;

/*
 * The Sun and the satellite's illumination at instants.
 *
 * elements, seconds, fractions, count  as for sgp4ecef_elements_states_at
 * station    read only, or NULL (sun_elevation_deg is then NaN)
 * output     room for count records; a failed state keeps the Sun's fields
 *            and gets its status, SGP4ECEF_UMBRA and a NaN margin
 *
 * returns the number of instants whose state succeeded, or SGP4ECEF_REFUSED
 * as for sgp4ecef_elements_states_at.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_elements_sunlight_at(
    const sgp4ecef_mean_elements* elements, const sgp4ecef_station* station, const int64_t* seconds,
    const double* fractions, int32_t count, sgp4ecef_sunlight* output);

/* ------------------------------------------------------------------------
 * Element sources: orbit mean-elements messages (OMM) and whole catalogues
 * in any of the formats element sets are distributed in. Exported by
 * libsgp4ecef.so and sgp4ecef.dll.
 * ------------------------------------------------------------------------ */

/* Formats of element-set text. */
enum {
    SGP4ECEF_FORMAT_AUTOMATIC = 0, /* decided from the first non-blank bytes */
    SGP4ECEF_FORMAT_TLE = 1,       /* two-line or three-line sets */
    SGP4ECEF_FORMAT_CSV = 2,       /* OMM rows under a header of keywords */
    SGP4ECEF_FORMAT_JSON = 3,      /* an array of flat OMM objects, one, or one a line */
    SGP4ECEF_FORMAT_XML = 4,       /* CCSDS NDM/XML: <omm>, or <ndm> of them */
    SGP4ECEF_FORMAT_KVN = 5        /* OMM "KEYWORD = value" lines */
};

/* One thing a reader could not read. */
typedef struct {
    int32_t record;     /* 1-based message index; 0 for two-line text and the whole text */
    int32_t line;       /* 1-based line; 0 when unknown (JSON) */
    char message[256];  /* English, printable ASCII, one line, NUL-terminated (cut when longer), e.g.
                           "record 17 (OBJECT_NAME \"X\"): EPOCH \"2026-13-01\" is not a date" */
} sgp4ecef_source_finding;

/*
 * Mean elements from one orbit mean-elements message given as keyword and
 * value texts (a CSV row with its header, a JSON object's members, KVN lines
 * without the " = "), so that no JSON or XML library is needed to call it.
 *
 * keys, values  count NUL-terminated texts each; a NULL value counts as
 *               absent. Keywords as in the message ("EPOCH", "MEAN_MOTION",
 *               "NORAD_CAT_ID", ...); others are ignored.
 * elements      receives the values, each number the double the two-line
 *               reader makes of the same digits (B* and MEAN_MOTION_DDOT as
 *               mantissa times a power of ten, as that reader computes them;
 *               the epoch to the microsecond); zeroed when refused
 * message       room for message_size characters (may be NULL when
 *               message_size is 0): the reason when refused, "" otherwise
 *
 * Mandatory: EPOCH, MEAN_MOTION, ECCENTRICITY, INCLINATION, RA_OF_ASC_NODE,
 * ARG_OF_PERICENTER, MEAN_ANOMALY, NORAD_CAT_ID (0 .. 999999999), BSTAR.
 * Refused as not SGP4: EPHEMERIS_TYPE other than 0, MEAN_ELEMENT_THEORY other
 * than SGP4, REF_FRAME other than TEME, CENTER_NAME other than EARTH,
 * TIME_SYSTEM other than UTC.
 *
 * returns 0 when read, 1 when refused (the message says why), or
 * SGP4ECEF_REFUSED, writing nothing, when keys, values or elements is NULL
 * (with count above 0 for keys and values), a key is NULL, count is
 * negative, or message is NULL with message_size above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_elements_from_omm(
    const char* const* keys, const char* const* values, int32_t count,
    sgp4ecef_mean_elements* elements, char* message, int32_t message_size);

/*
 * Reads a whole text of element sets (a file's bytes) in any format.
 *
 * text            length bytes, not NUL-terminated necessarily; a UTF-8 byte
 *                 order mark is skipped
 * format          one of SGP4ECEF_FORMAT_*
 * sets            room for capacity sets (may be NULL when capacity is 0),
 *                 written in text order; the name is OBJECT_NAME or the name
 *                 line, the designator OBJECT_ID or the two-line one (cut to
 *                 the fields' room)
 * findings        room for findings_capacity findings (may be NULL when
 *                 findings_capacity is 0), in text order
 * findings_count  receives the number of findings (may be larger than
 *                 findings_capacity); may be NULL
 *
 * A set or message that cannot be read is a finding, and the rest are read;
 * a text that is no format at all is one finding. Two-line sets are read
 * as sgp4ecef_elements_from_lines reads them (without its check).
 * sgp4ecef_read_catalogue reads the same sets with their identity, place
 * and coded findings.
 *
 * returns the number of sets read (may be larger than capacity: call again
 * with more room), or SGP4ECEF_REFUSED, writing nothing, when text is NULL
 * with length above 0, length or a capacity is negative, format is not one
 * of SGP4ECEF_FORMAT_*, or an array is NULL with its capacity above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_read_elements(
    const char* text, int64_t length, int32_t format, sgp4ecef_mean_elements* sets,
    int32_t capacity, sgp4ecef_source_finding* findings, int32_t findings_capacity,
    int32_t* findings_count);

/* The format of a text as sgp4ecef_read_elements with SGP4ECEF_FORMAT_AUTOMATIC
 * decides it (one of SGP4ECEF_FORMAT_TLE .. _KVN), or SGP4ECEF_REFUSED when
 * text is NULL with length above 0 or length is negative. */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_detect_format(const char* text, int64_t length);

/* ------------------------------------------------------------------------
 * Catalogues: a whole text read into entries, each with its mean elements,
 * its identity, its place and its findings; what sgp4ecef-batch reads and
 * prints, so that every face names, places and selects a set alike.
 *
 * The identity rule: the catalogue number prints as digits, five with
 * leading zeros below 100 000 ("00666"), all of them above ("100000"), from
 * two-line sets (Alpha-5 decoded) and messages alike; a two-line number
 * field that is no number (Alpha-5 never uses I or O) refuses the set with
 * a finding. The object id is the international designator as "1998-067A":
 * a two-line "98067A" gets the century 19 for the years 57..99 and 20 for
 * 00..56; other texts are kept as written.
 * ------------------------------------------------------------------------ */

/* What a catalogue finding says. Below 100: a set, a message or a part of
 * the text left out; 100 plus one of SGP4ECEF_CHECK_*: a warning of the
 * element-set check on a two-line set that was kept. */
enum {
    SGP4ECEF_FINDING_NAME_LINE_LIKE_ELEMENT_LINE = 1, /* a name line starting "1 " or "2 " */
    SGP4ECEF_FINDING_LINE2_WITHOUT_LINE1 = 2,
    SGP4ECEF_FINDING_NAME_LINE_AT_END = 3,
    SGP4ECEF_FINDING_NAME_LINE_WITHOUT_LINE1 = 4,
    SGP4ECEF_FINDING_LINE1_AT_END = 5,              /* a truncated set */
    SGP4ECEF_FINDING_LINE1_WITHOUT_LINE2 = 6,
    SGP4ECEF_FINDING_LINE_LENGTH = 7,               /* an element line of other than 69 characters */
    SGP4ECEF_FINDING_RECORD_REFUSED = 8,            /* a message that cannot be read */
    SGP4ECEF_FINDING_TEXT_NOT_READ = 9,             /* the text, or a part, is no format read */
    SGP4ECEF_FINDING_CATALOGUE_NUMBER_I_OR_O = 10,  /* Alpha-5 with I or O */
    SGP4ECEF_FINDING_CATALOGUE_NUMBER_UNREADABLE = 11,
    SGP4ECEF_FINDING_ELEMENT_CHECK = 100            /* plus SGP4ECEF_CHECK_* */
};

/* The identity of a set. */
typedef struct {
    int64_t catalog_number;      /* 0 .. 999 999 999; -1 when unreadable */
    char catalogue_number[16];   /* as rows print it: "00666", "100000"; "" when unreadable */
    char object_id[16];          /* "1998-067A"; "" when none */
} sgp4ecef_identity;

/* The identity of mean elements (a set made from its lines or numbers).
 * returns 0, or SGP4ECEF_REFUSED, writing nothing, when a pointer is NULL. */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_identity_of(const sgp4ecef_mean_elements* elements,
                                                        sgp4ecef_identity* identity);

/* A catalogue read, owned by the caller (sgp4ecef_catalogue_free). */
typedef struct sgp4ecef_catalogue sgp4ecef_catalogue;

/* One entry; its texts stay valid until the catalogue is freed. */
typedef struct {
    sgp4ecef_mean_elements elements;  /* what is evaluated (name and designator cut) */
    sgp4ecef_identity identity;
    const char* name;   /* the whole name, valid UTF-8; "" when none */
    const char* label;  /* the set in messages: the name in quotes, else the number */
    const char* line1;  /* two-line sets: the element lines as read (69 characters); */
    const char* line2;  /* "" for messages */
    int32_t line;          /* 1-based line where the set begins; 0 when unknown (JSON) */
    int32_t record;        /* 1-based message index; 0 for two-line sets */
    int32_t line1_number;  /* two-line sets: the lines holding line 1 and line 2; 0 otherwise */
    int32_t line2_number;
    int32_t first_finding; /* its element-check warnings: findings first_finding .. */
    int32_t finding_count; /* .. first_finding + finding_count - 1 of the catalogue */
} sgp4ecef_catalogue_entry;

/* One finding; the text stays valid until the catalogue is freed. */
typedef struct {
    int32_t code;          /* one of SGP4ECEF_FINDING_* (plus SGP4ECEF_CHECK_* from 100) */
    int32_t skipped;       /* 1: a set or text left out; 0: a warning on a kept entry */
    int32_t line;          /* 1-based line of the text; 0 when unknown (JSON, the whole text) */
    int32_t record;        /* 1-based message index; 0 for two-line text and the whole text */
    int32_t entry;         /* the entry a warning concerns; -1 for what was left out */
    int32_t element_line;  /* element check: 1 or 2, 0 for both lines */
    int32_t column;        /* element check: 1-based column, 0 for the whole line */
    const char* text;      /* printable ASCII, one line, e.g.
                              "line 2 of \"ISS (ZARYA)\" has 68 characters, expected 69" */
} sgp4ecef_catalogue_finding;

/* Counts of a catalogue read. */
typedef struct {
    int32_t format;    /* the format read: one of SGP4ECEF_FORMAT_TLE .. _KVN */
    int32_t entries;
    int32_t findings;  /* what was left out first, in text order; then each entry's warnings */
} sgp4ecef_catalogue_counts;

/*
 * Reads a whole text of element sets (a file's bytes) into a catalogue.
 *
 * text    length bytes; a UTF-8 byte order mark is skipped
 * format  one of SGP4ECEF_FORMAT_*
 * check   nonzero: the element-set check runs on every two-line set (its
 *         findings are warnings, the set is kept)
 * counts  receives the format, the number of entries and of findings; may
 *         be NULL
 *
 * returns the catalogue, or NULL when text is NULL with length above 0,
 * length is negative or above 2^31 - 1, format is not one of
 * SGP4ECEF_FORMAT_*, or memory ran out.
 */
SGP4ECEF_API sgp4ecef_catalogue* SGP4ECEF_CALL sgp4ecef_read_catalogue(
    const char* text, int64_t length, int32_t format, int32_t check,
    sgp4ecef_catalogue_counts* counts);

/* Entry and finding `index` (0-based) of a catalogue: 0, or SGP4ECEF_REFUSED,
 * writing nothing, when a pointer is NULL or index is out of range. */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_catalogue_entry_at(
    const sgp4ecef_catalogue* catalogue, int32_t index, sgp4ecef_catalogue_entry* entry);
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_catalogue_finding_at(
    const sgp4ecef_catalogue* catalogue, int32_t index, sgp4ecef_catalogue_finding* finding);

/* Frees a catalogue (NULL is allowed). */
SGP4ECEF_API void SGP4ECEF_CALL sgp4ecef_catalogue_free(sgp4ecef_catalogue* catalogue);

/*
 * The selection rule of sgp4ecef-batch's --select: whether a set is among
 * `count` items (every set when count is 0). An item of digits, or an
 * Alpha-5 number, selects the set of that number (25544 = 025544, A0000 =
 * 100000); two such numbers joined by '-' select those between them, both
 * included; any other item is a shell glob (* ? [...] [!...]) matched
 * against the name and against the printed catalogue number, ASCII case
 * ignored.
 *
 * returns 1 selected, 0 not, or SGP4ECEF_REFUSED when items is NULL with
 * count above 0, an item is NULL or count is negative. name may be NULL
 * (no name).
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_selects(const char* const* items, int32_t count,
                                                    int64_t catalog_number, const char* name);

/* ------------------------------------------------------------------------
 * Geodesy of Earth-fixed states, exported by libsgp4ecef.so and
 * sgp4ecef.dll: the geodetic coordinates and look angles sgp4ecef-batch
 * prints with --geodetic and --observer, the same bits.
 * ------------------------------------------------------------------------ */

/*
 * Geodetic latitude, longitude (deg) and height above the WGS-84 ellipsoid
 * (m) of Earth-fixed states.
 *
 * states     count states of six doubles: x, y, z (m), vx, vy, vz (unused)
 * lat_lon_h  room for count triples: latitude -90 .. 90, longitude
 *            -180 .. 180 east positive, height; NaN where a coordinate of
 *            the position is not finite
 *
 * returns count, or SGP4ECEF_REFUSED, writing nothing, when count is
 * negative or an array is NULL with count above 0.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_geodetic(const double* states, int32_t count,
                                                     double* lat_lon_h);

/*
 * Azimuth (deg, from north through east, 0 <= azimuth < 360), elevation
 * (deg, above the ellipsoid's tangent plane at the station), range (m) and
 * range rate (m/s, positive receding) of Earth-fixed states seen from a
 * station at rest in the same frame. No refraction, no light time.
 *
 * station           read only
 * states            count states of six doubles: x, y, z (m), vx, vy, vz (m/s)
 * az_el_range_rate  room for count quadruples; NaN where a coordinate of the
 *                   position is not finite
 *
 * returns count, or SGP4ECEF_REFUSED, writing nothing, when station is NULL,
 * count is negative, an array is NULL with count above 0, or the station's
 * latitude is outside -90 .. 90 or a coordinate of it is not finite.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_look_angles(const sgp4ecef_station* station,
                                                        const double* states, int32_t count,
                                                        double* az_el_range_rate);

/* One close approach of two sets (sgp4ecef_conjunctions). */
typedef struct {
    int32_t first;                     /* index of the first set in the caller's array (the primary one in one-vs-all) */
    int32_t second;                    /* index of the second set */
    int64_t tca_seconds;               /* time of closest approach: Unix s */
    double tca_fraction;               /* s, [0, 1), added to tca_seconds */
    int64_t tca_unix_ms;               /* TCA rounded to the millisecond */
    double miss_distance_m;
    double relative_speed_m_s;
    double relative_position_rtn_m[3]; /* second minus first in the first's radial, transverse, normal axes */
    double relative_velocity_rtn_m_s[3];
    double first_state[6];             /* x, y, z (km), vx, vy, vz (km/s): the theory's inertial TEME frame */
    double second_state[6];
    int32_t window_edge;               /* 0 inside the window, 1 at its start, 2 at its end (or a set's failure) */
    int32_t reserved;
} sgp4ecef_conjunction;

typedef struct {
    int32_t events;      /* events found (may exceed the capacity: the first ones are written) */
    int32_t failed_sets; /* sets that could not be evaluated through the window (they take part up to then) */
    int32_t reserved[2];
} sgp4ecef_conjunction_summary;

/*
 * Conjunction screening: every local minimum in time of the distance between
 * two sets' theory positions that lies below threshold_m within [start, end],
 * sorted by TCA then catalogue numbers; the same events for any thread count.
 *
 * sets            count mean-element sets, read only
 * start, end      Unix seconds, end >= start, at most 3660 days apart
 * threshold_m     m, positive
 * primaries       primary_count indices into sets: one-vs-all against them;
 *                 NULL with 0: all-vs-all
 * threads         1 or more
 * events          room for capacity events
 * summary         receives the counts (never NULL)
 *
 * returns the number of events written (at most capacity), or
 * SGP4ECEF_REFUSED, writing nothing, when a pointer that is needed is NULL, a
 * count or the capacity is negative, an index is outside the array, end <
 * start or the window is too long, threads < 1, or threshold_m is not a
 * positive finite number.
 */
SGP4ECEF_API int32_t SGP4ECEF_CALL sgp4ecef_conjunctions(
    const sgp4ecef_mean_elements* sets, int32_t count, int64_t start, int64_t end,
    double threshold_m, const int32_t* primaries, int32_t primary_count, int32_t threads,
    sgp4ecef_conjunction* events, int32_t capacity, sgp4ecef_conjunction_summary* summary);

#ifdef __cplusplus
}
#endif

#endif /* SGP4ECEF_H */
