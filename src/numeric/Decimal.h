// Exact binary-to-decimal conversion of extended values, independent of the C library.
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/Extended.h"
#include "numeric/ExtendedBits.h"

namespace idealgas {

constexpr int MaxDecimalDigits = 40;

// |x| (finite) as `count` (1..MaxDecimalDigits) significant decimal digits d[0..count-1],
// most significant first, rounded to nearest with ties to even, and the decimal exponent
// of d[0]: |x| ~ d[0].d[1]d[2]... * 10^exponent.  Zero gives all digits 0 and exponent 0.
void SignificantDigits(ExtendedBits x, int count, int* digits, int& exponent);

// A whole number in decimal digits (no sign, no blanks) up to `max`: Ok and `value`,
// or why not.  The command lines' numbers (a seed, a trace's stride) and the script's.
enum class WholeNumber { Ok, NotANumber, TooLarge };
WholeNumber ParseWholeNumber(std::string_view text, uint64_t max, uint64_t& value);

// A decimal number written as digits with at most one point among or after them ("2",
// "0.5", "1.", ".25"; no sign, no exponent, no blanks), of at most MaxParsedDigits
// significant digits and MaxParsedFractionDigits after the point: true and `value`, the
// number rounded to the nearest extended value; false for anything else.  The script's
// factors and times.
constexpr int MaxParsedDigits = 19;
constexpr int MaxParsedFractionDigits = 27;
bool ParseDecimal(std::string_view text, Extended& value);

}  // namespace idealgas
