// Correctly rounded e^x and ln x in multi-limb fixed point (numeric/FixedPoint.h).  The
// result of a computation is rounded to 64 bits only when no rounding midpoint lies
// within its error bound; otherwise the whole computation is repeated with twice, then
// four times the limbs.
#include "numeric/CorrectlyRoundedExpLog.h"

#include <bit>
#include <cstdint>

#include "numeric/FixedPoint.h"
#include "numeric/SoftExtended.h"

namespace idealgas::correctly_rounded {

namespace {

using namespace fixed_point;
using soft_extended::IsUnsupported;

constexpr uint16_t MaxField = ExtendedExponentMask;  // exponent of infinities and NaNs
constexpr ExtendedBits One{ExtendedIntegerBit, ExtendedBias};
constexpr ExtendedBits PlusZero = soft_extended::Zero(0);
constexpr ExtendedBits PlusInfinity = soft_extended::Infinity(0);
constexpr ExtendedBits MinusInfinity = soft_extended::Infinity(ExtendedSignBit);
// What the x86-64 library gives: for the log of a negative number a positive quiet NaN;
// for an encoding the x87 does not support (unnormal, pseudo-infinity, pseudo-NaN) the
// x87's real indefinite.
constexpr ExtendedBits DomainNan{ExtendedIntegerBit | soft_extended::QuietBit, MaxField};
constexpr ExtendedBits Indefinite = soft_extended::DefaultNaN;

// Error bound of both computations, 2^ErrorLog2 units of 2^-F, twice what they may lose:
// e^x carries ln 2's error (under 1.01 units) for each of up to 23640 multiples taken
// off its argument, doubled as e^r < 2, and its series' few units 2^8-fold through the
// squarings: under 2^16 in all; ln x carries it for each of up to 16446 multiples
// added, its reciprocal, series and doubling a few hundred more: under 2^15.
constexpr int ErrorLog2 = 17;
constexpr int Halvings = 8;  // e^x sums its series at r / 2^8, then squares 8 times

// e^x for 2^-70 <= |x| < 2^14: |x| = significand * 2^(exponent - 63).
template <int L>
constexpr Rounded ExpAt(uint64_t significand, int exponent, bool negative) {
  constexpr int F = Fixed<L>::FractionBits;
  const Fixed<L>& ln2 = Ln2<L>;
  const Fixed<L> a = FromInteger<L>(significand, F + exponent - 63);  // |x|, exact
  // |x| = k ln2 + r with 0 <= r < ln2; k from the top 128 bits, then corrected.
  const U128 a64 = (U128(a.w[L - 1]) << 64) | a.w[L - 2];  // |x| * 2^64
  uint64_t k = uint64_t(wide::Div(a64, ln2.w[L - 2]));
  Fixed<L> kln2 = MulSmall(ln2, k);
  while (Less(a, kln2)) {
    --k;
    kln2 = Sub(kln2, ln2);
  }
  Fixed<L> r = Sub(a, kln2);
  while (!Less(r, ln2)) {
    ++k;
    r = Sub(r, ln2);
  }
  int scale = int(k);
  if (negative) {  // -|x| = -(k + 1) ln2 + (ln2 - r)
    if (!IsZero(r)) {
      r = Sub(ln2, r);
      ++k;
    }
    scale = -int(k);
  }
  // e^r = (e^(r / 256))^256, e^(r / 256) = sum of (r / 256)^n / n!: 8 squarings spare
  // some 30 terms and multiply the error (a few units) by 2^8.
  const Fixed<L> q = ShiftRight(r, Halvings);
  Fixed<L> sum = Add(Unit<L>(), q);
  Fixed<L> term = q;
  for (uint64_t n = 2;; ++n) {
    term = DivSmall(Mul(term, q), n);
    if (IsZero(term)) break;
    sum = Add(sum, term);
  }
  for (int i = 0; i < Halvings; ++i) sum = Mul(sum, sum);
  return Round(sum, scale, false, ErrorLog2);
}

// ln x for x = significand * 2^(exponent - 63) > 0, x != 1, significand's bit 63 set.
template <int L>
constexpr Rounded LogAt(uint64_t significand, int exponent) {
  constexpr int F = Fixed<L>::FractionBits;
  // x = m 2^e with m in [1/sqrt 2, sqrt 2].
  int e = exponent;
  int shift = F - 63;
  if (significand > 0xB504F333F9DE6484u) {  // floor(sqrt(2) * 2^63)
    ++e;
    --shift;
  }
  const Fixed<L> m = FromInteger<L>(significand, shift);
  bool below = false;
  const Fixed<L> lnm = LnNearOne(m, &below);
  // ln x = e ln 2 + ln m, in two's complement.
  Fixed<L> total = MulSmall(Ln2<L>, uint64_t(e < 0 ? -e : e));
  if (e < 0) total = Sub(Fixed<L>{}, total);
  total = below ? Sub(total, lnm) : Add(total, lnm);
  const bool negative = total.w[L - 1] >> 63;
  if (negative) total = Sub(Fixed<L>{}, total);
  return Round(total, 0, negative, ErrorLog2);
}

// The special cases of e^x; false for the arguments left to the series.
bool ExpSpecial(ExtendedBits x, ExtendedBits& result) {
  const int field = x.SignExponent & ExtendedExponentMask;
  const bool negative = x.SignExponent & ExtendedSignBit;
  if (field == MaxField) {
    if (x.Significand == ExtendedIntegerBit || !(x.Significand & ExtendedIntegerBit))
      result = negative ? PlusZero : PlusInfinity;  // pseudo-infinities and -NaNs too
    else
      result = soft_extended::QuietNaN(x);
    return true;
  }
  if (IsUnsupported(x)) {  // the library takes an unnormal beyond 2^15 as +-2^15
    result = field > ExtendedBias + 14 ? (negative ? PlusZero : PlusInfinity) : Indefinite;
    return true;
  }
  if (field < ExtendedBias - 70) {  // |x| < 2^-70: e^x within a quarter unit of 1
    result = One;
    return true;
  }
  if (field >= ExtendedBias + 14) {  // |x| >= 2^14
    result = negative ? PlusZero : PlusInfinity;
    return true;
  }
  return false;
}

// The special cases of ln x; false for the arguments left to the series.
bool LogSpecial(ExtendedBits x, ExtendedBits& result) {
  const int field = x.SignExponent & ExtendedExponentMask;
  const bool negative = x.SignExponent & ExtendedSignBit;
  if (field == MaxField && x.Significand != ExtendedIntegerBit &&
      (x.Significand & ExtendedIntegerBit)) {
    result = soft_extended::QuietNaN(x);
  } else if (IsUnsupported(x)) {
    result = Indefinite;
  } else if (field == 0 && x.Significand == 0) {
    result = MinusInfinity;
  } else if (negative) {
    result = DomainNan;
  } else if (field == MaxField) {
    result = PlusInfinity;
  } else if (x == One) {
    result = PlusZero;
  } else {
    return false;
  }
  return true;
}

template <int L>
Rounded ExpAt(ExtendedBits x) {
  return ExpAt<L>(x.Significand, (x.SignExponent & ExtendedExponentMask) - ExtendedBias,
                  x.SignExponent & ExtendedSignBit);
}

template <int L>
Rounded LogAt(ExtendedBits x) {
  const int field = x.SignExponent & ExtendedExponentMask;
  if (field == 0) {  // denormal (or pseudo-denormal): significand * 2^-16445
    const int zeros = std::countl_zero(x.Significand);
    return LogAt<L>(x.Significand << zeros, 1 - ExtendedBias - zeros);
  }
  return LogAt<L>(x.Significand, field - ExtendedBias);
}

}  // namespace

ExtendedBits ExpBitsAt(int limbs, ExtendedBits x, bool* undecided) {
  *undecided = false;
  ExtendedBits special;
  if (ExpSpecial(x, special)) return special;
  const Rounded r = limbs == 4 ? ExpAt<4>(x) : limbs == 8 ? ExpAt<8>(x) : ExpAt<16>(x);
  *undecided = r.Undecided;
  return r.Bits;
}

ExtendedBits LogBitsAt(int limbs, ExtendedBits x, bool* undecided) {
  *undecided = false;
  ExtendedBits special;
  if (LogSpecial(x, special)) return special;
  const Rounded r = limbs == 4 ? LogAt<4>(x) : limbs == 8 ? LogAt<8>(x) : LogAt<16>(x);
  *undecided = r.Undecided;
  return r.Bits;
}

ExtendedBits ExpBits(ExtendedBits x) {
  bool undecided = false;
  ExtendedBits r = ExpBitsAt(4, x, &undecided);
  if (undecided) r = ExpBitsAt(8, x, &undecided);
  if (undecided) r = ExpBitsAt(16, x, &undecided);
  return r;
}

ExtendedBits LogBits(ExtendedBits x) {
  bool undecided = false;
  ExtendedBits r = LogBitsAt(4, x, &undecided);
  if (undecided) r = LogBitsAt(8, x, &undecided);
  if (undecided) r = LogBitsAt(16, x, &undecided);
  return r;
}

}  // namespace idealgas::correctly_rounded
