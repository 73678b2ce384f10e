// The measurements of a run: the kinetic-theory formulas against values worked by hand,
// the bookkeeping of one particle between two walls, and relaxed gases against theory.
#include "measure/Measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "TestGas.h"
#include "control/Run.h"

namespace idealgas {
namespace {

constexpr double Pi = std::numbers::pi;
const double OxygenMass = 0.032 / 6.02245e23;  // kg

TEST(KineticTheory, FormulasGiveTheValuesWorkedByHand) {
  EXPECT_NEAR(Boltzmann() / 1.3805511046168916e-23, 1, 1e-15);  // 8.3143 / 6.02245e23
  // sqrt(8 k 300 K / (pi m)) for oxygen.
  EXPECT_NEAR(MeanSpeed(300, OxygenMass) / 445.5213704216015, 1, 1e-13);
  EXPECT_NEAR(PackingFraction(6 / Pi, 1), 1, 1e-15);
  EXPECT_DOUBLE_EQ(EnskogFactor(0), 1);
  EXPECT_DOUBLE_EQ(EnskogFactor(0.5), 6);  // 0.75 / 0.125
  // n = 3/pi, d = 1: eta = 1/2, chi = 6, Carnahan-Starling factor 1.625 / 0.125 = 13.
  const double n = 3 / Pi, kt = Boltzmann() * 1;
  EXPECT_NEAR(CarnahanStarlingPressure(n, 1, 1) / (13 * n * kt), 1, 1e-14);
  EXPECT_NEAR(MeanFreePathTheory(n, 1) * 18 * std::numbers::sqrt2, 1, 1e-14);
  // The rate is <v> over the free path, both with the same chi.
  EXPECT_NEAR(CollisionRateTheory(n, 1, 300, OxygenMass) * MeanFreePathTheory(n, 1) /
                  MeanSpeed(300, OxygenMass),
              1, 1e-14);
  // Dilute: chi -> 1 and the pressure the ideal one.
  EXPECT_NEAR(CarnahanStarlingPressure(1e25, 1e-15, 300) / (1e25 * Boltzmann() * 300), 1, 1e-12);
}

TEST(KineticTheory, MaxwellSpeedsAreADistribution) {
  const double vp = std::sqrt(2 * Boltzmann() * 300 / OxygenMass);  // most probable speed
  EXPECT_NEAR(MaxwellSpeedProbability(0, 20 * vp, 300, OxygenMass), 1, 1e-15);
  EXPECT_NEAR(MaxwellSpeedDensity(vp, 300, OxygenMass), 4 / (std::sqrt(Pi) * vp * std::exp(1)),
              1e-18);
  // The density integrates to the probability of a bin (Simpson's rule, 200 steps).
  const double v0 = 0.5 * vp, v1 = 1.5 * vp, h = (v1 - v0) / 200;
  double sum = 0;
  for (int s = 0; s <= 200; ++s)
    sum += (s == 0 || s == 200 ? 1
            : s % 2            ? 4
                               : 2) *
           MaxwellSpeedDensity(v0 + s * h, 300, OxygenMass);
  EXPECT_NEAR(sum * h / 3, MaxwellSpeedProbability(v0, v1, 300, OxygenMass), 1e-9);
}

TEST(KineticTheory, HSumsOverShellsOfVelocitySpace) {
  const double dv = 10, inner = 4 * Pi / 3 * dv * dv * dv;  // the first shell: a ball
  const int32_t allInFirst[3] = {8, 0, 0}, halves[3] = {4, 4, 0}, someBeyond[3] = {4, 0, 0};
  EXPECT_NEAR(HFromCounts(allInFirst, 3, 8, dv), std::log(1 / inner), 1e-12);
  EXPECT_NEAR(HFromCounts(halves, 3, 8, dv),
              0.5 * std::log(0.5 / inner) + 0.5 * std::log(0.5 / (7 * inner)), 1e-12);
  // Four of eight beyond the bins: they count in the total, not in the sum.
  EXPECT_NEAR(HFromCounts(someBeyond, 3, 8, dv), 0.5 * std::log(0.5 / inner), 1e-12);
}

// One particle flying along x between the two walls at x = 0 and x = L.
struct OneParticle {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  static constexpr float Speed = 400;  // m/s
  OneParticle() {
    test::MakeGas(*gs, 1, 100000, 3.6e-10f, 7);
    Particle& p = gs->Particles[1];
    p.Pos[0] = float(gs->BoxEdge / 2);
    p.Vel[0] = Speed, p.Vel[1] = 0, p.Vel[2] = 0;
    ParticlesChanged(*run, *gs);
  }
  void Events(long count) {
    Event ev;
    for (long e = 0; e < count; ++e) ASSERT_TRUE(CarryOutNextEvent(*run, *gs, ev));
  }
};

TEST(Measurements, OneParticleHandsTheWallsTwiceItsMomentumAtEachReflection) {
  OneParticle one;
  const long reflections = 150000;
  one.Events(reflections);
  const double mass = double(one.gs->MolarMass) / 6.02245e23, edge = double(one.gs->BoxEdge);
  const double v = OneParticle::Speed;
  const GasFigures f = Figures(one.run->Measure, *one.gs);
  EXPECT_EQ(f.Events, reflections);
  // The first reflection after half a crossing, each further one after a whole one.
  EXPECT_NEAR(f.TimeS / ((reflections - 0.5) * edge / v), 1, 1e-6);
  // 2 m v per reflection over 6 L^2 and the time: m v^2 / (3 L^3) = n k T of one particle.
  const double p = mass * v * v / (3 * edge * edge * edge);
  EXPECT_NEAR(f.PWallPa / (p * reflections / (reflections - 0.5)), 1, 1e-6);
  EXPECT_NEAR(f.PWindowPa / p, 1, 1e-6);  // the last 100 blocks: whole crossings only
  EXPECT_NEAR(f.TKineticK / (mass * v * v / (3 * Boltzmann())), 1, 1e-12);
  EXPECT_NEAR(f.PIdealPa / p, 1, 1e-12);
  EXPECT_EQ(f.CollisionRate, 0);
  EXPECT_EQ(f.MeanFreePath, 0);  // no pair collision: no free path measured
  EXPECT_NEAR(one.run->Measure.Distance / (v * f.TimeS), 1, 1e-9);
}

// Measuring only reads: a run measured and one not are the same run to the last bit.
TEST(Measurements, LeaveTheRunAsItIs) {
  auto measured = std::make_unique<GasState>(), plain = std::make_unique<GasState>();
  test::MakeGas(*measured, 300, 9999999, 3.61e-10f, 9);
  test::MakeGas(*plain, 300, 9999999, 3.61e-10f, 9);
  auto a = std::make_unique<idealgas::Run>(), b = std::make_unique<idealgas::Run>();
  b->Measuring = false;
  ParticlesChanged(*a, *measured);
  ParticlesChanged(*b, *plain);
  Event ea, eb;
  for (int e = 0; e < 20000; ++e) {
    ASSERT_TRUE(CarryOutNextEvent(*a, *measured, ea));
    ASSERT_TRUE(CarryOutNextEvent(*b, *plain, eb));
  }
  EXPECT_EQ(a->Measure.Events, 20000);
  EXPECT_EQ(b->Measure.Events, 0);
  EXPECT_EQ(std::memcmp(&measured->SimTime, &plain->SimTime, 10), 0);
  EXPECT_EQ(std::memcmp(measured->Particles.data(), plain->Particles.data(),
                        sizeof(Particle) * (MaxParticles + 1)),
            0);
}

}  // namespace
}  // namespace idealgas
