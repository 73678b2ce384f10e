// The software extended type: crafted cases with the x87's bits, written out, for every
// target; on x86-64 also a quick comparison with the hardware on random operands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "numeric/SoftExtended.h"
#include "numeric/SoftExtendedOracle.h"

namespace idealgas {
namespace {

// Checks the software type by bit pattern rather than by value. Operands are built from a
// sign-and-exponent word and a significand, pass through the operation under test, and come back
// through Bits() and Hex as text to compare. Tables of cases feed the arithmetic, rounding and
// narrowing tests, and on x86-64 the same rows are replayed in long double, so a wrong expectation
// in a table shows up as well. Widening, integer conversion, comparison and exponent scaling have
// their own tests, static_asserts repeat a few results at compile time, and an x86-64 test hands
// random operands to the oracle.
constexpr ExtendedBits B(uint16_t se, uint64_t sig) { return {sig, se}; }
// Builds a value straight from its encoding, so a test can use forms that no literal produces,
// such as one with the integer bit clear.
constexpr SoftExtended S(uint16_t se, uint64_t sig) { return SoftExtended::FromBits(B(se, sig)); }

// Results are compared as this text because == on values would hide errors: -0 equals +0, and a
// NaN equals nothing. The fixed width makes equal strings mean equal bits, and 4 digits, a colon
// and 16 digits fit the buffer with the terminator.
std::string Hex(ExtendedBits b) {
  char t[32];
  std::snprintf(t, sizeof t, "%04x:%016llx", b.SignExponent, (unsigned long long)b.Significand);
  return t;
}

constexpr uint64_t I = 0x8000000000000000ull;  // the integer bit
// The quiet NaN, sign bit set, that the x87 returns for an invalid operation when no operand is a
// NaN it can pass on.
constexpr ExtendedBits DefaultNaN = B(0xffff, 0xC000000000000000ull);
constexpr ExtendedBits PlusInf = B(0x7fff, I), MinusInf = B(0xffff, I);
constexpr ExtendedBits One = B(0x3fff, I), MinusOne = B(0xbfff, I), Two = B(0x4000, I);
constexpr ExtendedBits Zero = B(0, 0), MinusZero = B(0x8000, 0);
// Bit 62 marks a NaN as quiet. The two differ in significand, so a test can tell which operand was
// passed on.
constexpr ExtendedBits Qnan1 = B(0x7fff, 0xC000000000000001ull),
                       Qnan2 = B(0xffff, 0xC000000000000002ull);
// Setting bit 62 of Snan1 gives exactly Qnan1, which is the expected result wherever it is
// quieted. MinusQnan1 differs from Qnan1 in sign alone, which makes the tie between equal
// significands.
constexpr ExtendedBits Snan1 = B(0x7fff, 0x8000000000000001ull),
                       MinusQnan1 = B(0xffff, 0xC000000000000001ull);
// A nonzero exponent with the integer bit clear is an unsupported encoding: arithmetic treats it
// as an invalid operand, not as the number 0.5.
constexpr ExtendedBits Unnormal = B(0x3fff, 0x4000000000000000ull);
// The same missing integer bit under the top exponent: these look like an infinity and a NaN but
// are unsupported too.
constexpr ExtendedBits PseudoInf = B(0x7fff, 0), PseudoNaN = B(0x7fff, 0x4000000000000001ull);
// Exponent field 0 with the integer bit set. It is a valid operand worth the same as exponent 1,
// so results carry it as 0x0001 with the same significand.
constexpr ExtendedBits PseudoDenormal = B(0, 0x8000000000000001ull);
// Denormals count in units of 2^-16445. MaxDenormal plus one unit is I, the integer bit, and so
// becomes MinNormal with exponent field 1.
constexpr ExtendedBits MinDenormal = B(0, 1), MaxDenormal = B(0, I - 1), MinNormal = B(1, I);
constexpr ExtendedBits Max = B(0x7ffe, ~0ull);

enum class Bin { Add, Sub, Mul, Div };
// One row means a op b, in that order, which matters for the signs of zeros and for Sub and Div.
// The text in what names the row when it fails.
struct BinaryCase {
  const char* what;
  Bin op;
  ExtendedBits a, b, expected;
};

const BinaryCase BinaryCases[] = {
    {"tie at bit 64 to even (down)", Bin::Add, One, B(0x3fbf, I), One},
    {"tie at bit 64 to even (up)", Bin::Add, B(0x3fff, I + 1), B(0x3fbf, I), B(0x3fff, I + 2)},
    {"just above the tie", Bin::Add, One, B(0x3fbf, I + 1), B(0x3fff, I + 1)},
    {"carry out of the significand", Bin::Add, B(0x3fff, ~0ull), B(0x3fbf, I), Two},
    {"exact cancellation is +0", Bin::Sub, One, One, Zero},
    {"-0 + -0", Bin::Add, MinusZero, MinusZero, MinusZero},
    {"-0 - +0", Bin::Sub, MinusZero, Zero, MinusZero},
    {"+0 + -0", Bin::Add, Zero, MinusZero, Zero},
    {"denormals add exactly", Bin::Add, MaxDenormal, MinDenormal, MinNormal},
    {"normal minus normal to a denormal", Bin::Sub, B(1, I + 1), MinNormal, MinDenormal},
    {"pseudo-denormal + 0 is normalised", Bin::Add, PseudoDenormal, Zero, B(1, I + 1)},
    {"overflow to infinity", Bin::Add, Max, B(0x7fbe, I), PlusInf},
    {"just below overflow", Bin::Add, Max, B(0x7fbd, ~0ull), Max},
    {"inf - inf", Bin::Sub, PlusInf, PlusInf, DefaultNaN},
    {"inf + -inf", Bin::Add, PlusInf, MinusInf, DefaultNaN},
    {"inf + finite", Bin::Add, MinusInf, Max, MinusInf},
    {"larger NaN significand wins, quieted", Bin::Add, Snan1, Qnan2, Qnan2},
    {"NaN tie: the positive one", Bin::Sub, MinusQnan1, Qnan1, Qnan1},
    {"signalling NaN quieted", Bin::Mul, Snan1, One, Qnan1},
    {"NaN keeps its sign through subtraction", Bin::Sub, One, MinusQnan1, MinusQnan1},
    {"unnormal is invalid", Bin::Add, Unnormal, One, DefaultNaN},
    {"unsupported beats a NaN", Bin::Add, Qnan1, PseudoNaN, DefaultNaN},
    {"pseudo-infinity is invalid", Bin::Mul, PseudoInf, One, DefaultNaN},
    {"product tie to even", Bin::Mul, B(0x3fff, 0xC000000000000001ull),
     B(0x3fff, 0xAAAAAAAAAAAAAAABull), B(0x4000, 0x8000000000000001ull)},
    {"underflow rounded once into denormals", Bin::Mul, B(0x3fbf, I + 1),
     B(1, 0xC000000000000000ull), B(0, 0x0000000000000001ull)},
    {"half the least denormal rounds to 0", Bin::Mul, MinDenormal, B(0x3ffe, I), Zero},
    {"above half the least denormal", Bin::Mul, MinDenormal, B(0x3ffe, I + 1), MinDenormal},
    {"underflow to -0", Bin::Mul, MinDenormal, B(0xbffd, I), MinusZero},
    {"denormal times large is normal", Bin::Mul, MinDenormal, B(0x403e, I), MinNormal},
    {"0 * inf", Bin::Mul, Zero, MinusInf, DefaultNaN},
    {"-0 * 5", Bin::Mul, MinusZero, B(0x4001, 0xA000000000000000ull), MinusZero},
    {"1 / 3", Bin::Div, One, B(0x4000, 0xC000000000000000ull), B(0x3ffd, 0xAAAAAAAAAAAAAAABull)},
    {"2 / 3", Bin::Div, Two, B(0x4000, 0xC000000000000000ull), B(0x3ffe, 0xAAAAAAAAAAAAAAABull)},
    {"1 / 0", Bin::Div, One, Zero, PlusInf},
    {"-1 / 0", Bin::Div, MinusOne, Zero, MinusInf},
    {"1 / -0", Bin::Div, One, MinusZero, MinusInf},
    {"0 / 0", Bin::Div, Zero, Zero, DefaultNaN},
    {"inf / inf", Bin::Div, PlusInf, MinusInf, DefaultNaN},
    {"finite / inf", Bin::Div, MinusOne, PlusInf, MinusZero},
    {"quotient overflows", Bin::Div, Max, B(0x3ffe, I), PlusInf},
    {"quotient into denormals", Bin::Div, MinNormal, B(0x4000, 0xC000000000000000ull),
     B(0, 0x2AAAAAAAAAAAAAABull)},
};

TEST(SoftExtendedTest, ArithmeticGivesTheX87Bits) {
  for (const BinaryCase& c : BinaryCases) {
    const SoftExtended a = SoftExtended::FromBits(c.a), b = SoftExtended::FromBits(c.b);
    // Division is the fallback branch, so a new Bin value needs its own branch both here and in
    // the hardware chain below, or it would be computed as a quotient.
    const SoftExtended r = c.op == Bin::Add   ? a + b
                           : c.op == Bin::Sub ? a - b
                           : c.op == Bin::Mul ? a * b
                                              : a / b;
    EXPECT_EQ(Hex(r.Bits()), Hex(c.expected)) << c.what;
#if defined(__x86_64__)  // the table itself against the hardware
    // The hardware operands come from the table's bits, not from a and b, so this check stays
    // independent of the software type.
    const long double ha = X87(c.a), hb = X87(c.b);
    const long double h = c.op == Bin::Add   ? ha + hb
                          : c.op == Bin::Sub ? ha - hb
                          : c.op == Bin::Mul ? ha * hb
                                             : ha / hb;
    EXPECT_EQ(Hex(X87Bits(h)), Hex(c.expected)) << c.what << " (x87)";
#endif
  }
}

// One operand with the expected bits of three functions, so each special encoding is tried on all
// of them.
struct UnaryCase {
  const char* what;
  ExtendedBits x, sqrt, floor, nearby;
};
const UnaryCase UnaryCases[] = {
    {"4", B(0x4001, I), Two, B(0x4001, I), B(0x4001, I)},
    {"2", Two, B(0x3fff, 0xB504F333F9DE6484ull), Two, Two},
    {"2.5", B(0x4000, 0xA000000000000000ull), B(0x3fff, 0xCA62C1D6D2DA9490ull), Two, Two},
    {"3.5", B(0x4000, 0xE000000000000000ull), B(0x3fff, 0xEF77508B41FA4903ull),
     B(0x4000, 0xC000000000000000ull), B(0x4001, I)},
    {"-0.5", B(0xbffe, I), DefaultNaN, MinusOne, MinusZero},
    {"-0", MinusZero, MinusZero, MinusZero, MinusZero},
    {"+inf", PlusInf, PlusInf, PlusInf, PlusInf},
    {"-inf", MinusInf, DefaultNaN, MinusInf, MinusInf},
    {"signalling NaN", Snan1, Qnan1, Qnan1, Qnan1},
    {"-qNaN", MinusQnan1, MinusQnan1, MinusQnan1, MinusQnan1},
    {"unnormal", Unnormal, DefaultNaN, DefaultNaN, DefaultNaN},
    {"least denormal", MinDenormal, B(0x1fe0, 0xB504F333F9DE6484ull), Zero, Zero},
    {"pseudo-denormal", PseudoDenormal, B(0x2000, I), Zero, Zero},
    {"2^63 + 1 is already whole", B(0x403e, I + 1), B(0x401e, 0xB504F333F9DE6485ull),
     B(0x403e, I + 1), B(0x403e, I + 1)},
};

TEST(SoftExtendedTest, SqrtFloorNearbyIntGiveTheX87Bits) {
  for (const UnaryCase& c : UnaryCases) {
    const SoftExtended x = SoftExtended::FromBits(c.x);
    EXPECT_EQ(Hex(Sqrt(x).Bits()), Hex(c.sqrt)) << c.what;
    EXPECT_EQ(Hex(Floor(x).Bits()), Hex(c.floor)) << c.what;
    EXPECT_EQ(Hex(NearbyInt(x).Bits()), Hex(c.nearby)) << c.what;
#if defined(__x86_64__)
    const long double h = X87(c.x);
    // The long double overloads keep the full 64-bit significand. nearbyint follows the current
    // rounding mode, so the expected bits hold under the default, nearest with ties to even.
    EXPECT_EQ(Hex(X87Bits(std::sqrt(h))), Hex(c.sqrt)) << c.what << " (x87)";
    EXPECT_EQ(Hex(X87Bits(std::floor(h))), Hex(c.floor)) << c.what << " (x87)";
    EXPECT_EQ(Hex(X87Bits(std::nearbyint(h))), Hex(c.nearby)) << c.what << " (x87)";
#endif
  }
}

// f and d are the raw bits expected after narrowing the same x to float and to double.
struct NarrowCase {
  const char* what;
  ExtendedBits x;
  uint32_t f;
  uint64_t d;
};
// A float keeps 24 significand bits and drops 40, so its tie is 2^39; a double drops 11, so its
// tie is 0x400. Below the normal range the unit is fixed: 0x3f6a:C000... is 1.5 float denormals
// and goes up to 2, while 0x3f6b:A000... is 2.5 and goes down to 2.
const NarrowCase NarrowCases[] = {
    {"1", One, 0x3f800000, 0x3ff0000000000000ull},
    {"float tie to even (down), double exact", B(0x3fff, 0x8000008000000000ull), 0x3f800000,
     0x3ff0000010000000ull},
    {"float tie to even (up)", B(0x3fff, 0x8000018000000000ull), 0x3f800002, 0x3ff0000030000000ull},
    {"double tie to even (down)", B(0x3fff, 0x8000000000000400ull), 0x3f800000,
     0x3ff0000000000000ull},
    {"double tie to even (up)", B(0x3fff, 0x8000000000000C00ull), 0x3f800000,
     0x3ff0000000000002ull},
    {"rounds up to the next binade", B(0x3fff, ~0ull), 0x40000000, 0x4000000000000000ull},
    {"float overflow", B(0x407f, 0xFFFFFF8000000000ull), 0x7f800000, 0x47fffffff0000000ull},
    {"largest float", B(0x407e, 0xFFFFFF7FFFFFFFFFull), 0x7f7fffff, 0x47efffffefffffffull + 1},
    {"float denormal tie (up)", B(0x3f6a, 0xC000000000000000ull), 0x00000002,
     0x36a8000000000000ull},
    {"float denormal tie (down)", B(0x3f6b, 0xA000000000000000ull), 0x00000002,
     0x36b4000000000000ull},
    {"float least denormal, half of it", B(0x3f69, I), 0x00000000, 0x3690000000000000ull},
    {"double least denormal, above half", B(0x3bcd, I + 1), 0x00000000, 0x0000000000000001ull},
    {"extended denormal", MinDenormal, 0x00000000, 0x0000000000000000ull},
    {"-0", MinusZero, 0x80000000, 0x8000000000000000ull},
    {"-inf", MinusInf, 0xff800000, 0xfff0000000000000ull},
    {"NaN payload truncated, quieted", B(0xffff, 0x8000040000000801ull), 0xffc00004,
     0xfff8000080000001ull},
    {"unnormal", Unnormal, 0xffc00000, 0xfff8000000000000ull},
};

// The "largest float" row shows why float must be rounded straight from x. It lies one bit below
// the midpoint between the largest float and 2^128, so it rounds down. Going through double would
// first land on the midpoint, and the second rounding would then give infinity.
TEST(SoftExtendedTest, ToFloatAndDoubleRoundOnce) {
  for (const NarrowCase& c : NarrowCases) {
    const SoftExtended x = SoftExtended::FromBits(c.x);
    const float f = float(x);
    const double d = double(x);
    uint32_t fb;
    uint64_t db;
    // Copying the bytes shows the sign of zero and the NaN payload, which a floating comparison
    // would not.
    std::memcpy(&fb, &f, 4);
    std::memcpy(&db, &d, 8);
    EXPECT_EQ(fb, c.f) << c.what;
    EXPECT_EQ(db, c.d) << c.what;
#if defined(__x86_64__)
    const float hf = float(X87(c.x));
    const double hd = double(X87(c.x));
    std::memcpy(&fb, &hf, 4);
    std::memcpy(&db, &hd, 8);
    EXPECT_EQ(fb, c.f) << c.what << " (x87)";
    EXPECT_EQ(db, c.d) << c.what << " (x87)";
#endif
  }
}

// The wider exponent range makes narrow denormals normal: the least float denormal, 2^-149,
// becomes 0x3f6a:I. NaN payloads move up by the dropped width, 40 bits from float and 11 from
// double, and the quiet bit is set, so 0x7f800001 gives 0xC000010000000000.
TEST(SoftExtendedTest, WideningIsExactAndQuietsNaNs) {
  const struct {
    uint32_t f;
    ExtendedBits x;
  } floats[] = {{0x3f800000, One},
                {0x00000001, B(0x3f6a, I)},
                {0x80000000, MinusZero},
                {0x7f800000, PlusInf},
                {0x7f800001, B(0x7fff, 0xC000010000000000ull)},
                {0xffa00000, B(0xffff, 0xE000000000000000ull)}};
  for (const auto& c : floats) {
    float f;
    std::memcpy(&f, &c.f, 4);
    EXPECT_EQ(Hex(SoftExtended(f).Bits()), Hex(c.x)) << std::hex << c.f;
  }
  const struct {
    uint64_t d;
    ExtendedBits x;
  } doubles[] = {{0x0000000000000001ull, B(0x3bcd, I)},
                 {0x7ff0000000000001ull, B(0x7fff, 0xC000000000000800ull)},
                 {0xbff8000000000000ull, B(0xbfff, 0xC000000000000000ull)}};
  for (const auto& c : doubles) {
    double d;
    std::memcpy(&d, &c.d, 8);
    EXPECT_EQ(Hex(SoftExtended(d).Bits()), Hex(c.x)) << std::hex << c.d;
  }
  EXPECT_EQ(Hex(SoftExtended(-1).Bits()), Hex(MinusOne));
  EXPECT_EQ(Hex(SoftExtended(0).Bits()), Hex(Zero));
  // The least 64-bit integer has a magnitude of 2^63, which no positive long long can hold, so a
  // conversion must not simply negate it. It is written as a subtraction because the literal
  // itself would not fit.
  EXPECT_EQ(Hex(SoftExtended(-9223372036854775807LL - 1).Bits()), Hex(B(0xc03e, I)));
  // All 64 bits set fill the significand exactly, so even the largest unsigned value converts
  // without rounding.
  EXPECT_EQ(Hex(SoftExtended(~0ull).Bits()), Hex(B(0x403e, ~0ull)));
  // An unsigned 32-bit operand must not be read as -1: the result is positive with exponent 2^31.
  EXPECT_EQ(Hex(SoftExtended(4294967295u).Bits()), Hex(B(0x401e, 0xFFFFFFFF00000000ull)));
}

// Casts truncate toward zero, while LRint and LLRint round to nearest even. Out-of-range values,
// infinities, NaNs and unsupported encodings give the most negative integer of the target type.
// The range is judged separately for each type: 2^31 is already indefinite as int but exact as
// long long.
TEST(SoftExtendedTest, IntegerConversionsAndTheIndefinite) {
  const struct {
    ExtendedBits x;
    int i;
    long long l, rint;
  } cases[] = {
      {B(0x4000, 0xE000000000000000ull), 3, 3, 4},     // 3.5
      {B(0xc000, 0xA000000000000000ull), -2, -2, -2},  // -2.5: tie to even
      {B(0xbffe, 0xFFFFFFFFFFFFFFFFull), 0, 0, -1},    // just above -1
      {B(0x401d, 0xFFFFFFFE00000000ull), 2147483647, 2147483647, 2147483647},
      {B(0x401e, I), -2147483647 - 1, 2147483648LL, 2147483648LL},  // 2^31: int overflows
      {B(0xc01e, I), -2147483647 - 1, -2147483648LL, -2147483648LL},
      // 2^63 - 1/2: truncates to 2^63 - 1, rounds to 2^63 (even), which overflows
      {B(0x403d, ~0ull), -2147483647 - 1, 9223372036854775807LL, -9223372036854775807LL - 1},
      {B(0x403e, I), -2147483647 - 1, -9223372036854775807LL - 1, -9223372036854775807LL - 1},
      {Qnan1, -2147483647 - 1, -9223372036854775807LL - 1, -9223372036854775807LL - 1},
      {PlusInf, -2147483647 - 1, -9223372036854775807LL - 1, -9223372036854775807LL - 1},
      {Unnormal, -2147483647 - 1, -9223372036854775807LL - 1, -9223372036854775807LL - 1},
      {PseudoDenormal, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const SoftExtended x = SoftExtended::FromBits(c.x);
    EXPECT_EQ(int(x), c.i) << Hex(c.x);
    // Shares its expectation with long long, so rows such as 2^31 need a 64-bit long.
    EXPECT_EQ(long(x), c.l) << Hex(c.x);
    EXPECT_EQ((long long)x, c.l) << Hex(c.x);
    EXPECT_EQ(LRint(x), c.rint) << Hex(c.x);
    EXPECT_EQ(LLRint(x), c.rint) << Hex(c.x);
  }
}

TEST(SoftExtendedTest, ComparisonsAndClassification) {
  const SoftExtended one = S(0x3fff, I), nan = S(0x7fff, 0xC000000000000000ull),
                     un = S(0x3fff, 0x4000000000000000ull);
  const SoftExtended pd = SoftExtended::FromBits(PseudoDenormal),
                     minNormal = SoftExtended::FromBits(MinNormal);
  EXPECT_TRUE(SoftExtended::FromBits(Zero) == SoftExtended::FromBits(MinusZero));
  EXPECT_FALSE(SoftExtended::FromBits(MinusZero) < SoftExtended::FromBits(Zero));
  EXPECT_TRUE(SoftExtended::FromBits(MinusZero) <= SoftExtended::FromBits(Zero));
  // Unsupported encodings must be unordered just like a real NaN, even against themselves, and the
  // pseudo-infinity must not be classified as infinite.
  for (const SoftExtended u : {nan, un, SoftExtended::FromBits(PseudoInf)}) {
    EXPECT_FALSE(u == u);
    EXPECT_TRUE(u != u);
    EXPECT_FALSE(u < one || u > one || u <= one || u >= one);
    EXPECT_TRUE(IsNan(u));
    EXPECT_FALSE(IsFinite(u) || IsInf(u));
  }
  EXPECT_TRUE(minNormal < pd);  // worth exponent 1
  // Equality goes by value: the two encodings differ in the exponent field, 0 and 1, yet stand for
  // the same number.
  EXPECT_TRUE(pd == S(1, PseudoDenormal.Significand));
  EXPECT_TRUE(-one < SoftExtended::FromBits(MinDenormal));
  // For negative numbers the larger magnitude is the smaller value, so the significand comparison
  // must be reversed.
  EXPECT_TRUE(S(0xbfff, I + 1) < -one);
  EXPECT_TRUE(IsInf(SoftExtended::FromBits(MinusInf)) &&
              !IsFinite(SoftExtended::FromBits(MinusInf)));
  EXPECT_TRUE(IsFinite(pd) && IsFinite(SoftExtended::FromBits(MinDenormal)) && !IsNan(pd));
  // Negation and Fabs touch the sign bit even of a NaN and leave its payload alone.
  EXPECT_EQ(Hex((-nan).Bits()), Hex(B(0xffff, 0xC000000000000000ull)));
  EXPECT_EQ(Hex(Fabs(SoftExtended::FromBits(MinusQnan1)).Bits()), Hex(Qnan1));
}

TEST(SoftExtendedTest, FrexpAndLdexp) {
  // Starts at a value none of the cases expect, so a call that failed to store the exponent would
  // be noticed.
  int e = 99;
  // 0x4001:C000... is 6, split as 0.75 * 2^3; a fraction in [0.5, 1) has exponent field 0x3ffe.
  EXPECT_EQ(Hex(Frexp(S(0x4001, 0xC000000000000000ull), &e).Bits()),
            Hex(B(0x3ffe, 0xC000000000000000ull)));
  EXPECT_EQ(e, 3);
  // A denormal is normalised first: 2^-16445 is 0.5 * 2^-16444.
  EXPECT_EQ(Hex(Frexp(SoftExtended::FromBits(MinDenormal), &e).Bits()), Hex(B(0x3ffe, I)));
  EXPECT_EQ(e, -16444);
  // Frexp does not treat the unnormal as invalid: it replaces the exponent and keeps the
  // significand, unlike Ldexp below, which returns the default NaN.
  EXPECT_EQ(Hex(Frexp(SoftExtended::FromBits(Unnormal), &e).Bits()),
            Hex(B(0x3ffe, 0x4000000000000000ull)));
  EXPECT_EQ(e, 1);
  EXPECT_EQ(Hex(Frexp(SoftExtended::FromBits(Snan1), &e).Bits()), Hex(Qnan1));
  EXPECT_EQ(e, 0);
  EXPECT_EQ(Hex(Frexp(SoftExtended::FromBits(MinusZero), &e).Bits()), Hex(MinusZero));

  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(One), -16445).Bits()), Hex(MinDenormal));
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(One), -16446).Bits()), Hex(Zero));  // tie to even
  // 1.5 * 2^-16446 is 0.75 of the least denormal, so it rounds up, where exactly half went to
  // zero.
  EXPECT_EQ(Hex(Ldexp(S(0x3fff, 0xC000000000000000ull), -16446).Bits()), Hex(MinDenormal));
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(One), 16384).Bits()), Hex(PlusInf));
  // The most negative int must not wrap the exponent arithmetic; the result underflows and keeps
  // its sign.
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(MinusOne), -2147483647 - 1).Bits()), Hex(MinusZero));
  // Scaling by 2^0 is not a plain copy: the pseudo-denormal still comes out in its normalised
  // encoding.
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(PseudoDenormal), 0).Bits()), Hex(B(1, I + 1)));
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(Unnormal), 1).Bits()), Hex(DefaultNaN));
  EXPECT_EQ(Hex(Ldexp(SoftExtended::FromBits(Snan1), 1).Bits()), Hex(Qnan1));
}

