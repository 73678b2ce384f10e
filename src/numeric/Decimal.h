// Exact binary-to-decimal conversion of extended values, independent of the C library.
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas {

constexpr int MaxDecimalDigits = 40;

// |x| (finite) as `count` (1..MaxDecimalDigits) significant decimal digits d[0..count-1],
// most significant first, rounded to nearest with ties to even, and the decimal exponent
// of d[0]: |x| ~ d[0].d[1]d[2]... * 10^exponent.  Zero gives all digits 0 and exponent 0.
void SignificantDigits(ExtendedBits x, int count, int* digits, int& exponent);

}  // namespace idealgas
