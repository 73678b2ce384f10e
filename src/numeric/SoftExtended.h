// The x87 80-bit extended type in portable software: sign, 15-bit exponent, 64-bit
// significand with explicit integer bit; every operation rounded to nearest-even at 64
// bits exactly as the x87 does with precision control at 64 bits (denormals, infinities
// and NaNs included), so that a run gives the same bits on every processor.
//
// Encodings as the x87 reads them: exponent 0 is zero or a denormal, also with the integer
// bit set (a pseudo-denormal, worth the same as exponent 1); an unnormal (integer bit
// clear, exponent 1..0x7ffe), a pseudo-infinity or pseudo-NaN (exponent 0x7fff, integer
// bit clear) is an unsupported operand: arithmetic on it gives the default NaN and it
// compares unordered.  The hot cases (normal operands, normal results) are inline; the
// rest goes through the out-of-line routines of soft_extended::.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "numeric/ExtendedBits.h"
#include "numeric/WideDivision.h"

namespace idealgas {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  // Exact conversions (a float or double NaN becomes a quiet NaN as on the x87).
  constexpr SoftExtended(float v);
  constexpr SoftExtended(double v);
  constexpr SoftExtended(int v);
  constexpr SoftExtended(long v);
  constexpr SoftExtended(long long v);
  constexpr SoftExtended(unsigned v);
  constexpr SoftExtended(unsigned long v);
  constexpr SoftExtended(unsigned long long v);
  // A long double's value depends on the compiler's target: write the constant as a
  // double (when exact) or as its bits.
  SoftExtended(long double) = delete;

  static constexpr SoftExtended FromBits(ExtendedBits b);
  constexpr ExtendedBits Bits() const;

  // Rounded once, to nearest-even, with the target's range (denormals, overflow to infinity).
  explicit constexpr operator float() const;
  explicit constexpr operator double() const;
  // Truncated towards zero, as a C++ cast of long double; out of range gives the x87's
  // integer indefinite (the most negative value).
  explicit constexpr operator int() const;
  explicit constexpr operator long() const;
  explicit constexpr operator long long() const;

  constexpr SoftExtended operator-() const;
  constexpr SoftExtended operator+() const { return *this; }
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered (only != holds), -0 == +0.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b);
  friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b);
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b);
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

 private:
  constexpr SoftExtended(uint64_t sig, uint16_t signExp, int) : Sig(sig), SignExp(signExp) {}

  uint64_t Sig = 0;
  uint16_t SignExp = 0;
};

// The functions of <cmath> the program uses, with the x87's results.
constexpr SoftExtended Sqrt(SoftExtended x);  // correctly rounded
constexpr SoftExtended Fabs(SoftExtended x);
constexpr SoftExtended Floor(SoftExtended x);
constexpr SoftExtended NearbyInt(SoftExtended x);  // to nearest-even, as an extended value
constexpr long LRint(SoftExtended x);              // out of range: the integer indefinite
constexpr long long LLRint(SoftExtended x);
constexpr bool IsFinite(SoftExtended x);
constexpr bool IsNan(SoftExtended x);
constexpr bool IsInf(SoftExtended x);
constexpr SoftExtended Frexp(SoftExtended x, int* exponent);  // as std::frexp
constexpr SoftExtended Ldexp(SoftExtended x, int exponent);   // as std::ldexp, rounded once

