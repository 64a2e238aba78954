// The maths layer as built for Windows: the digest of its sin, cos, pow and
// atan2 over the arguments of tests/maths/maths_digest.h must be the one
// that MPFR's correctly rounded values give (tests/maths checks that figure
// on Linux), and so must the digest over the hard arguments, of the layer
// and of its last level called directly. Exit status 0 when they are.
//
//   maths_digest COUNT EXPECTED_HEX HARD_EXPECTED_HEX

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "maths/correctly_rounded.h"
#include "tests/maths/maths_digest.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: maths_digest COUNT EXPECTED_HEX HARD_EXPECTED_HEX\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const std::uint64_t expected = std::strtoull(argv[2], nullptr, 16);
    const std::uint64_t hard_expected = std::strtoull(argv[3], nullptr, 16);
    namespace maths = sgp4ecef::maths;
    const std::uint64_t digest = sgp4ecef::testing::maths_digest(
        count, [](double x) { return maths::sin(x); }, [](double x) { return maths::cos(x); },
        [](double x, double y) { return maths::pow(x, y); },
        [](double y, double x) { return maths::atan2(y, x); });
    const std::uint64_t hard = sgp4ecef::testing::maths_hard_digest(
        [](double x) { return maths::sin(x); }, [](double x) { return maths::cos(x); },
        [](double x, double y) { return maths::pow(x, y); },
        [](double y, double x) { return maths::atan2(y, x); });
    const std::uint64_t wide = sgp4ecef::testing::wide_hard_digest();
    std::printf("digest of %ld argument sets: %016" PRIx64 ", correctly rounded: %016" PRIx64 "\n", count, digest,
                expected);
    std::printf("digest of the hard arguments: %016" PRIx64 ", of the last level alone: %016" PRIx64
                ", correctly rounded: %016" PRIx64 "\n",
                hard, wide, hard_expected);
    return digest == expected && hard == hard_expected && wide == hard_expected ? 0 : 1;
}
