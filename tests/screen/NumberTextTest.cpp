// The number texts of the screens: the worked values of the panel, the charts and
// the counters, the rounding of the 18-digit form and the carries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "numeric/Extended.h"
#include "screen/NumberText.h"
#include "TestExtended.h"

namespace idealgas {
namespace {

TEST(NumberText, RealToText) {
  struct Case {
    Extended Value;
    int Decimals;
    const char* Text;
  } cases[] = {
      // scientific, always ten characters
      {X(4.14e-26L), -1, " 4.1E-0026"},  // a volume
      {X(0.0L), -1, " 0.0E+0000"},
      {X(-0.0L), -1, " 0.0E+0000"},
      {X(9.96L), -1, " 1.0E+0001"},                // the carry raises the exponent
      {X((long double)2e-10f), -1, " 2.0E-0010"},  // a diameter stored as a float
      {X(-4.14e-26L), -1, "-4.1E-0026"},
      {X(1.25L), -1, " 1.3E+0000"},                   // half up, not to even
      {X(1.2499999999999999999L), -1, " 1.3E+0000"},  // 18 digits first: 1.25000...
      {X(9.9499999999999999999L), -1, " 1.0E+0001"},
      {X(1.24999999999999L), -1, " 1.2E+0000"},
      {X(123456.0L), -1, " 1.2E+0005"},
      {X(1e-300L), -1, " 1.0E-0300"},
      {X(6.5e4000L), -1, " 6.5E+4000"},
      // fixed, 14 decimals: the simulated time
      {X(1.2345e-9L), 14, "0.00000000123450"},
      {X(0.5L), 14, "0.50000000000000"},
      {X(2.0L / 3.0L), 14, "0.66666666666667"},
      {X(0.999999999999996L), 14, "1.00000000000000"},
      {X(123.456L), 14, "123.45600000000000"},
      {X(0.0L), 14, "0.00000000000000"},
      {X(4e-15L), 14, "0.00000000000000"},
      {X(5e-15L), 14, "0.00000000000001"},
      // far below the last place: zeros, told by the exponent (from 2^-61 on at 14 decimals)
      {X(0x1p-60L), 14, "0.00000000000000"},
      {X(0x1p-61L), 14, "0.00000000000000"},
      {X(1e-4900L), 14, "0.00000000000000"},
      {X(-1e-4900L), 14, "-0.00000000000000"},
      {X(-0x1p-60L), 14, "-0.00000000000000"},
      // fixed, 1 decimal: the bin width
      {X(0.25L), 1, "0.3"},
      {X(0.04L), 1, "0.0"},
      {X(0x1p-8L), 1, "0.0"},
      {X(0x1p-9L), 1, "0.0"},
      {X(-0x1p-9L), 1, "-0.0"},
      {X(0.05L), 1, "0.1"},
      {X(0.3L), 1, "0.3"},
      {X(1.0L), 1, "1.0"},
      {X(0.96L), 1, "1.0"},
      {X(9.96L), 1, "10.0"},
      {X(-0.25L), 1, "-0.3"},
      {X(-2.5L), 1, "-2.5"},
      // digits past the eighteenth show as 0
      {X(12345678901234567890.0L), 1, "12345678901234567900.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.Value, c.Decimals), c.Text)
        << "value " << double(c.Value) << ", " << c.Decimals;
}

TEST(NumberText, TimesBelowOneSecondAreSixteenCharacters) {
  for (long double t : {0.0L, 1e-20L, 3.7e-9L, 0.123456789L, 0.99999999999999L})
    EXPECT_EQ(RealToText(X(t), 14).size(), 16u) << double(t);
}

// Values read by their bits: the x87 takes an unnormal or a pseudo-NaN as a NaN, a
// pseudo-denormal as the value of its bits.
TEST(NumberText, ByTheBits) {
  struct Case {
    uint16_t SignExponent;
    uint64_t Significand;
    const char* Text;
  } cases[] = {
      {0x7fff, 0x8000000000000000, "INF"},        {0xffff, 0x8000000000000000, "-INF"},
      {0x7fff, 0xc000000000000000, "NAN"},         // the quiet NaN
      {0xffff, 0xc000000000000000, "NAN"},         // the x87's indefinite
      {0x7fff, 0x8000000000000001, "NAN"},         // a signalling NaN
      {0x7fff, 0x0000000000000000, "NAN"},         // pseudo-infinity
      {0x7fff, 0x4000000000000000, "NAN"},         // pseudo-NaN
      {0x3fff, 0x4000000000000000, "NAN"},         // unnormal
      {0xbfff, 0x0000000000000000, "NAN"},         // pseudo-zero
      {0x8000, 0x0000000000000001, "-3.6E-4951"},  // the smallest denormal
      {0x0000, 0x8000000000000000, " 3.4E-4932"},  // pseudo-denormal: 2^-16382
      {0x8000, 0x8000000000000001, "-3.4E-4932"},  // pseudo-denormal: 2^-16382 + 2^-16445
      {0x7ffe, 0xffffffffffffffff, " 1.2E+4932"},  // the largest finite value
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(ExtendedFromBits({c.Significand, c.SignExponent}), -1), c.Text)
        << std::hex << c.SignExponent << " " << c.Significand;
}

TEST(NumberText, IntToText) {
  struct Case {
    int32_t Value;
    const char* Text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {2600, "2600"},
               {-5, "-5"},
               {INT32_MAX, "2147483647"},
               {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(IntToText(c.Value), c.Text);
}

}  // namespace
}  // namespace idealgas