// The arithmetic on bits.  A "normal" operand has exponent 1..0x7ffe and the integer bit
// set; the inline fast paths take two normal operands, everything else goes to the cold
// routines.
namespace soft_extended {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

#if defined(__GNUC__)
#define IDEALGAS_SOFT_COLD [[gnu::cold, gnu::noinline]]
#else
#define IDEALGAS_SOFT_COLD
#endif

constexpr uint64_t IntBit = ExtendedIntegerBit;
constexpr uint64_t QuietBit = uint64_t(1) << 62;
constexpr uint16_t MaxExp = 0x7fff;
constexpr ExtendedBits DefaultNaN{0xC000000000000000ull, 0xffff};
constexpr ExtendedBits Zero(uint16_t sign) { return {0, sign}; }
constexpr ExtendedBits Infinity(uint16_t sign) { return {IntBit, uint16_t(sign | MaxExp)}; }

constexpr int Exp(ExtendedBits x) { return x.SignExponent & ExtendedExponentMask; }
constexpr uint16_t Sign(ExtendedBits x) { return x.SignExponent & ExtendedSignBit; }
constexpr bool IsNormal(ExtendedBits x) {
  return unsigned(Exp(x) - 1) < 0x7ffeu && (x.Significand >> 63);
}
// An encoding the x87 refuses as an operand (unnormal, pseudo-infinity, pseudo-NaN).
constexpr bool IsUnsupported(ExtendedBits x) { return Exp(x) != 0 && !(x.Significand >> 63); }
constexpr bool IsNaN(ExtendedBits x) {
  return Exp(x) == MaxExp && (x.Significand >> 63) && (x.Significand << 1);
}
constexpr bool IsInfinity(ExtendedBits x) { return Exp(x) == MaxExp && x.Significand == IntBit; }
// Unordered in a comparison: a NaN or an unsupported encoding.
constexpr bool IsUnordered(ExtendedBits x) {
  return IsUnsupported(x) || (Exp(x) == MaxExp && x.Significand != IntBit);
}
constexpr bool IsZero(ExtendedBits x) { return Exp(x) == 0 && x.Significand == 0; }

constexpr int Clz128(U128 x) {
  const uint64_t hi = uint64_t(x >> 64);
  return hi ? __builtin_clzll(hi) : 64 + __builtin_clzll(uint64_t(x));
}

// A finite nonzero value as m * 2^(e - 16383 - 63) with m's bit 63 set (denormals and
// pseudo-denormals normalised, e below 1 then).
struct Unpacked {
  uint16_t Sign;
  int E;
  uint64_t M;
};
constexpr Unpacked Unpack(ExtendedBits x) {
  const int e = Exp(x);
  if (e != 0) return {Sign(x), e, x.Significand};
  const int z = __builtin_clzll(x.Significand);
  return {Sign(x), 1 - z, x.Significand << z};
}

// Rounds m * 2^(e - 16383 - 127) (m's bit 127 set, sticky bits or-ed into bit 0) to
// nearest-even: denormal results rounded once at their own precision, overflow to infinity.
IDEALGAS_SOFT_COLD constexpr ExtendedBits RoundPackSlow(uint16_t sign, int e, U128 m) {
  constexpr U128 half = U128(1) << 127;
  if (e >= 1) {
    uint64_t hi = uint64_t(m >> 64);
    const uint64_t lo = uint64_t(m);
    if (lo > IntBit || (lo == IntBit && (hi & 1))) {
      if (++hi == 0) {
        hi = IntBit;
        ++e;
      }
    }
    if (e >= MaxExp) return Infinity(sign);
    return {hi, uint16_t(sign | e)};
  }
  const int t = 64 + (1 - e);  // right shift that leaves the denormal's significand
  uint64_t kept = 0;
  bool up = false;
  if (t < 128) {
    kept = uint64_t(m >> t);
    const U128 rest = m << (128 - t);
    up = rest > half || (rest == half && (kept & 1));
  } else if (t == 128) {
    up = m > half;
  }
  kept += up;
  return {kept, uint16_t(sign | (kept >> 63))};
}
constexpr ExtendedBits RoundPack(uint16_t sign, int e, U128 m) {
  uint64_t hi = uint64_t(m >> 64);
  const uint64_t lo = uint64_t(m);
  if (unsigned(e - 1) < 0x7ffdu) [[likely]] {  // 1 <= e < 0x7ffe: a carry stays finite
    hi += uint64_t((lo > IntBit) | ((lo == IntBit) & hi));
    if (hi == 0) [[unlikely]] {
      hi = IntBit;
      ++e;
    }
    return {hi, uint16_t(sign | e)};
  }
  return RoundPackSlow(sign, e, m);
}

// |a| + |b| or |a| - |b| for unpacked operands, the sign taken from the larger magnitude.
// Without data-dependent branches: the signs and the order of the operands are random.
constexpr ExtendedBits AddCore(Unpacked a, Unpacked b, bool subtract) {
  // Exponents of normalised denormals go down to -62.
  const bool swap = ((U128(unsigned(a.E + 64)) << 64) | a.M) <
                    ((U128(unsigned(b.E + 64)) << 64) | b.M);
  const int ea = swap ? b.E : a.E, eb = swap ? a.E : b.E;
  const uint16_t sign = swap ? b.Sign : a.Sign;
  const U128 A = U128(swap ? b.M : a.M) << 62;
  U128 B = U128(swap ? a.M : b.M) << 62;
  const int d = ea - eb < 127 ? ea - eb : 127;  // B >> 127 is 0: all of it sticky
  B = (B >> d) | U128((B & ((U128(1) << d) - 1)) != 0);
  const U128 negate = U128(0) - U128(subtract);
  const U128 s = A + ((B ^ negate) - negate);
  if (s == 0) return Zero(0);
  const int z = Clz128(s);
  return RoundPack(sign, ea + 2 - z, s << z);
}

constexpr ExtendedBits MulCore(Unpacked a, Unpacked b) {
  U128 p = U128(a.M) * b.M;
  int e = a.E + b.E - ExtendedBias + 1;
  if (!(p >> 127)) {
    p <<= 1;
    --e;
  }
  return RoundPack(uint16_t(a.Sign ^ b.Sign), e, p);
}

constexpr ExtendedBits DivCore(Unpacked a, Unpacked b) {
  const uint64_t x = a.M, y = b.M;
  // (x 2^64) / y, x and y normalised: the quotient's top bit is x >= y.
  uint64_t r = 0;  // (x * 2^64) mod y
  const U128 q = (U128(x >= y) << 64) | wide::Div128By64(x >= y ? x - y : x, 0, y, r);
  const uint16_t sign = uint16_t(a.Sign ^ b.Sign);
  const int e = a.E - b.E + ExtendedBias;
  if (x >= y) return RoundPack(sign, e, (q << 63) | U128(r != 0));
  // 64 quotient bits only: the next bit and the sticky bit from the remainder.
  const bool next = r >= y - r;
  const uint64_t rest = next ? r - (y - r) : r;
  return RoundPack(sign, e - 1, (q << 64) | (U128(next) << 63) | U128(rest != 0));
}

// floor(sqrt(m)) for m >= 2^126.
constexpr uint64_t SqrtFloor(U128 m) {
  uint64_t r = 0;
  if (std::is_constant_evaluated()) {
    for (int bit = 63; bit >= 0; --bit) {
      const uint64_t t = r | (uint64_t(1) << bit);
      if (U128(t) * t <= m) r = t;
    }
    return r;
  }
  // A double's square root within some 2^12, one Newton step in double within 1, then exact.
  const double top = double(uint64_t(m >> 64));
  const double root = __builtin_sqrt(top) * 4294967296.0;
  r = root >= 18446744073709551615.0 ? ~uint64_t(0) : uint64_t(root);
  const I128 diff = I128(m - U128(r) * r);
  const double step = double(int64_t(diff >> 16)) * 65536.0 / (2.0 * double(r));
  const I128 corrected = I128(r) + int64_t(step);
  r = corrected > I128(UINT64_MAX) ? ~uint64_t(0) : uint64_t(corrected);
  while (U128(r) * r > m) --r;
  while (r != ~uint64_t(0) && U128(r + 1) * (r + 1) <= m) ++r;
  return r;
}

constexpr ExtendedBits SqrtCore(Unpacked a) {  // a positive
  const int E = a.E - ExtendedBias;            // a = M * 2^(E - 63)
  const int s = (E & 1) ? 64 : 63;             // E - 63 - s even
  const U128 m = U128(a.M) << s;
  uint64_t r = SqrtFloor(m);
  int er = 63 + (E - 63 - s) / 2 + ExtendedBias;
  if (m - U128(r) * r > r) {  // above r + 1/2 (never exactly on it)
    if (++r == 0) {
      r = IntBit;
      ++er;
    }
  }
  return {r, uint16_t(er)};
}

// The NaN an operation on a NaN gives: of two NaNs the larger significand (on a tie the
// positive one), quieted.
constexpr ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b) {
  ExtendedBits r = a;
  if (IsNaN(a) && IsNaN(b)) {
    if (b.Significand > a.Significand)
      r = b;
    else if (b.Significand == a.Significand)
      r.SignExponent = a.SignExponent & b.SignExponent;
  } else if (!IsNaN(a)) {
    r = b;
  }
  r.Significand |= QuietBit;
  return r;
}
constexpr ExtendedBits QuietNaN(ExtendedBits a) {
  return {a.Significand | QuietBit, a.SignExponent};
}

