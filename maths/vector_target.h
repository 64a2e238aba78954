#pragma once
// Which vector instruction set evaluates many instants at once.
//
// The project compiles its vector code once per x86-64 instruction set
// (SSE4, AVX2, AVX-512) and once for plain scalar lanes, and picks one at
// run time from what the processor has. Every choice gives the same bits:
// the vector code performs each lane's operations in the scalar order and
// the elementary functions are correctly rounded whichever path computes
// them.
//
// The environment variable SGP4ECEF_VECTOR chooses otherwise: "off" (or
// "scalar-loop") evaluates one instant at a time through the scalar code,
// "emu" the portable one-lane-at-a-time vector code, "sse4", "avx2" or
// "avx512" the best of these the processor has, at most the one named; any
// other value, or none, the best the processor has. The choice is read once,
// on first use.

namespace sgp4ecef {

enum class VectorTarget {
    kScalarLoop,  // no vector code: the scalar evaluation instant by instant
    kEmulated,    // the vector code on one-lane (portable) vectors
    kSse4,        // 2 lanes of double
    kAvx2,        // 4 lanes
    kAvx512,      // 8 lanes
};

// The best target the processor and the build have, capped by SGP4ECEF_VECTOR.
VectorTarget chosen_vector_target();

// The best target the processor and the build have, capped by `cap`; for
// tests and benchmarks that compare targets in one process.
VectorTarget best_vector_target_up_to(VectorTarget cap);

// "scalar-loop", "emu", "sse4", "avx2", "avx512".
const char* vector_target_name(VectorTarget target);

}  // namespace sgp4ecef
