// The command keys during a run, as one table of key sequences typed after the setup.
#include <gtest/gtest.h>

#include <functional>

#include "Scenario.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

// Both corners belong to the rectangle: 340, 1, 639, 230 covers 300 by 230 pixels of the right
// chart.
int CountColour(const Canvas& cv, int x1, int y1, int x2, int y2, uint8_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += cv.At(x, y) == colour;
  return n;
}

bool SameRegion(const Canvas& a, const Canvas& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// The check runs after the whole run has ended, so it sees the final flags and counters; the
// screen at an earlier moment is kept only by a "png name" in the keys, under that name in shots.
struct KeyCase {
  const char* name;
  const char* keys;  // typed after the setup of 100 oxygen particles
  std::function<void(const ScenarioResult&)> check;
};

const KeyCase Cases[] = {
    {"ParticleViewIgnoresDistributionKeys", "png before <Enter> a o <Up> <Down> v png after <Esc>",
     [](const ScenarioResult& r) {
       EXPECT_FALSE(r.gs->AveragingOn);
       EXPECT_TRUE(r.gs->TheoryOn);
       EXPECT_EQ(r.gs->CurrentScale, 8.0f);
       EXPECT_TRUE(r.gs->ShowParticleEnergies);
       // The "v" and "k" legend lines are untouched.
       EXPECT_TRUE(SameRegion(r.shots.at("before"), r.shots.at("after"), 0, 380, 400, 398));
     }},
    {"AAfterAStartsAfresh", "a wait 20 a <Esc>",
     [](const ScenarioResult& r) {
       EXPECT_TRUE(r.gs->AveragingOn);
       EXPECT_EQ(r.gs->AverageSamples, 100);  // only the pass of the second "a" accumulated
     }},
    // The screenshot is taken once the pass is over; with the output off the pass draws
    // nothing, so it shows the screen as a and <Up> left it.
    {"AThenUpBeforeTheNextEventShowsAnEmptyAverage", "wait 10 k a <Up> png s <Esc>",
     [](const ScenarioResult& r) {
       const Canvas& s = r.shots.at("s");
       // Keys act before their pass accumulates, so the picture is taken while the fresh average
       // still holds no samples and no yellow bar may appear.
       EXPECT_EQ(CountColour(s, 340, 1, 639, 230, Yellow), 0);
       EXPECT_GT(CountColour(s, 340, 1, 639, 230, DarkGray), 0);
       EXPECT_GT(CountColour(s, 340, 1, 639, 230, LightCyan), 0) << "the theory curve is on";
       EXPECT_GT(r.gs->CurrentScale, 8.0f);
     }},
    {"EnterTwiceBringsBackBothDistributions", "a wait 300 <Enter> wait 600 <Enter> png e <Esc>",
     [](const ScenarioResult& r) {
       const Canvas& e = r.shots.at("e");
       EXPECT_FALSE(r.gs->ShowParticleEnergies);
       EXPECT_GT(CountColour(e, 20, 1, 320, 230, LightBlue), 0);
       EXPECT_GT(CountColour(e, 340, 1, 639, 230, Yellow), 0) << "accumulated meanwhile";
       // Each event adds 100 samples. Averaging through to event 600 gives about 60000; had it
       // paused in the particle view from event 300 on, only about 30000 would be there.
       EXPECT_GT(r.gs->AverageSamples, 500 * 100);
     }},
    {"SeveralKeysInOnePassActInOrder", "wait 5 a v k x <F1> <Esc>",
     [](const ScenarioResult& r) {
       EXPECT_TRUE(r.gs->AveragingOn);
       EXPECT_FALSE(r.gs->TheoryOn);
       EXPECT_FALSE(r.gs->OutputOn);
       EXPECT_EQ(r.gs->AverageSamples, 100);
       // The keys are read when five events are counted and the sixth is already carried out; the
       // pass still finishes after Esc, counting that event and accumulating once.
       EXPECT_EQ(r.gs->EventCount, 6);
     }},
    {"StopAveragingEmptiesTheRightChart", "a wait 200 o png o <Esc>",
     [](const ScenarioResult& r) {
       EXPECT_FALSE(r.gs->AveragingOn);
       EXPECT_EQ(r.gs->AverageSamples, 0);
       EXPECT_EQ(CountColour(r.shots.at("o"), 340, 1, 639, 230, Yellow), 0);
     }},
    {"TheoryKeyRemovesEveryTraceOfTheCurve", "a wait 200 v png v <Esc>",
     [](const ScenarioResult& r) {
       // The region spans both charts and includes row 0, where the curve leaves through the top.
       EXPECT_EQ(CountColour(r.shots.at("v"), 0, 0, 639, 241, LightCyan), 0);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class CommandKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CommandKeys, ActAsTheLegendSays) {
  const KeyCase& c = GetParam();
  ScenarioResult r = RunScenario(SetupKeys('B', 300, 100, 9999999, 'A') + c.keys);
  // A failed run stops here, before a check looks up screenshots that may not exist.
  ASSERT_EQ(r.status, 0);
  c.check(r);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, CommandKeys, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
