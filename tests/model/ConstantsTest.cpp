// The physical constants are the decimal numbers they stand for, rounded to the nearest
// extended value: on x86-64 exactly what the compiler makes of the long double literal.
#include <gtest/gtest.h>

#include <cstring>

#include "model/GasState.h"

namespace idealgas {
namespace {

#if defined(__x86_64__)
ExtendedBits LiteralBits(long double v) {
  ExtendedBits b;
  std::memcpy(&b.Significand, &v, 8);
  std::memcpy(&b.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return b;
}

TEST(Constants, AreTheirDecimalLiterals) {
  const struct {
    const char* name;
    Extended value;
    long double literal;
  } table[] = {
      {"Avogadro", Avogadro, 6.02245e23L},
      {"GasConstant", GasConstant, 8.3143L},
      {"ThreeGasConstant", ThreeGasConstant, 24.9429L},
      {"TwoGasConstant", TwoGasConstant, 16.6286L},
      {"TwoPiGasConstant", TwoPiGasConstant, 52.24028759948324L},
      {"FourPi", FourPi, 12.566370614359172L},
  };
  for (const auto& c : table) EXPECT_EQ(BitsOf(c.value), LiteralBits(c.literal)) << c.name;
}
#endif

// On every target: 3R is the literal 24.9429 of its own, not 3 times 8.3143 rounded.
TEST(Constants, ThreeGasConstantIsItsOwnLiteral) {
  EXPECT_NE(BitsOf(ThreeGasConstant), BitsOf(GasConstant * 3));
}

}  // namespace
}  // namespace idealgas
