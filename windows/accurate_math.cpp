// Correctly rounded sine, cosine and power for the Windows build.
//
// mingw-w64's sin and cos use the x87 fsin/fcos instructions, whose argument
// reduction uses a 66-bit pi: for |x| above about 1000 they err by thousands
// of units in the last place. The Earth-fixed rotation takes sin and cos of
// the unreduced sidereal angle (about 5e4 rad), so those errors reach the
// sixth printed decimal of the metres. Its pow multiplies out integer powers
// (pow(10, -5) is 28 units off). These functions replace mingw-w64's (the
// link wraps sin, cos, sincos and pow, cmake/Windows.cmake) and give the
// double nearest to the exact value in all but vanishingly rare cases, which
// is what a good libm on Linux gives nearly always too; the two platforms
// then print the same.
//
// sin and cos, for a finite x:
//   1. |x| <= pi/4: r = |x|, quadrant 0.
//      Otherwise |x| * 2/pi is formed exactly enough in integer arithmetic
//      (Payne-Hanek): |x| = m * 2^e with m a 53-bit integer, times 192 bits
//      of 2/pi starting where the product's bits above 4 end. The integer
//      part mod 4 is the quadrant q, the fraction f in [-1/2, 1/2] (after
//      rounding to the nearest quadrant) is kept to 106 bits, and
//      r = f * pi/2 in double-double arithmetic, |r| <= pi/4.
//   2. sin r and cos r by their Taylor series up to r^29 and r^30, evaluated
//      by Horner's rule in double-double arithmetic (about 104 correct bits);
//      the first omitted term is below 2^-106 relative for |r| <= pi/4.
//   3. The quadrant picks +-sin r or +-cos r; the double-double is rounded
//      once to a double.
// The error before that rounding is below 2^-100 relative, so the result is
// the correctly rounded value unless the exact value lies within 2^-100 of a
// midpoint between two doubles.
//
// pow(x, y) = exp(y log x) with log and exp as series in double-double (see
// log_double_double and exp_double_double), for x > 0 and results well
// inside the normal range; the error before the one rounding is below
// 2^-94 relative. Integer powers up to 64 by binary powering in
// double-double, exact where the power has at most 106 bits (10^23).
//
// Double-double arithmetic (Dekker, Knuth) needs every operation rounded
// exactly as written: the build forbids contraction into fused multiply-add
// and any reassociation (-ffp-contract=off, no -ffast-math).
//
// The constants are printed by windows/math_tables.py from exact arithmetic.

#include <cstdint>
#include <cstring>

