// The fixed-point limb arithmetic against GMP's integers, at 2, 4, 8 and 16 limbs: a
// number of L limbs is the integer A = its value * 2^F, so that each operation is an
// integer one (Mul is floor(A B / 2^F), DivSmall floor(A / n), ...).  The operands' limbs
// are mostly the values where carries and borrows start or stop (0, 1, 2^32 - 1, 2^32,
// 2^63, 2^64 - 1, ...), the rest random.  Round, the way out to an extended value, is
// checked against MPFR's rounding of the same integer.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/FixedPoint.h"
#include "numeric/oracles/Mpfr.h"

namespace idealgas {
namespace {

using namespace fixed_point;
using test::Mpfr;
using test::Show;

template <int L>
mpz_class Integer(const Fixed<L>& a) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), L, -1, sizeof(uint64_t), 0, 0, a.w);
  return z;
}

template <int L>
mpz_class Modulo(const mpz_class& z) {  // z mod 2^(64 L), as the limbs hold it
  mpz_class r;
  mpz_fdiv_r_2exp(r.get_mpz_t(), z.get_mpz_t(), 64 * L);
  return r;
}

constexpr uint64_t EdgeLimbs[] = {0,
                                  1,
                                  2,
                                  0xffffffffu,
                                  uint64_t(1) << 32,
                                  (uint64_t(1) << 32) + 1,
                                  0x7fffffffffffffffu,
                                  uint64_t(1) << 63,
                                  0xfffffffffffffffeu,
                                  0xffffffffffffffffu};

uint64_t Limb(std::mt19937_64& rng) {
  return rng() % 4 ? EdgeLimbs[rng() % std::size(EdgeLimbs)] : rng();
}

template <int L>
Fixed<L> Operand(std::mt19937_64& rng) {
  Fixed<L> a;
  for (uint64_t& limb : a.w) limb = Limb(rng);
  return a;
}

template <int L>
void CheckArithmetic(std::mt19937_64& rng) {
  constexpr int F = Fixed<L>::FractionBits;
  const mpz_class limit = mpz_class(1) << (64 * L);
  int products = 0;
  for (int i = 0; i < 600; ++i) {
    const Fixed<L> a = Operand<L>(rng), b = Operand<L>(rng);
    const mpz_class A = Integer(a), B = Integer(b);
    SCOPED_TRACE(testing::Message()
                 << L << " limbs, A " << A.get_str(16) << ", B " << B.get_str(16));
    EXPECT_EQ(Integer(Add(a, b)), Modulo<L>(A + B));
    EXPECT_EQ(Integer(Sub(a, b)), Modulo<L>(A - B));
    EXPECT_EQ(Less(a, b), A < B);
    EXPECT_FALSE(Less(a, a));
    EXPECT_EQ(IsZero(a), A == 0);
    // Mul where the integer part of the product fits its limb, and with b's integer
    // part cut to 0..3 so that it does more often.
    Fixed<L> small = b;
    small.w[L - 1] %= 4;
    for (const Fixed<L>& factor : {b, small}) {
      const mpz_class product = (A * Integer(factor)) >> F;
      if (product >= limit) continue;
      ++products;
      EXPECT_EQ(Integer(Mul(a, factor)), product);
    }
    const uint64_t n = Limb(rng);
    EXPECT_EQ(Integer(MulSmall(a, n)), Modulo<L>(A * mpz_class(n)));
    const int shift = int(rng() % 63) + 1;
    EXPECT_EQ(Integer(ShiftRight(a, shift)), A >> shift);
    const int bits = int(rng() % (64 * L + 1));
    EXPECT_EQ(Integer(ShiftRightBits(a, bits)), A >> bits) << bits;
    const uint64_t divisors[] = {
        1, 3, 9, 0xffffffffu, 1 + rng() % 0xffffffffu, 2 * uint64_t(i) + 1};
    for (uint64_t d : divisors) EXPECT_EQ(Integer(DivSmall(a, d)), A / mpz_class(d)) << d;
    const uint64_t m = Limb(rng);
    const int at = int(rng() % (F + 1));
    EXPECT_EQ(Integer(FromInteger<L>(m, at)), Modulo<L>(mpz_class(m) << at)) << at;
    // FromSignificand: significand 2^(exponent - 63) < 2^64, down to far below 2^-F.
    const int exponent = 63 - int(rng() % (F + 140));
    const mpz_class exact = mpz_class(m) << (F + 63);
    EXPECT_EQ(Integer(FromSignificand<L>(m, exponent)), exact >> (126 - exponent)) << exponent;
  }
  EXPECT_GT(products, 400);
}

TEST(FixedPoint, ArithmeticAgainstGmp) {
  std::mt19937_64 rng(1913);
  CheckArithmetic<2>(rng);
  CheckArithmetic<4>(rng);
  CheckArithmetic<8>(rng);
  CheckArithmetic<16>(rng);
}

