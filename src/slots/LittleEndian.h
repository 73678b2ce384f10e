// The bytes of the stored files' numbers: integers and IEEE floats little-endian, and the
// 80-bit extended type as the 10 bytes of the x87 double-extended format (the 64-bit
// significand, then sign and exponent, both little-endian), written and read byte by byte
// on every processor.  Shared by the slot record and the lab file.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "numeric/Extended.h"

namespace idealgas::le {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);

inline void Put16(uint8_t* p, uint16_t u) {
  p[0] = uint8_t(u);
  p[1] = uint8_t(u >> 8);
}
inline void Put32(uint8_t* p, uint32_t u) {
  for (int k = 0; k < 4; ++k) p[k] = uint8_t(u >> (8 * k));
}
inline void Put64(uint8_t* p, uint64_t u) {
  for (int k = 0; k < 8; ++k) p[k] = uint8_t(u >> (8 * k));
}
inline void PutFloat(uint8_t* p, float v) { Put32(p, std::bit_cast<uint32_t>(v)); }
inline void PutDouble(uint8_t* p, double v) { Put64(p, std::bit_cast<uint64_t>(v)); }
inline void PutExtended(uint8_t* p, Extended v) {
  const ExtendedBits bits = BitsOf(v);
  Put64(p, bits.Significand);
  Put16(p + 8, bits.SignExponent);
}

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t Get64(const uint8_t* p) {
  return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}
inline float GetFloat(const uint8_t* p) { return std::bit_cast<float>(Get32(p)); }
inline double GetDouble(const uint8_t* p) { return std::bit_cast<double>(Get64(p)); }
inline Extended GetExtended(const uint8_t* p) { return ExtendedFromBits({Get64(p), Get16(p + 8)}); }

}  // namespace idealgas::le
