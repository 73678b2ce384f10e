// Heating and cooling the gas: every velocity component times the extended square root of
// the factor, rounded to float, and nothing else.
#include "lab/Heat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "TestGas.h"

using namespace idealgas;

namespace {

uint32_t FloatBits(float v) { return std::bit_cast<uint32_t>(v); }

// A gas of every start distribution: speeds spread over several binades.
std::unique_ptr<GasState> Gas(char distribution) {
  auto gs = std::make_unique<GasState>();
  test::MakeGas(*gs, 400, 0.032f, 3.6e-10f, 300, 100000, 11, distribution);
  return gs;
}

TEST(Heat, EveryComponentTimesTheRoundedSquareRoot) {
  const Extended factors[] = {Extended(2), Extended(11) / 10, Extended(1) / 3, Extended(100),
                              Extended(1) / 1000};
  for (const char distribution : {'A', 'B', 'C'})
    for (const Extended factor : factors) {
      SCOPED_TRACE(testing::Message()
                   << "distribution " << distribution << ", factor " << double(factor));
      auto gs = Gas(distribution);
      const auto before = std::make_unique<GasState>(*gs);
      Heat(*gs, factor);
      const Extended s = Sqrt(factor);
      for (int i = 1; i <= gs->ParticleCount; ++i)
        for (int k = 0; k < 3; ++k) {
          const float want = float(Extended(before->Particles[size_t(i)].Vel[k]) * s);
          ASSERT_EQ(FloatBits(gs->Particles[size_t(i)].Vel[k]), FloatBits(want)) << i << " " << k;
          // Positions stay where they are.
          ASSERT_EQ(FloatBits(gs->Particles[size_t(i)].Pos[k]),
                    FloatBits(before->Particles[size_t(i)].Pos[k]));
        }
    }
}

// The square root the heat by 2 takes: sqrt 2 = 1.0110 1010 0000 0100 ... rounded to the
// 64-bit significand B504F333F9DE6484 (the next bits, 0.35 of a unit, round down), the
// same in the x87's and the software's arithmetic.
TEST(Heat, BySquaresAndByTwoScaleAsTheArithmeticSays) {
  EXPECT_EQ(BitsOf(Sqrt(Extended(2))).Significand, 0xB504F333F9DE6484u);
  EXPECT_EQ(BitsOf(Sqrt(Extended(2))).SignExponent, 0x3FFFu);
  // By 4 and by 1/4 the root is 2 and 1/2: every float doubled or halved without rounding.
  for (const auto& [factor, times] :
       {std::pair{Extended(4), 2.0f}, std::pair{Extended(0.25), 0.5f}}) {
    auto gs = Gas('B');
    const auto before = std::make_unique<GasState>(*gs);
    Heat(*gs, factor);
    for (int i = 1; i <= gs->ParticleCount; ++i)
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(gs->Particles[size_t(i)].Vel[k], before->Particles[size_t(i)].Vel[k] * times);
  }
}

TEST(Heat, ByOneChangesNoBit) {
  auto gs = Gas('C');
  const auto before = std::make_unique<GasState>(*gs);
  Heat(*gs, Extended(1));
  EXPECT_EQ(std::memcmp(&gs->Particles, &before->Particles, sizeof gs->Particles), 0);
}

TEST(Heat, MultipliesTheKineticEnergy) {
  auto gs = Gas('A');
  const double before = TotalKineticEnergy(*gs);
  // 1.5 N k T of oxygen at 300 K: the start A gives every particle the rms speed.
  EXPECT_NEAR(before, 1.5 * 400 * 8.3143 / 6.02245e23 * 300, 1e-5 * before);
  Heat(*gs, Extended(3));
  // Each square is off by at most the two float roundings of its components, 2^-23.
  EXPECT_NEAR(TotalKineticEnergy(*gs) / before, 3.0, 3.0 * 0x1p-22);
}

}  // namespace
