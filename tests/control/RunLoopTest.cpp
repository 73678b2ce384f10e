// The run loop and the command keys, driven like a user would: keys from a script.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "Scenario.h"
#include "control/RunLoop.h"
#include "headless/ScriptKeyboard.h"
#include "TestExtended.h"
#include "TestFonts.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

// Particles 1..N as values.
std::vector<Particle> ParticlesOf(const GasState& gs) {
  std::vector<Particle> all;
  for (int i = 1; i <= gs.ParticleCount; ++i) all.push_back(gs.Particles[std::size_t(i)]);
  return all;
}

// True when the two screens agree inside the rectangle (both corners included).
bool SameRegion(const Canvas& a, const Canvas& b, int x1, int y1, int x2, int y2) {
  // Stopping at the first differing pixel is enough, since the callers only ask whether anything
  // changed; with x1 greater than x2 or y1 greater than y2 the answer is true.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// Becomes "n B 300 <Enter> 100 <Enter> 100000 <Enter> A " with a blank at the end, so a test can
// append its own keys directly.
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
  // The keys a, Enter and k move averaging, the view and the output away from their starting
  // values, so the checks below would notice a reset that left one of them out.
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
  // Both shots fall between the two k keys: b is taken before the second k, so neither shows
  // output that has been switched on again.
  ScenarioResult r = RunScenario(Oxygen100 + "wait 50 k wait 100 png a wait 3000 png b k <Esc>");
  ASSERT_EQ(r.status, 0);
  const Canvas& a = r.shots.at("a");
  const Canvas& b = r.shots.at("b");
  EXPECT_TRUE(SameRegion(a, b, 0, 0, 639, 479)) << "nothing may be drawn while output is off";
  // The script's waits watch EventCount, so it must go on counting while the drawn counters stand
  // still.
  EXPECT_GT(r.gs->EventCount, 3000);
  // Output on again: the event in hand redraws time and wall counter.
  EXPECT_FALSE(SameRegion(b, *r.cv, 240, 270, 378, 296));
}

TEST(RunLoop, CountersStopTogetherAtTheirLargestValue) {
  GasState gs;
  gs.EventCount = std::numeric_limits<int32_t>::max() - 1;
  gs.PairCollisions = 1000;
  // The first call takes 2147483646 to the limit 2147483647. The next two change nothing, and
  // PairCollisions stays at 1001 although its own limit is far off.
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
  // Particles are numbered from 1, and zero velocities mean that no collision can come. Particle 2
  // starts at x = 2e-9, which is checked again at the end.
  for (int i = 1; i <= 3; ++i) gs.Particles[i] = Particle{{1e-9f * i, 2e-9f, 3e-9f}, {0, 0, 0}};
  ResetState(gs);
  Canvas cv;
  std::deque<ScriptStep> steps;
  std::string error;
  // The script has no wait step, because EventCount stays 0 here. The two k keys cancel out, and
  // Enter leaves the particle view on.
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
  // The expected values fit a factor of 1.2 per step: 8 * 1.2^13 is about 85.59 and 24 * 1.2^13
  // about 256.78. The 14th call must leave the scale alone.
  for (int i = 0; i < 13; ++i) ScaleUp(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 85.59457397460938f);
  EXPECT_EQ(gs.AverageScale, 256.78363037109375f);
  ScaleUp(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 85.59457397460938f);

  // Puts the scales back to 8 and 24, so the way down is 8 / 1.2^20, about 0.2087.
  ResetState(gs);
  for (int i = 0; i < 20; ++i) ScaleDown(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 0.208672434091568f);
  EXPECT_EQ(gs.AverageScale, 0.6260173320770264f);
  ScaleDown(gs, cv, *run);
  EXPECT_EQ(gs.CurrentScale, 0.208672434091568f);
}

// A key that ends a run is its last: the keys after it answer the setup that follows, and
// none of them reaches the run as a command (a digit there would store a slot).
TEST(RunLoop, KeysAfterTheKeyThatEndsTheRunWaitForTheSetup) {
  const struct {
    const char* name;
    std::string keys;
    bool helium;  // the keys after the ending one set up a run of helium
  } cases[] = {
      {"q", "wait 50 q " + SetupKeys('G', 300, 100, 100000, 'A') + "wait 100 <Esc>", true},
      {"Q", "wait 50 Q " + SetupKeys('G', 300, 100, 100000, 'A') + "wait 100 <Esc>", true},
      {"Esc", "wait 50 <Esc> 5 7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = FreshDir();
    const ScenarioResult r = RunScenario(Oxygen100 + c.keys, 7, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a slot was stored";
    EXPECT_EQ(r.gs->MolarMass < 0.01f, c.helium);
  }
}

// The steps that read (png, stats, csv) see the gas at a moment when the screen, the
// counters and the measurements agree: the event the screen counts is the last one
// measured and carried out, at the run's start, after a wait, after keys and after q.
TEST(RunLoop, ReadingStepsSeeTheMomentTheScreenShows) {
  const char* const scripts[] = {"stats wait 300 <Esc>", "wait 200 stats csv t <Esc>",
                                 "wait 200 k png s <Esc>", "wait 200 q stats csv t"};
  for (const char* keys : scripts) {
    SCOPED_TRACE(keys);
    GasState gs;
    Canvas cv = test::FontCanvas();
    // The velocities after every event, as the trace's hook sees them (the counted moment).
    std::map<int32_t, std::vector<Particle>> shown;
    int reads = 0;
    const Services* services = nullptr;
    auto read = [&] {
      ++reads;
      ASSERT_NE(services->CurrentRun, nullptr);
      EXPECT_EQ(services->CurrentRun->Measure.Events, gs.EventCount);
      const std::vector<Particle> now = ParticlesOf(gs);
      if (gs.EventCount > 0) {
        ASSERT_EQ(shown.count(gs.EventCount), 1u);
        EXPECT_TRUE(0 == std::memcmp(now.data(), shown[gs.EventCount].data(),
                                     sizeof(Particle) * now.size()));
      }
    };
    std::deque<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(Oxygen100 + keys, steps, error)) << error;
    ScriptKeyboard kb(
        std::move(steps), &gs.EventCount, [&](const std::string&) { read(); }, read,
        [&](const std::string&) { read(); });
    Services sv{cv, kb, FreshDir()};
    services = &sv;
    sv.EventDone = [&](const idealgas::Run&, const GasState& g) {
      shown[g.EventCount] = ParticlesOf(g);
    };
    try {
      RunProgram(gs, sv, 7);
    } catch (const ProgramEnd&) {
    }
    EXPECT_GE(reads, 1);
  }
}
