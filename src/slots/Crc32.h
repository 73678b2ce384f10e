// CRC-32 as zlib, PNG and Ethernet compute it: the reflected polynomial 0xEDB88320
// (x^32 + x^26 + x^23 + x^22 + x^16 + x^12 + x^11 + x^10 + x^8 + x^7 + x^5 + x^4 + x^2
// + x + 1), the register started at 0xFFFFFFFF and inverted at the end; the check value of
// "123456789" is 0xCBF43926.  Written here because the slot files' room links no library
// (the page has no zlib).
#pragma once

#include <cstdint>
#include <span>

namespace idealgas {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace idealgas
