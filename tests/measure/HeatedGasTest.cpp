// A gas heated during a run, through the run's owner: what the measurements make of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "TestGas.h"
#include "control/Run.h"
#include "lab/Heat.h"
#include "measure/Measurements.h"

using namespace idealgas;

namespace {

struct HeatedRun {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  explicit HeatedRun(uint64_t seed) {
    test::MakeGas(*gs, 500, 100000, 3.6e-10f, seed);
    ParticlesChanged(*run, *gs);
  }
  GasFigures RunFor(int events) {
    Event ev;
    for (int e = 0; e < events; ++e)
      if (!CarryOutNextEvent(*run, *gs, ev)) ADD_FAILURE() << "no event";
    return Figures(run->Measure, *gs);
  }
};

// At a fixed volume the wall pressure follows the temperature: p = N k T / V for the
// dilute gas (packing fraction 1e-4, Carnahan-Starling's correction 4e-4, the same before
// and after).  Each run measures over W wall reflections: of 20000 events of this gas
// some 19000 are reflections.  The momentum of a reflection, 2 m |v_x| over the flux's
// distribution (density v_x exp(-m v_x^2 / 2kT)), has a relative spread
// sqrt(4/pi - 1) = 0.52; with the fluctuating count of reflections in the time the
// relative sigma of one pressure is below 1.2 / sqrt(W) = 0.9 %, of the ratio of two
// below sqrt(2) times that, 1.3 %.  4 % is three sigma: a gas the fixed seed builds
// either passes every time or shows a real fault (a heat the search or the measurements
// missed gives a ratio of 1, a velocity scaled by F instead of sqrt F one of F^2).
TEST(HeatedGas, WallPressureFollowsTheFactor) {
  for (const double factor : {2.0, 0.5, 3.0}) {
    SCOPED_TRACE(factor);
    HeatedRun r(21);
    const GasFigures before = r.RunFor(20000);
    HeatGas(*r.run, *r.gs, Extended(factor));
    // The measuring began afresh at the heat: nothing of the gas before is in it.
    EXPECT_EQ(r.run->Measure.Events, 0);
    const GasFigures after = r.RunFor(20000);
    EXPECT_NEAR(after.PWallPa / before.PWallPa, factor, 0.04 * factor);
    EXPECT_NEAR(after.TKineticK / before.TKineticK, factor, 1e-5 * factor);
    // p / T stays where it was, N k / V.
    EXPECT_NEAR(after.POverTPaPerK / before.POverTPaPerK, 1.0, 0.04);
    // The heat let in is the change of 3/2 N k T.
    const double expected = 1.5 * 500 * Boltzmann() * (after.TKineticK - before.TKineticK);
    EXPECT_NEAR(after.HeatInJ, expected, 1e-5 * std::fabs(expected));
    EXPECT_EQ(before.HeatInJ, 0.0);
  }
}

// Heating by F and cooling by 1/F brings the gas back close to where it was, not to the
// bit: each step rounds every component to float (half a unit each), and sqrt F times
// sqrt (1/F) is 1 only up to the extended roundings.  So each component ends within two
// float units (2^-22 relative) of its start, and the heat let in sums to nearly nothing.
TEST(HeatedGas, HeatThenCoolReturnsCloseToTheStart) {
  HeatedRun r(22);
  r.RunFor(1000);
  const auto start = std::make_unique<GasState>(*r.gs);
  const Extended factor = Extended(11) / 10;
  HeatGas(*r.run, *r.gs, factor);
  const double heatIn = r.run->Measure.HeatIn;
  EXPECT_GT(heatIn, 0.0);
  HeatGas(*r.run, *r.gs, Extended(1) / factor);
  for (int i = 1; i <= r.gs->ParticleCount; ++i)
    for (int k = 0; k < 3; ++k) {
      const float v0 = start->Particles[size_t(i)].Vel[k], v = r.gs->Particles[size_t(i)].Vel[k];
      ASSERT_LE(std::fabs(double(v) - double(v0)), std::fabs(double(v0)) * 0x1p-22)
          << i << " " << k;
    }
  EXPECT_LT(std::fabs(r.run->Measure.HeatIn), 1e-6 * heatIn);
  // The search follows the new velocities: the run goes on.
  r.RunFor(1000);
}

// By 1 the gas keeps every bit, and the run goes on exactly as without the heat.
TEST(HeatedGas, ByOneTheRunGoesOnUnchanged) {
  HeatedRun heated(23), plain(23);
  heated.RunFor(3000);
  plain.RunFor(3000);
  HeatGas(*heated.run, *heated.gs, Extended(1));
  EXPECT_EQ(heated.run->Measure.HeatIn, 0.0);
  heated.RunFor(3000);
  plain.RunFor(3000);
  EXPECT_EQ(std::memcmp(&heated.gs->Particles, &plain.gs->Particles, sizeof plain.gs->Particles),
            0);
  EXPECT_EQ(BitsOf(heated.gs->SimTime).Significand, BitsOf(plain.gs->SimTime).Significand);
}

}  // namespace
