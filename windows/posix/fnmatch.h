#ifndef SGP4ECEF_WINDOWS_POSIX_FNMATCH_H
#define SGP4ECEF_WINDOWS_POSIX_FNMATCH_H
// POSIX fnmatch for the Windows build, whose C runtime has none: shell
// wildcard matching as the GNU C library does it in the "C" locale, byte by
// byte. On Linux the system's <fnmatch.h> is used instead.

#ifdef __cplusplus
extern "C" {
#endif

#define FNM_NOMATCH 1
#define FNM_NOESCAPE (1 << 1)  // a backslash is an ordinary character
#define FNM_CASEFOLD (1 << 4)  // letters match either case (ASCII)

// 0 when string matches pattern, FNM_NOMATCH otherwise.
//
//   *        any run of characters, the empty one too
//   ?        any one character
//   [set]    one character of the set: single characters, ranges a-z
//            (byte order), classes [:alpha:] and the like; [!set] and
//            [^set] the characters not in it; a ] first in the set is one
//            of its characters; a [ with no closing ] is an ordinary one
//   \c       the character c itself (unless FNM_NOESCAPE)
//
// Slashes and leading points are ordinary characters (no FNM_PATHNAME,
// FNM_PERIOD).
int fnmatch(const char* pattern, const char* string, int flags);

#ifdef __cplusplus
}
#endif

#endif
