// The run loop and the command keys, driven like a user would: keys from a script.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "Scenario.h"
#include "control/RunLoop.h"
#include "headless/ScriptKeyboard.h"
#include "TestExtended.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

// True when the two screens agree inside the rectangle (both corners included).
bool SameRegion(const Canvas& a, const Canvas& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

const std::string Oxygen100 = SetupKeys('B', 300, 100, 100000, 'A');

}  // namespace

TEST(RunLoop, EscEndsTheProgramAfterTheEventInHand) {
  ScenarioResult r = RunScenario(Oxygen100 + "<Esc>");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.gs->EventCount, 1);  // the pass that read Esc still counts its event
  EXPECT_GT(r.gs->SimTime, X(0.0L));
  EXPECT_TRUE(r.gs->QuitProgram);
}

TEST(RunLoop, QuitReturnsToTheSetupWithTheRunVariablesReset) {
  ScenarioResult r = RunScenario(Oxygen100 + "a <Enter> k wait 300 q");
  EXPECT_EQ(r.status, 3);  // the script ends at the new load prompt
  const GasState& gs = *r.gs;
  EXPECT_EQ(gs.EventCount, 0);
  EXPECT_EQ(gs.PairCollisions, 0);
  EXPECT_EQ(gs.SimTime, X(0.0L));
  EXPECT_EQ(gs.AverageSamples, 0);
  EXPECT_FALSE(gs.AveragingOn);
  EXPECT_FALSE(gs.ShowParticleEnergies);
  EXPECT_TRUE(gs.OutputOn);
  EXPECT_TRUE(gs.TheoryOn);
  EXPECT_EQ(gs.CurrentScale, 8.0f);
  EXPECT_EQ(gs.AverageScale, 24.0f);
  EXPECT_EQ(gs.SlotChar, '?');
  EXPECT_EQ(gs.Temperature, 300);  // the gas parameters carry over
}

TEST(RunLoop, OutputOffFreezesTheCountersWhileTheGasRunsOn) {
  ScenarioResult r = RunScenario(Oxygen100 + "wait 50 k wait 100 png a wait 3000 png b k <Esc>");
  ASSERT_EQ(r.status, 0);
  const Canvas& a = r.shots.at("a");
  const Canvas& b = r.shots.at("b");
  EXPECT_TRUE(SameRegion(a, b, 0, 0, 639, 479)) << "nothing may be drawn while output is off";
  EXPECT_GT(r.gs->EventCount, 3000);
  // Output on again: the event in hand redraws time and wall counter.
  EXPECT_FALSE(SameRegion(b, *r.cv, 240, 270, 378, 296));
}

TEST(RunLoop, CountersStopTogetherAtTheirLargestValue) {
  GasState gs;
  gs.EventCount = std::numeric_limits<int32_t>::max() - 1;
  gs.PairCollisions = 1000;
  CountEvent(gs, true);
  EXPECT_EQ(gs.EventCount, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gs.PairCollisions, 1001);
  CountEvent(gs, true);
  CountEvent(gs, false);
  EXPECT_EQ(gs.EventCount, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gs.PairCollisions, 1001);
}

TEST(RunLoop, AGasAtRestWaitsForKeysWithoutMovingOrCounting) {
  GasState gs;
  gs.ParticleCount = 3;
  gs.Temperature = 300;
  gs.Pressure = 100000;
  gs.MolarMass = 0.032f;
  gs.Diameter = 2e-10f;
  gs.RmsSpeed = 483.6f;
  gs.Volume = X(1e-24L);
  gs.BoxEdge = X(1e-8L);
  for (int i = 1; i <= 3; ++i) gs.Particles[i] = Particle{{1e-9f * i, 2e-9f, 3e-9f}, {0, 0, 0}};
  ResetState(gs);
  Canvas cv;
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("k k <Enter> <Esc>", steps, error));
  ScriptKeyboard kb(std::move(steps), &gs.EventCount, [](const std::string&) {});
  Services sv{cv, kb, FreshDir()};
  RunSimulation(gs, sv);
  EXPECT_TRUE(gs.QuitProgram);
  EXPECT_EQ(gs.EventCount, 0);
  EXPECT_EQ(gs.SimTime, X(0.0L));
  EXPECT_TRUE(gs.ShowParticleEnergies);
  EXPECT_EQ(gs.Particles[2].Pos[0], 2e-9f);
}

TEST(ScaleKeys, ReachTheirLimitsInExactFloatSteps) {
  GasState gs;
  ResetState(gs);
  gs.ParticleCount = 1;
  gs.MolarMass = 0.032f;
  gs.Temperature = 300;
  Canvas cv;
  auto run = std::make_unique<idealgas::Run>();  // in a test body Run is the test's own
  for (int i = 0; i < 13; ++i) ScaleUp(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 85.59457397460938f);
  EXPECT_EQ(gs.AverageScale, 256.78363037109375f);
  ScaleUp(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 85.59457397460938f);

  ResetState(gs);
  for (int i = 0; i < 20; ++i) ScaleDown(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 0.208672434091568f);
  EXPECT_EQ(gs.AverageScale, 0.6260173320770264f);
  ScaleDown(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 0.208672434091568f);
}
