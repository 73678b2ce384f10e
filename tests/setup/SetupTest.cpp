#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>

#include "ScriptedKeyboard.h"
#include "TestFonts.h"
#include "setup/GasCatalogue.h"
#include "setup/Setup.h"
#include "setup/StartedGas.h"
#include "slots/Slots.h"

using namespace idealgas;
using idealgas::test::Ext;
using idealgas::test::ScriptedKeyboard;

namespace {

// A slot directory that does not exist: every slot is missing, whatever files
// lie in the directory the tests run in.
const char* const NoSlots = "/nonexistent/idealgas-slots";

enum class Dist { Flat, Linear, Quadratic };

struct SetupCase {
  const char* name;
  std::vector<std::string> keys;  // one batch per question the user waits at
  const char* gasName;
  float molarMass, diameter;
  int temperature, count, pressure;
  Dist dist;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class WholeSetup : public testing::TestWithParam<SetupCase> {};

// The answers land in the gas state; every question is asked in white triplex
// at size 1, and the run finds a black screen and the 8 x 8 font.
TEST_P(WholeSetup, AnswersLandInGasState) {
  const SetupCase& c = GetParam();
  GasState gs;
  gs.StateLoaded = true;  // left from an earlier load
  Canvas cv = test::FontCanvas();
  ScriptedKeyboard kb(c.keys);
  kb.OnRead = [&](uint8_t) {
    ASSERT_EQ(cv.Font, TriplexFont);
    ASSERT_EQ(cv.CharSize, 1);
    ASSERT_EQ(cv.Color, White);
  };
  SetupDialog(gs, cv, kb, NoSlots);
  EXPECT_TRUE(kb.UsedUp());
  EXPECT_FALSE(gs.StateLoaded);
  EXPECT_EQ(gs.GasName, c.gasName);
  EXPECT_EQ(gs.MolarMass, c.molarMass);
  EXPECT_EQ(gs.Diameter, c.diameter);
  EXPECT_EQ(gs.Temperature, c.temperature);
  EXPECT_EQ(gs.ParticleCount, c.count);
  EXPECT_EQ(gs.Pressure, c.pressure);
  EXPECT_EQ(gs.DistFlat, c.dist == Dist::Flat);
  EXPECT_EQ(gs.DistLinear, c.dist == Dist::Linear);
  EXPECT_EQ(gs.DistQuadratic, c.dist == Dist::Quadratic);
  EXPECT_EQ(cv.Font, DefaultFont);
  EXPECT_EQ(cv.Direction, HorizDir);
  EXPECT_EQ(cv.CharSize, 1);
  for (const auto& row : cv.Pixels)
    for (uint8_t p : row) ASSERT_EQ(p, Black);
}

INSTANTIATE_TEST_SUITE_P(
    Setup, WholeSetup,
    testing::Values(SetupCase{"OxygenLowerCase",
                              {"", "n", "b", "300\r", "2600\r", "100000\r", "a"},
                              "Sauerstoff",
                              0.032f,
                              2e-10f,
                              300,
                              2600,
                              100000,
                              Dist::Flat},
                    SetupCase{"HydrochloricAcidUpperCase",
                              {"", "N", "O", "1\r", "1\r", "9999999\r", "C"},
                              "Salzs\x84ure",
                              0.03646f,
                              2e-10f,
                              1,
                              1,
                              9999999,
                              Dist::Quadratic},
                    SetupCase{"CarbonDioxideShortName",
                              {"", "n", "n", "999\r", "10\r", "1\r", "B"},
                              "Kohlendioxyd",
                              0.04401f,
                              6e-10f,
                              999,
                              10,
                              1,
                              Dist::Linear},
                    SetupCase{"UserDefined",
                              {"", "n", "a", "1\r", "1\r", "20\r", "30\r", "40\r", "b"},
                              "Benutzerdef.",
                              0.001f,
                              1e-12f,
                              20,
                              30,
                              40,
                              Dist::Linear},
                    SetupCase{"UserDefinedLargest",
                              {"", "n", "A", "999\r", "9999\r", "5\r", "6\r", "7\r", "c"},
                              "Benutzerdef.",
                              0.999f,
                              9.999e-9f,
                              5,
                              6,
                              7,
                              Dist::Quadratic},
                    SetupCase{"CursorUpIsNeon",
                              {"", "n", Ext(72), "5\r", "6\r", "7\r", "A"},
                              "Neon",
                              0.02018f,
                              2e-10f,
                              5,
                              6,
                              7,
                              Dist::Flat},
                    SetupCase{"CursorDownIsButane",
                              {"", "n", Ext(80), "5\r", "6\r", "7\r", "a"},
                              "Butan",
                              0.05814f,
                              1.8e-9f,
                              5,
                              6,
                              7,
                              Dist::Flat},
                    SetupCase{"F7IsUserDefined",
                              {"", "n", Ext(65), "4\r", "60\r", "5\r", "6\r", "7\r", "a"},
                              "Benutzerdef.",
                              0.004f,
                              6e-11f,
                              5,
                              6,
                              7,
                              Dist::Flat},
                    // Keys outside a menu are ignored; keys typed ahead of a question are dropped.
                    SetupCase{"StrayAndTypedAheadKeys",
                              {"5", "x?\rnb", "s1\033c", "12\r34\r", "56\r", "78\r9", "zdc"},
                              "Fluor",
                              0.038f,
                              2.2e-10f,
                              12,
                              56,
                              78,
                              Dist::Quadratic},
                    // Slots 5 and 7 cannot be loaded: the prompt stays and "n" goes on.
                    SetupCase{"RefusedLoadsAskAgain",
                              {"", "5", "7n", "i", "5\r", "6\r", "7\r", "a"},
                              "Argon",
                              0.03995f,
                              4.2e-10f,
                              5,
                              6,
                              7,
                              Dist::Flat}),
    [](const auto& info) { return std::string(info.param.name); });

// What each step erases: points that must be black afterwards and points next
// to them that must still hold the magenta the screen was filled with.
struct EraseCase {
  const char* name;
  std::vector<std::string> keys;
  std::function<void(GasState&, Canvas&, Keyboard&)> step;
  std::vector<std::pair<int, int>> black, kept;
};

void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class Erasing : public testing::TestWithParam<EraseCase> {};

TEST_P(Erasing, ClearsItsRegionOnly) {
  const EraseCase& c = GetParam();
  GasState gs;
  Canvas cv = test::FontCanvas();
  for (auto& row : cv.Pixels) row.fill(Magenta);
  ScriptedKeyboard kb(c.keys);
  c.step(gs, cv, kb);
  EXPECT_TRUE(kb.UsedUp());
  for (auto [x, y] : c.black) EXPECT_EQ(cv.At(x, y), Black) << x << "," << y;
  for (auto [x, y] : c.kept) EXPECT_EQ(cv.At(x, y), Magenta) << x << "," << y;
}

void LoadPrompt(GasState& gs, Canvas& cv, Keyboard& kb) {
  EXPECT_FALSE(AskLoadSlot(gs, cv, kb, NoSlots));
}

INSTANTIATE_TEST_SUITE_P(
    Setup, Erasing,
    testing::Values(
        EraseCase{
            "LoadPrompt", {"", "n"}, LoadPrompt, {{0, 150}, {639, 200}}, {{0, 149}, {320, 149}}},
        EraseCase{"LoadPromptAfterRefusal",
                  {"", "3n"},
                  LoadPrompt,
                  {{0, 150}, {639, 200}, {0, 239}, {639, 239}},
                  {{0, 149}, {0, 240}}},
        EraseCase{"GasMenu",
                  {"", "b"},
                  ChooseGas,
                  {{40, 50}, {600, 50}, {40, 479}, {600, 479}},
                  {{39, 50}, {601, 50}, {40, 49}, {39, 479}, {601, 479}}},
        EraseCase{"UserDefinedGas",
                  {"", "a", "1\r", "1\r"},
                  ChooseGas,
                  {{0, 50}, {639, 50}, {0, 479}, {639, 479}},
                  {{0, 49}, {639, 49}}},
        EraseCase{"DistributionMenu",
                  {"", "a"},
                  ChooseDistribution,
                  {{0, 50}, {600, 50}, {0, 479}, {600, 479}},
                  {{0, 49}, {601, 50}, {601, 479}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused load clears a band below the prompt for its message while the
// prompt still waits, and leaves the gas state alone.
TEST(AskLoadSlot, RefusalMessageWhileThePromptWaits) {
  GasState gs;
  Canvas cv = test::FontCanvas();
  for (auto& row : cv.Pixels) row.fill(Magenta);
  ScriptedKeyboard kb({"", "5", "n"});
  std::vector<uint8_t> bandAtRead;
  kb.OnRead = [&](uint8_t) { bandAtRead.push_back(cv.At(0, 210)); };
  EXPECT_FALSE(AskLoadSlot(gs, cv, kb, NoSlots));
  EXPECT_EQ(bandAtRead, (std::vector<uint8_t>{Magenta, Black}));
  EXPECT_EQ(gs.ParticleCount, 0);
  EXPECT_EQ(gs.MolarMass, 0.0f);
  EXPECT_TRUE(gs.GasName.empty());
  EXPECT_FALSE(gs.StateLoaded);
}

// The catalogue's molar masses against those of the molecules from the standard atomic
// weights (H 1.008, He 4.0026, C 12.011, O 15.999, F 18.998, Ne 20.180, Cl 35.45,
// Ar 39.95, Br 79.904, Kr 83.798, I 126.90, Xe 131.29; radon's longest-lived isotope 222),
// each to within 0.1 per cent, the rounding of the catalogue's digits (helium's 4.0).
TEST(GasCatalogue, MolarMassesAreThoseOfTheMolecules) {
  const struct {
    char key;
    const char* molecule;
    double gramsPerMole;
  } gases[] = {
      {'B', "O2", 2 * 15.999},
      {'C', "F2", 2 * 18.998},
      {'D', "Cl2", 2 * 35.45},
      {'E', "Br2", 2 * 79.904},
      {'F', "I2", 2 * 126.90},
      {'G', "He", 4.0026},
      {'H', "Ne", 20.180},
      {'I', "Ar", 39.95},
      {'J', "Kr", 83.798},
      {'K', "Xe", 131.29},
      {'L', "Rn", 222},
      {'M', "H2O", 2 * 1.008 + 15.999},
      {'N', "CO2", 12.011 + 2 * 15.999},
      {'O', "HCl", 1.008 + 35.45},
      {'P', "C4H10", 4 * 12.011 + 10 * 1.008},
      {'Q', "C2H5OH", 2 * 12.011 + 6 * 1.008 + 15.999},
      {'R', "C2H2", 2 * 12.011 + 2 * 1.008},
  };
  ASSERT_EQ(std::size(gases) + 1, GasCatalogue.size());
  for (const auto& g : gases) {
    const CatalogueGas& c = GasCatalogue[size_t(g.key - 'A')];
    EXPECT_EQ(c.Key, g.key);
    EXPECT_NEAR(double(c.MolarMass) * 1000 / g.gramsPerMole, 1, 1e-3) << g.molecule;
  }
}

// A slot keeps the gas as it was stored: an argon run stored while the catalogue said
// 39.5 g/mol loads with 39.5 g/mol, though a new argon gas now has 39.95.
TEST(AskLoadSlot, AStoredGasKeepsItsMolarMass) {
  char dirTemplate[] = "/tmp/idealgas-setup-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  auto stored = std::make_unique<GasState>();
  StartGas(*stored, {0.0395f, 4.2e-10f, "Argon", 300, 200, 100000, 'A'}, 7);
  ASSERT_TRUE(SaveSlot(*stored, '4', dir).Stored);

  auto gs = std::make_unique<GasState>();
  Canvas cv = test::FontCanvas();
  ScriptedKeyboard kb({"", "4"});
  EXPECT_TRUE(AskLoadSlot(*gs, cv, kb, dir));
  EXPECT_EQ(gs->MolarMass, 0.0395f);
  EXPECT_EQ(gs->GasName, "Argon");
  EXPECT_EQ(GasCatalogue[size_t('I' - 'A')].MolarMass, 0.03995f);
  std::filesystem::remove_all(dir);
}

}  // namespace
