// Lab files stored and loaded by the whole program: a digit stores a state the slot record
// cannot hold into saveN.lab, the load prompt brings it back, and the run goes on exactly
// as the one that was never stored; a lab file the load refuses is named with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "slots/LabFile.h"
#include "slots/Slots.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string Oxygen200 = SetupKeys('B', 300, 200, 1000000, 'A');

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// The gas and the experiments' hold on it, to the last bit, as the run goes on from them.
void ExpectSameRun(const GasState& a, const GasState& b) {
  ASSERT_EQ(a.ParticleCount, b.ParticleCount);
  EXPECT_TRUE(SameParticleBits(a.Particles, b.Particles, a.ParticleCount));
  EXPECT_TRUE(SameBits(a.SimTime, b.SimTime));
  const LabState &x = a.Lab, &y = b.Lab;
  EXPECT_EQ(x.Shaped, y.Shaped);
  EXPECT_TRUE(SameBits(x.Height, y.Height));
  EXPECT_TRUE(SameBits(x.PistonSpeed, y.PistonSpeed));
  EXPECT_TRUE(SameBits(x.PistonTarget, y.PistonTarget));
  for (int s = 0; s < WallSides; ++s) {
    EXPECT_TRUE(SameBits(x.WallTemperature[s], y.WallTemperature[s])) << s;
    EXPECT_TRUE(SameBits(x.HoleFraction[s], y.HoleFraction[s])) << s;
    EXPECT_EQ(std::memcmp(&x.WallHeat[s], &y.WallHeat[s], sizeof(double)), 0) << s;
  }
  EXPECT_EQ(x.Escaped, y.Escaped);
  EXPECT_EQ(x.Pumped, y.Pumped);
  EXPECT_EQ(x.Seeded, y.Seeded);
  EXPECT_EQ(std::memcmp(x.Random.s, y.Random.s, sizeof x.Random.s), 0);
}

}  // namespace

// A run with a thermal wall, a hole, the piston on its way and molecules pumped in, stored
// by a digit between an event and its counting: its lab file, loaded at the title screen,
// goes on event for event as the run that was never stored (one count behind, as a slot),
// the thermal wall's draws included: also when the store came before the wall's first draw.
TEST(LabFileScenario, LoadedLabStateGoesOnAsTheRunThatWasNeverStored) {
  const struct {
    const char* name;
    std::string experiments;  // after the setup; the store follows at once
    bool seeded;              // the experiments' generator has drawn before the store
  } cases[] = {
      {"drawn before the store",
       "wait 300 wall x0 600 hole z0 0.05 piston 0.6 2000 wait 700 pump 30 900 wait 1200 ", true},
      {"before the first draw", "wait 300 hole y1 0.2 piston 1.7 500 wait 600 wall x1 800 ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshDir();
    std::ofstream(dir / "save5.dat") << "an older slot of the digit";
    const ScenarioResult stored = RunScenario(Oxygen200 + c.experiments + "5 <Esc>", 7, dir);
    ASSERT_EQ(stored.status, 0);
    ASSERT_TRUE(stored.labRefused.empty()) << stored.labRefused.front();
    EXPECT_EQ(stored.gs->Lab.Seeded, c.seeded);
    EXPECT_TRUE(fs::exists(dir / "save5.lab"));
    EXPECT_FALSE(fs::exists(dir / "save5.dat")) << "the digit holds one state";
    EXPECT_EQ(ReadBytes(dir / "save5.lab").size(), LabFileSize(stored.gs->ParticleCount));
    const int32_t storedCount = stored.gs->EventCount;  // the store's pass counted

    const std::string on = "wait " + std::to_string(storedCount + 700) + " <Esc>";
    const ScenarioResult loaded = RunScenario("5 " + on, 7, dir);
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.gs->SlotChar, '5');
    // The run never stored, one event further: the load's counters are those before the
    // store's pass.
    const ScenarioResult through = RunScenario(Oxygen200 + c.experiments + "wait " +
                                               std::to_string(storedCount + 701) + " <Esc>");
    ASSERT_EQ(through.status, 0);
    EXPECT_EQ(loaded.gs->EventCount + 1, through.gs->EventCount);
    ExpectSameRun(*loaded.gs, *through.gs);
    EXPECT_TRUE(loaded.gs->Lab.Seeded) << "the thermal wall drew after the load";
  }
}

// A state the slot record holds goes into the slot file even after experiments (a hole
// opened and closed before a molecule got out), and takes the lab file's place.
TEST(LabFileScenario, StateTheSlotHoldsGoesIntoTheSlotFileAndReplacesTheLabFile) {
  const fs::path dir = FreshDir();
  const ScenarioResult lab = RunScenario(Oxygen200 + "wait 10 hole x0 0.5 wait 20 4 <Esc>", 7, dir);
  ASSERT_EQ(lab.status, 0);
  ASSERT_TRUE(fs::exists(dir / "save4.lab"));
  const ScenarioResult slot =
      RunScenario(Oxygen200 + "wait 10 hole x0 0.2 hole x0 0 wait 20 4 <Esc>", 7, dir);
  ASSERT_EQ(slot.status, 0);
  EXPECT_EQ(slot.gs->Lab.Escaped, 0);
  EXPECT_TRUE(fs::exists(dir / "save4.dat"));
  EXPECT_FALSE(fs::exists(dir / "save4.lab"));
  EXPECT_EQ(ReadBytes(dir / "save4.dat").size(), SaveRecordSize);
}

// A lab file the load refuses is named with its reason under the question, which is
// asked again, and is not passed over for the digit's slot file; the gas is as it was, and
// the next digit loads.
TEST(LabFileScenario, RefusedLabFileAtTheTitleScreenSaysWhyAndAsksAgain) {
  const fs::path dir = FreshDir();
  ASSERT_EQ(
      RunScenario(Oxygen200 + "wait 20 3 wait 40 piston 2 100 wait 50 4 <Esc>", 7, dir).status, 0);
  ASSERT_TRUE(fs::exists(dir / "save3.dat"));
  ASSERT_TRUE(fs::exists(dir / "save4.lab"));
  Bytes lab = ReadBytes(dir / "save4.lab");
  lab[LabOffset::EventCount] ^= 1;  // the checksum no longer matches
  std::ofstream(dir / "save4.lab", std::ios::binary)
      .write(reinterpret_cast<const char*>(lab.data()), std::streamsize(lab.size()));
  fs::copy_file(dir / "save3.dat", dir / "save4.dat");  // a slot file beside it is not taken

  const ScenarioResult r = RunScenario("4 png refused 3 <Esc>", 7, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.gs->SlotChar, '3');
  EXPECT_EQ(r.gs->EventCount, 21);  // 20 loaded, one pass after the load
  EXPECT_FALSE(r.gs->Lab.Shaped) << "the slot's gas, a cube";

  Canvas expected = test::FontCanvas();
  expected.SetTextStyle(TriplexFont, HorizDir, 1);
  expected.SetColor(White);
  const std::string message = "Speicherplatz 4: Pr\x81"
                              "fsumme falsch";
  expected.OutTextXY(CentredX(expected, 320, message), 200, message);
  const Canvas& shot = r.shots.at("refused");
  for (int y = 190; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(shot.At(x, y), expected.At(x, y)) << x << "," << y;
}