IDEALGAS_SOFT_COLD constexpr ExtendedBits AddSlow(ExtendedBits a, ExtendedBits b, bool subtract) {
  if (IsUnsupported(a) || IsUnsupported(b)) return DefaultNaN;
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const uint16_t sa = Sign(a);
  const uint16_t sb = uint16_t(Sign(b) ^ (subtract ? ExtendedSignBit : 0));
  if (IsInfinity(a)) return IsInfinity(b) && sa != sb ? DefaultNaN : a;
  if (IsInfinity(b)) return Infinity(sb);
  if (IsZero(a) && IsZero(b)) return Zero(sa & sb);
  if (IsZero(a) || IsZero(b)) {  // the other one, normalised
    Unpacked u = Unpack(IsZero(a) ? b : a);
    u.Sign = IsZero(a) ? sb : sa;
    return RoundPack(u.Sign, u.E, U128(u.M) << 64);
  }
  Unpacked ua = Unpack(a), ub = Unpack(b);
  ub.Sign = sb;
  return AddCore(ua, ub, sa != sb);
}

IDEALGAS_SOFT_COLD constexpr ExtendedBits MulSlow(ExtendedBits a, ExtendedBits b) {
  if (IsUnsupported(a) || IsUnsupported(b)) return DefaultNaN;
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const uint16_t sign = uint16_t(Sign(a) ^ Sign(b));
  if (IsInfinity(a) || IsInfinity(b)) return IsZero(a) || IsZero(b) ? DefaultNaN : Infinity(sign);
  if (IsZero(a) || IsZero(b)) return Zero(sign);
  return MulCore(Unpack(a), Unpack(b));
}

