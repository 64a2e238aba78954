#pragma once
/* Start-up of sgp4ecef.exe when another program loads it as a library. */

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the executable's code callable from a host that loaded it with
 * LoadLibrary: relocations, imports, pinning, static constructors, once per
 * process. Does nothing when the executable is the running program.
 * Returns 1 when the image is ready, 0 when it could not be prepared (the
 * caller must then touch nothing outside its own code). Thread-safe. */
int sgp4ecef_self_start(void);

#ifdef __cplusplus
}
#endif
