// The correctly rounded e^x and ln x, and the x87 instructions the program's e^x and
// ln x are composed of (each its exact value rounded once), against MPFR: some 5000
// random arguments over the ranges the program gives them and out to the edges of the
// extended format, every result the same bits as MPFR's round to nearest at 64 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/CorrectlyRoundedExpLog.h"
#include "numeric/X87Instructions.h"
#include "numeric/oracles/Mpfr.h"

namespace idealgas {
namespace {

using test::Mpfr;
using test::Nearest;
using test::SetExtended;
using test::Show;

enum Function { Exp, Log, Fyl2x, Fyl2xp1, F2xm1 };

constexpr ExtendedBits Ln2Rounded{0xb17217f7d1cf79acu, 0x3ffe};  // what the library gives y

ExtendedBits Ours(Function f, ExtendedBits x) {
  switch (f) {
    case Exp: return correctly_rounded::ExpBits(x);
    case Log: return correctly_rounded::LogBits(x);
    case Fyl2x: return x87::Fyl2x(x, Ln2Rounded);
    case Fyl2xp1: return x87::Fyl2xp1(x, Ln2Rounded);
    case F2xm1: return x87::F2xm1(x);
  }
  return {};
}

// The extended value nearest to an exact value that approximate(b) computes at b's
// precision p within 2^(E(b) - p + slack) (E(b) the exponent of b): at 256 bits, then
// finer until MPFR can tell which way it rounds.  (Results here are normal.)
template <class Approximate>
ExtendedBits NearestOf(Approximate approximate, int slack) {
  for (mpfr_prec_t p = 256;; p *= 4) {
    Mpfr b(p);
    approximate(b.v);
    if (mpfr_zero_p(b) || mpfr_can_round(b, p - slack, MPFR_RNDN, MPFR_RNDZ, 65))
      return Nearest([&](mpfr_ptr y, mpfr_rnd_t rounding) { return mpfr_set(y, b, rounding); });
  }
}

ExtendedBits Oracle(Function f, ExtendedBits argument) {
  Mpfr x(64), y(64);
  SetExtended(x, argument);
  SetExtended(y, Ln2Rounded);
  switch (f) {
    case Exp: return Nearest([&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_exp(r, x, rnd); });
    case Log: return Nearest([&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_log(r, x, rnd); });
    case Fyl2x:  // two roundings of half a unit: under 2^(E - p + 1)
      return NearestOf(
          [&](mpfr_ptr b) {
            mpfr_log2(b, x, MPFR_RNDN);
            mpfr_mul(b, b, y, MPFR_RNDN);
          },
          2);
    case Fyl2xp1:  // y log1p(t) / ln 2, four roundings: under 2^(E - p + 2)
      return NearestOf(
          [&](mpfr_ptr b) {
            Mpfr ln2(mpfr_get_prec(b));
            mpfr_const_log2(ln2, MPFR_RNDN);
            mpfr_log1p(b, x, MPFR_RNDN);
            mpfr_div(b, b, ln2, MPFR_RNDN);
            mpfr_mul(b, b, y, MPFR_RNDN);
          },
          3);
    case F2xm1:  // expm1(f ln 2): z's relative error 2^(1 - p), carried on at most 1.4-fold
      return NearestOf(
          [&](mpfr_ptr b) {
            Mpfr z(mpfr_get_prec(b));
            mpfr_const_log2(z, MPFR_RNDN);
            mpfr_mul(z, z, x, MPFR_RNDN);
            mpfr_expm1(b, z, MPFR_RNDN);
          },
          4);
  }
  return {};
}

using Draw = ExtendedBits (*)(std::mt19937_64&);

// A random significand (integer bit set) with a biased exponent in [low, high]; the
// sign negative, positive, or either.
enum Sign { Minus, Plus, Either };
ExtendedBits Uniform(std::mt19937_64& rng, int low, int high, Sign sign) {
  const uint16_t s = sign == Minus || (sign == Either && rng() & 1) ? ExtendedSignBit : 0;
  return {rng() | ExtendedIntegerBit, uint16_t(s | (low + int(rng() % (high - low + 1))))};
}
// 1 + or - a random multiple of 2^-63 below 2^-k, k random: ln x and log2 x near 0.
ExtendedBits NearOne(std::mt19937_64& rng) {
  const int k = 1 + int(rng() % 62);
  const uint64_t offset = (rng() >> k) | 1;
  if (rng() & 1) return {ExtendedIntegerBit | offset, 0x3fff};
  return {~uint64_t(0) - (offset >> 1), 0x3ffe};  // below 1 the units are halved
}

struct Range {
  const char* name;
  Function f;
  Draw draw;
};

// The arguments the program gives them (the setups' volumes V of 10^-30..10^-18 m^3 and
// their ln V / 3 of -23..-14, the theory curve's M / (T 2 pi R) of 10^-7..10^-2 and its
// exponents of -2^7..0; through expl and logl, f of -1/2..1/2 and the volumes to fyl2x),
// then the edges of the format and the whole range.
constexpr Range Ranges[] = {
    {"ln V", Log, [](std::mt19937_64& r) { return Uniform(r, 0x3f9b, 0x3fc3, Plus); }},
    {"ln M / (T 2 pi R)", Log, [](std::mt19937_64& r) { return Uniform(r, 0x3fe7, 0x3ff8, Plus); }},
    {"ln near 1", Log, NearOne},
    {"ln of denormals", Log,
     [](std::mt19937_64& r) {
       return ExtendedBits{r() >> (r() % 64) | 1, 0};
     }},
    {"ln over the range", Log, [](std::mt19937_64& r) { return Uniform(r, 1, 0x7ffe, Plus); }},
    {"e^(ln V / 3)", Exp, [](std::mt19937_64& r) { return Uniform(r, 0x4002, 0x4003, Minus); }},
    {"e^(-E / kT)", Exp, [](std::mt19937_64& r) { return Uniform(r, 0x3ff3, 0x4005, Minus); }},
    {"e^x near 0", Exp, [](std::mt19937_64& r) { return Uniform(r, 0x3fb9, 0x3fec, Either); }},
    {"e^x near overflow", Exp,
     [](std::mt19937_64& r) {  // 11355.1 .. 11356.9
       return ExtendedBits{0xb16c000000000000u + r() % 0x000c000000000000u, 0x400c};
     }},
    {"e^x of denormal results", Exp,
     [](std::mt19937_64& r) {  // -11355.1 .. -11399.6
       return ExtendedBits{0xb16c000000000000u + r() % 0x00b2000000000000u, 0xc00c};
     }},
    {"e^x over the range", Exp,
     [](std::mt19937_64& r) { return Uniform(r, 0x3fb9, 0x400c, Either); }},
    {"fyl2x of volumes", Fyl2x,
     [](std::mt19937_64& r) { return Uniform(r, 0x3f9b, 0x3fc3, Plus); }},
    {"fyl2x over the range", Fyl2x, [](std::mt19937_64& r) { return Uniform(r, 0, 0x7ffe, Plus); }},
    {"fyl2xp1 of t up to 0.29", Fyl2xp1,
     [](std::mt19937_64& r) {
       if (r() % 8) return Uniform(r, 0x3f80, 0x3ffc, Either);  // |t| < 1/4
       const uint16_t sign = r() & 1 ? ExtendedSignBit : 0;     // 1/4 <= |t| < 0.29
       return ExtendedBits{ExtendedIntegerBit + r() % 0x147ae147ae147ae1u, uint16_t(sign | 0x3ffd)};
     }},
    {"f2xm1 of f up to 1/2", F2xm1,
     [](std::mt19937_64& r) { return Uniform(r, 0x3f38, 0x3ffd, Either); }},
    {"f2xm1 of f up to 1", F2xm1,
     [](std::mt19937_64& r) { return Uniform(r, 0x3ffe, 0x3ffe, Either); }},
};

TEST(CorrectlyRounded, AgainstMpfr) {
  std::mt19937_64 rng(2718281828);
  for (const Range& range : Ranges) {
    int differ = 0;
    for (int i = 0; i < 320; ++i) {
      const ExtendedBits x = range.draw(rng);
      const ExtendedBits ours = Ours(range.f, x), oracle = Oracle(range.f, x);
      if (ours == oracle) continue;
      if (++differ <= 5)
        ADD_FAILURE() << range.name << " of " << Show(x) << ": ours " << Show(ours) << ", MPFR "
                      << Show(oracle);
    }
    EXPECT_EQ(differ, 0) << range.name;
  }
}

}  // namespace
}  // namespace idealgas
