// The gas the setup dialogs start is the one StartGas builds from the same answers and
// generator, bit for bit: the tests and the bench that start their gases with StartGas
// run the program's gas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "ScriptedKeyboard.h"
#include "setup/Setup.h"
#include "setup/StartedGas.h"

using namespace idealgas;
using idealgas::test::ScriptedKeyboard;

namespace {

struct StartCase {
  const char* name;
  std::vector<std::string> keys;  // the answers, one batch per question
  GasChoice choice;               // the same answers as StartGas takes them
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartedGas : public testing::TestWithParam<StartCase> {};

bool SameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

// A state as a run leaves it, for the next cycle's setup to start afresh.
void UseUp(GasState& gs) {
  gs.EventCount = gs.PairCollisions = 77;
  gs.SimTime = 1.5;
  gs.AverageHistogram[3] = 9;
  gs.AverageSamples = 40;
  gs.CurrentScale = 2;
  gs.AveragingOn = gs.ShowParticleEnergies = gs.QuitProgram = gs.StopRun = true;
  gs.OutputOn = gs.TheoryOn = false;
  gs.SlotChar = '4';
  gs.DistFlat = gs.DistLinear = gs.DistQuadratic = true;
}

// Two cycles of the program from one generator: the second gas draws where the first
// stopped, on both roads.
TEST_P(StartedGas, IsTheGasOfTheDialogs) {
  const StartCase& c = GetParam();
  auto dialog = std::make_unique<GasState>(), direct = std::make_unique<GasState>();
  RandomGenerator dialogRng, directRng;
  SeedRandom(dialogRng, 2024);
  SeedRandom(directRng, 2024);
  for (int cycle = 0; cycle < 2; ++cycle) {
    UseUp(*dialog);
    UseUp(*direct);
    Canvas cv;  // no fonts: the questions draw no text pixels
    ScriptedKeyboard kb(c.keys);
    SetUpGas(*dialog, cv, kb, "/nonexistent/idealgas-slots", dialogRng);
    ASSERT_TRUE(kb.UsedUp());
    ASSERT_FALSE(dialog->StateLoaded);
    StartGas(*direct, c.choice, directRng);

    const GasState &a = *dialog, &b = *direct;
    EXPECT_EQ(a.GasName, b.GasName);
    EXPECT_EQ(a.MolarMass, b.MolarMass);
    EXPECT_EQ(a.Diameter, b.Diameter);
    EXPECT_EQ(a.Temperature, b.Temperature);
    EXPECT_EQ(a.ParticleCount, b.ParticleCount);
    EXPECT_EQ(a.Pressure, b.Pressure);
    EXPECT_EQ(std::make_tuple(a.DistFlat, a.DistLinear, a.DistQuadratic),
              std::make_tuple(b.DistFlat, b.DistLinear, b.DistQuadratic));
    EXPECT_TRUE(SameBits(a.Volume, b.Volume));
    EXPECT_TRUE(SameBits(a.BoxEdge, b.BoxEdge));
    EXPECT_GT(a.BoxEdge, 0);
    EXPECT_EQ(a.RmsSpeed, b.RmsSpeed);
    EXPECT_EQ(std::memcmp(&a.Particles, &b.Particles, sizeof a.Particles), 0);
    // The run variables at their defaults on both roads.
    for (const GasState* gs : {&a, &b}) {
      EXPECT_EQ(gs->EventCount, 0);
      EXPECT_EQ(gs->PairCollisions, 0);
      EXPECT_EQ(gs->SimTime, 0);
      EXPECT_EQ(gs->AverageSamples, 0);
      EXPECT_EQ(gs->AverageHistogram[3], 0);
      EXPECT_EQ(gs->CurrentScale, 8.0f);
      EXPECT_FALSE(gs->AveragingOn || gs->ShowParticleEnergies || gs->QuitProgram);
      EXPECT_TRUE(gs->OutputOn && gs->TheoryOn);
      EXPECT_EQ(gs->SlotChar, '?');
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Setup, StartedGas,
    testing::Values(
        StartCase{"OxygenFlat",
                  {"", "n", "b", "300\r", "500\r", "100000\r", "a"},
                  {0.032f, 2e-10f, "Sauerstoff", 300, 500, 100000, 'A'}},
        StartCase{"UserGasLinear",
                  {"", "n", "a", "32\r", "9999\r", "1\r", "2600\r", "9999999\r", "b"},
                  {UserMolarMass(32), UserDiameter(9999), "Benutzerdef.", 1, 2600, 9999999, 'B'}},
        StartCase{"XenonQuadratic",
                  {"", "n", "k", "999\r", "1\r", "1\r", "c"},
                  {0.13129f, 5.5e-10f, "Xenon", 999, 1, 1, 'C'}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
