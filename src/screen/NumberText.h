// The number-to-text conversions of every number shown on screen.
#pragma once
#include <cstdint>
#include <string>

#include "numeric/Extended.h"

namespace idealgas {

// "-" for negative values, then the digits without leading zeros.
std::string IntToText(int32_t v);

// decimals == -1: scientific, always 10 characters (" 4.1E-0026").
// decimals > 0: fixed, exactly that many decimals ("0.00000000123450").
// The value is first taken to 18 significant digits (exactly, ties to even), then
// rounded half up.  A NaN (or an encoding the x87 refuses: unnormal, pseudo-NaN) gives
// "NAN", infinities "INF" and "-INF".
std::string RealToText(Extended v, int decimals);

}  // namespace idealgas
