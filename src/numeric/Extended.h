// Extended: the 80-bit x87 extended type in which every floating computation is carried
// and which is rounded to a 32-bit float only where a value is stored.  On x86-64 it is
// the processor's own long double unless IDEALGAS_SOFT_EXTENDED is set; elsewhere (and
// with that option) SoftExtended, the same arithmetic bit for bit in software.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/ExtendedBits.h"

#if IDEALGAS_SOFT_EXTENDED
#include "numeric/SoftExtended.h"
#else
#include <cmath>
#include <limits>
#endif

namespace idealgas {

#if IDEALGAS_SOFT_EXTENDED

using Extended = SoftExtended;

constexpr Extended ExtendedFromBits(ExtendedBits b) { return SoftExtended::FromBits(b); }
constexpr ExtendedBits BitsOf(Extended x) { return x.Bits(); }

#else

#if !defined(__x86_64__)
#error "the hardware extended type is the x87's: configure with IDEALGAS_SOFT_EXTENDED=ON"
#endif
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
              std::numeric_limits<Extended>::max_exponent == 16384);

namespace detail {
struct LongDoubleImage {  // long double in x86-64 memory: 10 bytes, then 6 of padding
  uint64_t Significand;
  uint16_t SignExponent;
  uint16_t Padding[3];
};
}  // namespace detail

constexpr Extended ExtendedFromBits(ExtendedBits b) {
  return std::bit_cast<long double>(detail::LongDoubleImage{b.Significand, b.SignExponent, {}});
}
constexpr ExtendedBits BitsOf(Extended x) {
  const auto image = std::bit_cast<detail::LongDoubleImage>(x);
  return {image.Significand, image.SignExponent};
}

inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Fabs(Extended x) { return std::fabs(x); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline Extended NearbyInt(Extended x) { return std::nearbyint(x); }
inline long LRint(Extended x) { return std::lrint(x); }
inline long long LLRint(Extended x) { return std::llrint(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline Extended Frexp(Extended x, int* exponent) { return std::frexp(x, exponent); }
inline Extended Ldexp(Extended x, int exponent) { return std::ldexp(x, exponent); }

#endif

// A constant given by its bits: sign and biased exponent, then the 64-bit significand.
constexpr Extended ExtendedConstant(uint16_t signExponent, uint64_t significand) {
  return ExtendedFromBits({significand, signExponent});
}

// e^x and the natural logarithm as the x86-64 C library computes them, on every target.
Extended Exp(Extended x);
Extended Log(Extended x);

}  // namespace idealgas
