#include "numeric/ExpLog.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace idealgas {

// Placeholder until the integer implementation lands: the x86-64 library's values.
namespace {
long double FromBits(ExtendedBits b) {
  long double v = 0;
  std::memcpy(&v, &b.Significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.SignExponent, 2);
  return v;
}
ExtendedBits ToBits(long double v) {
  ExtendedBits b;
  std::memcpy(&b.Significand, &v, 8);
  std::memcpy(&b.SignExponent, reinterpret_cast<char*>(&v) + 8, 2);
  return b;
}
}  // namespace

ExtendedBits ExpBits(ExtendedBits x) { return ToBits(std::exp(FromBits(x))); }
ExtendedBits LogBits(ExtendedBits x) { return ToBits(std::log(FromBits(x))); }

}  // namespace idealgas
