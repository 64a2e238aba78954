// The maths layer as built for Windows: the digest of its sin, cos, pow and
// atan2 over the arguments of tests/maths/maths_digest.h must be the one
// that MPFR's correctly rounded values give (tests/maths checks that figure
// on Linux). Exit status 0 when it is.
//
//   maths_digest COUNT EXPECTED_HEX

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "maths/correctly_rounded.h"
#include "tests/maths/maths_digest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: maths_digest COUNT EXPECTED_HEX\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const std::uint64_t expected = std::strtoull(argv[2], nullptr, 16);
    namespace maths = sgp4ecef::maths;
    const std::uint64_t digest = sgp4ecef::testing::maths_digest(
        count, [](double x) { return maths::sin(x); }, [](double x) { return maths::cos(x); },
        [](double x, double y) { return maths::pow(x, y); },
        [](double y, double x) { return maths::atan2(y, x); });
    std::printf("digest of %ld argument sets: %016" PRIx64 ", correctly rounded: %016" PRIx64 "\n",
                count, digest, expected);
    return digest == expected ? 0 : 1;
}