// 1 / b for 1 <= b < 4 within 4 units: |Y - 2^(2F) / B| < 4.
template <int L>
void CheckReciprocal(std::mt19937_64& rng) {
  constexpr int F = Fixed<L>::FractionBits;
  for (int i = 0; i < 300; ++i) {
    Fixed<L> b = Operand<L>(rng);
    b.w[L - 1] = 1 + rng() % 3;
    const mpz_class B = Integer(b), quotient = (mpz_class(1) << (2 * F)) / B;
    const mpz_class error = abs(Integer(Reciprocal(b)) - quotient);
    EXPECT_LE(error, 4) << L << " limbs, B " << B.get_str(16);
  }
}

TEST(FixedPoint, ReciprocalWithinItsBound) {
  std::mt19937_64 rng(1914);
  CheckReciprocal<2>(rng);
  CheckReciprocal<4>(rng);
  CheckReciprocal<8>(rng);
  CheckReciprocal<16>(rng);
}

// ln 2 below its exact value by less than one unit and a trifle: floor(2^F ln 2) or one
// less (the error bounds of every computation from it count on this).
template <int L>
void CheckLn2() {
  constexpr int F = Fixed<L>::FractionBits;
  Mpfr ln2(64 * L + 64);
  mpfr_const_log2(ln2, MPFR_RNDZ);
  mpfr_mul_2si(ln2, ln2, F, MPFR_RNDZ);
  mpz_class floor;
  mpfr_get_z(floor.get_mpz_t(), ln2, MPFR_RNDZ);
  const mpz_class below = floor - Integer(Ln2<L>);
  EXPECT_TRUE(below == 0 || below == 1) << L << " limbs: " << below;
}

TEST(FixedPoint, Ln2) {
  CheckLn2<2>();
  CheckLn2<4>();
  CheckLn2<8>();
  CheckLn2<16>();
}

// Round: W 2^(scale - F) to the nearest extended value.  Where it says decided, both
// ends of the error bound W -+ 2^e round (by MPFR) to its result; where W lies within
// 2^e of a midpoint it must say undecided.  The values reach from below half the least
// denormal to beyond the largest finite value; half of them sit next to a midpoint.
ExtendedBits MpfrRound(const mpz_class& w, long scale, bool negative) {
  return test::Nearest([&](mpfr_ptr y, mpfr_rnd_t rounding) {
    const int ternary = mpfr_set_z_2exp(y, w.get_mpz_t(), scale, rounding);
    if (negative) mpfr_neg(y, y, rounding);
    return negative ? -ternary : ternary;
  });
}

template <int L>
void CheckRound(std::mt19937_64& rng) {
  constexpr int F = Fixed<L>::FractionBits;
  constexpr int e = 17;  // the error bound's 2^e units
  int decided = 0, nearMidpoint = 0;
  for (int i = 0; i < 400; ++i) {
    Fixed<L> w = Operand<L>(rng);
    if (IsZero(w)) w.w[0] = 1;
    mpz_class W = Integer(w);
    const int top = int(mpz_sizeinbase(W.get_mpz_t(), 2)) - 1;
    // scale puts the leading bit anywhere from 2^-16520 to 2^16400.
    const int scale = F - top + int(rng() % 32920) - 16520;
    const bool negative = rng() & 1;
    const int field = top - F + scale + ExtendedBias;
    const int drop = top + 1 - (field >= 1 ? 64 : 63 + field);
    const bool craft = i % 2 && drop > e + 2 && drop <= top;
    if (craft) {  // within 2^e of the midpoint at bit drop - 1
      const mpz_class unit = mpz_class(1) << drop, half = unit >> 1;
      const mpz_class offset = mpz_class(long(rng() % (2 << e)) - (1 << e));
      W = W - W % unit + half + offset;
      if ((W >> (64 * L)) != 0 || top != int(mpz_sizeinbase(W.get_mpz_t(), 2)) - 1) continue;
      mpz_export(w.w, nullptr, -1, sizeof(uint64_t), 0, 0, W.get_mpz_t());
    }
    const Rounded r = Round(w, scale, negative, e);
    SCOPED_TRACE(testing::Message() << L << " limbs, W " << W.get_str(16) << ", scale " << scale);
    const mpz_class bound = mpz_class(1) << e;
    if (craft) {
      ++nearMidpoint;
      EXPECT_TRUE(r.Undecided);
    }
    if (r.Undecided) continue;
    ++decided;
    EXPECT_EQ(Show(r.Bits), Show(MpfrRound(W, scale - F, negative)));
    EXPECT_EQ(Show(r.Bits), Show(MpfrRound(W - bound, scale - F, negative)));
    EXPECT_EQ(Show(r.Bits), Show(MpfrRound(W + bound, scale - F, negative)));
  }
  EXPECT_GT(decided, 150);
  EXPECT_GT(nearMidpoint, 100);
}

TEST(FixedPoint, RoundAgainstMpfr) {
  std::mt19937_64 rng(1915);
  CheckRound<4>(rng);
  CheckRound<8>(rng);
  CheckRound<16>(rng);
}

}  // namespace
}  // namespace idealgas
