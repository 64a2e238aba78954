// The processor's vector instruction sets and the SGP4ECEF_VECTOR setting.

#include "maths/vector_target.h"

#include <cstdlib>
#include <cstring>

namespace sgp4ecef {

namespace {

// What the processor can run, by the features each target's code is
// compiled for (Highway's: AVX2 with FMA, BMI2 and F16C; AVX-512 with F,
// VL, DQ and BW). FMA must be present for the AVX2 code to run at all,
// although the code never fuses a multiply and an add.
VectorTarget processor_best() {
#if defined(SGP4ECEF_VECTOR) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw")) {
        return VectorTarget::kAvx512;
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("bmi2")) {
        return VectorTarget::kAvx2;
    }
    if (__builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("ssse3")) {
        return VectorTarget::kSse4;
    }
    return VectorTarget::kEmulated;
#elif defined(SGP4ECEF_VECTOR)
    return VectorTarget::kEmulated;
#else
    return VectorTarget::kScalarLoop;
#endif
}

VectorTarget cap_from_environment() {
    const char* value = std::getenv("SGP4ECEF_VECTOR");
    if (value == nullptr) return VectorTarget::kAvx512;
    if (std::strcmp(value, "off") == 0 || std::strcmp(value, "scalar-loop") == 0) {
        return VectorTarget::kScalarLoop;
    }
    if (std::strcmp(value, "emu") == 0) return VectorTarget::kEmulated;
    if (std::strcmp(value, "sse4") == 0) return VectorTarget::kSse4;
    if (std::strcmp(value, "avx2") == 0) return VectorTarget::kAvx2;
    return VectorTarget::kAvx512;
}

}  // namespace

VectorTarget best_vector_target_up_to(VectorTarget cap) {
    static const VectorTarget best = processor_best();
    return static_cast<int>(best) < static_cast<int>(cap) ? best : cap;
}

VectorTarget chosen_vector_target() {
    static const VectorTarget chosen = best_vector_target_up_to(cap_from_environment());
    return chosen;
}

const char* vector_target_name(VectorTarget target) {
    switch (target) {
        case VectorTarget::kScalarLoop: return "scalar-loop";
        case VectorTarget::kEmulated: return "emu";
        case VectorTarget::kSse4: return "sse4";
        case VectorTarget::kAvx2: return "avx2";
        case VectorTarget::kAvx512: return "avx512";
    }
    return "scalar-loop";
}

}  // namespace sgp4ecef
