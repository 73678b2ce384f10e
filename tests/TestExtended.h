// Extended values for the tests, written as long double literals.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/Extended.h"

namespace idealgas {

// The extended value nearest to a long double literal: the literal itself where long
// double is the x87's own; elsewhere (binary128) rounded to 64 bits, which can differ
// from the x87 literal only for a literal within 2^-113 of a halfway point.
#if IDEALGAS_SOFT_EXTENDED
inline Extended X(long double v) {
  if (std::isnan(v)) return ExtendedFromBits({0xC000000000000000, 0x7fff});
  const uint16_t sign = std::signbit(v) ? ExtendedSignBit : 0;
  if (std::isinf(v)) return ExtendedFromBits({ExtendedIntegerBit, uint16_t(sign | 0x7fff)});
  if (v == 0) return ExtendedFromBits({0, sign});
  int e = 0;
  const long double f = std::frexp(std::fabs(v), &e);  // [0.5, 1)
  long double scaled = std::nearbyint(std::ldexp(f, 64));
  if (scaled == std::ldexp(1.0L, 64)) {
    scaled /= 2;
    ++e;
  }
  return ExtendedFromBits({uint64_t(scaled), uint16_t(sign | (ExtendedBias + e - 1))});
}
#else
constexpr Extended X(long double v) { return v; }
#endif

#if defined(__x86_64__)
// The processor's own long double of the same bits, and back (x86-64: the x87 format).
inline long double X87(ExtendedBits b) {
  long double v = 0;
  std::memcpy(&v, &b.Significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.SignExponent, 2);
  return v;
}
inline ExtendedBits X87Bits(long double v) {
  ExtendedBits b;
  std::memcpy(&b.Significand, &v, 8);
  std::memcpy(&b.SignExponent, reinterpret_cast<char*>(&v) + 8, 2);
  return b;
}
#endif

// The x87's largest finite value and its least normal one, on every target (use these,
// not numeric_limits: the software type has none of its own, which would give 0).
constexpr Extended LargestExtended = ExtendedConstant(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended LeastNormalExtended = ExtendedConstant(0x0001, 0x8000000000000000);

// The neighbour of x towards +infinity (up) or -infinity, as std::nextafter on the x87's
// long double: through the denormals, to the infinities; a NaN stays.
inline Extended NextExtended(Extended x, bool up) {
  ExtendedBits b = BitsOf(x);
  const bool negative = (b.SignExponent & ExtendedSignBit) != 0;
  unsigned exponent = b.SignExponent & ExtendedExponentMask;
  if (IsNan(x)) return x;
  if (exponent == 0x7fff) {  // an infinity: the largest finite value below it
    if (up != negative) return x;
    return negative ? -LargestExtended : LargestExtended;
  }
  if (x == 0) return ExtendedFromBits({1, uint16_t(up ? 0 : ExtendedSignBit)});
  if (up != negative) {  // away from zero
    if (++b.Significand == 0) {
      b.Significand = ExtendedIntegerBit;
      ++exponent;
    } else if (exponent == 0 && b.Significand == ExtendedIntegerBit) {
      exponent = 1;
    }
    if (exponent == 0x7fff) b.Significand = ExtendedIntegerBit;
  } else {  // towards zero
    if (exponent > 1 && b.Significand == ExtendedIntegerBit) {
      b.Significand = ~uint64_t(0);
      --exponent;
    } else {
      --b.Significand;
      if (exponent == 1 && b.Significand < ExtendedIntegerBit) exponent = 0;
    }
  }
  b.SignExponent = uint16_t((negative ? ExtendedSignBit : 0) | exponent);
  return ExtendedFromBits(b);
}

}  // namespace idealgas