namespace {

// A value hi + lo with |lo| <= half an ulp of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

// s + e = a + b exactly, for any a, b.
DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e = a + b exactly, for |a| >= |b| (or a = 0).
DoubleDouble fast_two_sum(double a, double b) {
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// Veltkamp's split: a = hi + lo with hi holding the top 26 bits.
DoubleDouble split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// p + e = a * b exactly (Dekker), for |a|, |b| well inside the range.
DoubleDouble two_product(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e =
        ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    s = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(s.hi, s.lo + t.lo);
}

DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = two_product(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

// 2^k for -1022 <= k <= 1023.
double power_of_two(int k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Bits of 2/pi after the binary point, 64 per word, most significant first:
// enough for the largest double (its product's bits above 4 end near bit
// 970) plus the 192-bit window and one word of lookahead.
constexpr std::uint64_t kTwoOverPi[20] = {
    0xa2f9836e4e441529ULL, 0xfc2757d1f534ddc0ULL, 0xdb6295993c439041ULL,
    0xfe5163abdebbc561ULL, 0xb7246e3a424dd2e0ULL, 0x06492eea09d1921cULL,
    0xfe1deb1cb129a73eULL, 0xe88235f52ebb4484ULL, 0xe99c7026b45f7e41ULL,
    0x3991d639835339f4ULL, 0x9c845f8bbdf9283bULL, 0x1ff897ffde05980fULL,
    0xef2f118b5a0a6d1fULL, 0x6d367ecf27cb09b7ULL, 0x4f463f669e5fea2dULL,
    0x7527bac7ebe5f17bULL, 0x3d0739f78a5292eaULL, 0x6bfb5fb11f8d5d08ULL,
    0x56033046fc7b6babULL, 0xf0cfbc209af4361dULL,
};

// pi/2 as a double-double.
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// pi/4 rounded down: no reduction at or below it.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// Taylor coefficients (-1)^k / (2k+1)! of sin r / r in powers of r^2.
constexpr DoubleDouble kSinCoefficients[15] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
};

// Taylor coefficients (-1)^k / (2k)! of cos r in powers of r^2.
constexpr DoubleDouble kCosCoefficients[16] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162},
};

// 64 bits of 2/pi starting at bit `offset` after the binary point.
std::uint64_t two_over_pi_bits(int offset) {
    const int word = offset / 64;
    const int shift = offset % 64;
    if (shift == 0) {
        return kTwoOverPi[word];
    }
    return (kTwoOverPi[word] << shift) | (kTwoOverPi[word + 1] >> (64 - shift));
}

// The compiler's 128-bit integer, for 64 x 64 -> 128-bit products.
__extension__ typedef unsigned __int128 Uint128;

// A 256-bit unsigned integer, word 0 most significant.
struct Wide {
    std::uint64_t w[4];
};

int bit_of(const Wide& a, int position) {  // position 0 is the least significant
    return static_cast<int>((a.w[3 - position / 64] >> (position % 64)) & 1);
}

Wide shift_left(const Wide& a, int shift) {  // 0 <= shift < 256
    Wide r = {{0, 0, 0, 0}};
    const int words = shift / 64;
    const int bits = shift % 64;
    for (int i = 0; i + words < 4; ++i) {
        std::uint64_t v = a.w[i + words] << bits;
        if (bits != 0 && i + words + 1 < 4) {
            v |= a.w[i + words + 1] >> (64 - bits);
        }
        r.w[i] = v;
    }
    return r;
}

Wide negate(const Wide& a) {  // two's complement, mod 2^256
    Wide r;
    unsigned carry = 1;
    for (int i = 3; i >= 0; --i) {
        const std::uint64_t v = ~a.w[i] + carry;
        carry = (carry != 0 && v == 0) ? 1 : 0;
        r.w[i] = v;
    }
    return r;
}

int leading_zeros(const Wide& a) {
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (a.w[i] == 0) {
            count += 64;
            continue;
        }
        return count + __builtin_clzll(a.w[i]);
    }
    return 256;
}

struct Reduced {
    int quadrant;     // 0..3: x = r + quadrant * pi/2 (mod 2 pi)
    DoubleDouble r;   // |r| <= pi/4 (plus rounding)
};

// Payne-Hanek reduction of a finite ax > pi/4.
Reduced reduce(double ax) {
    std::uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int exponent = static_cast<int>(bits >> 52);  // ax > 0.78: normal
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = exponent - 1075;  // ax = m * 2^e

    // Bits t_j of 2/pi (j = 1, 2, ... after the point) with e - j >= 2 add
    // multiples of 4 to ax * 2/pi and are skipped; the window holds
    // t_first .. t_(first+191).
    const int first = e - 1 > 1 ? e - 1 : 1;
    const std::uint64_t window[3] = {two_over_pi_bits(first - 1), two_over_pi_bits(first + 63),
                                     two_over_pi_bits(first + 127)};

    // product = m * window, 245 bits at most.
    Wide product;
    Uint128 carry = 0;
    for (int i = 2; i >= 0; --i) {
        const Uint128 t = static_cast<Uint128>(m) * window[i] + carry;
        product.w[i + 1] = static_cast<std::uint64_t>(t);
        carry = t >> 64;
    }
    product.w[0] = static_cast<std::uint64_t>(carry);

    // ax * 2/pi = product * 2^(e - first - 191) (mod 4): `fraction_bits`
    // bits of the product lie after the binary point, 190 to 245 of them.
    const int fraction_bits = first + 191 - e;
    int quadrant = bit_of(product, fraction_bits) | (bit_of(product, fraction_bits + 1) << 1);
    Wide fraction = shift_left(product, 256 - fraction_bits);  // point above word 0

    // Round to the nearest quadrant: a fraction of 1/2 or more counts from
    // the next one, as a negative remainder.
    bool negative = false;
    if ((fraction.w[0] >> 63) != 0) {
        quadrant = (quadrant + 1) & 3;
        fraction = negate(fraction);
        negative = true;
    }

    const int zeros = leading_zeros(fraction);
    if (zeros >= 150) {
        // Cannot happen for a double (the closest one to a multiple of pi/2
        // is about 2^-62 away relative); kept so that the shifts stay valid.
        return {quadrant, {0.0, 0.0}};
    }
    const Wide normal = shift_left(fraction, zeros);  // top bit set
    const std::uint64_t top = normal.w[0] >> 11;                                 // 53 bits
    const std::uint64_t next = ((normal.w[0] & 0x7ff) << 42) | (normal.w[1] >> 22);  // 53 bits
    DoubleDouble f = fast_two_sum(static_cast<double>(top) * power_of_two(-53 - zeros),
                                  static_cast<double>(next) * power_of_two(-106 - zeros));
    if (negative) {
        f = negate(f);
    }
    return {quadrant, multiply(f, kHalfPi)};
}

