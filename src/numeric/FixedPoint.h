// Unsigned fixed-point numbers of L 64-bit limbs, in integer arithmetic only (the same
// bits on every target): the top limb is the integer part, the others F = 64 (L - 1)
// fraction bits.  Every operation truncates, so a result computed from them is known to
// within a bound counted in units of 2^-F; Round gives the nearest extended value when
// no rounding midpoint lies within that bound.  The x87's transcendental instructions
// and the correctly rounded e^x and ln x are computed in them.
#pragma once

#include <cstdint>

#include "numeric/ExtendedBits.h"
#include "numeric/WideDivision.h"

namespace idealgas::fixed_point {

__extension__ typedef unsigned __int128 U128;

template <int L>
struct Fixed {
  static constexpr int FractionBits = 64 * (L - 1);
  uint64_t w[L] = {};  // least significant limb first
};

template <int L>
constexpr Fixed<L> Unit() {  // 1
  Fixed<L> r;
  r.w[L - 1] = 1;
  return r;
}

template <int L>
constexpr Fixed<L> Add(const Fixed<L>& a, const Fixed<L>& b) {  // modulo 2^(64 L)
  Fixed<L> r;
  uint64_t carry = 0;
  for (int i = 0; i < L; ++i) {
    const U128 s = U128(a.w[i]) + b.w[i] + carry;
    r.w[i] = uint64_t(s);
    carry = uint64_t(s >> 64);
  }
  return r;
}

template <int L>
constexpr Fixed<L> Sub(const Fixed<L>& a, const Fixed<L>& b) {  // modulo 2^(64 L)
  Fixed<L> r;
  uint64_t borrow = 0;
  for (int i = 0; i < L; ++i) {
    const U128 d = U128(a.w[i]) - b.w[i] - borrow;
    r.w[i] = uint64_t(d);
    borrow = uint64_t(d >> 64) & 1;
  }
  return r;
}

template <int L>
constexpr bool Less(const Fixed<L>& a, const Fixed<L>& b) {
  for (int i = L - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  return false;
}

template <int L>
constexpr bool IsZero(const Fixed<L>& a) {
  for (uint64_t limb : a.w)
    if (limb) return false;
  return true;
}

// floor(a * b * 2^-F); the integer part of the product must fit its limb.
template <int L>
constexpr Fixed<L> Mul(const Fixed<L>& a, const Fixed<L>& b) {
  uint64_t p[2 * L] = {};
  for (int i = 0; i < L; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < L; ++j) {
      const U128 t = U128(a.w[i]) * b.w[j] + p[i + j] + carry;
      p[i + j] = uint64_t(t);
      carry = uint64_t(t >> 64);
    }
    p[i + L] = carry;
  }
  Fixed<L> r;
  for (int i = 0; i < L; ++i) r.w[i] = p[i + L - 1];
  return r;
}

template <int L>
constexpr Fixed<L> MulSmall(const Fixed<L>& a, uint64_t n) {  // modulo 2^(64 L)
  Fixed<L> r;
  uint64_t carry = 0;
  for (int i = 0; i < L; ++i) {
    const U128 t = U128(a.w[i]) * n + carry;
    r.w[i] = uint64_t(t);
    carry = uint64_t(t >> 64);
  }
  return r;
}

// floor(a / 2^n) for 0 < n < 64.
template <int L>
constexpr Fixed<L> ShiftRight(const Fixed<L>& a, int n) {
  Fixed<L> r;
  for (int i = 0; i < L; ++i) r.w[i] = a.w[i] >> n | (i + 1 < L ? a.w[i + 1] << (64 - n) : 0);
  return r;
}

// floor(a / 2^n) for any n >= 0.
template <int L>
constexpr Fixed<L> ShiftRightBits(const Fixed<L>& a, int n) {
  Fixed<L> r;
  const int limbs = n / 64, bits = n % 64;
  for (int i = 0; i + limbs < L; ++i) {
    const uint64_t low = a.w[i + limbs], high = i + limbs + 1 < L ? a.w[i + limbs + 1] : 0;
    r.w[i] = bits ? low >> bits | high << (64 - bits) : low;
  }
  return r;
}

// floor(a / n) for 0 < n < 2^32, in halves of limbs (the processor's own 64-bit division).
template <int L>
constexpr Fixed<L> DivSmall(const Fixed<L>& a, uint64_t n) {
  Fixed<L> r;
  uint64_t rem = 0;
  for (int i = L - 1; i >= 0; --i) {
    const uint64_t high = rem << 32 | a.w[i] >> 32;
    rem = high % n;
    const uint64_t low = rem << 32 | (a.w[i] & 0xffffffffu);
    rem = low % n;
    r.w[i] = (high / n) << 32 | low / n;
  }
  return r;
}

// 1 / b for 1 <= b < 4, by Newton's steps y += y (1 - b y) from a 64-bit first guess,
// each of which squares the relative error (about 2^-62 first) and adds under 3 units:
// within 4 units of 1 / b at the end.
template <int L>
constexpr Fixed<L> Reciprocal(const Fixed<L>& b) {
  constexpr int F = Fixed<L>::FractionBits;
  const Fixed<L> one = Unit<L>();
  Fixed<L> y;
  y.w[L - 2] = uint64_t(wide::Div(~U128(0), (U128(b.w[L - 1]) << 64) | b.w[L - 2]));  // 2^64 / b
  for (int correct = 62; correct < F + 2; correct *= 2) {
    const Fixed<L> by = Mul(b, y);
    y = Less(by, one) ? Add(y, Mul(y, Sub(one, by))) : Sub(y, Mul(y, Sub(by, one)));
  }
  return y;
}

// n * 2^(shift - F) for 0 <= shift <= F; n's bits above the top limb are lost.
template <int L>
constexpr Fixed<L> FromInteger(uint64_t n, int shift) {
  Fixed<L> r;
  r.w[shift / 64] = n << (shift % 64);
  if (shift % 64 && shift / 64 + 1 < L) r.w[shift / 64 + 1] = n >> (64 - shift % 64);
  return r;
}

// significand * 2^(exponent - 63) < 2^64, truncated to F fraction bits.
template <int L>
constexpr Fixed<L> FromSignificand(uint64_t significand, int exponent) {
  const int shift = Fixed<L>::FractionBits + exponent - 63;
  if (shift >= 0) return FromInteger<L>(significand, shift);
  return ShiftRightBits(FromInteger<L>(significand, 0), -shift);
}

struct Rounded {
  ExtendedBits Bits;
  bool Undecided = false;  // a rounding midpoint lies within the error bound
};

// The value w * 2^(scale - F) > 0, known to within 2^errorLog2 units of w (errorLog2 <
// 64 (L - 1)), rounded to the nearest extended value with the given sign (denormal
// results rounded once, overflow to infinity).  A w of 0 is undecided.
template <int L>
constexpr Rounded Round(const Fixed<L>& w, int scale, bool negative, int errorLog2) {
  constexpr int F = Fixed<L>::FractionBits;
  constexpr uint16_t MaxField = ExtendedExponentMask;  // exponent of infinities and NaNs
  if (IsZero(w)) return {{0, uint16_t(negative ? ExtendedSignBit : 0)}, true};
  int top = 64 * L - 1;  // the leading bit of w
  while (!(w.w[top / 64] >> (top % 64) & 1)) --top;
  const int field = top - F + scale + ExtendedBias;  // biased exponent if normal
  const int keep = field >= 1 ? 64 : 63 + field;     // significant bits of the result
  const uint16_t sign = negative ? ExtendedSignBit : 0;
  if (keep < -1) return {{0, sign}};  // below half the least denormal
  const int drop = top + 1 - keep;    // bits below the result's last, 1..64 L - 1
  // Significand, remainder and the half unit of the result's last place.
  uint64_t significand = 0;
  Fixed<L> rest, half;
  for (int i = 0; i < L; ++i) {
    const int low = 64 * i;
    if (low + 64 <= drop) {
      rest.w[i] = w.w[i];
    } else if (low < drop) {
      rest.w[i] = w.w[i] & ((uint64_t(1) << (drop - low)) - 1);
      significand |= w.w[i] >> (drop - low);
    } else if (low - drop < 64) {
      significand |= w.w[i] << (low - drop);
    }
  }
  half.w[(drop - 1) / 64] = uint64_t(1) << ((drop - 1) % 64);
  const bool above = Less(half, rest);
  const Fixed<L> distance = above ? Sub(rest, half) : Sub(half, rest);
  bool undecided = drop <= errorLog2 + 2;  // the bound would reach the midpoint
  if (!undecided) {
    Fixed<L> bound;
    bound.w[errorLog2 / 64] = uint64_t(1) << (errorLog2 % 64);
    undecided = !Less(bound, distance);
  }
  // On a tie (only ever undecided) round to even.
  const bool up = above || (IsZero(distance) && (significand & 1));
  int biased = field >= 1 ? field : 0;
  if (up) {
    ++significand;
    if (keep == 64 && significand == 0) {  // carried out of the top bit
      significand = ExtendedIntegerBit;
      ++biased;
    }
  }
  if (biased == 0 && (significand & ExtendedIntegerBit)) biased = 1;  // least normal
  if (biased >= MaxField) return {{ExtendedIntegerBit, uint16_t(sign | MaxField)}, undecided};
  return {{significand, uint16_t(sign | biased)}, undecided};
}

// The first of 4, 8 and 16 limbs whose result is decided; the last one's guess if none
// is.  at is a lambda template <int L>() -> Rounded.  (e^x, ln x and log2 x are
// transcendental for every argument but the trivial ones, so they never fall exactly on
// a midpoint, and a finer computation always decides.)
template <class At>
constexpr ExtendedBits Decided(const At& at) {
  Rounded r = at.template operator()<4>();
  if (r.Undecided) r = at.template operator()<8>();
  if (r.Undecided) r = at.template operator()<16>();
  return r.Bits;
}

// The logarithms that the x87's instruction models and the correctly rounded functions
// both start from.

// ln 2 = 2 atanh(1/3) = sum over k >= 0 of 2 / ((2k + 1) 3^(2k + 1)), summed with a
// guard limb (each term's truncations cost under 3 of its units, some 350 terms at most)
// and truncated: below ln 2 by less than one unit and a trifle.
template <int L>
constexpr Fixed<L> ComputeLn2() {
  Fixed<L + 1> sum;
  Fixed<L + 1> power = DivSmall(Unit<L + 1>(), 3);  // 3^-(2k+1)
  for (uint64_t k = 0; !IsZero(power); ++k) {
    sum = Add(sum, DivSmall(power, 2 * k + 1));
    power = DivSmall(power, 9);
  }
  sum = MulSmall(sum, 2);
  Fixed<L> r;
  for (int i = 0; i < L; ++i) r.w[i] = sum.w[i + 1];
  return r;
}

template <int L>
constexpr Fixed<L> Ln2 = ComputeLn2<L>();

// |ln m| for 1/sqrt 2 <= m <= sqrt 2, within a few hundred units; *below: m < 1.
// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
template <int L>
constexpr Fixed<L> LnNearOne(const Fixed<L>& m, bool* below) {
  const Fixed<L> one = Unit<L>();
  *below = Less(m, one);
  const Fixed<L> s = Mul(*below ? Sub(one, m) : Sub(m, one), Reciprocal(Add(m, one)));
  const Fixed<L> s2 = Mul(s, s);
  Fixed<L> atanh = s;
  Fixed<L> power = s;
  for (uint64_t n = 3;; n += 2) {
    power = Mul(power, s2);
    if (IsZero(power)) break;
    atanh = Add(atanh, DivSmall(power, n));
  }
  return MulSmall(atanh, 2);
}

}  // namespace idealgas::fixed_point
