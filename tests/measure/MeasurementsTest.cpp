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
#include "setup/GasCatalogue.h"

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

// The Maxwell-Boltzmann fraction of molecules with energies between x0 kT and x1 kT, in
// the closed forms in long double: P(3/2, x) = erf(sqrt x) - 2 sqrt(x/pi) e^-x, and up the
// tail, where both P are nearly 1, through Q = 1 - P = erfc(sqrt x) + 2 sqrt(x/pi) e^-x.
long double EnergyFraction(long double x0, long double x1) {
  const long double pi = std::numbers::pi_v<long double>;
  const auto p = [&](long double x) {
    return std::erf(std::sqrt(x)) - 2 * std::sqrt(x / pi) * std::exp(-x);
  };
  const auto q = [&](long double x) {
    return std::erfc(std::sqrt(x)) + 2 * std::sqrt(x / pi) * std::exp(-x);
  };
  return x0 < 1 ? p(x1) - p(x0) : q(x0) - q(x1);
}

TEST(KineticTheory, MaxwellEnergyProbabilityIsTheIntegralOverTheBin) {
  const double kt = Boltzmann() * 300;
  const struct {
    double x0, x1;  // the bin in kT
  } bins[] = {{0, 0.3}, {0, 1}, {0.3, 0.6}, {0.9, 1.1}, {1, 2}, {2.5, 3}, {6, 9}, {20, 21}};
  for (const auto& b : bins) {
    SCOPED_TRACE(std::to_string(b.x0) + " .. " + std::to_string(b.x1) + " kT");
    const long double exact = EnergyFraction(b.x0, b.x1);
    EXPECT_NEAR(MaxwellEnergyProbability(b.x0 * kt, b.x1 * kt, 300) / double(exact), 1, 1e-12);
  }
  // Far below kT the fraction is 4 x^(3/2) / (3 sqrt(pi)) (1 - 3x/5): the closed form
  // in doubles would keep only some of its digits there.
  const double x = 1e-6;
  EXPECT_NEAR(MaxwellEnergyProbability(0, x * kt, 300) /
                  (4 * std::pow(x, 1.5) / (3 * std::sqrt(Pi)) * (1 - 0.6 * x)),
              1, 1e-12);
  // Bins on either side of kT and the tail add up to one; far up the tail is tiny,
  // not the difference of two ones.
  double sum = 0;
  for (int k = 0; k < 50; ++k)
    sum += MaxwellEnergyProbability(0.1 * k * kt, 0.1 * (k + 1) * kt, 300);
  sum += MaxwellEnergyProbability(5 * kt, INFINITY, 300);
  EXPECT_NEAR(sum, 1, 1e-14);
  EXPECT_NEAR(MaxwellEnergyProbability(40 * kt, INFINITY, 300) /
                  (std::erfc(std::sqrt(40.0)) + 2 * std::sqrt(40 / Pi) * std::exp(-40.0)),
              1, 1e-12);
  EXPECT_TRUE(std::isnan(MaxwellEnergyProbability(0, kt, 0)));
}

// The hard-sphere figures for gases the dialogs accept, the setup's catalogue gas (menu
// key) at T and p: given for a fluid, no value beyond its freezing point, whatever their
// formulas would say there (negative at eta > 1, a crystal's pressure missed below).
TEST(Figures, HardSphereTheoryOnlyWhereTheSpheresCanBeAFluid) {
  const struct {
    const char* name;
    char key;
    int temperature, pressure;
    double etaLow, etaHigh;  // where the packing fraction lies
    bool fluid;
  } cases[] = {
      {"oxygen, 300 K, 100000 Pa", 'B', 300, 100000, 1e-4, 1.1e-4, true},
      {"argon, 300 K, 9999999 Pa", 'I', 300, 9999999, 0.09, 0.1, true},
      {"ethanol, 300 K, 3800000 Pa", 'Q', 300, 3800000, 0.47, FluidPackingLimit, true},
      {"ethanol, 300 K, 4000000 Pa", 'Q', 300, 4000000, FluidPackingLimit, 0.55, false},
      {"ethanol, 300 K, 5000000 Pa", 'Q', 300, 5000000, 0.6, 0.7, false},
      {"ethanol, 300 K, 9999999 Pa", 'Q', 300, 9999999, 1.2, 1.3, false},
      {"butane, 300 K, 9999999 Pa", 'P', 300, 9999999, 7, 8, false},
      {"water gas, 1 K, 9999999 Pa", 'M', 1, 9999999, 1.2, 1.3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CatalogueGas& gas = GasCatalogue[size_t(c.key - 'A')];
    auto gs = std::make_unique<GasState>();
    auto run = std::make_unique<idealgas::Run>();
    test::MakeGas(*gs, 100, gas.MolarMass, gas.Diameter, c.temperature, c.pressure, 3);
    ParticlesChanged(*run, *gs);
    Event ev;
    for (int e = 0; e < 200; ++e) ASSERT_TRUE(CarryOutNextEvent(*run, *gs, ev));
    const GasFigures f = Figures(run->Measure, *gs);
    EXPECT_GT(f.PackingFraction, c.etaLow);
    EXPECT_LT(f.PackingFraction, c.etaHigh);
    // What needs no theory of the spheres is always given.
    for (double always : {f.TKineticK, f.PWallPa, f.PIdealPa, f.H, f.HEquilibrium})
      EXPECT_TRUE(std::isfinite(always));
    for (double theory : {f.PCsPa, f.Enskog, f.CollisionRateTheory, f.MeanFreePathTheory})
      EXPECT_EQ(std::isnan(theory), !c.fluid) << theory;
    if (!c.fluid) continue;
    EXPECT_GT(f.PCsPa, f.PIdealPa);
    EXPECT_GE(f.Enskog, 1);
    EXPECT_GT(f.CollisionRateTheory, 0);
    EXPECT_GT(f.MeanFreePathTheory, 0);
  }
}

// Before the first event nothing has been measured over time: no rates, no pressures on
// the walls, no free path; the state's own figures are there.
TEST(Figures, NothingPerSecondBeforeTimeHasPassed) {
  auto gs = std::make_unique<GasState>();
  test::MakeGas(*gs, 100, 100000, 3.6e-10f, 4);
  Measurements m;
  StartMeasuring(m, *gs);
  const GasFigures f = Figures(m, *gs);
  EXPECT_EQ(f.TimeS, 0);
  for (double none : {f.PWallPa, f.PWindowPa, f.CollisionRate, f.MeanFreePath})
    EXPECT_TRUE(std::isnan(none)) << none;
  for (double given : {f.TKineticK, f.PIdealPa, f.PCsPa, f.CollisionRateTheory,
                       f.MeanFreePathTheory, f.H, f.HEquilibrium})
    EXPECT_TRUE(std::isfinite(given)) << given;
}

// One particle flying along x between the two walls at x = 0 and x = L.
struct OneParticle {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  static constexpr float Speed = 400;  // m/s
  OneParticle() {
    test::MakeGas(*gs, 1, 100000, 3.6e-10f, 7);
    const auto p = gs->Particles[1];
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
  EXPECT_EQ(f.CollisionRate, 0);  // measured over the time: no pair collision in it
  EXPECT_TRUE(std::isnan(f.MeanFreePath)) << "no pair collision: no free path measured";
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
  EXPECT_TRUE(SameParticleBits(measured->Particles, plain->Particles, MaxParticles));
}

}  // namespace
}  // namespace idealgas
