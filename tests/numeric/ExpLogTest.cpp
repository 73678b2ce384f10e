// The correctly rounded ExpBits and LogBits (numeric/CorrectlyRoundedExpLog.h): special
// values, and finite cases against their correctly rounded results.  The expected bits of
// the finite cases come from mpmath at 1000 bits through tests/numeric/explog_reference.py:
// feed it the lines "exp 3fff.8000000000000000" (the function, then sign-exponent and
// significand in hex) and it appends the result.
// LibraryExpBits and LibraryLogBits: special values and a table of the library's results.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "numeric/CorrectlyRoundedExpLog.h"
#include "numeric/ExpLog.h"
#include "numeric/LibraryExpLog.h"

namespace idealgas {
namespace {

enum Function { E, L, LE, LL };  // e^x, ln x; the same as the x86-64 library computes them

struct Case {
  const char* note;
  Function f;
  ExtendedBits x, expected;  // {significand, sign and exponent}
};

ExtendedBits Apply(Function f, ExtendedBits x) {
  switch (f) {
    case E: return correctly_rounded::ExpBits(x);
    case L: return correctly_rounded::LogBits(x);
    case LE: return LibraryExpBits(x);
    case LL: return LibraryLogBits(x);
  }
  return {};
}
const char* Name(Function f) {
  return f == E ? "exp " : f == L ? "ln " : f == LE ? "expl " : "logl ";
}

std::string Show(ExtendedBits b) {
  char s[32];
  std::snprintf(s, sizeof s, "%04x.%016llx", b.SignExponent, (unsigned long long)b.Significand);
  return s;
}

void ExpectAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const ExtendedBits got = Apply(c->f, c->x);
    EXPECT_EQ(Show(got), Show(c->expected)) << Name(c->f) << Show(c->x) << ": " << c->note;
  }
}

constexpr uint64_t Int = ExtendedIntegerBit;
constexpr ExtendedBits One{Int, 0x3fff};
constexpr ExtendedBits PlusInf{Int, 0x7fff}, MinusInf{Int, 0xffff};
constexpr ExtendedBits DomainNan{0xc000000000000000u, 0x7fff};   // the library's ln(-1)
constexpr ExtendedBits Indefinite{0xc000000000000000u, 0xffff};  // the x87's

// As the x86-64 C library gives them (checked on the hardware by the test below).
constexpr Case Specials[] = {
    {"+0", E, {0, 0x0000}, One},
    {"-0", E, {0, 0x8000}, One},
    {"least denormal", E, {1, 0x0000}, One},
    {"-least denormal", E, {1, 0x8000}, One},
    {"pseudo-denormal", E, {Int | 1, 0x0000}, One},
    {"+inf", E, PlusInf, PlusInf},
    {"-inf", E, MinusInf, {0, 0}},
    {"quiet NaN keeps payload", E, {0xc000000000001234u, 0x7fff}, {0xc000000000001234u, 0x7fff}},
    {"-quiet NaN keeps sign", E, {0xc000000000001234u, 0xffff}, {0xc000000000001234u, 0xffff}},
    {"signalling NaN quieted", E, {Int | 0x1234, 0x7fff}, {0xc000000000001234u, 0x7fff}},
    {"-signalling NaN quieted", E, {Int | 0x1234, 0xffff}, {0xc000000000001234u, 0xffff}},
    {"pseudo-NaN as +inf", E, {0x4000000000001234u, 0x7fff}, PlusInf},
    {"-pseudo-infinity as -inf", E, {0, 0xffff}, {0, 0}},
    {"unnormal", E, {0x4000000000000000u, 0x3fff}, Indefinite},
    {"unnormal beyond 2^15 taken as 2^15", E, {0x4000000000000000u, 0x4010}, PlusInf},
    {"-unnormal beyond 2^15", E, {0x4000000000000000u, 0xc010}, {0, 0}},
    {"unnormal below 2^-67", E, {0x4000000000000000u, 0x3f00}, Indefinite},
    {"2^14", E, {Int, 0x400d}, PlusInf},
    {"-2^14", E, {Int, 0xc00d}, {0, 0}},
    {"+0", L, {0, 0x0000}, MinusInf},
    {"-0", L, {0, 0x8000}, MinusInf},
    {"1", L, One, {0, 0}},
    {"+inf", L, PlusInf, PlusInf},
    {"-inf", L, MinusInf, DomainNan},
    {"-1", L, {Int, 0xbfff}, DomainNan},
    {"-least denormal", L, {1, 0x8000}, DomainNan},
    {"-quiet NaN keeps sign", L, {0xc000000000001234u, 0xffff}, {0xc000000000001234u, 0xffff}},
    {"signalling NaN quieted", L, {Int | 0x1234, 0x7fff}, {0xc000000000001234u, 0x7fff}},
    {"pseudo-infinity", L, {0, 0x7fff}, Indefinite},
    {"-unnormal", L, {0x4000000000000000u, 0xbfff}, Indefinite},
    {"-unnormal beyond -2", L, {0x4000000000000000u, 0xc010}, Indefinite},
    {"-pseudo-infinity", L, {0, 0xffff}, Indefinite},
    {"-pseudo-denormal", L, {Int | 1, 0x8000}, DomainNan},
};

