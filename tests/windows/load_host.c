/* A Windows program that uses the exported functions the way a customer
 * would: it loads sgp4ecef.exe and sgp4ecef.dll with LoadLibrary, resolves
 * GenerateXYZByPeriod and GenerateXYZByTimes by name and by ordinal, fills
 * arrays for the orbits of a case table and compares every slot with the
 * entries the Linux console program printed for the same instants. It does
 * this twice, the second time after switching the process (and so the
 * shared msvcrt) to a locale whose decimal separator is a comma, and unloads
 * the modules after each round. Its exit status is 0 only when every slot
 * agrees, every module behaves, and nothing fails on the way out.
 *
 *   load_host CASES REFERENCE SLOTS
 *
 * CASES      the case table (orbit_cases.txt)
 * REFERENCE  one line per case: the Linux console program's output for
 *            -a LINE1 -b LINE2 -t START -p STEP -c COUNT
 * SLOTS      one line per case: the bits of every double of the Linux
 *            library's GenerateXYZByPeriod slots for the same instants, 16
 *            hex digits each (linux_reference.py)
 *
 * The modules are loaded from the directory of this program. Both platforms
 * use the same correctly rounded maths layer, so a value agrees only when
 * its bits are those of the Linux slot (and its "%f" text that of the Linux
 * console); the largest difference is reported too (0 when all agree).
 */
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "sgp4ecef.h"

typedef void(SGP4ECEF_CALL *PeriodFunction)(char *, char *, int64_t, int32_t, int32_t, double *);
typedef void(SGP4ECEF_CALL *TimesFunction)(char *, char *, const int64_t *, int32_t, double *);

enum { MAX_CASES = 16, MAX_INSTANTS = 1000, LINE_SIZE = 80, TEXT_SIZE = 400000, SLOT = 6 };

/* Marks the slots that no evaluation wrote. */
static const double kMarker = -1.0e300;

struct Case {
    char name[64];
    char line1[LINE_SIZE];
    char line2[LINE_SIZE];
    int64_t start;
    int32_t step;
    int32_t count;
    /* From the reference: which instants printed, and their six fields as
     * text and as numbers. */
    int printed[MAX_INSTANTS];
    char text[MAX_INSTANTS][SLOT][32];
    double value[MAX_INSTANTS][SLOT];
    /* From the Linux library: the bits of each slot's doubles. */
    uint64_t bits[MAX_INSTANTS][SLOT];
};

static struct Case cases[MAX_CASES];
static int case_count;
static int failures;
static long slots_checked, slots_identical; /* identical: every bit */
static double largest_difference;

static void fail(const char *what, const char *detail) {
    printf("FAIL: %s%s%s\n", what, detail[0] ? ": " : "", detail);
    ++failures;
}

/* Splits `text` at `separator` in place; returns the number of fields. */
static int split(char *text, char separator, char **fields, int capacity) {
    int n = 0;
    fields[n++] = text;
    for (char *p = text; *p != 0; ++p) {
        if (*p == separator && n < capacity) {
            *p = 0;
            fields[n++] = p + 1;
        }
    }
    return n;
}

static void chomp(char *text) {
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
}

/* Reads the case table and the reference; called in the "C" locale, so that
 * strtod reads the reference's points. */
static int read_inputs(const char *case_path, const char *reference_path,
                       const char *slots_path) {
    static char line[TEXT_SIZE];
    FILE *in = fopen(case_path, "rb");
    if (in == NULL) return fail("cannot open the case table", case_path), 0;
    while (fgets(line, sizeof line, in) != NULL) {
        chomp(line);
        if (line[0] == '#' || line[0] == 0) continue;
        char *f[6];
        if (split(line, '|', f, 6) != 6 || case_count == MAX_CASES)
            return fail("bad case line", line), fclose(in), 0;
        struct Case *c = &cases[case_count++];
        snprintf(c->name, sizeof c->name, "%s", f[0]);
        snprintf(c->line1, sizeof c->line1, "%s", f[1]);
        snprintf(c->line2, sizeof c->line2, "%s", f[2]);
        c->start = _strtoi64(f[3], NULL, 10);
        c->step = (int32_t)strtol(f[4], NULL, 10);
        c->count = (int32_t)strtol(f[5], NULL, 10);
        if (c->count < 1 || c->count > MAX_INSTANTS)
            return fail("bad count in case", c->name), fclose(in), 0;
    }
    fclose(in);

    in = fopen(reference_path, "rb");
    if (in == NULL) return fail("cannot open the reference", reference_path), 0;
    for (int k = 0; k < case_count; ++k) {
        struct Case *c = &cases[k];
        if (fgets(line, sizeof line, in) == NULL)
            return fail("reference too short at case", c->name), fclose(in), 0;
        chomp(line);
        static char *entries[MAX_INSTANTS + 1];
        int n = line[0] ? split(line, ';', entries, MAX_INSTANTS + 1) : 0;
        for (int e = 0; e < n; ++e) {
            if (entries[e][0] == 0) continue; /* after the last ";" */
            char *field[9];
            if (split(entries[e], ',', field, 9) != 9)
                return fail("bad reference entry in case", c->name), fclose(in), 0;
            int64_t instant = _strtoi64(field[2], NULL, 10);
            int64_t offset = instant - c->start;
            int64_t i = c->step != 0 ? offset / c->step : 0;
            if (i < 0 || i >= c->count || i * c->step != offset)
                return fail("reference instant outside the series of", c->name), fclose(in), 0;
            c->printed[i] = 1;
            for (int j = 0; j < SLOT; ++j) {
                snprintf(c->text[i][j], sizeof c->text[i][j], "%s", field[3 + j]);
                c->value[i][j] = strtod(field[3 + j], NULL);
            }
        }
    }
    fclose(in);

    in = fopen(slots_path, "rb");
    if (in == NULL) return fail("cannot open the slot bits", slots_path), 0;
    for (int k = 0; k < case_count; ++k) {
        struct Case *c = &cases[k];
        char *p = line;
        if (fgets(line, sizeof line, in) == NULL)
            return fail("slot bits too short at case", c->name), fclose(in), 0;
        for (int i = 0; i < c->count; ++i) {
            for (int j = 0; j < SLOT; ++j) {
                char *end;
                c->bits[i][j] = _strtoui64(p, &end, 16);
                if (end == p) return fail("bad slot bits in case", c->name), fclose(in), 0;
                p = end;
            }
        }
    }
    fclose(in);
    return 1;
}

