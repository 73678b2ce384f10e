// e^x and ln x in multi-limb fixed point, integer arithmetic only.
//
// A value is carried as an unsigned fixed-point number of L 64-bit limbs: the top limb is
// the integer part, the others F = 64 (L - 1) fraction bits.  Every operation truncates,
// so each result is known to within a bound counted in units of 2^-F.  It is rounded to
// 64 bits only when no rounding midpoint lies within that bound; otherwise the whole
// computation is repeated with twice, then four times the limbs.  (e^x and ln x are
// transcendental for every argument but the trivial ones, so they never fall exactly on
// a midpoint, and a finer computation always decides.)
#include "numeric/ExpLog.h"

#include <bit>
#include <cstdint>

namespace idealgas {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr uint16_t MaxField = 0x7fff;                  // exponent of infinities and NaNs
constexpr uint64_t QuietBit = uint64_t(1) << 62;
constexpr ExtendedBits One{ExtendedIntegerBit, ExtendedBias};
constexpr ExtendedBits PlusZero{0, 0};
constexpr ExtendedBits PlusInfinity{ExtendedIntegerBit, MaxField};
constexpr ExtendedBits MinusInfinity{ExtendedIntegerBit, ExtendedSignBit | MaxField};
// What the x86-64 library gives: for the log of a negative number a positive quiet NaN;
// for an encoding the x87 does not support (unnormal, pseudo-infinity, pseudo-NaN) the
// x87's real indefinite.
constexpr ExtendedBits DomainNan{ExtendedIntegerBit | QuietBit, MaxField};
constexpr ExtendedBits Indefinite{ExtendedIntegerBit | QuietBit, ExtendedSignBit | MaxField};

// Error bound of both computations, in units of 2^-F, twice what they may lose: e^x
// carries ln 2's error (under 1.01 units) for each of up to 23640 multiples taken off
// its argument, doubled as e^r < 2, and its series' few units 2^8-fold through the
// squarings: under 2^16 in all; ln x carries it for each of up to 16446 multiples
// added, its reciprocal, series and doubling a few hundred more: under 2^15.
constexpr uint64_t ErrorUnits = uint64_t(1) << 17;
constexpr int Halvings = 8;  // e^x sums its series at r / 2^8, then squares 8 times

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
    const u128 s = u128(a.w[i]) + b.w[i] + carry;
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
    const u128 d = u128(a.w[i]) - b.w[i] - borrow;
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
      const u128 t = u128(a.w[i]) * b.w[j] + p[i + j] + carry;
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
    const u128 t = u128(a.w[i]) * n + carry;
    r.w[i] = uint64_t(t);
    carry = uint64_t(t >> 64);
  }
  return r;
}

// floor(a / 2^n) for 0 < n < 64.
template <int L>
constexpr Fixed<L> ShiftRight(const Fixed<L>& a, int n) {
  Fixed<L> r;
  for (int i = 0; i < L; ++i)
    r.w[i] = a.w[i] >> n | (i + 1 < L ? a.w[i + 1] << (64 - n) : 0);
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
  y.w[L - 2] = uint64_t(~u128(0) / ((u128(b.w[L - 1]) << 64) | b.w[L - 2]));  // 2^64 / b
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

struct Rounded {
  ExtendedBits Bits;
  bool Undecided = false;  // a rounding midpoint lies within the error bound
};

// The value w * 2^(scale - F) > 0, known to within ErrorUnits units of w, rounded to the
// nearest extended value with the given sign (denormal results rounded once, overflow
// to infinity).
template <int L>
constexpr Rounded Round(const Fixed<L>& w, int scale, bool negative) {
  constexpr int F = Fixed<L>::FractionBits;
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
  bool undecided = drop < 20;  // the bound would reach the midpoint
  if (!undecided) {
    Fixed<L> bound;
    bound.w[0] = ErrorUnits;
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

// e^x for 2^-70 <= |x| < 2^14: |x| = significand * 2^(exponent - 63).
template <int L>
constexpr Rounded ExpAt(uint64_t significand, int exponent, bool negative) {
  constexpr int F = Fixed<L>::FractionBits;
  const Fixed<L>& ln2 = Ln2<L>;
  const Fixed<L> a = FromInteger<L>(significand, F + exponent - 63);  // |x|, exact
  // |x| = k ln2 + r with 0 <= r < ln2; k from the top 128 bits, then corrected.
  const u128 a64 = (u128(a.w[L - 1]) << 64) | a.w[L - 2];  // |x| * 2^64
  uint64_t k = uint64_t(a64 / ln2.w[L - 2]);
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
  return Round(sum, scale, false);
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
  const Fixed<L> one = Unit<L>();
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
  const bool below = Less(m, one);
  const Fixed<L> s = Mul(below ? Sub(one, m) : Sub(m, one), Reciprocal(Add(m, one)));
  const Fixed<L> s2 = Mul(s, s);
  Fixed<L> atanh = s;
  Fixed<L> power = s;
  for (uint64_t n = 3;; n += 2) {
    power = Mul(power, s2);
    if (IsZero(power)) break;
    atanh = Add(atanh, DivSmall(power, n));
  }
  const Fixed<L> lnm = MulSmall(atanh, 2);
  // ln x = e ln 2 + ln m, in two's complement.
  Fixed<L> total = MulSmall(Ln2<L>, uint64_t(e < 0 ? -e : e));
  if (e < 0) total = Sub(Fixed<L>{}, total);
  total = below ? Sub(total, lnm) : Add(total, lnm);
  const bool negative = total.w[L - 1] >> 63;
  if (negative) total = Sub(Fixed<L>{}, total);
  return Round(total, 0, negative);
}

bool Unsupported(ExtendedBits x) {  // unnormal, pseudo-infinity or pseudo-NaN
  return (x.SignExponent & ExtendedExponentMask) != 0 && !(x.Significand & ExtendedIntegerBit);
}

// The special cases of e^x; false for the arguments left to the series.
bool ExpSpecial(ExtendedBits x, ExtendedBits& result) {
  const int field = x.SignExponent & ExtendedExponentMask;
  const bool negative = x.SignExponent & ExtendedSignBit;
  if (field == MaxField) {
    if (x.Significand == ExtendedIntegerBit || !(x.Significand & ExtendedIntegerBit))
      result = negative ? PlusZero : PlusInfinity;  // pseudo-infinities and -NaNs too
    else
      result = {x.Significand | QuietBit, x.SignExponent};
    return true;
  }
  if (Unsupported(x)) {
    result = Indefinite;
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
    result = {x.Significand | QuietBit, x.SignExponent};  // NaN
  } else if (Unsupported(x)) {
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

namespace detail {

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

}  // namespace detail

ExtendedBits ExpBits(ExtendedBits x) {
  bool undecided = false;
  ExtendedBits r = detail::ExpBitsAt(4, x, &undecided);
  if (undecided) r = detail::ExpBitsAt(8, x, &undecided);
  if (undecided) r = detail::ExpBitsAt(16, x, &undecided);
  return r;
}

ExtendedBits LogBits(ExtendedBits x) {
  bool undecided = false;
  ExtendedBits r = detail::LogBitsAt(4, x, &undecided);
  if (undecided) r = detail::LogBitsAt(8, x, &undecided);
  if (undecided) r = detail::LogBitsAt(16, x, &undecided);
  return r;
}

}  // namespace idealgas