// sum of c[k] z^k for k < n, by Horner's rule in double-double.
DoubleDouble polynomial(const DoubleDouble* c, int n, DoubleDouble z) {
    DoubleDouble sum = c[n - 1];
    for (int k = n - 2; k >= 0; --k) {
        sum = add(multiply(sum, z), c[k]);
    }
    return sum;
}

DoubleDouble sin_kernel(DoubleDouble r) {
    const DoubleDouble z = multiply(r, r);
    return multiply(r, polynomial(kSinCoefficients, 15, z));
}

DoubleDouble cos_kernel(DoubleDouble r) {
    return polynomial(kCosCoefficients, 16, multiply(r, r));
}

Reduced reduce_any(double ax) {
    if (ax <= kQuarterPi) {
        return {0, {ax, 0.0}};
    }
    return reduce(ax);
}

bool is_finite(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 52) & 0x7ff) != 0x7ff;
}

bool sign_bit(double x) {  // true for -0.0 too
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0;
}

// ln 2 as a double-double.
constexpr DoubleDouble kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// 1 / (2k+1): log m = 2 s (1 + s^2/3 + s^4/5 + ...), s = (m-1)/(m+1).
constexpr DoubleDouble kLogCoefficients[21] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61},
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59},
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61},
    {0x1.0842108421084p-5, 0x1.0842108421084p-60},
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61},
    {0x1.d41d41d41d41dp-6, 0x1.0750750750750p-60},
    {0x1.bacf914c1bad0p-6, -0x1.bacf914c1bad0p-60},
    {0x1.a41a41a41a41ap-6, 0x1.0690690690690p-60},
    {0x1.8f9c18f9c18fap-6, -0x1.f3831f3831f38p-61},
};

// 1 / k!: Taylor coefficients of exp r.
constexpr DoubleDouble kExpCoefficients[24] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
};

DoubleDouble divide(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    const DoubleDouble p = two_product(q1, b.hi);
    const double remainder = (((a.hi - p.hi) - p.lo) + a.lo) - q1 * b.lo;
    return fast_two_sum(q1, remainder / b.hi);
}

// Natural logarithm of a positive normal x, in double-double: x = 2^k m with
// m in [sqrt(1/2), sqrt(2)), log x = k ln 2 + 2 atanh((m-1)/(m+1)); |s| <= 0.172,
// so 21 terms of the series leave less than 2^-106.
DoubleDouble log_double_double(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int k = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t mantissa_bits = (bits & ((std::uint64_t{1} << 52) - 1)) |
                                        (std::uint64_t{1023} << 52);
    double m;
    std::memcpy(&m, &mantissa_bits, sizeof m);  // in [1, 2)
    if (m > 0x1.6a09e667f3bcdp+0) {              // sqrt(2)
        m *= 0.5;
        k += 1;
    }
    // m - 1 is exact for m in [1/2, 2]; m + 1 is kept exactly as a sum.
    const DoubleDouble s = divide({m - 1.0, 0.0}, two_sum(m, 1.0));
    const DoubleDouble series = polynomial(kLogCoefficients, 21, multiply(s, s));
    const DoubleDouble log_m = multiply({2.0 * s.hi, 2.0 * s.lo}, series);
    const DoubleDouble k_ln2 = multiply({static_cast<double>(k), 0.0}, kLn2);
    return add(k_ln2, log_m);
}

// exp t for |t| < 700, in double-double as e^r times 2^n with
// t = n ln 2 + r, |r| <= 0.35, so 24 terms leave less than 2^-106.
// Returns e^r; `n` receives the power of two.
DoubleDouble exp_double_double(DoubleDouble t, int& n) {
    const double nearest = t.hi / kLn2.hi;
    n = static_cast<int>(nearest < 0.0 ? nearest - 0.5 : nearest + 0.5);
    const DoubleDouble r = add(t, negate(multiply({static_cast<double>(n), 0.0}, kLn2)));
    return polynomial(kExpCoefficients, 24, r);
}

