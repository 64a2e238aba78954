// A digest of fnmatch's answers on every pattern of up to five characters
// from an alphabet of wildcards, brackets, escapes, colons and letters of
// both cases, against every string of up to three such characters, with and
// without FNM_CASEFOLD, and of character classes, ranges and globs on every
// byte. Built on Windows against windows/posix/fnmatch.c (a test under
// Wine), and on Linux against the GNU C library's fnmatch
// (scripts/test.d/50-windows): both must give the GNU C library's digest.
//
//   fnmatch_digest   prints the digest; exit status 1 when it is not kExpected

#include <fnmatch.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

// The GNU C library's (2.36, "C" locale).
static const char kExpected[] = "0930745db95f6b24";

static uint64_t digest = 0xcbf29ce484222325u;  // FNV-1a, 64 bits
static unsigned long long calls = 0;

static void add(const char* pattern, const char* string, int flags) {
    const unsigned char bit = fnmatch(pattern, string, flags) == 0;
    digest = (digest ^ bit) * 0x100000001b3u;
    ++calls;
}

// Every word of length 0 to max_length over alphabet, in order, to visit.
static void words(const char* alphabet, int max_length, void (*visit)(const char*)) {
    const int size = (int)strlen(alphabet);
    char word[16];
    int index[16];
    for (int length = 0; length <= max_length; ++length) {
        for (int i = 0; i < length; ++i) {
            index[i] = 0;
        }
        for (;;) {
            for (int i = 0; i < length; ++i) {
                word[i] = alphabet[index[i]];
            }
            word[length] = '\0';
            visit(word);
            int i = length - 1;
            while (i >= 0 && ++index[i] == size) {
                index[i--] = 0;
            }
            if (i < 0) {
                break;
            }
        }
    }
}

static const char* current_pattern;

static void against_pattern(const char* string) {
    add(current_pattern, string, 0);
    add(current_pattern, string, FNM_CASEFOLD);
}

static void pattern_visit(const char* pattern) {
    current_pattern = pattern;
    words("aAb-][:", 3, against_pattern);
}

int main(void) {
    words("aB*?[]!-\\:", 5, pattern_visit);

    // Classes, the other negation, ranges over the letters' cases, and
    // unterminated and unknown classes, on every byte alone and in a word.
    static const char* const kPatterns[] = {
        "[[:alnum:]]", "[[:alpha:]]", "[[:blank:]]", "[[:cntrl:]]", "[[:digit:]]",
        "[[:graph:]]", "[[:lower:]]", "[[:print:]]", "[[:punct:]]", "[[:space:]]",
        "[[:upper:]]", "[[:xdigit:]]", "[^[:alpha:]]", "[![:digit:]x]", "[[:nope:]]",
        "[[:alpha:]", "[[:alpha]", "[A-Z]", "[a-z]", "[^a-z]", "[Z-a]", "[\\]-a]",
        "[^]]", "[]-]", "*[[:digit:]]*", "ISS*", "GEO-?", "*-[0-9][0-9]*",
    };
    for (size_t i = 0; i < sizeof kPatterns / sizeof kPatterns[0]; ++i) {
        for (int byte = 1; byte < 256; ++byte) {
            char one[2] = {(char)byte, '\0'};
            char word[8] = {'G', 'E', 'O', '-', (char)byte, '7', '\0'};
            add(kPatterns[i], one, 0);
            add(kPatterns[i], one, FNM_CASEFOLD);
            add(kPatterns[i], word, FNM_CASEFOLD);
        }
    }

    char text[17];
    snprintf(text, sizeof text, "%016llx", (unsigned long long)digest);
    printf("fnmatch digest %s over %llu calls\n", text, calls);
    if (strcmp(text, kExpected) != 0) {
        printf("FAILED: expected %s, the GNU C library's\n", kExpected);
        return 1;
    }
    return 0;
}
