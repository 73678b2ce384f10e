// The experiments against the laws they should obey, on oxygen of 2600 molecules at 300 K
// and 1 000 000 Pa (a box of 22 nm, a mean free path of 25 nm): a slow compression to half
// the volume along the adiabat, and along the isotherm with the other walls at the start
// temperature; heating by F multiplying the wall pressure by F; the molecules out through a
// hole following n <v> A / 4.  With fixed seeds every figure is a fixed number; the bounds
// say how close the physics must come (the noise of each figure stays well inside them).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestGas.h"
#include "control/Run.h"
#include "lab/LabCommand.h"
#include "measure/Measurements.h"

namespace idealgas {
namespace {

struct LabGas {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  explicit LabGas(uint64_t seed, int count = 2600) {
    test::MakeGas(*gs, count, 0.032f, 2e-10f, 300, 1000000, seed);
    ParticlesChanged(*run, *gs);
  }
  void Do(const std::string& word, const std::vector<std::string>& args) {
    LabCommand cmd;
    std::string why;
    ASSERT_TRUE(ParseLabCommand(word, args, cmd, why)) << why;
    ASSERT_EQ(RunExperiment(*run, *gs, cmd), LabRefusal::None) << word;
  }
  // Runs until the simulated time reaches `seconds` (or the piston's stop, if `toStop`).
  GasFigures RunUntil(double seconds) {
    Event ev;
    while (double(gs->SimTime) < seconds)
      if (!CarryOutNextEvent(*run, *gs, ev)) break;
    return Figures(run->Measure, *gs);
  }
};

// Compressed at 2 m/s (0.4 % of the mean speed) to half its volume, the gas warms to
// (V0/V)^(2/3) of its start temperature within 2 %; its wall pressure follows the adiabat.
TEST(ExperimentsLong, SlowCompressionFollowsTheAdiabat) {
  LabGas g(1);
  const GasFigures start = g.RunUntil(1e-8);
  g.Do("piston", {"0.5", "2"});
  const GasFigures after = g.RunUntil(2e-8);
  ASSERT_EQ(g.gs->Lab.PistonSpeed, 0) << "the piston is still moving";
  EXPECT_NEAR(after.VolumeM3 / start.VolumeM3, 0.5, 1e-12);
  const double expected = start.TKineticK * std::cbrt(4.0);
  EXPECT_NEAR(after.TKineticK / expected, 1, 0.02);
  EXPECT_NEAR(after.AdiabatTK / expected, 1, 0.01);
  EXPECT_NEAR(after.PWallPa / after.AdiabatPa, 1, 0.03);
  // What the piston gave is what the gas gained, 3/2 N k dT.
  const double gained = 1.5 * 2600 * Boltzmann() * (after.TKineticK - start.TKineticK);
  EXPECT_NEAR(after.PistonWorkJ / gained, 1, 1e-4);
}

// With the five other walls at the start temperature the same compression is isothermal:
// the temperature, averaged over the time, stays within 1 % of the start's while the
// pressure doubles, and the walls take out the piston's work.
TEST(ExperimentsLong, CompressionWithThermalWallsFollowsTheIsotherm) {
  LabGas g(1);
  g.RunUntil(3e-9);
  for (const char* side : {"x0", "x1", "y0", "y1", "z0"}) g.Do("wall", {side, "300"});
  const GasFigures start = g.RunUntil(1e-8);
  g.Do("piston", {"0.5", "2"});
  const double heatBefore = start.WallHeatJ;
  const GasFigures after = g.RunUntil(2.2e-8);
  ASSERT_EQ(g.gs->Lab.PistonSpeed, 0);
  EXPECT_NEAR(start.TMeanK / 300, 1, 0.01);
  EXPECT_NEAR(after.TMeanK / 300, 1, 0.01);
  EXPECT_NEAR(after.PWallPa / start.PWallPa, 2, 0.04);
  EXPECT_NEAR(after.PWallPa / after.IsothermPa, 1, 0.02);
  // N k T ln 2 of work, given back to the walls.
  const double work = 2600 * Boltzmann() * 300 * std::log(2.0);
  EXPECT_NEAR(after.PistonWorkJ / work, 1, 0.05);
  EXPECT_NEAR((after.WallHeatJ - heatBefore) / -work, 1, 0.1);
}

// Heated by F at a fixed volume, the wall pressure is F times what it was, within the
// noise of two pressures over 10^-8 s each (some 0.3 %).
TEST(ExperimentsLong, HeatingMultipliesTheWallPressure) {
  LabGas g(2, 1000);
  const GasFigures before = g.RunUntil(1e-8);
  g.Do("heat", {"3"});
  const GasFigures after = g.RunUntil(2e-8);
  EXPECT_NEAR(after.PWallPa / before.PWallPa / 3, 1, 0.01);
  EXPECT_NEAR(after.POverTPaPerK / before.POverTPaPerK, 1, 0.01);
}

// Through a hole of 2 % of the floor (3 nm wide, against a free path of 25 nm: effusion,
// not flow), over 10^-8 s, two gases together lose within 5 % of the molecules that
// n <v> A / 4 integrated over the time expects (some 3000: a count's noise is 1.8 %); the
// gas cools, the escaping molecules carrying 2 k T against its 3/2 k T.
TEST(ExperimentsLong, EffusionFollowsTheRateThroughTheHole) {
  double measured = 0, expected = 0;
  for (uint64_t seed = 1; seed <= 2; ++seed) {
    LabGas g(seed);
    g.RunUntil(3e-9);
    g.Do("hole", {"z0", "0.02"});
    const GasFigures f = g.RunUntil(1.3e-8);
    measured += f.MeasuredEscapes;
    expected += f.ExpectedEscapes;
    EXPECT_LT(f.TKineticK, 285);
    EXPECT_EQ(g.gs->ParticleCount + g.gs->Lab.Escaped, 2600);
  }
  EXPECT_GT(measured, 2500);
  EXPECT_NEAR(measured / expected, 1, 0.05);
}

}  // namespace
}  // namespace idealgas