IDEALGAS_SOFT_COLD constexpr ExtendedBits DivSlow(ExtendedBits a, ExtendedBits b) {
  if (IsUnsupported(a) || IsUnsupported(b)) return DefaultNaN;
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const uint16_t sign = uint16_t(Sign(a) ^ Sign(b));
  if (IsInfinity(a)) return IsInfinity(b) ? DefaultNaN : Infinity(sign);
  if (IsInfinity(b)) return Zero(sign);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN : Infinity(sign);
  if (IsZero(a)) return Zero(sign);
  return DivCore(Unpack(a), Unpack(b));
}

IDEALGAS_SOFT_COLD constexpr ExtendedBits SqrtSlow(ExtendedBits a) {
  if (IsUnsupported(a)) return DefaultNaN;
  if (IsNaN(a)) return QuietNaN(a);
  if (IsZero(a)) return a;
  if (Sign(a)) return DefaultNaN;
  if (IsInfinity(a)) return a;
  return SqrtCore(Unpack(a));
}

constexpr ExtendedBits Add(ExtendedBits a, ExtendedBits b, bool subtract) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    const uint16_t sb = uint16_t(Sign(b) ^ (subtract ? ExtendedSignBit : 0));
    return AddCore({Sign(a), Exp(a), a.Significand}, {sb, Exp(b), b.Significand}, Sign(a) != sb);
  }
  return AddSlow(a, b, subtract);
}
constexpr ExtendedBits Mul(ExtendedBits a, ExtendedBits b) {
  if (IsNormal(a) && IsNormal(b)) [[likely]]
    return MulCore({Sign(a), Exp(a), a.Significand}, {Sign(b), Exp(b), b.Significand});
  return MulSlow(a, b);
}
constexpr ExtendedBits Div(ExtendedBits a, ExtendedBits b) {
  if (IsNormal(a) && IsNormal(b)) [[likely]]
    return DivCore({Sign(a), Exp(a), a.Significand}, {Sign(b), Exp(b), b.Significand});
  return DivSlow(a, b);
}

