// Exported entries of sgp4ecef.exe. A host that loads the executable with
// LoadLibrary gets an image that Windows has not prepared for calls (see
// self_start.c); each entry prepares it once, then runs the batch function.
// If the image cannot be prepared, the call writes nothing: reaching the C
// runtime through an unfilled import table would crash the host.

#include "sgp4ecef.h"
#include "windows/self_start.h"

extern "C" {

void SGP4ECEF_CALL sgp4ecef_exe_generate_by_period(char* line1, char* line2, int64_t start,
                                                   int32_t step, int32_t count, double* output) {
    if (sgp4ecef_self_start()) {
        GenerateXYZByPeriod(line1, line2, start, step, count, output);
    }
}

void SGP4ECEF_CALL sgp4ecef_exe_generate_by_times(char* line1, char* line2, const int64_t* times,
                                                  int32_t count, double* output) {
    if (sgp4ecef_self_start()) {
        GenerateXYZByTimes(line1, line2, times, count, output);
    }
}

}  // extern "C"
