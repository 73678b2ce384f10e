/*
 * Checks how a gas gets its starting state: box volume and edge, rms speed, grid positions and
 * velocities split from a prescribed squared speed. Each test fills a GasState through Gas and
 * compares the results with worked numbers or with a replay of the same random draws. ComputeBox
 * runs before InitVelocities, because positions are scaled by BoxEdge. Particles are numbered from
 * 1 to the count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/InitialConditions.h"
#include "TestExtended.h"

using namespace idealgas;

namespace {

// Count and temperature are narrowed to 16 bits, so arguments must stay within 32767; the pressure
// is not, and 9999999 is used below. No distribution flag is set here: tests that call
// InitVelocities choose one themselves.
GasState Gas(int count, int temperature, int pressure, float molarMass = 0.032f) {
  GasState gs;
  gs.ParticleCount = int16_t(count);
  gs.Temperature = int16_t(temperature);
  gs.Pressure = pressure;
  gs.MolarMass = molarMass;
  return gs;
}

// Widening before each product keeps float rounding out of the sum, so the tolerances measure only
// the rounding of the stored components.
Extended SquaredSpeed(const Particle& p) {
  return (Extended(p.Vel[0]) * p.Vel[0] + Extended(p.Vel[1]) * p.Vel[1]) +
         Extended(p.Vel[2]) * p.Vel[2];
}

}  // namespace

TEST(ComputeBox, IdealGasVolumeAndCubeEdge) {
  GasState gs = Gas(2600, 300, 100000);
  ComputeBox(gs);
  EXPECT_NEAR(double(gs.Volume / X(1.0768e-22L)), 1.0, 1e-4);
  EXPECT_NEAR(double(gs.BoxEdge / X(4.7575e-8L)), 1.0, 1e-4);
  // A relative 1e-15 is far finer than float resolution (about 6e-8), so the edge must be held in
  // a wider type.
  EXPECT_NEAR(double(gs.BoxEdge * gs.BoxEdge * gs.BoxEdge / gs.Volume), 1.0, 1e-15);

  // The smallest box the setup allows: narrower than most molecules, still built.
  GasState tiny = Gas(1, 1, 9999999);
  ComputeBox(tiny);
  EXPECT_NEAR(double(tiny.BoxEdge / X(1.113e-10L)), 1.0, 1e-3);
}

TEST(ComputeBox, CubeRootInExtendedPrecision) {
  // The difference is taken in Extended and only then narrowed; doubles near 3 lie about 4e-16
  // apart and could not show an error of 1e-17.
  EXPECT_NEAR(double(CubeRoot(X(27.0L)) - X(3.0L)), 0.0, 1e-17);
  EXPECT_NEAR(double(CubeRoot(X(1e-30L)) / X(1e-10L) - X(1.0L)), 0.0, 1e-17);
}

TEST(ComputeRmsSpeed, OxygenAtRoomTemperature) {
  GasState gs = Gas(1, 300, 1, 0.032f);
  ComputeRmsSpeed(gs);
  // sqrt(3RT/M) = sqrt(24.9429 * 300 / 0.032) = 483.57 m/s.
  EXPECT_NEAR(gs.RmsSpeed, 483.57f, 0.01f);
}

// The squared speed of particle i follows the distribution; its three component
// squares add up to it to float rounding.
struct DistCase {
  const char* name;
  bool flat, linear, quadratic;
  int count;
  double first, last;  // squared speed of particle 1 and N in units of RmsSpeed^2
};

void PrintTo(const DistCase& c, std::ostream* os) { *os << c.name; }

class Distribution : public testing::TestWithParam<DistCase> {};

TEST_P(Distribution, SquaredSpeedsOfFirstAndLastParticle) {
  const DistCase& c = GetParam();
  GasState gs = Gas(c.count, 300, 100000);
  gs.DistFlat = c.flat;
  gs.DistLinear = c.linear;
  gs.DistQuadratic = c.quadratic;
  RandomGenerator rng;
  SeedRandom(rng, 7);
  ComputeBox(gs);
  InitVelocities(gs, rng);
  const Extended rms2 = Extended(gs.RmsSpeed) * gs.RmsSpeed;
  // The tolerance scales with the expected value: the quadratic case starts at about 4.4e-7, which
  // a fixed 4e-6 would swamp.
  EXPECT_NEAR(double(SquaredSpeed(gs.Particles[1]) / rms2), c.first, 4e-6 * c.first);
  EXPECT_NEAR(double(SquaredSpeed(gs.Particles[c.count]) / rms2), c.last, 4e-6 * c.last);
  for (int i = 1; i <= c.count; ++i) {
    const Particle& p = gs.Particles[i];
    // The top piece is at least 1/10000 of the squared speed: x never stands still.
    ASSERT_GE(Extended(p.Vel[0]) * p.Vel[0], X(0.99e-4L) * SquaredSpeed(p)) << i;
  }
}

// Particle i of N gets 1, 2i/N or 3i^2/N^2 times RmsSpeed^2. The mean approaches RmsSpeed^2 only
// for large N, so a lone particle gets the full factor 2 or 3.
INSTANTIATE_TEST_SUITE_P(
    InitVelocities, Distribution,
    testing::Values(DistCase{"Flat", true, false, false, 2600, 1.0, 1.0},
                    DistCase{"Linear", false, true, false, 2600, 2.0 / 2600, 2.0},
                    DistCase{"Quadratic", false, false, true, 2600, 3.0 / 2600 / 2600, 3.0},
                    DistCase{"FlatOne", true, false, false, 1, 1.0, 1.0},
                    DistCase{"LinearOne", false, true, false, 1, 2.0, 2.0},
                    DistCase{"QuadraticOne", false, false, true, 1, 3.0, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions come first (x, y, z per particle), then per particle two cuts and the
// signs of x, y, z.  A second generator with the same seed replays the draws.
TEST(InitVelocities, DrawOrderGridPositionsAndPieces) {
  GasState gs = Gas(5, 300, 100000);
  gs.DistLinear = true;
  RandomGenerator rng, replay;
  SeedRandom(rng, 11);
  SeedRandom(replay, 11);
  ComputeBox(gs);
  InitVelocities(gs, rng);

  for (int i = 1; i <= 5; ++i)
    for (int k = 0; k < 3; ++k) {
      const Extended m = Random(replay, 10000);
      EXPECT_EQ(gs.Particles[i].Pos[k], float(m / X(10000.0L) * gs.BoxEdge)) << i << k;
      EXPECT_LT(gs.Particles[i].Pos[k], gs.BoxEdge);
    }
  const Extended rms2 = Extended(gs.RmsSpeed) * gs.RmsSpeed;
  for (int i = 1; i <= 5; ++i) {
    const Extended s = rms2 * 2 * i / 5;
    // The cuts split s into three pieces: cuts 0.25 and 0.70 give x 0.30, y 0.45 and z 0.25 of it.
    const Extended c1 = Random(replay, 10000) / X(10000.0L),
                   c2 = Random(replay, 10000) / X(10000.0L);
    const Extended lo = std::min(c1, c2), hi = std::max(c1, c2);
    const auto v = gs.Particles[i].Vel;
    EXPECT_NEAR(double(Extended(v[0]) * v[0] / s), double(1 - hi), 1e-6) << i;
    EXPECT_NEAR(double(Extended(v[1]) * v[1] / s), double(hi - lo), 1e-6) << i;
    EXPECT_NEAR(double(Extended(v[2]) * v[2] / s), double(lo), 1e-6) << i;
    // signbit also tells -0 from +0, which matters when two equal cuts leave y with nothing. A
    // draw of 0 means negative.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(std::signbit(v[k]), Random(replay, 2) == 0) << i << k;
  }
  // Nothing more was drawn.
  EXPECT_EQ(Random(rng, 10000), Random(replay, 10000));
}

TEST(InitVelocities, PositionsIndependentOfDistributionAndStoreBehindCountKept) {
  GasState flat = Gas(100, 300, 100000), quadratic = Gas(100, 300, 100000);
  flat.DistFlat = true;
  quadratic.DistQuadratic = true;
  const Particle marker{{1.5f, 2.5f, 3.5f}, {4.5f, 5.5f, 6.5f}};
  // The marker goes in before InitVelocities, so any write past particle 100 shows up below.
  for (int i = 101; i <= MaxParticles; ++i) flat.Particles[i] = marker;
  RandomGenerator a, b;
  SeedRandom(a, 3);
  SeedRandom(b, 3);
  ComputeBox(flat);
  ComputeBox(quadratic);
  InitVelocities(flat, a);
  InitVelocities(quadratic, b);
  for (int i = 1; i <= 100; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(flat.Particles[i].Pos[k], quadratic.Particles[i].Pos[k]);
  for (int i = 101; i <= MaxParticles; ++i)
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(flat.Particles[i].Pos[k], marker.Pos[k]) << i;
      ASSERT_EQ(flat.Particles[i].Vel[k], marker.Vel[k]) << i;
    }
}
