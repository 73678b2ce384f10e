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

#include "numeric/SoftExtended.h"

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

// Error bound of both computations, 2^ErrorLog2 units of 2^-F, twice what they may lose:
// e^x carries ln 2's error (under 1.01 units) for each of up to 23640 multiples taken
// off its argument, doubled as e^r < 2, and its series' few units 2^8-fold through the
// squarings: under 2^16 in all; ln x carries it for each of up to 16446 multiples
// added, its reciprocal, series and doubling a few hundred more: under 2^15.
constexpr int ErrorLog2 = 17;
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

// log2 e = 2 / (2 ln 2): within 11 units (the reciprocal's 4, ln 2's error carried on,
// doubled).
template <int L>
constexpr Fixed<L> Log2e = MulSmall(Reciprocal(MulSmall(Ln2<L>, 2)), 2);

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
constexpr Rounded Round(const Fixed<L>& w, int scale, bool negative, int errorLog2 = ErrorLog2) {
  constexpr int F = Fixed<L>::FractionBits;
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
  return Round(total, 0, negative);
}

// The x87's transcendental instructions, each as its exact value rounded once.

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
  Fixed<L> even = Unit<L>(), odd;  // S's terms of even and of odd n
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

// The first of 4, 8 and 16 limbs that decides; the last one's guess if none does.
template <class At>
ExtendedBits Decided(const At& at) {
  Rounded r = at.template operator()<4>();
  if (r.Undecided) r = at.template operator()<8>();
  if (r.Undecided) r = at.template operator()<16>();
  return r.Bits;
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
  if (Unsupported(x)) {  // the library takes an unnormal beyond 2^15 as +-2^15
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

ExtendedBits Fyl2x(ExtendedBits x, ExtendedBits y) {
  const uint16_t ySign = y.SignExponent & ExtendedSignBit;
  if (Unsupported(x)) return Indefinite;
  if (soft_extended::IsNaN(x)) return soft_extended::QuietNaN(x);
  if (soft_extended::IsZero(x)) return {ExtendedIntegerBit, uint16_t((ySign ^ ExtendedSignBit) | MaxField)};
  if (x.SignExponent & ExtendedSignBit) return Indefinite;
  if (soft_extended::IsInfinity(x)) return {ExtendedIntegerBit, uint16_t(ySign | MaxField)};
  if (x == One) return {0, ySign};
  const soft_extended::Unpacked u = soft_extended::Unpack(x);  // u.M * 2^(u.E - bias - 63)
  const bool high = u.M > 0xB504F333F9DE6484u;                 // floor(sqrt(2) * 2^63)
  const int e = u.E - ExtendedBias + high;
  return Decided([&]<int L>() {
    return YLog2At<L>(FromInteger<L>(u.M, Fixed<L>::FractionBits - 63 - high), e, y);
  });
}

ExtendedBits Fyl2xp1(ExtendedBits t, ExtendedBits y) {
  if (Unsupported(t)) return Indefinite;
  if (soft_extended::IsNaN(t)) return soft_extended::QuietNaN(t);
  if (soft_extended::IsZero(t)) return {0, uint16_t((t.SignExponent ^ y.SignExponent) & ExtendedSignBit)};
  const soft_extended::Unpacked u = soft_extended::Unpack(t);
  return Decided([&]<int L>() {
    const Fixed<L> magnitude = FromSignificand<L>(u.M, u.E - ExtendedBias);
    const Fixed<L> m = u.Sign ? Sub(Unit<L>(), magnitude) : Add(Unit<L>(), magnitude);
    return YLog2At<L>(m, 0, y);
  });
}

ExtendedBits F2xm1(ExtendedBits f) {
  if (Unsupported(f)) return Indefinite;
  if (soft_extended::IsNaN(f)) return soft_extended::QuietNaN(f);
  if (soft_extended::IsZero(f)) return f;
  const bool negative = f.SignExponent & ExtendedSignBit;
  if (soft_extended::IsInfinity(f)) return negative ? ExtendedBits{ExtendedIntegerBit, 0xbfff} : f;
  const soft_extended::Unpacked u = soft_extended::Unpack(f);
  const int exponent = u.E - ExtendedBias;
  if (exponent > 0) return Indefinite;  // |f| >= 2: the processor's result is undefined
  return Decided([&]<int L>() { return F2xm1At<L>(u.M, exponent, negative); });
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

// The C library's expl and logl on x86-64, step by step: the x87's arithmetic in
// SoftExtended, its transcendental instructions from detail::.
namespace {

using S = SoftExtended;
constexpr S Log2eRounded = S::FromBits({0xb8aa3b295c17f0bcu, 0x3fff});  // fldl2e: log2 e
constexpr S Log2eHigh = S::FromBits({0xb8aa000000000000u, 0x3fff});     // its first 16 bits
constexpr S Log2eLow = S::FromBits({0xeca5705fc2eefa20u, 0x3fed});      // log2 e - Log2eHigh
constexpr S Saturation = S::FromBits({ExtendedIntegerBit, 0x400e});     // 2^15
constexpr ExtendedBits Ln2Rounded{0xb17217f7d1cf79acu, 0x3ffe};          // fldln2: ln 2
constexpr S Log1pLimit = S(0.29);  // below it (as a double) ln x goes through fyl2xp1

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
  const S power = S::FromBits(detail::F2xm1(f.Bits())) + S(1);  // 2^f
  return Ldexp(power, int(long(i))).Bits();  // fscale: rounded once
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
  if (Fabs(t) > Log1pLimit) return detail::Fyl2x(x, Ln2Rounded);
  if (soft_extended::IsZero(t.Bits())) t = Fabs(t);  // ln 1 = +0
  return detail::Fyl2xp1(t.Bits(), Ln2Rounded);
}

}  // namespace idealgas
