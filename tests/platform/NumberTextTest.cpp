// The number texts of the screens: the worked values of the panel, the charts and
// the counters, the rounding of the 18-digit form and the carries.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/NumberText.h"

namespace idealgas {
namespace {

TEST(NumberText, RealToText) {
  struct Case {
    long double Value;
    int Decimals;
    const char* Text;
  } cases[] = {
      // scientific, always ten characters
      {4.14e-26L, -1, " 4.1E-0026"},        // a volume
      {0.0L, -1, " 0.0E+0000"},
      {-0.0L, -1, " 0.0E+0000"},
      {9.96L, -1, " 1.0E+0001"},            // the carry raises the exponent
      {(long double)2e-10f, -1, " 2.0E-0010"},  // a diameter stored as a float
      {-4.14e-26L, -1, "-4.1E-0026"},
      {1.25L, -1, " 1.3E+0000"},            // half up, not to even
      {1.2499999999999999999L, -1, " 1.3E+0000"},  // 18 digits first: 1.25000...
      {9.9499999999999999999L, -1, " 1.0E+0001"},
      {1.24999999999999L, -1, " 1.2E+0000"},
      {123456.0L, -1, " 1.2E+0005"},
      {1e-300L, -1, " 1.0E-0300"},
      {6.5e4000L, -1, " 6.5E+4000"},
      // fixed, 14 decimals: the simulated time
      {1.2345e-9L, 14, "0.00000000123450"},
      {0.5L, 14, "0.50000000000000"},
      {2.0L / 3.0L, 14, "0.66666666666667"},
      {0.999999999999996L, 14, "1.00000000000000"},
      {123.456L, 14, "123.45600000000000"},
      {0.0L, 14, "0.00000000000000"},
      {4e-15L, 14, "0.00000000000000"},
      {5e-15L, 14, "0.00000000000001"},
      // fixed, 1 decimal: the bin width
      {0.25L, 1, "0.3"},
      {0.04L, 1, "0.0"},
      {0.05L, 1, "0.1"},
      {0.3L, 1, "0.3"},
      {1.0L, 1, "1.0"},
      {0.96L, 1, "1.0"},
      {9.96L, 1, "10.0"},
      {-0.25L, 1, "-0.3"},
      {-2.5L, 1, "-2.5"},
      // digits past the eighteenth show as 0
      {12345678901234567890.0L, 1, "12345678901234567900.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(c.Value, c.Decimals), c.Text) << "value " << double(c.Value) << ", " << c.Decimals;
}

TEST(NumberText, TimesBelowOneSecondAreSixteenCharacters) {
  for (long double t : {0.0L, 1e-20L, 3.7e-9L, 0.123456789L, 0.99999999999999L})
    EXPECT_EQ(RealToText(t, 14).size(), 16u) << double(t);
}

TEST(NumberText, IntToText) {
  struct Case {
    int32_t Value;
    const char* Text;
  } cases[] = {{0, "0"}, {7, "7"}, {2600, "2600"}, {-5, "-5"},
               {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(IntToText(c.Value), c.Text);
}

}  // namespace
}  // namespace idealgas