// Magnitude key of an ordered operand: exponent (0 counted as 1) above the significand.
constexpr U128 Magnitude(ExtendedBits x) {
  const int e = Exp(x);
  return (U128(e ? e : 1) << 64) | x.Significand;
}
constexpr bool Equal(ExtendedBits a, ExtendedBits b) {
  if (IsUnordered(a) || IsUnordered(b)) return false;
  const U128 ma = Magnitude(a), mb = Magnitude(b);
  constexpr U128 zero = U128(1) << 64;
  return ma == mb && (Sign(a) == Sign(b) || ma == zero);
}
// a < b (orEqual: a <= b) for ordered operands; false when unordered.
constexpr bool Less(ExtendedBits a, ExtendedBits b, bool orEqual) {
  if (IsUnordered(a) || IsUnordered(b)) return false;
  const U128 ma = Magnitude(a), mb = Magnitude(b);
  constexpr U128 zero = U128(1) << 64;
  if (ma == zero && mb == zero) return orEqual;
  if (Sign(a) != Sign(b)) return Sign(a) != 0;
  if (ma == mb) return orEqual;
  return (ma < mb) != (Sign(a) != 0);
}

// From a binary format of p significand bits (hidden bit included) and exponent bias
// `bias`, given as its sign, biased exponent and fraction.
template <int P, int Bias, int ExpMax>
constexpr ExtendedBits FromBinary(uint16_t sign, int e, uint64_t frac) {
  if (e == ExpMax) {
    if (frac == 0) return Infinity(sign);
    return {IntBit | QuietBit | (frac << (64 - P)), uint16_t(sign | MaxExp)};
  }
  if (e == 0) {
    if (frac == 0) return Zero(sign);
    const int z = __builtin_clzll(frac);
    // frac * 2^(1 - Bias - (P - 1)): the leading bit at 63 - z.
    return {frac << z, uint16_t(sign | (1 - Bias - (P - 1) + (63 - z) + ExtendedBias))};
  }
  return {IntBit | (frac << (64 - P)), uint16_t(sign | (e - Bias + ExtendedBias))};
}

IDEALGAS_SOFT_COLD constexpr uint64_t ToBinarySlow(ExtendedBits x, int P, int Bias, int ExpMax,
                                                   int width) {
  const uint64_t sign = uint64_t(Sign(x) != 0) << (width - 1);
  const uint64_t expAll = uint64_t(ExpMax) << (P - 1);
  if (IsUnsupported(x)) return (uint64_t(1) << (width - 1)) | expAll | (uint64_t(1) << (P - 2));
  if (Exp(x) == MaxExp) {
    if (IsInfinity(x)) return sign | expAll;
    return sign | expAll | (uint64_t(1) << (P - 2)) | ((x.Significand << 1) >> (65 - P));
  }
  if (IsZero(x)) return sign;
  const Unpacked u = Unpack(x);
  const int e = u.E - ExtendedBias + Bias;  // target biased exponent
  if (e >= ExpMax) return sign | expAll;
  int t = 64 - P;  // right shift to the target's precision
  if (e < 1) t += 1 - e;
  uint64_t kept = 0;
  bool up = false;
  if (t < 64) {
    kept = u.M >> t;
    const uint64_t rest = u.M << (64 - t);
    up = rest > IntBit || (rest == IntBit && (kept & 1));
  } else if (t == 64) {
    up = u.M > IntBit;
  }
  kept += up;
  if (e < 1) return sign | kept;  // a denormal, or the least normal after a carry
  // kept in [2^(P-1), 2^P]; a carry to 2^P moves into the exponent field by itself.
  const uint64_t bits = (uint64_t(e) << (P - 1)) + (kept - (uint64_t(1) << (P - 1)));
  return sign | (bits >= expAll ? expAll : bits);
}