TEST(ExpLog, SpecialValues) { ExpectAll(std::begin(Specials), std::end(Specials)); }

// The reproduction of the library's algorithm gives the same special values.
TEST(LibraryExpLog, SpecialValues) {
  for (const Case& c : Specials) {
    const Function f = c.f == E ? LE : LL;
    EXPECT_EQ(Show(Apply(f, c.x)), Show(c.expected)) << Name(f) << Show(c.x) << ": " << c.note;
  }
}

// The library's results, from expl and logl on this machine (an AMD EPYC), where the
// reproduction agrees.  "CR" marks where they are the correctly rounded result too.
// Not here: V 100 600 9999999 (3fab.cd15b2c69424bbcd), whose ln 2 log2 V is 0.535
// units above ...2d4f: the processor's fyl2x gives ...2d4f, exact rounding ...2d50.
constexpr Case Library[] = {
    // the golden setups' volumes V (N, T/K, P/Pa), ln V, and e^(ln V / 3)
    {"V 100 300 100000", LL, {0xa038f29e54b60767u, 0x3fb1}, {0xd75d21416f5e0204u, 0xc004}},
    {"edge 100 300 100000, CR", LE, {0x8f936b80f4e956adu, 0xc003}, {0x89f29bec4a55735cu, 0x3fe5}},
    {"V 500 500 1000000, CR", LL, {0x8584ca2e9bed062cu, 0x3fb1}, {0xd817d3c1fe82b5b5u, 0xc004}},
    {"edge 500 500 1000000, CR", LE, {0x900fe281545723ceu, 0xc003}, {0x81d051c9c033ad57u, 0x3fe5}},
    {"V 1000 80 50000, CR", LL, {0xd5a1437dc64809e0u, 0x3fb3}, {0xd0aafa609d81cd0fu, 0xc004}},
    {"edge 1000 80 50000, CR", LE, {0x8b1ca6eb13abde0au, 0xc003}, {0xf1044e22837ec48au, 0x3fe5}},
    {"V 400 250 200000, CR", LL, {0x8584ca2e9bed062bu, 0x3fb2}, {0xd5520b621f3b77cfu, 0xc004}},
    {"edge 400 250 200000, CR", LE, {0x8e36b2416a27a535u, 0xc003}, {0xa38e194e9a51cb71u, 0x3fe5}},
    {"V 2600 300 9999999, CR", LL, {0xa6a1a141585dd897u, 0x3faf}, {0xdcc08880f6a904d0u, 0xc004}},
    {"edge 2600 300 9999999", LE, {0x932b05ab4f1b588bu, 0xc003}, {0xb017215e83db7226u, 0x3fe4}},
    {"edge 100 600 9999999, CR", LE, {0x9a02070f0a4a1e35u, 0xc003}, {0x95c770a8cf77bee5u, 0x3fe3}},
    {"V 100 1 9999999, CR", LL, {0xaf01730233528bc7u, 0x3fa2}, {0x804cbfa867a621afu, 0xc005}},
    {"edge 100 1 9999999", LE, {0xab10ff8b34dd823fu, 0xc003}, {0x8e10f0a8adc84c44u, 0x3fe0}},
    {"V 2600 1 9999999, CR", LL, {0x8e312d71c9b31191u, 0x3fa7}, {0xf39134db573edcf9u, 0xc004}},
    {"edge 2600 1 9999999, CR", LE, {0xa260cde78f7f3dfbu, 0xc003}, {0xd26f6bc607894962u, 0x3fe1}},
    {"V 1 999 1", LL, {0x82424c3ef89e7cc4u, 0x3fbd}, {0xb6ebbeaf20ce135bu, 0xc004}},
    {"edge 1 999 1, CR", LE, {0xf3e4fe3ed66819cfu, 0xc002}, {0x80bfa497c2457d08u, 0x3fe9}},
    // away from the correctly rounded result elsewhere
    {"1/e", LE, {Int, 0xbfff}, {0xbc5ab1b16779be36u, 0x3ffd}},
    {"1e-30", LL, {0xa2425ff75e14fc32u, 0x3f9b}, {0x8a27b4ffcffe2156u, 0xc005}},
    {"1e4000", LL, {0xd1ba8323fe558c61u, 0x73e6}, {0x8fe95c8a78a8b80fu, 0x400c}},
    // fyl2xp1 for |x - 1| <= 0.29 (as a double), fyl2x beyond
    {"1 + 2^-63, CR", LL, {Int | 1, 0x3fff}, {0xffffffffffffffffu, 0x3fbf}},
    {"1 - 2^-64, CR", LL, {0xffffffffffffffffu, 0x3ffe}, {Int, 0xbfbf}},
    {"1 + 2^-40, CR", LL, {0x8000000000800000u, 0x3fff}, {0xffffffffff800000u, 0x3fd6}},
    {"1 - 2^-20, CR", LL, {0xfffff00000000000u, 0x3ffe}, {0x80000400002aaaadu, 0xbfeb}},
    {"last below 1.29, CR", LL, {0xa51eb851eb851eb8u, 0x3fff}, {0x8260770030dad715u, 0x3ffd}},
    {"first above 1.29, CR", LL, {0xa51eb851eb851eb9u, 0x3fff}, {0x8260770030dad718u, 0x3ffd}},
    {"first above 0.71, CR", LL, {0xb5c28f5c28f5c290u, 0x3ffe}, {0xaf5ae3c83f264695u, 0xbffd}},
    {"last below 0.71, CR", LL, {0xb5c28f5c28f5c28eu, 0x3ffe}, {0xaf5ae3c83f26469bu, 0xbffd}},
    {"1/2, CR", LL, {Int, 0x3ffe}, {0xb17217f7d1cf79acu, 0xbffe}},
    // large and tiny arguments
    {"2^-67: the full computation, CR", LE, {Int, 0x3fbc}, One},
    {"below 2^-67: 1 + x, CR", LE, {0xffffffffffffffffu, 0x3fbb}, One},
    {"11356.5, CR", LE, {0xb172000000000000u, 0x400c}, {0xfa13dba329dd768du, 0x7ffe}},
    {"11357.2 overflows", LE, {0xb174cccccccccccdu, 0x400c}, PlusInf},
    {"-11355, CR", LE, {0xb16c000000000000u, 0xc00c}, {0x92cf78ab801959c5u, 0x0001}},
    {"-11390.5: denormal, CR", LE, {0xb1fa000000000000u, 0xc00c}, {0xfce, 0x0000}},
    {"-11400 underflows", LE, {0xb220000000000000u, 0xc00c}, {0, 0}},
    {"32767", LE, {0xfffe000000000000u, 0x400d}, PlusInf},
    {"-1e10 taken as -2^15", LE, {0x9502f90000000000u, 0xc020}, {0, 0}},
    {"largest finite, CR", LL, {0xffffffffffffffffu, 0x7ffe}, {0xb17217f7d1cf79acu, 0x400c}},
    {"least denormal, CR", LL, {1, 0x0000}, {0xb21b38b6aa03736cu, 0xc00c}},
    {"denormal, CR", LL, {0x123456789, 0x0000}, {0xb1c1fb7de86ff5dfu, 0xc00c}},
    {"pseudo-denormal, CR", LL, {Int | 1, 0x0000}, {0xb16c8c671210eb30u, 0xc00c}},
};