// x^n for an integer 0 <= n <= 64 by binary powering in double-double. When
// the exact power has at most 106 significant bits (10^23, say) every step is
// exact and the final rounding is the correct one even for a result that lies
// exactly halfway between two doubles, which exp(y log x) cannot settle.
DoubleDouble integer_power(double x, int n) {
    DoubleDouble result = {1.0, 0.0};
    DoubleDouble base = {x, 0.0};
    while (n != 0) {
        if ((n & 1) != 0) {
            result = multiply(result, base);
        }
        n >>= 1;
        if (n != 0) {
            base = multiply(base, base);
        }
    }
    return result;
}

bool is_normal(double v) {
    const double magnitude = v < 0.0 ? -v : v;
    return magnitude >= 0x1p-1022 && magnitude <= 0x1.fffffffffffffp+1023;
}

// sin and cos of a finite x from one reduction.
struct SinCos {
    double sin;
    double cos;
};

SinCos sin_cos(double x) {
    const bool negative = sign_bit(x);
    const Reduced red = reduce_any(negative ? -x : x);
    const DoubleDouble s = sin_kernel(red.r);
    const DoubleDouble c = cos_kernel(red.r);
    // x = r + quadrant * pi/2: each quarter turn maps (sin, cos) to (cos, -sin).
    const DoubleDouble table[4][2] = {{s, c}, {c, negate(s)}, {negate(s), negate(c)}, {negate(c), s}};
    const double sine = table[red.quadrant][0].hi + table[red.quadrant][0].lo;
    const double cosine = table[red.quadrant][1].hi + table[red.quadrant][1].lo;
    return {negative ? -sine : sine, cosine};  // sin is odd (sin(-0) = -0), cos even
}

}  // namespace

// The link sends calls of sin, cos and sincos here (-Wl,--wrap=...). GCC
// turns a sin and a cos of the same argument into one sincos call.
extern "C" double __wrap_sin(double x) {
    if (!is_finite(x)) {
        return x - x;  // NaN for infinities, NaN kept
    }
    return sin_cos(x).sin;
}

extern "C" double __wrap_cos(double x) {
    if (!is_finite(x)) {
        return x - x;
    }
    return sin_cos(x).cos;
}

extern "C" double __real_pow(double x, double y);

// pow(x, y) for x > 0 as exp(y log x) in double-double, rounded once, when
// the result is a normal double far from overflow, or by binary powering
// for an integer y up to 64 in magnitude; every other case (x <= 0,
// infinities, NaNs, results near the ends of the range) is left to the C
// runtime's pow. mingw-w64's pow multiplies out integer powers, so that
// pow(10, -5) is 28 units in the last place off and pow(x, 4) 2 units.
extern "C" double __wrap_pow(double x, double y) {
    const bool ordinary = x >= 0x1p-1022 && x <= 0x1.fffffffffffffp+1023 &&
                          y >= -0x1p+900 && y <= 0x1p+900;
    if (ordinary && y >= -64.0 && y <= 64.0 && static_cast<double>(static_cast<int>(y)) == y) {
        const int n = static_cast<int>(y);
        DoubleDouble p = integer_power(x, n < 0 ? -n : n);
        if (n < 0) {
            p = divide({1.0, 0.0}, p);
        }
        const double result = p.hi + p.lo;
        if (is_normal(p.hi) && is_normal(result)) {
            return result;
        }
    } else if (ordinary) {
        const DoubleDouble t = multiply(log_double_double(x), {y, 0.0});
        if (t.hi > -700.0 && t.hi < 700.0) {
            int n = 0;
            const DoubleDouble e = exp_double_double(t, n);
            return (e.hi + e.lo) * power_of_two(n);  // exact: e^r * 2^n stays normal
        }
    }
    return __real_pow(x, y);
}

extern "C" void __wrap_sincos(double x, double* sine, double* cosine) {
    if (!is_finite(x)) {
        *sine = x - x;
        *cosine = x - x;
        return;
    }
    const SinCos both = sin_cos(x);
    *sine = both.sin;
    *cosine = both.cos;
}
