#!/usr/bin/env python3
"""Expected values of NormalCdf worked out apart from the program.

The stored values (x, Sum, Fact, Term, E and the result) are IEEE singles; every
expression is computed exactly (fractions) and rounded to a single where it is stored,
which is what an evaluation in 80-bit extended precision gives unless the exact value
lies within 2^-40 of a rounding boundary of a single. sqrt(2) and sqrt(pi) are taken to
30 digits. Prints one line per case: eps, z, the result as a C hex float.
"""
from fractions import Fraction
from decimal import Decimal, getcontext
import math
import struct

getcontext().prec = 40
SQRT2 = Fraction(Decimal(2).sqrt())
SQRTPI = Fraction(Decimal("3.14159265358979323846264338327950288").sqrt())


def single(v):
    """Nearest single to the exact value v (ties to even)."""
    v = Fraction(v)
    if v == 0:
        return Fraction(0)
    sign = -1 if v < 0 else 1
    a = abs(v)
    e = math.floor(math.log2(a))
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    scale = Fraction(2) ** (e - 23)
    m = a / scale
    lo = math.floor(m)
    rest = m - lo
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and lo % 2 == 1):
        lo += 1
    return sign * lo * scale


def normal_cdf(eps, z):
    eps, z = single(Fraction(eps)), single(Fraction(z))
    if z < Fraction(-7, 2):
        return Fraction(0)
    if z > Fraction(7, 2):
        return Fraction(1)
    x = single(abs(z) / SQRT2)
    total, fact = x, Fraction(1)
    for n in range(1, 101):
        fact = single(n * fact)
        term = single((-1) ** n * x ** (2 * n + 1) / ((2 * n + 1) * fact))
        total = single(total + term)
        if abs(term) < eps:
            break
    e = single(total * 2 / SQRTPI)
    if z > 0:
        return single((abs(e) + 1) / 2)
    if z == 0:
        return Fraction(1, 2)
    return single((1 - abs(e)) / 2)


def hexfloat(v):
    return float(v).hex()


if __name__ == "__main__":
    for eps, z in [("0.0001", "0.3"), ("0.0001", "-1.7"), ("0.001", "2.2"), ("0.0001", "-0.05"),
                   ("0.01", "3.5"), ("0.0001", "1.2345"), ("0.001", "-2.9")]:
        e32 = struct.unpack("f", struct.pack("f", float(eps)))[0]
        z32 = struct.unpack("f", struct.pack("f", float(z)))[0]
        print(eps, z, hexfloat(normal_cdf(e32, z32)))