/* "%f" of a value, with a point whatever the locale says. */
static void fixed_text(double v, char *out, size_t size) {
    snprintf(out, size, "%f", v);
    for (char *p = out; *p != 0; ++p)
        if (*p == ',') *p = '.';
}

/* Compares `slots` (slot i for instant start + index_of[i] * step) with the
 * reference of case `c`. */
static void compare(const struct Case *c, const double *slots, const int *index_of,
                    const char *what) {
    char detail[512];
    for (int i = 0; i < c->count; ++i) {
        int k = index_of[i];
        const double *slot = slots + SLOT * i;
        if (!c->printed[k]) {
            for (int j = 0; j < SLOT; ++j) {
                if (slot[j] != kMarker) {
                    snprintf(detail, sizeof detail, "%s, %s: slot %d written, Linux printed nothing",
                             c->name, what, i);
                    fail("failed evaluation wrote a slot", detail);
                    break;
                }
            }
            continue;
        }
        ++slots_checked;
        int same = 1;
        for (int j = 0; j < SLOT; ++j) {
            char text[64];
            uint64_t bits;
            memcpy(&bits, &slot[j], sizeof bits);
            fixed_text(slot[j], text, sizeof text);
            double difference = fabs(slot[j] - c->value[k][j]);
            if (!(difference <= largest_difference)) largest_difference = difference;
            if (strcmp(text, c->text[k][j]) != 0 || bits != c->bits[k][j]) {
                same = 0;
                snprintf(detail, sizeof detail,
                         "%s, %s: slot %d field %d is %s (bits %016llx), Linux %s (bits %016llx)",
                         c->name, what, i, j, text, (unsigned long long)bits, c->text[k][j],
                         (unsigned long long)c->bits[k][j]);
                fail("slot differs", detail);
            }
        }
        slots_identical += same;
    }
}

static void mark(double *slots, int count) {
    for (int i = 0; i < SLOT * count; ++i) slots[i] = kMarker;
}

/* The last ordinal of the DLL's exports (windows/sgp4ecef.def). */
enum { kLastDllOrdinal = 13 };

/* Resolves the two functions by name and by ordinal and checks that both
 * ways lead to the same code. */
static int resolve(HMODULE module, const char *label, PeriodFunction *period,
                   TimesFunction *times) {
    FARPROC by_name1 = GetProcAddress(module, "GenerateXYZByPeriod");
    FARPROC by_name2 = GetProcAddress(module, "GenerateXYZByTimes");
    FARPROC by_ordinal1 = GetProcAddress(module, MAKEINTRESOURCEA(1));
    FARPROC by_ordinal2 = GetProcAddress(module, MAKEINTRESOURCEA(2));
    /* The DLL goes on with the functions that explain themselves and the
     * later ones (ordinals 3 to kLastDllOrdinal, windows/sgp4ecef.def); the
     * executable has exactly its two. */
    const int is_dll = strstr(label, ".dll") != NULL;
    FARPROC by_ordinal3 = GetProcAddress(module, MAKEINTRESOURCEA(3));
    FARPROC past_last = GetProcAddress(module, MAKEINTRESOURCEA(is_dll ? kLastDllOrdinal + 1 : 3));
    if (by_name1 == NULL || by_name2 == NULL) return fail("a name does not resolve in", label), 0;
    if (by_ordinal1 != by_name1) fail("ordinal 1 is not GenerateXYZByPeriod in", label);
    if (by_ordinal2 != by_name2) fail("ordinal 2 is not GenerateXYZByTimes in", label);
    if (is_dll && by_ordinal3 != GetProcAddress(module, "sgp4ecef_states_at"))
        fail("ordinal 3 is not sgp4ecef_states_at in", label);
    if (past_last != NULL) fail("an ordinal past the last resolves in", label);
    if (by_name1 == by_name2) fail("both names lead to one function in", label);
    *period = (PeriodFunction)(void (*)(void))by_ordinal1;
    *times = (TimesFunction)(void (*)(void))by_name2;
    return 1;
}

