#include "screen/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numeric/Decimal.h"

namespace idealgas {

std::string IntToText(int32_t v) { return std::to_string(v); }

namespace {

constexpr int Digits = 18;  // significant digits an extended value is taken to

// What the x87 makes of the bits: a NaN also when it refuses the encoding as an operand
// (an unnormal, pseudo-infinity or pseudo-NaN; pseudo-denormals it takes as values).
bool IsNanBits(ExtendedBits b) {
  const int field = b.SignExponent & ExtendedExponentMask;
  if (field == ExtendedExponentMask) return b.Significand != ExtendedIntegerBit;
  return field != 0 && !(b.Significand & ExtendedIntegerBit);
}

bool IsInfBits(ExtendedBits b) {
  return (b.SignExponent & ExtendedExponentMask) == ExtendedExponentMask &&
         b.Significand == ExtendedIntegerBit;
}

// Adds one at place index `last` of digits (most significant first); returns
// true when the carry runs out of the first digit (all nines became zeros).
bool CarryInto(std::vector<int>& digits, int last) {
  for (int k = last; k >= 0; --k) {
    if (++digits[k] < 10) return false;
    digits[k] = 0;
  }
  return true;
}

}  // namespace

std::string RealToText(Extended v, int decimals) {
  const ExtendedBits bits = BitsOf(v);
  if (IsNanBits(bits)) return "NAN";
  const bool negative = (bits.SignExponent & ExtendedSignBit) && bits.Significand != 0;
  if (IsInfBits(bits)) return negative ? "-INF" : "INF";
  // A fixed text of a value below 10^-(decimals + 1) shows only zeros: its 18 digits
  // round to at most 10^-(decimals + 1), whose one digit lies beyond the last place and
  // rounds down.  |v| < 2^(field - bias + 1) <= 2^(-4 (decimals + 1)) < 10^-(decimals + 1)
  // tells it from the exponent alone, without the exact digits, which cost ever more far
  // below 1 (300 times the ordinary cost at 1e-4900: the panel's clock converts at every
  // event).
  const int field = std::max(bits.SignExponent & ExtendedExponentMask, 1);
  if (decimals >= 0 && field - ExtendedBias + 1 <= -4 * (decimals + 1)) {
    std::string zeros = negative ? "-0" : "0";
    if (decimals > 0) zeros += "." + std::string(std::size_t(decimals), '0');
    return zeros;
  }
  int d[Digits], e;
  SignificantDigits(bits, Digits, d, e);

  if (decimals < 0) {
    // Two digits, rounded half up at the second.
    std::vector<int> shown = {d[0], d[1]};
    if (d[2] >= 5 && CarryInto(shown, 1)) {
      shown = {1, 0};
      ++e;
    }
    if (d[0] == 0) e = 0;  // zero
    std::string s(1, negative ? '-' : ' ');
    s += char('0' + shown[0]);
    s += '.';
    s += char('0' + shown[1]);
    s += 'E';
    s += e < 0 ? '-' : '+';
    char exp[16];
    std::snprintf(exp, sizeof exp, "%04d", std::abs(e));
    return s + exp;
  }

  // Fixed point: the places from 10^max(e, 0) down to 10^-decimals.  The digit at
  // place p is d[e - p]; places outside the 18 digits are 0.
  if (d[0] == 0) e = 0;
  const int top = std::max(e, 0);
  std::vector<int> places;
  for (int p = top; p >= -decimals; --p) {
    int k = e - p;
    places.push_back(k >= 0 && k < Digits ? d[k] : 0);
  }
  int roundIndex = e + decimals + 1;  // index in d of the first digit not shown
  bool up = roundIndex >= 0 && roundIndex < Digits && d[roundIndex] >= 5;
  if (up && CarryInto(places, int(places.size()) - 1)) places.insert(places.begin(), 1);
  const size_t integerDigits = places.size() - size_t(decimals);

  std::string s = negative ? "-" : "";
  for (size_t k = 0; k < places.size(); ++k) {
    if (k == integerDigits) s += '.';
    s += char('0' + places[k]);
  }
  return s;
}

}  // namespace idealgas
