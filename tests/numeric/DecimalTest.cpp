// The exact decimal digits of extended values: a table of crafted cases, and on x86-64
// the C library's printf of the same bits (exact, to nearest with ties to even).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "numeric/Decimal.h"

namespace idealgas {
namespace {

// Digits d[0..count-1] as text, with the decimal exponent of d[0].
std::string DigitText(ExtendedBits x, int count) {
  int d[MaxDecimalDigits], e = 0;
  SignificantDigits(x, count, d, e);
  std::string s;
  for (int k = 0; k < count; ++k) s += char('0' + d[k]);
  return s + "e" + std::to_string(e);
}

TEST(Decimal, CraftedCases) {
  // Expected digits from Python: the exact value sig * 2^(max(field, 1) - 16383 - 63) as a
  // decimal.Decimal (an integer times 5^n scaled by 10^-n), rounded by a decimal.Context
  // with prec=count and ROUND_HALF_EVEN.
  struct Case {
    uint16_t SignExponent;
    uint64_t Significand;
    int Count;
    const char* Digits;
    int Exponent;
  } cases[] = {
      {0x3ffc, 0x8000000000000000, 2, "12", -1},   // 0.125 = 2^-3, tie: 12|5 to even, down
      {0x3ffc, 0x8000000000000001, 2, "13", -1},   // 0.125 + 2^-66, just above the tie
      {0x3ffd, 0xc000000000000000, 2, "38", -1},   // 0.375, tie: 37|5 to even, up
      {0x3ffd, 0xbfffffffffffffff, 2, "37", -1},   // 0.375 - 2^-65, just below the tie
      {0x3ffd, 0xc000000000000001, 2, "38", -1},   // 0.375 + 2^-65, just above the tie
      {0x4000, 0xa000000000000000, 1, "2", 0},     // 2.5, tie at one digit: down to 2
      {0x4000, 0xe000000000000000, 1, "4", 0},     // 3.5, tie at one digit: up to 4
      {0x3fff, 0x8800000000000000, 4, "1062", 0},  // 1.0625, tie: 1062|5 down
      {0x3fff, 0x9800000000000000, 4, "1188", 0},  // 1.1875, tie: 1187|5 up
      {0x403a, 0xde0b6b3a76400050, 18, "100000000000000000",
       18},  // 10^18 + 5, tie at 18 digits: down
      {0x403a, 0xde0b6b3a764000f0, 18, "100000000000000002",
       18},  // 10^18 + 15, tie at 18 digits: up
      {0x403a, 0xde0b6b3a76400040, 18, "100000000000000000", 18},  // 10^18 + 4, below the tie
      {0x403a, 0xde0b6b3a76400060, 18, "100000000000000001", 18},  // 10^18 + 6, above the tie
      {0x403e, 0xffffffffffffffff, 19, "1844674407370955162",
       19},                                                        // 2^64 - 1, tie at 19 digits: up
      {0x403e, 0xffffffffffffffff, 18, "184467440737095516", 19},  // 2^64 - 1 at 18 digits
      {0x4037, 0xdb4da5d31879a6c0, 18, "123456789012345678",
       17},  // k + 1/2 with 18 digits in k (odd): tie up
      {0x4037, 0xdb4da5d31879a740, 18, "123456789012345678",
       17},  // k + 1/2 with 18 digits in k (even): tie down
      {0x3ff8, 0xc0e4000000000000, 18, "117731094360351562",
       -2},  // 12345 * 2^-20, 19 digits ending in 5: tie down
      {0x3ff8, 0xc0dc000000000000, 18, "117712020874023438",
       -2},  // 12343 * 2^-20, 19 digits ending in 5: tie up
      {0x403e, 0x8ac7230489e7ffff, 18, "100000000000000000",
       19},                                      // 10^19 - 1: nineteen nines carry into a new digit
      {0x4002, 0x9800000000000000, 1, "1", 1},   // 9.5: the tie carries into a new digit
      {0x3ffe, 0xf800000000000000, 1, "1", 0},   // 31/32 = 0.96875 carries to 1
      {0x4005, 0xc700000000000000, 2, "10", 2},  // 99.5 at two digits carries to 1.0e2
      {0x0000, 0x0000000000000000, 18, "000000000000000000", 0},  // +0
      {0x8000, 0x0000000000000000, 18, "000000000000000000", 0},  // -0
      {0x4000, 0x0000000000000000, 5, "00000",
       0},  // pseudo-zero: exponent field set, significand 0
      {0x7ffe, 0xffffffffffffffff, 40, "1189731495357231765021263853030970205169",
       4932},                                                        // the largest finite value
      {0x7ffe, 0xffffffffffffffff, 18, "118973149535723177", 4932},  // the largest finite value
      {0xfffe, 0xffffffffffffffff, 1, "1", 4932},  // the largest finite value, negative
      {0x0000, 0x0000000000000001, 40, "3645199531882474602528405933619419816399",
       -4951},  // the smallest denormal, 2^-16445
      {0x0000, 0x0000000000000001, 18, "364519953188247460", -4951},  // the smallest denormal
      {0x0000, 0x7fffffffffffffff, 40, "3362103143112093505898157864133505142345",
       -4932},  // the largest denormal
      {0x0001, 0x8000000000000000, 40, "3362103143112093506262677817321752602598",
       -4932},  // the smallest normal, 2^-16382
      {0x0000, 0x0123456789abcdef, 18, "298853612721074974", -4934},  // a denormal
      {0x0000, 0x8000000000000001, 40, "3362103143112093506627197770510000062851",
       -4932},  // pseudo-denormal: integer bit set with exponent field 0
      {0x3fff, 0x4000000000000000, 3, "500", -1},  // unnormal: 0.5 with the integer bit clear
      {0x3fff, 0x8000000000000000, 18, "100000000000000000", 0},                          // 1
      {0x403e, 0x8000000000000000, 40, "9223372036854775808000000000000000000000", 18},   // 2^63
      {0x403f, 0x8000000000000000, 40, "1844674407370955161600000000000000000000", 19},   // 2^64
      {0x4063, 0x8000000000000000, 40, "1267650600228229401496703205376000000000", 30},   // 2^100
      {0x3ffe, 0x8000000000000000, 18, "500000000000000000", -1},                         // 2^-1
      {0x3f9b, 0x8000000000000000, 40, "7888609052210118054117285652827862296732", -31},  // 2^-100
      {0x7ffe, 0x8000000000000000, 40, "5948657476786158825428796633140035653817",
       4931},                                    // 2^16383
      {0x4058, 0xcecb8f27f4200f3a, 1, "1", 27},  // 10^27, the largest power of ten held exactly
      {0x4058, 0xcecb8f27f4200f3a, 40, "1000000000000000000000000000000000000000", 27},  // 10^27
      {0x403a, 0xde0b6b3a76400000, 18, "100000000000000000", 18},                        // 10^18
      {0x4002, 0xa000000000000000, 40, "1000000000000000000000000000000000000000", 1},   // 10
      {0x3fee, 0xa7c5ac471b478423, 18, "100000000000000000", -5},  // nearest to 10^-5
      {0x3fee, 0xa7c5ac471b478423, 40, "9999999999999999999948913325368725010800",
       -6},                                                        // nearest to 10^-5
      {0x3ffb, 0xcccccccccccccccd, 18, "100000000000000000", -1},  // nearest to 0.1
      {0x3ffb, 0xcccccccccccccccd, 40, "1000000000000000000013552527156068805425",
       -1},                                                          // nearest to 0.1
      {0x7ffe, 0xd72cb2a95c7ef6cd, 18, "100000000000000000", 4932},  // nearest to 10^4932
      {0x7ffe, 0xd72cb2a95c7ef6cd, 40, "1000000000000000000006018949387963891324",
       4932},                                                         // nearest to 10^4932
      {0x0002, 0xbe5b66ecbce0b7b1, 18, "100000000000000000", -4931},  // nearest to 10^-4931
      {0x0002, 0xbe5b66ecbce0b7b1, 40, "1000000000000000000008207189921173382923",
       -4931},                                                     // nearest to 10^-4931
      {0x3ffe, 0xaaaaaaaaaaaaaaab, 18, "666666666666666667", -1},  // nearest to 2/3
      {0x3ffe, 0xaaaaaaaaaaaaaaab, 40, "6666666666666666666847367028747584072335",
       -1},                                                         // nearest to 2/3
      {0x3faa, 0xcd00bc1f17eda361, 18, "414000000000000000", -26},  // nearest to 4.14e-26
      {0x3faa, 0xcd00bc1f17eda361, 40, "4140000000000000000013099398636016491434",
       -26},  // nearest to 4.14e-26
  };
  for (const auto& c : cases) {
    const ExtendedBits x{c.Significand, c.SignExponent};
    EXPECT_EQ(DigitText(x, c.Count), std::string(c.Digits) + "e" + std::to_string(c.Exponent))
        << std::hex << c.SignExponent << " " << c.Significand << std::dec << ", " << c.Count
        << " digits";
  }
}

// The whole numbers of the command lines and scripts: digits only, up to the bound given,
// the bound itself included; 2^64 and beyond too large, not a parse failure.
TEST(WholeNumber, DigitsUpToTheBound) {
  struct Case {
    const char* text;
    uint64_t max;
    WholeNumber result;
    uint64_t value;
  } cases[] = {
      {"0", 10, WholeNumber::Ok, 0},
      {"10", 10, WholeNumber::Ok, 10},
      {"11", 10, WholeNumber::TooLarge, 0},
      {"007", 10, WholeNumber::Ok, 7},
      {"18446744073709551615", UINT64_MAX, WholeNumber::Ok, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, WholeNumber::TooLarge, 0},
      {"99999999999999999999999", UINT64_MAX, WholeNumber::TooLarge, 0},
      {"", 10, WholeNumber::NotANumber, 0},
      {"-1", 10, WholeNumber::NotANumber, 0},
      {"+1", 10, WholeNumber::NotANumber, 0},
      {" 1", 10, WholeNumber::NotANumber, 0},
      {"1 ", 10, WholeNumber::NotANumber, 0},
      {"1e3", 10000, WholeNumber::NotANumber, 0},
      {"0x10", 100, WholeNumber::NotANumber, 0},
  };
  for (const Case& c : cases) {
    uint64_t value = 12345;
    EXPECT_EQ(ParseWholeNumber(c.text, c.max, value), c.result) << '"' << c.text << '"';
    EXPECT_EQ(value, c.result == WholeNumber::Ok ? c.value : 12345) << '"' << c.text << '"';
  }
}

// A decimal is its digits over a power of ten, divided once: the nearest extended value,
// on either extended type.
TEST(ParseDecimal, NearestExtendedOrRefused) {
  const struct {
    const char* text;
    bool ok;
    Extended value;
  } cases[] = {
      {"2", true, Extended(2)},
      {"0.5", true, Extended(0.5)},
      {".25", true, Extended(0.25)},
      {"3.", true, Extended(3)},
      {"007.50", true, Extended(7.5)},
      {"1.1", true, Extended(11) / Extended(10)},
      {"0.1", true, Extended(1) / Extended(10)},
      {"0.000000000000000000000000001", true, Extended(1) / (Extended(1e13) * Extended(1e14))},
      {"9999999999999999999", true, Extended(9999999999999999999ULL)},  // 19 digits
      {"0.000000", true, Extended(0)},                                  // no significant digit
      {"99999999999999999999", false, Extended(0)},                     // 20 significant digits
      {"0.0000000000000000000000000001", false, Extended(0)},           // 28 after the point
      {"", false, Extended(0)},
      {".", false, Extended(0)},
      {"1.2.3", false, Extended(0)},
      {"-1", false, Extended(0)},
      {"+1", false, Extended(0)},
      {"1e3", false, Extended(0)},
      {" 1", false, Extended(0)},
      {"1,5", false, Extended(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Extended value = 7;
    ASSERT_EQ(ParseDecimal(c.text, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(BitsOf(value).Significand, BitsOf(c.value).Significand);
      EXPECT_EQ(BitsOf(value).SignExponent, BitsOf(c.value).SignExponent);
    }
  }
}

#if defined(__x86_64__)

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

// The x87's long double of the bits, by printf to `count` digits, as DigitText writes it.
std::string PrintfText(ExtendedBits x, int count) {
  long double v = 0;
  static_assert(sizeof v >= 10);
  std::memcpy(&v, &x.Significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.SignExponent, 2);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Le", count - 1, v);
  const char* p = buf[0] == '-' ? buf + 1 : buf;  // "D.DDDe[+-]X"
  std::string s(1, p[0]);
  if (count > 1) s.append(p + 2, size_t(count - 1));
  return s + "e" + std::to_string(std::atoi(p + (count > 1 ? count + 2 : 2)));
}

// A valid encoding: normal (integer bit set) or denormal (field 0, integer bit clear).
// The printf of this C library reads an unnormal as NaN and a pseudo-denormal without
// its integer bit, so those are left to the table.
ExtendedBits RandomBits(uint64_t& state, bool ordinary) {
  const uint64_t r = SplitMix(state), s = SplitMix(state);
  int field = ordinary ? ExtendedBias - 256 + int(s % 512) : int(s % ExtendedExponentMask);
  if (s % 64 == 0) field = 0;  // denormals more often than 1 in 2^15
  const uint64_t sig = field == 0 ? r & ~ExtendedIntegerBit : r | ExtendedIntegerBit;
  return {sig, uint16_t(field | ((s >> 32) & 1 ? ExtendedSignBit : 0))};
}

TEST(Decimal, AgreesWithPrintfOnRandomBits) {
  uint64_t state = 20240611;
  auto compare = [&](int patterns, int count) {
    for (int i = 0; i < patterns; ++i) {
      const ExtendedBits x = RandomBits(state, i % 2 == 1);
      ASSERT_EQ(DigitText(x, count), PrintfText(x, count))
          << std::hex << x.SignExponent << " " << x.Significand << std::dec << ", " << count
          << " digits";
    }
  };
  compare(100000, 18);
  for (int count : {1, 2, 17, 19, 21, MaxDecimalDigits}) compare(10000, count);
}

// o * 2^-p whose decimal expansion o * 5^p has exactly count + 1 digits, the last a 5:
// an exact tie at the last digit kept, which random bits almost never give.
TEST(Decimal, AgreesWithPrintfOnTies) {
  uint64_t state = 7;
  uint64_t pow10[20] = {1};
  for (int k = 1; k < 20; ++k) pow10[k] = pow10[k - 1] * 10;
  for (int i = 0; i < 20000; ++i) {
    const int count = 1 + i % 18, p = 1 + int(SplitMix(state) % 27);
    uint64_t five = 1;
    for (int k = 0; k < p; ++k) five *= 5;
    const uint64_t lo = (pow10[count] + five - 1) / five, hi = (pow10[count + 1] - 1) / five;
    if (lo > hi) continue;
    uint64_t o = (lo + SplitMix(state) % (hi - lo + 1)) | 1;
    if (o > hi) o -= 2;
    if (o < lo) continue;
    const int width = 64 - std::countl_zero(o);
    const ExtendedBits x{o << (64 - width), uint16_t(ExtendedBias + width - 1 - p)};
    ASSERT_EQ(DigitText(x, count), PrintfText(x, count))
        << o << " * 2^-" << p << ", " << count << " digits";
  }
}

#endif

}  // namespace
}  // namespace idealgas
