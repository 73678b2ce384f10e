// 128-bit division from 64-bit divisions: against the language's own division on the
// divisors where the digit estimates go wrong and on random operands of every length.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "numeric/WideDivision.h"

namespace idealgas {
namespace {

using wide::I128;
using wide::U128;

std::string Hex(U128 x) {
  char t[40];
  std::snprintf(t, sizeof t, "%016llx%016llx", (unsigned long long)(x >> 64),
                (unsigned long long)x);
  return t;
}

void ExpectAsBuiltIn(U128 n, U128 d) {
  U128 r = 0;
  const U128 q = wide::DivMod(n, d, r);
  ASSERT_TRUE(q == n / d && r == n % d)
      << Hex(n) << " / " << Hex(d) << ": " << Hex(q) << " rem " << Hex(r) << ", not " << Hex(n / d);
  if (d >> 64 == 0 && n >> 64 < d) {
    uint64_t r64 = 0;
    const uint64_t q64 = wide::Div128By64(uint64_t(n >> 64), uint64_t(n), uint64_t(d), r64);
    ASSERT_TRUE(q64 == uint64_t(n / d) && r64 == uint64_t(n % d)) << Hex(n) << " / " << Hex(d);
  }
  // Signed: n halved, negative when odd; d halved and made positive (below 2^127).
  const I128 sn = I128(n >> 1) * ((n & 1) ? -1 : 1), sd = I128(d >> 1) | 1;
  const I128 floor = sn / sd - ((sn % sd != 0) && sn < 0);
  ASSERT_TRUE(wide::FloorDiv(sn, sd) == floor) << Hex(U128(sn)) << " floor/ " << Hex(U128(sd));
}

// Divisors whose digits are estimated too large (a low half just under a power of two, a
// high half of one), at the quotient's largest and around whole multiples.
TEST(WideDivision, CraftedDivisorsAsBuiltIn) {
  const uint64_t ones = ~uint64_t(0);
  const uint64_t divisors[] = {1,
                               2,
                               3,
                               10,
                               0xffffffffull,
                               0x100000000ull,
                               0x100000001ull,
                               0x7fffffffffffffffull,
                               0x8000000000000000ull,
                               0x8000000000000001ull,
                               0x80000000ffffffffull,
                               0xffffffff00000000ull,
                               0xfffffffeffffffffull,
                               0x8000000100000000ull,
                               ones - 1,
                               ones};
  for (const uint64_t d : divisors) {
    for (const U128 n : {U128(0), U128(d) - 1, U128(d), (U128(d - 1) << 64) | ones,
                         (U128(d - 1) << 64), U128(d) * ones, ~U128(0), U128(1) << 127}) {
      ExpectAsBuiltIn(n, d);
      ExpectAsBuiltIn(n, U128(d) << 64);
      ExpectAsBuiltIn(n, (U128(d) << 64) | ones);
      ExpectAsBuiltIn(n, (U128(d) << 32) | 1);
    }
  }
}

TEST(WideDivision, RandomOperandsOfEveryLengthAsBuiltIn) {
  std::mt19937_64 rng(20270102);
  for (int i = 0; i < 400000; ++i) {
    const U128 n = ((U128(rng()) << 64) | rng()) >> (rng() % 128);
    U128 d = ((U128(rng()) << 64) | rng()) >> (rng() % 128);
    if (d == 0) d = 1;
    ExpectAsBuiltIn(n, d);
    // Dividends on and just below a whole multiple of the divisor.
    const U128 m = d * (n / d);
    if (m != 0) ExpectAsBuiltIn(m - 1, d);
    ExpectAsBuiltIn(m, d);
  }
}

static_assert(wide::Div(~U128(0), 3) == ~U128(0) / 3);
static_assert(wide::FloorDiv(-7, 2) == -4 && wide::FloorDiv(-8, 2) == -4 &&
              wide::FloorDiv(7, 2) == 3);

}  // namespace
}  // namespace idealgas