constexpr uint32_t ToFloatBits(ExtendedBits x) {
  const int e = Exp(x) - ExtendedBias + 127;
  if (unsigned(e - 1) < 254u && (x.Significand >> 63)) [[likely]] {  // a normal float result
    const uint64_t m = x.Significand;
    uint64_t kept = m >> 40;
    const uint64_t rest = m << 24;
    kept += rest > IntBit || (rest == IntBit && (kept & 1));
    return uint32_t((uint64_t(Sign(x)) << 16) | ((uint64_t(e) << 23) + kept - (uint64_t(1) << 23)));
  }
  return uint32_t(ToBinarySlow(x, 24, 127, 255, 32));
}
constexpr uint64_t ToDoubleBits(ExtendedBits x) {
  const int e = Exp(x) - ExtendedBias + 1023;
  if (unsigned(e - 1) < 2046u && (x.Significand >> 63)) [[likely]] {
    const uint64_t m = x.Significand;
    uint64_t kept = m >> 11;
    const uint64_t rest = m << 53;
    kept += rest > IntBit || (rest == IntBit && (kept & 1));
    return (uint64_t(Sign(x)) << 48) | ((uint64_t(e) << 52) + kept - (uint64_t(1) << 52));
  }
  return ToBinarySlow(x, 53, 1023, 2047, 64);
}

constexpr ExtendedBits FromUnsigned(uint16_t sign, uint64_t v) {
  if (v == 0) return Zero(0);
  const int z = __builtin_clzll(v);
  return {v << z, uint16_t(sign | (ExtendedBias + 63 - z))};
}
constexpr ExtendedBits FromSigned(int64_t v) {
  return v < 0 ? FromUnsigned(ExtendedSignBit, 0 - uint64_t(v)) : FromUnsigned(0, uint64_t(v));
}

enum class Rounding { Truncate, Nearest, Down };
// The integer magnitude of a finite ordered x, rounded; ok false if it needs 65 bits.
struct Integral {
  uint64_t Magnitude;
  bool Ok;
};
constexpr Integral RoundMagnitude(ExtendedBits x, Rounding mode) {
  const int e = Exp(x) ? Exp(x) : 1;
  const uint64_t m = x.Significand;
  const int shift = 63 - (e - ExtendedBias);  // value = m * 2^-shift
  if (shift <= 0) return {shift == 0 ? m : 0, shift == 0};
  const uint64_t kept = shift < 64 ? m >> shift : 0;
  const uint64_t rest = shift < 64 ? m << (64 - shift) : (shift == 64 ? m : (m != 0));
  bool up = false;
  if (mode == Rounding::Nearest)
    up = rest > IntBit || (rest == IntBit && (kept & 1));
  else if (mode == Rounding::Down)
    up = Sign(x) && rest != 0;
  return {kept + up, true};
}
// To a signed integer of `bits` bits with the x87's integer indefinite on overflow or NaN.
constexpr int64_t ToInteger(ExtendedBits x, Rounding mode, int bits) {
  const int64_t indefinite = int64_t(uint64_t(1) << 63) >> (64 - bits);
  if (IsUnordered(x) || Exp(x) == MaxExp) return indefinite;
  const Integral r = RoundMagnitude(x, mode);
  if (!r.Ok || r.Magnitude > (uint64_t(1) << (bits - 1)) - 1) return indefinite;
  return Sign(x) ? -int64_t(r.Magnitude) : int64_t(r.Magnitude);
}
// frndint in the given rounding.
IDEALGAS_SOFT_COLD constexpr ExtendedBits RoundToIntegral(ExtendedBits x, Rounding mode) {
  if (IsUnsupported(x)) return DefaultNaN;
  if (IsNaN(x)) return QuietNaN(x);
  if (IsInfinity(x) || IsZero(x)) return x;
  if (Exp(x) - ExtendedBias >= 63) return x;
  const Integral r = RoundMagnitude(x, mode);
  const ExtendedBits v = FromUnsigned(Sign(x), r.Magnitude);
  return r.Magnitude ? v : Zero(Sign(x));
}

}  // namespace soft_extended

