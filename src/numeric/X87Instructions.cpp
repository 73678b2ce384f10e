// The x87's fyl2x, fyl2xp1 and f2xm1 in multi-limb fixed point (numeric/FixedPoint.h):
// each computed with 4 limbs, and with 8 or 16 where a rounding midpoint lies within
// the first computation's error bound.
#include "numeric/X87Instructions.h"

#include <cstdint>

#include "numeric/FixedPoint.h"
#include "numeric/SoftExtended.h"

namespace idealgas::x87 {

namespace {

using namespace fixed_point;
using soft_extended::IsUnsupported;

constexpr ExtendedBits One{ExtendedIntegerBit, ExtendedBias};
constexpr ExtendedBits Indefinite = soft_extended::DefaultNaN;  // the x87's real indefinite

// log2 e = 2 / (2 ln 2): within 11 units (the reciprocal's 4, ln 2's error carried on,
// doubled).
template <int L>
constexpr Fixed<L> Log2e = MulSmall(Reciprocal(MulSmall(Ln2<L>, 2)), 2);

// y log2(m 2^e) for 1/sqrt 2 <= m <= sqrt 2 (exact), y finite and normal.  The error:
// ln m's few hundred units, times log2 e, plus |ln m| times log2 e's 11 units, then
// times y's significand / 2^64 < 1: under 2^11 units.
template <int L>
constexpr Rounded YLog2At(const Fixed<L>& m, int e, ExtendedBits y) {
  constexpr int F = Fixed<L>::FractionBits;
  bool below = false;
  const Fixed<L> fraction = Mul(LnNearOne(m, &below), Log2e<L>);  // |log2 m|
  Fixed<L> total = FromInteger<L>(uint64_t(e < 0 ? -e : e), F);   // log2 m + e, two's complement
  if (e < 0) total = Sub(Fixed<L>{}, total);
  total = below ? Sub(total, fraction) : Add(total, fraction);
  const bool negative = total.w[L - 1] >> 63;
  if (negative) total = Sub(Fixed<L>{}, total);
  // y = (significand / 2^64) 2^(exponent + 1)
  const Fixed<L> product = Mul(total, FromInteger<L>(y.Significand, F - 64));
  const int exponent = (y.SignExponent & ExtendedExponentMask) - ExtendedBias;
  const bool yNegative = y.SignExponent & ExtendedSignBit;
  return Round(product, exponent + 1, negative != yNegative, 12);
}

// 2^f - 1 for f = significand * 2^(exponent - 63), exponent <= 0 (|f| < 2),
// significand's bit 63 set: |f| ln 2 times the series S = sum over n >= 0 of
// (f ln 2)^n / (n + 1)!, so that the result keeps its relative precision however small
// f is.  p = significand ln 2 / 2 is low by under 0.51 * 2^64 units (ln 2's error times
// the significand), S within a few hundred units; p S < 2^64 within 2^72 units.
template <int L>
constexpr Rounded F2xm1At(uint64_t significand, int exponent, bool negative) {
  const Fixed<L> p = ShiftRight(MulSmall(Ln2<L>, significand), 1);
  const Fixed<L> z = ShiftRightBits(p, 62 - exponent);  // |f| ln 2
  Fixed<L> even = Unit<L>(), odd;                       // S's terms of even and of odd n
  Fixed<L> term = Unit<L>();
  for (uint64_t n = 1;; ++n) {
    term = DivSmall(Mul(term, z), n + 1);
    if (IsZero(term)) break;
    if (n & 1)
      odd = Add(odd, term);
    else
      even = Add(even, term);
  }
  const Fixed<L> series = negative ? Sub(even, odd) : Add(even, odd);
  return Round(Mul(p, series), exponent - 62, negative, 73);
}

}  // namespace

ExtendedBits Fyl2x(ExtendedBits x, ExtendedBits y) {
  const uint16_t ySign = y.SignExponent & ExtendedSignBit;
  if (IsUnsupported(x)) return Indefinite;
  if (soft_extended::IsNaN(x)) return soft_extended::QuietNaN(x);
  if (soft_extended::IsZero(x)) return soft_extended::Infinity(uint16_t(ySign ^ ExtendedSignBit));
  if (x.SignExponent & ExtendedSignBit) return Indefinite;
  if (soft_extended::IsInfinity(x)) return soft_extended::Infinity(ySign);
  if (x == One) return {0, ySign};
  const soft_extended::Unpacked u = soft_extended::Unpack(x);  // u.M * 2^(u.E - bias - 63)
  const bool high = u.M > 0xB504F333F9DE6484u;                 // floor(sqrt(2) * 2^63)
  const int e = u.E - ExtendedBias + high;
  return Decided([&]<int L>() {
    return YLog2At<L>(FromInteger<L>(u.M, Fixed<L>::FractionBits - 63 - high), e, y);
  });
}

ExtendedBits Fyl2xp1(ExtendedBits t, ExtendedBits y) {
  if (IsUnsupported(t)) return Indefinite;
  if (soft_extended::IsNaN(t)) return soft_extended::QuietNaN(t);
  if (soft_extended::IsZero(t))
    return soft_extended::Zero(uint16_t((t.SignExponent ^ y.SignExponent) & ExtendedSignBit));
  const soft_extended::Unpacked u = soft_extended::Unpack(t);
  return Decided([&]<int L>() {
    const Fixed<L> magnitude = FromSignificand<L>(u.M, u.E - ExtendedBias);
    const Fixed<L> m = u.Sign ? Sub(Unit<L>(), magnitude) : Add(Unit<L>(), magnitude);
    return YLog2At<L>(m, 0, y);
  });
}

ExtendedBits F2xm1(ExtendedBits f) {
  if (IsUnsupported(f)) return Indefinite;
  if (soft_extended::IsNaN(f)) return soft_extended::QuietNaN(f);
  if (soft_extended::IsZero(f)) return f;
  const bool negative = f.SignExponent & ExtendedSignBit;
  if (soft_extended::IsInfinity(f)) return negative ? ExtendedBits{ExtendedIntegerBit, 0xbfff} : f;
  const soft_extended::Unpacked u = soft_extended::Unpack(f);
  const int exponent = u.E - ExtendedBias;
  if (exponent > 0) return Indefinite;  // |f| >= 2: the processor's result is undefined
  return Decided([&]<int L>() { return F2xm1At<L>(u.M, exponent, negative); });
}

}  // namespace idealgas::x87
