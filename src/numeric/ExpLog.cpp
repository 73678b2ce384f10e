// The C library's expl and logl on x86-64, step by step: the x87's arithmetic in
// SoftExtended, its transcendental instructions from numeric/X87Instructions.h.
#include "numeric/ExpLog.h"

#include "numeric/SoftExtended.h"
#include "numeric/X87Instructions.h"

namespace idealgas {

namespace {

using S = SoftExtended;
constexpr S Log2eRounded = S::FromBits({0xb8aa3b295c17f0bcu, 0x3fff});  // fldl2e: log2 e
constexpr S Log2eHigh = S::FromBits({0xb8aa000000000000u, 0x3fff});     // its first 16 bits
constexpr S Log2eLow = S::FromBits({0xeca5705fc2eefa20u, 0x3fed});      // log2 e - Log2eHigh
constexpr S Saturation = S::FromBits({ExtendedIntegerBit, 0x400e});     // 2^15
constexpr ExtendedBits Ln2Rounded{0xb17217f7d1cf79acu, 0x3ffe};         // fldln2: ln 2
constexpr S Log1pLimit = S(0.29);  // below it (as a double) ln x goes through fyl2xp1

constexpr ExtendedBits PlusZero = soft_extended::Zero(0);
constexpr ExtendedBits PlusInfinity = soft_extended::Infinity(0);
constexpr ExtendedBits MinusInfinity = soft_extended::Infinity(ExtendedSignBit);
// The wrapper's ln of a negative number: a positive quiet NaN.
constexpr ExtendedBits DomainNan{ExtendedIntegerBit | soft_extended::QuietBit,
                                 ExtendedExponentMask};

}  // namespace

// e^x = 2^(x log2 e) = 2^i 2^f with i the nearest integer to x log2 e and f the rest,
// -1/2 <= f <= 1/2 and some, computed without the rounding error of x log2 e as
//   f = (c0 xi - i) + c0 xf + c1 x,   x = xi + xf, xi an integer, log2 e = c0 + c1,
// c0 of 16 bits (so c0 xi is exact); then (f2xm1(f) + 1) fscale i.  Arguments beyond
// 2^15 are taken as +-2^15 (over- or underflowing all the same), below 2^-67 e^x is 1 + x.
// (The library's wrapper's own results for overflow and underflow, +inf and +0, are
// what the computation gives.)
ExtendedBits LibraryExpBits(ExtendedBits x) {
  const int field = x.SignExponent & ExtendedExponentMask;
  const bool negative = x.SignExponent & ExtendedSignBit;
  S a = S::FromBits(x);
  if (field > ExtendedBias + 14) {  // |x| >= 2^15, infinities, NaNs, pseudo-infinities
    if (soft_extended::IsInfinity(x)) return negative ? PlusZero : x;
    if (soft_extended::IsNaN(x)) return (a + a).Bits();
    a = negative ? -Saturation : Saturation;
  } else if (field < ExtendedBias - 67) {
    return (a + S(1)).Bits();  // 1, or the default NaN of an unnormal
  }
  const S i = NearbyInt(a * Log2eRounded);
  const S xi = NearbyInt(a);
  S f = Log2eHigh * xi - i;
  f = f + Log2eHigh * (a - xi);
  f = f + Log2eLow * a;
  const S power = S::FromBits(x87::F2xm1(f.Bits())) + S(1);  // 2^f
  return Ldexp(power, int(long(i))).Bits();                  // fscale: rounded once
}

// ln x = ln 2 log2 x: for x <= 0 the wrapper's -inf (x = 0) or positive quiet NaN;
// otherwise fyl2x(x, ln 2), or fyl2xp1(x - 1, ln 2) where |x - 1| <= 0.29 (x - 1 exact
// there; for x <= -2 the subtraction is left out, which only an unsupported encoding
// reaches).  ln 2 is the x87's own constant, rounded to nearest.
ExtendedBits LibraryLogBits(ExtendedBits x) {
  const S a = S::FromBits(x);
  if (a <= S(0)) return soft_extended::IsZero(x) ? MinusInfinity : DomainNan;
  if (soft_extended::IsNaN(x)) return (a + a).Bits();
  if (soft_extended::IsInfinity(x)) return PlusInfinity;
  S t = x.SignExponent >= (ExtendedSignBit | (ExtendedBias + 1)) ? a : a - S(1);
  if (Fabs(t) > Log1pLimit) return x87::Fyl2x(x, Ln2Rounded);
  if (soft_extended::IsZero(t.Bits())) t = Fabs(t);  // ln 1 = +0
  return x87::Fyl2xp1(t.Bits(), Ln2Rounded);
}

}  // namespace idealgas