TEST(LibraryExpLog, Results) { ExpectAll(std::begin(Library), std::end(Library)); }

// Correctly rounded (mpmath); "library" marks where the x86-64 C library is one unit off.
constexpr Case Finite[] = {
    // exact and near-exact
    {"e", E, One, {0xadf85458a2bb4a9bu, 0x4000}},
    {"1/e, library", E, {Int, 0xbfff}, {0xbc5ab1b16779be35u, 0x3ffd}},
    {"e^2", E, {Int, 0x4000}, {0xec7325c6a6ed6e62u, 0x4001}},
    {"nearest ln 2", E, {0xb17217f7d1cf79acu, 0x3ffe}, {Int, 0x4000}},
    {"ln 2", L, {Int, 0x4000}, {0xb17217f7d1cf79acu, 0x3ffe}},
    {"ln 1/2", L, {Int, 0x3ffe}, {0xb17217f7d1cf79acu, 0xbffe}},
    {"nearest e", L, {0xadf85458a2bb4a9bu, 0x4000}, One},
    {"ln 10", L, {0xa000000000000000u, 0x4002}, {0x935d8dddaaa8ac17u, 0x4000}},
    // near 1: the units either side of 1 differ by a factor 2
    {"2^-70 below the series", E, {0xffffffffffffffffu, 0x3fb9}, One},
    {"2^-69", E, {Int, 0x3fba}, One},
    {"2^-64: just above the midpoint over 1, library", E, {Int, 0x3fbf}, {Int | 1, 0x3fff}},
    {"-2^-64", E, {Int, 0xbfbf}, {0xffffffffffffffffu, 0x3ffe}},
    {"-2^-65: just above the midpoint under 1", E, {Int, 0xbfbe}, One},
    {"2^-63", E, {Int, 0x3fc0}, {Int | 1, 0x3fff}},
    {"-2^-63", E, {Int, 0xbfc0}, {0xfffffffffffffffeu, 0x3ffe}},
    {"1 + 2^-63", L, {Int | 1, 0x3fff}, {0xffffffffffffffffu, 0x3fbf}},
    {"1 - 2^-64", L, {0xffffffffffffffffu, 0x3ffe}, {Int, 0xbfbf}},
    {"1 + 2^-62", L, {Int | 2, 0x3fff}, {0xfffffffffffffffeu, 0x3fc0}},
    {"1 - 2^-63", L, {0xfffffffffffffffeu, 0x3ffe}, {Int | 1, 0xbfc0}},
    {"below sqrt 2", L, {0xb504f333f9de6484u, 0x3fff}, {0xb17217f7d1cf79abu, 0x3ffd}},
    {"above sqrt 2", L, {0xb504f333f9de6485u, 0x3fff}, {0xb17217f7d1cf79aeu, 0x3ffd}},
    // the ends of the range
    {"e^10000", E, {0x9c40000000000000u, 0x400c}, {0xf7598c1ee6cacf8au, 0x7859}},
    {"e^-10000", E, {0x9c40000000000000u, 0xc00c}, {0x8479f29f94542ce4u, 0x07a4}},
    {"largest finite", E, {0xb17217f7d1cf79abu, 0x400c}, {0xffffffffffffcd87u, 0x7ffe}},
    {"least overflowing", E, {0xb17217f7d1cf79acu, 0x400c}, PlusInf},
    {"12000 overflows", E, {0xbb80000000000000u, 0x400c}, PlusInf},
    {"below 2^14", E, {0xffffffffffffffffu, 0x400d}, PlusInf},
    {"least normal result", E, {0xb16c8c671210eb2fu, 0xc00c}, {0x8000000000001f91u, 0x0001}},
    {"largest denormal results, library",
     E,
     {0xb16c8c671210eb30u, 0xc00c},
     {0x7fffffffffffff91u, 0x0000}},
    {"denormal, library", E, {0xb16c8c671210eb31u, 0xc00c}, {0x7fffffffffffdf91u, 0x0000}},
    {"denormal of 14 bits", E, {0xb1f6000000000000u, 0xc00c}, {0x2af5, 0x0000}},
    {"least denormal", E, {0xb21dfe7f09e2baa9u, 0xc00c}, {1, 0x0000}},
    {"below half the least denormal", E, {0xb21dfe7f09e2baaau, 0xc00c}, {0, 0}},
    {"-12000 underflows", E, {0xbb80000000000000u, 0xc00c}, {0, 0}},
    {"largest finite", L, {0xffffffffffffffffu, 0x7ffe}, {0xb17217f7d1cf79acu, 0x400c}},
    {"least normal", L, {Int, 0x0001}, {0xb16c8c671210eb30u, 0xc00c}},
    {"least denormal", L, {1, 0x0000}, {0xb21b38b6aa03736cu, 0xc00c}},
    {"largest denormal", L, {0x7fffffffffffffffu, 0x0000}, {0xb16c8c671210eb30u, 0xc00c}},
    {"pseudo-denormal", L, {Int | 1, 0x0000}, {0xb16c8c671210eb30u, 0xc00c}},
    // the program's: volumes V of setups (N, T/K, P/Pa) and their e^(ln V / 3)
    {"V 100 300 1e5, library", L, {0xa038f29e54b60767u, 0x3fb1}, {0xd75d21416f5e0203u, 0xc004}},
    {"V 1 999 1, library", L, {0x82424c3ef89e7cc4u, 0x3fbd}, {0xb6ebbeaf20ce135au, 0xc004}},
    {"V 2600 300 1e5, library", L, {0x822e4520a4d3e604u, 0x3fb6}, {0xca54d6cbf7509b9du, 0xc004}},
    {"V 1904 671 7620079, library",
     L,
     {0xb31610c4daf1f4f3u, 0x3fb0},
     {0xd9b0eff17aee805bu, 0xc004}},
    {"V 2600 300 9999999", L, {0xa6a1a141585dd897u, 0x3faf}, {0xdcc08880f6a904d0u, 0xc004}},
    {"V 100 1 9999999", L, {0xaf01730233528bc7u, 0x3fa2}, {0x804cbfa867a621afu, 0xc005}},
    {"edge 2600 300 9999999, library",
     E,
     {0x932b05ab4f1b588bu, 0xc003},
     {0xb017215e83db7225u, 0x3fe4}},
    {"edge 100 1 9999999, library",
     E,
     {0xab10ff8b34dd823fu, 0xc003},
     {0x8e10f0a8adc84c43u, 0x3fe0}},
    {"edge 1 999 1 from our ln V", E, {0xf3e4fe3ed66819cdu, 0xc002}, {0x80bfa497c2457d18u, 0x3fe9}},
    {"edge 100 300 1e5", E, {0x8f936b80f4e956adu, 0xc003}, {0x89f29bec4a55735cu, 0x3fe5}},
    {"edge 2029 865 3243291, library",
     E,
     {0x8e5fbcd474ceac0eu, 0xc003},
     {0xa04f62d3a5ca0b7du, 0x3fe5}},
    // the theory curve's: M / (T 2 pi R), its ln * 3 / 2, and -E / kT of a bin
    {"oxygen at 3 K, library", L, {0xd61a69602b400a33u, 0x3ff2}, {0x87f19ae47d14a157u, 0xc002}},
    {"oxygen at 5 K, library", E, {0xd82ceb929c6e2f40u, 0xc002}, {0xb6000410f2e18067u, 0x3feb}},
    {"bin 1 at 1 K, library", E, {0xc128da0c04bd9a1fu, 0xc002}, {0xbfc0a9afcb363645u, 0x3fed}},
};

