#!/usr/bin/env python3
"""Prints the constants of windows/accurate_math.cpp, from exact arithmetic.

    python3 windows/math_tables.py

pi comes from Machin's formula pi = 16 atan(1/5) - 4 atan(1/239) and ln 2
from 2 atanh(1/3), both summed in integers with guard bits; everything else
from exact rationals. A double-
double constant is the nearest double hi and the nearest double to the rest.
"""
from fractions import Fraction
import math

GUARD = 64          # extra bits carried through the integer arithmetic
TABLE_BITS = 1280   # bits of 2/pi in the table: 20 words of 64


def arctan_inverse(n, bits):
    """atan(1/n) * 2**bits, truncated, for an integer n > 1."""
    one = 1 << bits
    term = one // n
    total, k, sign = term, 1, -1
    n2 = n * n
    while term:
        term //= n2
        total += sign * (term // (2 * k + 1))
        k, sign = k + 1, -sign
    return total


def pi_scaled(bits):
    """pi * 2**bits, exact to within a few units."""
    work = bits + GUARD
    value = 16 * arctan_inverse(5, work) - 4 * arctan_inverse(239, work)
    return value >> GUARD


def ln2_scaled(bits):
    """ln 2 * 2**bits, exact to within a few units: 2 atanh(1/3), in integers."""
    work = bits + GUARD
    one = 1 << work
    total, k, power = 0, 0, one // 3
    while power:
        total += power // (2 * k + 1)
        power //= 9
        k += 1
    return (2 * total) >> GUARD


def double_double(q):
    hi = float(q)  # float(Fraction) rounds to nearest
    lo = float(q - Fraction(hi))
    return hi, lo


def main():
    work = TABLE_BITS + GUARD
    pi_work = pi_scaled(work)  # pi * 2**work
    pi = Fraction(pi_work, 1 << work)
    # floor(2/pi * 2**TABLE_BITS): the bits of 2/pi after the binary point.
    frac = ((2 << work) << TABLE_BITS) // pi_work
    words = TABLE_BITS // 64
    print("// bits of 2/pi after the binary point, 64 per word")
    for i in range(words):
        word = (frac >> (TABLE_BITS - 64 * (i + 1))) & ((1 << 64) - 1)
        print("    0x%016xULL," % word)
    hi, lo = double_double(pi / 2)
    print("// pi/2 = %s + %s" % (hi.hex(), lo.hex()))
    print("// sin: (-1)^k / (2k+1)!")
    for k in range(15):
        hi, lo = double_double(Fraction((-1) ** k, math.factorial(2 * k + 1)))
        print("    {%s, %s}," % (hi.hex(), lo.hex()))
    print("// cos: (-1)^k / (2k)!")
    for k in range(16):
        hi, lo = double_double(Fraction((-1) ** k, math.factorial(2 * k)))
        print("    {%s, %s}," % (hi.hex(), lo.hex()))
    hi, lo = double_double(Fraction(ln2_scaled(300), 1 << 300))
    print("// ln 2 = %s + %s" % (hi.hex(), lo.hex()))
    print("// log: 1 / (2k+1)")
    for k in range(21):
        hi, lo = double_double(Fraction(1, 2 * k + 1))
        print("    {%s, %s}," % (hi.hex(), lo.hex()))
    print("// exp: 1 / k!")
    for k in range(24):
        hi, lo = double_double(Fraction(1, math.factorial(k)))
        print("    {%s, %s}," % (hi.hex(), lo.hex()))


if __name__ == "__main__":
    main()