constexpr SoftExtended::SoftExtended(float v) {
  const uint32_t b = std::bit_cast<uint32_t>(v);
  const uint16_t sign = uint16_t((b >> 16) & ExtendedSignBit);
  const int e = int((b >> 23) & 0xff);
  const uint64_t frac = b & 0x7fffff;
  ExtendedBits r;
  if (unsigned(e - 1) < 254u) [[likely]]
    r = {soft_extended::IntBit | (frac << 40), uint16_t(sign | (e - 127 + ExtendedBias))};
  else
    r = soft_extended::FromBinary<24, 127, 255>(sign, e, frac);
  Sig = r.Significand;
  SignExp = r.SignExponent;
}
constexpr SoftExtended::SoftExtended(double v) {
  const uint64_t b = std::bit_cast<uint64_t>(v);
  const ExtendedBits r = soft_extended::FromBinary<53, 1023, 2047>(
      uint16_t((b >> 48) & ExtendedSignBit), int((b >> 52) & 0x7ff), b & ((uint64_t(1) << 52) - 1));
  Sig = r.Significand;
  SignExp = r.SignExponent;
}
constexpr SoftExtended::SoftExtended(long long v)
    : SoftExtended(FromBits(soft_extended::FromSigned(v))) {}
constexpr SoftExtended::SoftExtended(long v) : SoftExtended((long long)v) {}
constexpr SoftExtended::SoftExtended(int v) : SoftExtended((long long)v) {}
constexpr SoftExtended::SoftExtended(unsigned long long v)
    : SoftExtended(FromBits(soft_extended::FromUnsigned(0, v))) {}
constexpr SoftExtended::SoftExtended(unsigned long v) : SoftExtended((unsigned long long)v) {}
constexpr SoftExtended::SoftExtended(unsigned v) : SoftExtended((unsigned long long)v) {}

constexpr SoftExtended SoftExtended::FromBits(ExtendedBits b) {
  return SoftExtended(b.Significand, b.SignExponent, 0);
}
constexpr ExtendedBits SoftExtended::Bits() const { return {Sig, SignExp}; }

constexpr SoftExtended::operator float() const {
  return std::bit_cast<float>(soft_extended::ToFloatBits(Bits()));
}
constexpr SoftExtended::operator double() const {
  return std::bit_cast<double>(soft_extended::ToDoubleBits(Bits()));
}
constexpr SoftExtended::operator int() const {
  return int(soft_extended::ToInteger(Bits(), soft_extended::Rounding::Truncate, 32));
}
constexpr SoftExtended::operator long() const {
  return long(soft_extended::ToInteger(Bits(), soft_extended::Rounding::Truncate, 64));
}
constexpr SoftExtended::operator long long() const {
  return (long long)(soft_extended::ToInteger(Bits(), soft_extended::Rounding::Truncate, 64));
}

constexpr SoftExtended SoftExtended::operator-() const {
  return SoftExtended(Sig, uint16_t(SignExp ^ ExtendedSignBit), 0);
}
constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return SoftExtended::FromBits(soft_extended::Add(a.Bits(), b.Bits(), false));
}
constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return SoftExtended::FromBits(soft_extended::Add(a.Bits(), b.Bits(), true));
}
constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
  return SoftExtended::FromBits(soft_extended::Mul(a.Bits(), b.Bits()));
}
constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
  return SoftExtended::FromBits(soft_extended::Div(a.Bits(), b.Bits()));
}
constexpr bool operator==(SoftExtended a, SoftExtended b) {
  return soft_extended::Equal(a.Bits(), b.Bits());
}
constexpr bool operator<(SoftExtended a, SoftExtended b) {
  return soft_extended::Less(a.Bits(), b.Bits(), false);
}
constexpr bool operator<=(SoftExtended a, SoftExtended b) {
  return soft_extended::Less(a.Bits(), b.Bits(), true);
}