TEST(ExpLog, CorrectlyRounded) { ExpectAll(std::begin(Finite), std::end(Finite)); }

// Arguments over the whole range: the first computation (4 limbs) and the finer ones
// round alike wherever they are decided (a fault in a limb's carry or in the error
// bound shows here), and the first decides all of them.
TEST(ExpLog, PrecisionsAgree) {
  std::mt19937_64 rng(20260101);
  int undecidedFirst = 0;
  for (int i = 0; i < 1500; ++i) {
    const uint64_t significand = rng() | Int;
    const ExtendedBits expArgument{significand,
                                   uint16_t((0x3fb0 + rng() % 0x5d) | (rng() & 0x8000))};
    const ExtendedBits logArgument{significand, uint16_t(rng() % 0x7fff)};
    for (Function f : {E, L}) {
      const ExtendedBits x = f == E ? expArgument : logArgument;
      bool undecided[3];
      ExtendedBits r[3];
      const int limbs[3] = {4, 8, 16};
      const auto at = f == E ? correctly_rounded::ExpBitsAt : correctly_rounded::LogBitsAt;
      for (int k = 0; k < 3; ++k) r[k] = at(limbs[k], x, &undecided[k]);
      undecidedFirst += undecided[0];
      for (int k = 1; k < 3; ++k) {
        if (undecided[0] || undecided[k]) continue;
        EXPECT_EQ(Show(r[k]), Show(r[0])) << (f == E ? "exp " : "ln ") << Show(x) << limbs[k];
      }
      EXPECT_EQ(Show(Apply(f, x)), Show(r[0]));
    }
  }
  EXPECT_EQ(undecidedFirst, 0);
}

