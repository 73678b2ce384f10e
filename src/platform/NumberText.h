// The number-to-text conversions of every number shown on screen.
#pragma once
#include <cstdint>
#include <string>

namespace idealgas {

// "-" for negative values, then the digits without leading zeros.
std::string IntToText(int32_t v);

// decimals == -1: scientific, always 10 characters (" 4.1E-0026").
// decimals > 0: fixed, exactly that many decimals ("0.00000000123450").
// The value is first taken to 18 significant digits, then rounded half up.
std::string RealToText(long double v, int decimals);

}  // namespace idealgas
