// The bits of an 80-bit x87 extended value, the one floating format of the simulation.
#pragma once

#include <cstdint>

namespace idealgas {

// Sign (bit 15) and biased exponent (bits 0..14, bias 16383) in SignExponent; the 64-bit
// significand with its explicit integer bit (bit 63) in Significand.  In memory and in
// slot records: the significand's 8 bytes, then SignExponent's 2, both little-endian.
struct ExtendedBits {
  uint64_t Significand = 0;
  uint16_t SignExponent = 0;
  friend constexpr bool operator==(ExtendedBits, ExtendedBits) = default;
};

constexpr int ExtendedBias = 16383;
constexpr uint16_t ExtendedSignBit = 0x8000;
constexpr uint16_t ExtendedExponentMask = 0x7fff;
constexpr uint64_t ExtendedIntegerBit = uint64_t(1) << 63;

}  // namespace idealgas