#if defined(__x86_64__)

// The special values and the table of the library's results are the library's own.
TEST(ExpLogAgainstLibrary, SpecialValues) {
  for (const Case& c : Specials) {
    const long double x = test::X87(c.x);
    const ExtendedBits library = test::X87Bits(c.f == E ? expl(x) : logl(x));
    EXPECT_EQ(Show(Apply(c.f, c.x)), Show(library)) << c.note;
  }
  for (const Case& c : Library) {
    const long double x = test::X87(c.x);
    EXPECT_EQ(Show(c.expected), Show(test::X87Bits(c.f == LE ? expl(x) : logl(x)))) << c.note;
  }
}

// Some 10^4 volumes of setups: every particle count at three temperatures and pressures,
// then random setups.  The library is off by one unit in a quarter of the ln V and a
// tenth of the e^(ln V / 3) (the long comparison, label long, counts them on 10^7):
// never more.
TEST(ExpLogAgainstLibrary, VolumesWithinOneUnit) {
  test::VolumeTallies t;
  constexpr int temperatures[] = {1, 300, 999};
  constexpr int32_t pressures[] = {9999999, 101325, 1};
  for (int n = 1; n <= 2600; ++n) t.Add(n, temperatures[n % 3], pressures[n % 3]);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 7400; ++i)
    t.Add(int(rng() % 2600) + 1, int(rng() % 999) + 1, int32_t(rng() % 9999999) + 1);
  for (const test::Tally* tally :
       {&t.Log, &t.Exp, &t.Edge, &t.ModelLogT, &t.ModelExpT, &t.ModelEdge})
    tally->Print(false);
  EXPECT_EQ(t.Log.compared, 10000);
  EXPECT_EQ(t.Log.beyondOneUnit, 0);
  EXPECT_EQ(t.Exp.beyondOneUnit, 0);
  // The reproduction of the library's algorithm is off only where the processor's
  // instruction is (by one unit, in some 2% of the logs and 0.5% of the exps): far
  // less often than the correctly rounded functions.
  EXPECT_EQ(t.ModelLogT.beyondOneUnit, 0);
  EXPECT_EQ(t.ModelExpT.beyondOneUnit, 0);
  EXPECT_LT(t.ModelLogT.differ * 5, t.Log.differ);
  EXPECT_LT(t.ModelExpT.differ * 5, t.Exp.differ);
}

#endif  // __x86_64__

}  // namespace
}  // namespace idealgas
