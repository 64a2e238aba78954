// Forced into the JSON reader's sources in the WebAssembly build (see
// wasm/CMakeLists.txt), with strtod defined as sgp4ecef_wasm_strtod: the
// JSON parser's numbers are read by the function below instead of the C
// library's strtod, which musl computes in software 128-bit long double
// (three quarters of the time of reading a catalogue of OMM JSON).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
double sgp4ecef_wasm_strtod(const char* text, char** end);
#ifdef __cplusplus
}
#endif
