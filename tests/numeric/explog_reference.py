#!/usr/bin/env python3
"""e^x and ln x of 80-bit extended values, correctly rounded to nearest-even at 64 bits
(denormal results rounded once, overflow to infinity), from mpmath at 1000 bits: the
expected values of tests/numeric/ExpLogTest.cpp.  Finite arguments only, and ln of
positive ones.  Reads lines "exp SSSS.HHHHHHHHHHHHHHHH" or "ln ...", sign-exponent and
significand in hex; writes each line with its result appended.
    python3 tests/numeric/explog_reference.py < cases.txt      (Debian: python3-mpmath)
"""
import sys
import mpmath

mpmath.mp.prec = 1000
TWO = mpmath.mpf(2)


def value(se, sig):
    sign = -1 if se & 0x8000 else 1
    field = se & 0x7FFF
    return sign * mpmath.mpf(sig) * TWO ** ((field or 1) - 16383 - 63)


def rounded(v):
    sign = 0x8000 if v < 0 else 0
    v = abs(v)
    if v == 0:
        return sign, 0
    _, e = mpmath.frexp(v)          # v in [2^(e-1), 2^e)
    field = e - 1 + 16383
    shift = (field if field >= 1 else 1) - 16383 - 63   # the last place's weight
    q = v / TWO ** shift
    n = int(mpmath.floor(q))
    rest = q - n
    if rest > 0.5 or (rest == 0.5 and n & 1):
        n += 1
    if field >= 1 and n == 1 << 64:
        n >>= 1
        field += 1
    if field < 1:
        field = 1 if n >> 63 else 0
    if field >= 0x7FFF:
        return sign | 0x7FFF, 1 << 63
    return sign | field, n


for line in sys.stdin:
    if not line.strip():
        continue
    f, arg = line.split()[:2]
    se, sig = (int(h, 16) for h in arg.split("."))
    x = value(se, sig)
    y = mpmath.exp(x) if f == "exp" else mpmath.log(x)
    rse, rsig = rounded(y)
    print(f"{f} {arg} {rse:04x}.{rsig:016x}")