/* One module, every case, both functions; the slots of the first case of
 * each function are kept in `kept` for the comparison of the two modules. */
static void exercise(const char *path, const char *label, double *kept_period) {
    HMODULE module = LoadLibraryA(path);
    if (module == NULL) {
        char detail[512];
        snprintf(detail, sizeof detail, "%s (error %lu)", path, (unsigned long)GetLastError());
        fail("LoadLibrary", detail);
        return;
    }
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)module;
    const IMAGE_NT_HEADERS64 *nt = (const IMAGE_NT_HEADERS64 *)((const char *)module + dos->e_lfanew);
    printf("%s loaded at %p (preferred base %#llx)\n", label, (void *)module,
           (unsigned long long)nt->OptionalHeader.ImageBase);

    PeriodFunction period;
    TimesFunction times;
    if (!resolve(module, label, &period, &times)) return;

    static double slots[SLOT * MAX_INSTANTS];
    static int64_t instants[MAX_INSTANTS];
    static int index_of[MAX_INSTANTS];
    for (int k = 0; k < case_count; ++k) {
        const struct Case *c = &cases[k];
        char line1[LINE_SIZE], line2[LINE_SIZE];
        char what[128];

        /* Fresh copies of the lines for every call: the reader edits them. */
        memcpy(line1, c->line1, sizeof line1);
        memcpy(line2, c->line2, sizeof line2);
        mark(slots, c->count);
        period(line1, line2, c->start, c->step, c->count, slots);
        for (int i = 0; i < c->count; ++i) index_of[i] = i;
        snprintf(what, sizeof what, "%s GenerateXYZByPeriod", label);
        compare(c, slots, index_of, what);
        memcpy(kept_period + SLOT * MAX_INSTANTS * k, slots, sizeof(double) * SLOT * c->count);

        /* The same instants, last first. */
        for (int i = 0; i < c->count; ++i) {
            index_of[i] = c->count - 1 - i;
            instants[i] = c->start + (int64_t)index_of[i] * c->step;
        }
        memcpy(line1, c->line1, sizeof line1);
        memcpy(line2, c->line2, sizeof line2);
        mark(slots, c->count);
        times(line1, line2, instants, c->count, slots);
        snprintf(what, sizeof what, "%s GenerateXYZByTimes", label);
        compare(c, slots, index_of, what);
    }
    if (!FreeLibrary(module)) fail("FreeLibrary", label);
}

/* Switches the process to a locale that writes and reads a decimal comma. */
static int set_comma_locale(void) {
    static const char *names[] = {"German", "de-DE", "German_Germany.1252", "deu"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        const char *set = setlocale(LC_ALL, names[i]);
        if (set != NULL && strcmp(localeconv()->decimal_point, ",") == 0) {
            char probe[32];
            snprintf(probe, sizeof probe, "%.1f", 0.5);
            printf("locale %s (%s): 0.5 prints as %s, \"2.5\" scans as %g\n", names[i], set,
                   probe, strtod("2.5", NULL));
            return 1;
        }
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc != 4) {
        printf("usage: load_host CASES REFERENCE SLOTS\n");
        return 2;
    }
    if (!read_inputs(argv[1], argv[2], argv[3])) return 1;

    char directory[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, directory, sizeof directory);
    while (n > 0 && directory[n - 1] != '\\' && directory[n - 1] != '/') --n;
    directory[n] = 0;
    char exe_path[MAX_PATH], dll_path[MAX_PATH];
    snprintf(exe_path, sizeof exe_path, "%ssgp4ecef.exe", directory);
    snprintf(dll_path, sizeof dll_path, "%ssgp4ecef.dll", directory);

    static double from_exe[MAX_CASES * SLOT * MAX_INSTANTS];
    static double from_dll[MAX_CASES * SLOT * MAX_INSTANTS];
    for (int round = 0; round < 2; ++round) {
        if (round == 1 && !set_comma_locale()) {
            fail("no comma-decimal locale could be set", "");
            break;
        }
        printf("round %d (%s locale)\n", round + 1, round == 0 ? "\"C\"" : "comma-decimal");
        exercise(exe_path, "sgp4ecef.exe", from_exe);
        exercise(dll_path, "sgp4ecef.dll", from_dll);
        if (memcmp(from_exe, from_dll, sizeof from_exe) != 0)
            fail("the executable and the DLL fill different slots", "");
    }

    setlocale(LC_ALL, "C");
    printf("%ld slots compared with the Linux build, %ld bit-identical (%.2f%%); largest "
           "difference from the printed values %.3g (5e-07 is their rounding)\n",
           slots_checked, slots_identical,
           slots_checked ? 100.0 * slots_identical / slots_checked : 0.0, largest_difference);
    printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    fflush(stdout);
    return failures == 0 ? 0 : 1;
}
