#include "fnmatch.h"

#include <string.h>

// The "C" locale's case folding and character classes, on bytes: the GNU C
// library's results without its locale tables.
static unsigned char fold(unsigned char c, int flags) {
    if ((flags & FNM_CASEFOLD) && c >= 'A' && c <= 'Z') {
        return (unsigned char)(c - 'A' + 'a');
    }
    return c;
}

static int is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
static int is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
static int is_alpha(unsigned char c) { return is_upper(c) || is_lower(c); }
static int is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
static int is_alnum(unsigned char c) { return is_alpha(c) || is_digit(c); }
static int is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
static int is_cntrl(unsigned char c) { return c < 0x20 || c == 0x7f; }
static int is_graph(unsigned char c) { return c > 0x20 && c < 0x7f; }
static int is_print(unsigned char c) { return c >= 0x20 && c < 0x7f; }
static int is_punct(unsigned char c) { return is_graph(c) && !is_alnum(c); }
static int is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static int is_xdigit(unsigned char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The test of the class named by name[0, length), or NULL for an unknown name.
static int (*class_test(const char* name, size_t length))(unsigned char) {
    static const struct {
        const char* name;
        int (*test)(unsigned char);
    } kClasses[] = {
        {"alnum", is_alnum}, {"alpha", is_alpha}, {"blank", is_blank}, {"cntrl", is_cntrl},
        {"digit", is_digit}, {"graph", is_graph}, {"lower", is_lower}, {"print", is_print},
        {"punct", is_punct}, {"space", is_space}, {"upper", is_upper}, {"xdigit", is_xdigit},
    };
    for (size_t i = 0; i < sizeof kClasses / sizeof kClasses[0]; ++i) {
        if (strlen(kClasses[i].name) == length && memcmp(kClasses[i].name, name, length) == 0) {
            return kClasses[i].test;
        }
    }
    return NULL;
}

enum { kNoBracket = -2, kInvalid = -1, kOutside = 0, kInside = 1 };

// The end of the class name that starts at name (its ":]"), or NULL.
static const unsigned char* class_end(const unsigned char* name) {
    while (*name != '\0' && !(name[0] == ':' && name[1] == ']')) {
        ++name;
    }
    return *name == '\0' ? NULL : name;
}

// Matches the byte c against the set that starts just after a '['. Returns
// kInside or kOutside (negation applied) with *end just past the closing
// ']', kNoBracket when the set has no closing ']' (the '[' is then an
// ordinary character), kInvalid when nothing can match: an unknown class
// name, or a range or escape cut short by the end of the pattern before c
// was found in the set. As in the GNU C library: a class is tested on the
// byte as it is, a character or range on the folded byte; "[:" without its
// ":]" is an ordinary '['; once c is found, the rest of the set is only
// scanned for its end.
static int match_set(const unsigned char* p, unsigned char c, int flags, const unsigned char** end) {
    const int escapes = !(flags & FNM_NOESCAPE);
    const unsigned char folded = fold(c, flags);
    int negate = 0;
    if (*p == '!' || *p == '^') {
        negate = 1;
        ++p;
    }
    int found = 0;
    for (int first = 1;; first = 0) {
        unsigned char low = *p;
        if (low == '\0') {
            return kNoBracket;
        }
        if (low == ']' && !first) {
            ++p;
            break;
        }
        if (low == '[' && p[1] == ':') {
            const unsigned char* close = class_end(p + 2);
            if (close != NULL) {
                int (*test)(unsigned char) = class_test((const char*)p + 2, (size_t)(close - (p + 2)));
                if (test == NULL) {
                    return kInvalid;
                }
                p = close + 2;
                if (test(c)) {
                    found = 1;
                    break;
                }
                continue;
            }
        }
        ++p;
        if (escapes && low == '\\') {
            if (*p == '\0') {
                return kInvalid;
            }
            low = *p++;
        }
        low = fold(low, flags);
        const int range = p[0] == '-' && p[1] != '\0' && p[1] != ']';
        if (!range && low == folded) {
            found = 1;
            break;
        }
        if (p[0] == '-' && p[1] != ']') {
            unsigned char high = p[1];
            p += 2;
            if (escapes && high == '\\') {
                high = *p++;
            }
            if (high == '\0') {
                return kInvalid;
            }
            high = fold(high, flags);
            if (low <= folded && folded <= high) {
                found = 1;
                break;
            }
        }
    }
    if (found) {
        // The rest of the set, up to its ']'.
        for (;;) {
            const unsigned char next = *p++;
            if (next == '\0') {
                return kNoBracket;
            }
            if (escapes && next == '\\') {
                if (*p == '\0') {
                    return kNoBracket;
                }
                ++p;
            } else if (next == '[' && *p == ':') {
                const unsigned char* close = class_end(p + 1);
                if (close != NULL) {
                    p = close + 2;
                }
            } else if (next == ']') {
                break;
            }
        }
    }
    *end = p;
    return found != negate ? kInside : kOutside;
}

int fnmatch(const char* pattern, const char* string, int flags) {
    const unsigned char* p = (const unsigned char*)pattern;
    const unsigned char* s = (const unsigned char*)string;
    // The last '*' seen and the place in the string it has reached: on a
    // mismatch the star takes one more character and matching resumes.
    const unsigned char* star = NULL;
    const unsigned char* star_string = NULL;
    for (;;) {
        if (*p == '*') {
            while (*p == '*') {
                ++p;
            }
            star = p;
            star_string = s;
            continue;
        }
        if (*p == '\0' && *s == '\0') {
            return 0;
        }
        int step_matches = 0;
        const unsigned char* next = p + 1;
        if (*p != '\0' && *s != '\0') {
            if (*p == '?') {
                step_matches = 1;
            } else if (*p == '[') {
                const int set = match_set(p + 1, *s, flags, &next);
                if (set == kInvalid) {
                    return FNM_NOMATCH;
                }
                if (set == kNoBracket) {
                    step_matches = *s == '[';
                    next = p + 1;
                } else {
                    step_matches = set == kInside;
                }
            } else if (*p == '\\' && !(flags & FNM_NOESCAPE)) {
                if (p[1] == '\0') {
                    return FNM_NOMATCH;
                }
                step_matches = fold(p[1], flags) == fold(*s, flags);
                next = p + 2;
            } else {
                step_matches = fold(*p, flags) == fold(*s, flags);
            }
        }
        if (step_matches) {
            p = next;
            ++s;
            continue;
        }
        if (star == NULL || *star_string == '\0') {
            return FNM_NOMATCH;
        }
        p = star;
        s = ++star_string;
    }
}
