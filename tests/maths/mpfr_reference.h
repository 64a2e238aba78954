#pragma once
// GNU MPFR as the reference of the correctly rounded maths layer, and a
// tally of the arguments where the layer differs from it (shared by the
// tests of tests/maths).
//
// MPFR with a 53-bit precision, the exponent range of doubles and
// mpfr_subnormalize gives the correctly rounded double of each function,
// subnormals included. Every comparison is of the bits (NaNs of any payload
// agree).

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "maths/correctly_rounded.h"

namespace {

namespace maths = sgp4ecef::maths;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// MPFR set up for doubles: the correctly rounded result of each function.
class Reference {
public:
    Reference() {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, x_, y_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Reference() { mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    double sin(double x) { return unary(mpfr_sin, x); }
    double cos(double x) { return unary(mpfr_cos, x); }
    double pow(double x, double y) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_set_d(y_, y, MPFR_RNDN);
        return finish(mpfr_pow(r_, x_, y_, MPFR_RNDN));
    }
    double atan2(double y, double x) {
        mpfr_set_d(y_, y, MPFR_RNDN);
        mpfr_set_d(x_, x, MPFR_RNDN);
        return finish(mpfr_atan2(r_, y_, x_, MPFR_RNDN));
    }

private:
    double unary(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        return finish(f(r_, x_, MPFR_RNDN));
    }
    double finish(int ternary) {
        mpfr_subnormalize(r_, ternary, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }
    mpfr_t x_, y_, r_;
};

Reference& reference() {
    static Reference r;
    return r;
}

bool same_bits(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) {
        return true;
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

enum class Function { kSin, kCos, kPow, kAtan2 };

const char* name_of(Function f) {
    switch (f) {
        case Function::kSin: return "sin";
        case Function::kCos: return "cos";
        case Function::kPow: return "pow";
        case Function::kAtan2: return "atan2";
    }
    return "?";
}

double layer(Function f, double a, double b) {
    switch (f) {
        case Function::kSin: return maths::sin(a);
        case Function::kCos: return maths::cos(a);
        case Function::kPow: return maths::pow(a, b);
        case Function::kAtan2: return maths::atan2(a, b);
    }
    return 0.0;
}

double exact(Function f, double a, double b) {
    switch (f) {
        case Function::kSin: return reference().sin(a);
        case Function::kCos: return reference().cos(a);
        case Function::kPow: return reference().pow(a, b);
        case Function::kAtan2: return reference().atan2(a, b);
    }
    return 0.0;
}

// Counts the arguments where the layer differs from MPFR, reporting the first few.
struct Tally {
    long checked = 0;
    long wrong = 0;
    void check(Function f, double a, double b = 0.0) {
        ++checked;
        const double got = layer(f, a, b);
        const double want = exact(f, a, b);
        // sin_cos gives both from one reduction: each must be right too.
        const double joint = f == Function::kSin   ? maths::sine_of(maths::sin_cos(a))
                             : f == Function::kCos ? maths::cosine_of(maths::sin_cos(a))
                                                   : got;
        if (!same_bits(got, want) || !same_bits(joint, want)) {
            if (++wrong <= 10) {
                ADD_FAILURE() << name_of(f) << "(" << hex(a)
                              << (f == Function::kPow || f == Function::kAtan2 ? ", " + hex(b) : "")
                              << ") = " << hex(got) << " (sin_cos " << hex(joint) << "), correctly rounded "
                              << hex(want);
            }
        }
    }
    static std::string hex(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%a", v);
        return text;
    }
};

void report(const Tally& t) {
    std::printf("checked %ld arguments, %ld differ from MPFR\n", t.checked, t.wrong);
    EXPECT_EQ(t.wrong, 0) << "of " << t.checked;
}

}  // namespace