// Everything works in constant expressions, the slow paths included.
static_assert((SoftExtended(1) / SoftExtended(3)).Bits() == B(0x3ffd, 0xAAAAAAAAAAAAAAABull));
static_assert(Sqrt(SoftExtended(2)).Bits() == B(0x3fff, 0xB504F333F9DE6484ull));
// 0.75 of a unit rounds up to one unit, which exercises the denormal rounding path at compile
// time.
static_assert((SoftExtended::FromBits(MinDenormal) * SoftExtended(0.75)).Bits() == MinDenormal);
// Widening is exact, so going through the extended type gives the same float and double as a
// direct conversion.
static_assert(float(SoftExtended(0.1)) == 0.1f && double(SoftExtended(0.1f)) == double(0.1f));
static_assert(int(SoftExtended(-2.75)) == -2 && LRint(SoftExtended(2.5)) == 2 &&
              SoftExtended(2) > 1.5);
static_assert((SoftExtended::FromBits(Qnan1) + SoftExtended::FromBits(Snan1)).Bits() == Qnan1);

#if defined(__x86_64__)
// 10^5 random cases of each operation against the hardware (the long run does 10^8).
TEST(SoftExtendedTest, MatchesTheHardwareOnRandomOperands) {
  // The loop casts each index to an Op and uses it to look up OpNames, so the enumerators must run
  // from 0 without gaps and in the order of the names.
  for (int op = 0; op < oracle::OpCount; ++op) {
    const oracle::Outcome out = oracle::Check(oracle::Op(op), 7, 100000);
    EXPECT_EQ(out.Mismatches, 0u) << oracle::OpNames[op] << ": " << out.First;
  }
}
#endif

}  // namespace
}  // namespace idealgas
