// The x87 80-bit extended type in portable software: sign, 15-bit exponent, 64-bit
// significand with explicit integer bit; every operation rounded to nearest-even at 64
// bits exactly as the x87 does with precision control at 64 bits (denormals, infinities
// and NaNs included), so that a run gives the same bits on every processor.
#pragma once

#include <cstdint>

#include "numeric/ExtendedBits.h"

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
  uint64_t Sig = 0;
  uint16_t SignExp = 0;
};

// The functions of <cmath> the program uses, with the x87's results.
constexpr SoftExtended Sqrt(SoftExtended x);        // correctly rounded
constexpr SoftExtended Fabs(SoftExtended x);
constexpr SoftExtended Floor(SoftExtended x);
constexpr SoftExtended NearbyInt(SoftExtended x);   // to nearest-even, as an extended value
constexpr long LRint(SoftExtended x);               // out of range: the integer indefinite
constexpr long long LLRint(SoftExtended x);
constexpr bool IsFinite(SoftExtended x);
constexpr bool IsNan(SoftExtended x);
constexpr bool IsInf(SoftExtended x);
constexpr SoftExtended Frexp(SoftExtended x, int* exponent);  // as std::frexp
constexpr SoftExtended Ldexp(SoftExtended x, int exponent);   // as std::ldexp, rounded once

}  // namespace idealgas