constexpr SoftExtended Sqrt(SoftExtended x) {
  const ExtendedBits b = x.Bits();
  if (soft_extended::IsNormal(b) && !soft_extended::Sign(b)) [[likely]]
    return SoftExtended::FromBits(
        soft_extended::SqrtCore({0, soft_extended::Exp(b), b.Significand}));
  return SoftExtended::FromBits(soft_extended::SqrtSlow(b));
}
constexpr SoftExtended Fabs(SoftExtended x) {
  const ExtendedBits b = x.Bits();
  return SoftExtended::FromBits({b.Significand, uint16_t(b.SignExponent & ExtendedExponentMask)});
}
constexpr SoftExtended Floor(SoftExtended x) {
  return SoftExtended::FromBits(soft_extended::RoundToIntegral(x.Bits(),
                                                               soft_extended::Rounding::Down));
}
constexpr SoftExtended NearbyInt(SoftExtended x) {
  return SoftExtended::FromBits(soft_extended::RoundToIntegral(x.Bits(),
                                                               soft_extended::Rounding::Nearest));
}
constexpr long LRint(SoftExtended x) {
  return long(soft_extended::ToInteger(x.Bits(), soft_extended::Rounding::Nearest, 64));
}
constexpr long long LLRint(SoftExtended x) {
  return (long long)(soft_extended::ToInteger(x.Bits(), soft_extended::Rounding::Nearest, 64));
}
// As the compilers' std::isfinite etc. on an x87 long double: through a comparison, so an
// unsupported encoding is unordered (a NaN to IsNan, neither finite nor infinite).
constexpr bool IsFinite(SoftExtended x) {
  const ExtendedBits b = x.Bits();
  return !soft_extended::IsUnordered(b) && soft_extended::Exp(b) != soft_extended::MaxExp;
}
constexpr bool IsNan(SoftExtended x) { return soft_extended::IsUnordered(x.Bits()); }
constexpr bool IsInf(SoftExtended x) { return soft_extended::IsInfinity(x.Bits()); }

// As the C library's frexpl on x86-64: the exponent field replaced, so an unnormal stays
// one; zeros, infinities and NaNs come back as x + x with exponent 0.
constexpr SoftExtended Frexp(SoftExtended x, int* exponent) {
  ExtendedBits b = x.Bits();
  int e = soft_extended::Exp(b);
  *exponent = 0;
  if (e == soft_extended::MaxExp || (e == 0 && b.Significand == 0)) return x + x;
  if (e == 0) {  // denormal: scaled by 2^65 first
    b = soft_extended::Mul(b, {soft_extended::IntBit, ExtendedBias + 65});
    e = soft_extended::Exp(b);
    *exponent = -65;
  }
  *exponent += e - (ExtendedBias - 1);
  return SoftExtended::FromBits({b.Significand,
                                 uint16_t(soft_extended::Sign(b) | (ExtendedBias - 1))});
}

// As the C library's ldexpl on x86-64 (fscale): x * 2^exponent rounded once; zeros,
// infinities, NaNs and unsupported encodings come back as x + x.
constexpr SoftExtended Ldexp(SoftExtended x, int exponent) {
  if (!IsFinite(x) || x == SoftExtended()) return x + x;
  const soft_extended::Unpacked u = soft_extended::Unpack(x.Bits());
  const int n = exponent < -70000 ? -70000 : exponent > 70000 ? 70000 : exponent;
  return SoftExtended::FromBits(soft_extended::RoundPack(u.Sign, u.E + n,
                                                         soft_extended::U128(u.M) << 64));
}

#undef IDEALGAS_SOFT_COLD

}  // namespace idealgas
