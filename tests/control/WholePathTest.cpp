// Records the load check accepts can be run, drawn, stored and loaded again: crafted
// records at the edges of the check, each either refused with its reason or run for a
// few hundred events with output on and the command keys, stored and loaded back bit
// for bit (under the sanitizer build any overflow on the way ends the test); then the
// committed inputs of the whole-path fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "Scenario.h"
#include "slots/fuzz/WholePathFuzz.h"
#include "TestExtended.h"

namespace idealgas {
namespace {

using pathfuzz::QueuedKeyboard;

struct CraftedCase {
  const char* name;
  std::function<void(GasState&)> craft;  // edits a run's state of 4 particles
  const char* keys;                      // U up, D down, E Enter, a o k v, 7 stores slot 7
  SlotRefusal reason;                    // the refusal, or None for a record that runs
  std::function<void(const GasState&, const Canvas&)> check;
};

using R = SlotRefusal;

const CraftedCase Cases[] = {
    {"BoxEdgeAtTheLargestExtended", [](GasState& gs) { gs.BoxEdge = LargestExtended; }, "",
     R::BoxEdge, nullptr},
    {"BoxEdgeBelowTheDoubleRangeWithCentresAtZero",
     [](GasState& gs) {
       gs.BoxEdge = X(1e-400L);
       for (int i = 1; i <= gs.ParticleCount; ++i)
         for (float& x : gs.Particles[i].Pos) x = 0;
     },
     "", R::BoxEdge, nullptr},
    {"BoxEdgeOfAMetre", [](GasState& gs) { gs.BoxEdge = X(1.0L); }, "", R::BoxEdge, nullptr},
    {"CentreFarOutsideTheBox",
     [](GasState& gs) { gs.Particles[1].Pos[0] = float(gs.BoxEdge * X(0x1p21L)); }, "",
     R::ParticlePosition, nullptr},
    {"CentreOutsideTheBoxOnItsWayBack",
     [](GasState& gs) {
       gs.Particles[3].Pos[2] = float(gs.BoxEdge * -1000);
       gs.Particles[3].Vel[2] = 400;
     },
     "E", R::None, nullptr},
    {"DiameterTheCentresCannotResolve",
     [](GasState& gs) { gs.Diameter = float(gs.BoxEdge * X(0x1p-24L)); }, "", R::Diameter, nullptr},
    {"SpeedOf1e19", [](GasState& gs) { gs.Particles[2].Vel[2] = 1e19f; }, "", R::ParticleVelocity,
     nullptr},
    {"MassBeyondTheShownRange", [](GasState& gs) { gs.MolarMass = 3e6f; }, "", R::Mass, nullptr},
    {"AverageScaleOf1e30WithTheTheoryCurve", [](GasState& gs) { gs.AverageScale = 1e30f; },
     "UUDkkE", R::None,
     [](const GasState& gs, const Canvas&) { EXPECT_GT(gs.AverageScale, 1e30f); }},
    {"TinyRmsSpeedInTheParticleView",
     [](GasState& gs) {
       gs.RmsSpeed = 2.5e-6f;
       gs.ShowParticleEnergies = true;
       gs.Particles[1].Vel[0] = 2000.0f;
     },
     "kkEE", R::None, nullptr},
    {"SimTimeOf1e300", [](GasState& gs) { gs.SimTime = X(1e300L); }, "", R::Time, nullptr},
    {"SimTimeAtTheLargestExtended", [](GasState& gs) { gs.SimTime = LargestExtended; }, "", R::Time,
     nullptr},
    {"SimTimeAtTheLimit", [](GasState& gs) { gs.SimTime = LargestSimTime; }, "", R::None,
     [](const GasState& gs, const Canvas&) {
       // 10^13 s in fixed point, as many decimals as fill the field's 21 characters (an
       // event here is below the clock's last bit).
       EXPECT_EQ(gs.SimTime, LargestSimTime);
       EXPECT_EQ(SimTimeText(gs.SimTime), "10000000000000.000000");
     }},
    {"LeastAverageScalePushedDown",
     [](GasState& gs) {
       gs.CurrentScale = 0.3f;
       gs.AverageScale = 1.08e-7f;  // Round(230 / scale) just fits 32 bits
     },
     "DDD7", R::None,
     [](const GasState& gs, const Canvas&) {
       EXPECT_EQ(gs.CurrentScale, 0.3f) << "the keys stop where the average scale would go";
       EXPECT_EQ(gs.AverageScale, 1.08e-7f);
     }},
    {"LargestAverageScalePushedUp",
     [](GasState& gs) {
       gs.CurrentScale = 1.0f;
       gs.AverageScale = 3e38f;
     },
     "UUU7", R::None,
     [](const GasState& gs, const Canvas&) {
       EXPECT_EQ(gs.CurrentScale, 1.0f);
       EXPECT_EQ(gs.AverageScale, 3e38f);
     }},
    {"CountersAtTheirLimits",
     [](GasState& gs) {
       gs.EventCount = std::numeric_limits<int32_t>::max();
       gs.PairCollisions = 2000000000;
       gs.AverageSamples = 2147483600 - gs.ParticleCount - 1;
     },
     "7", R::None,
     [](const GasState& gs, const Canvas&) {
       EXPECT_EQ(gs.EventCount, std::numeric_limits<int32_t>::max());
       EXPECT_LT(gs.AverageSamples, 2147483600);
     }},
};

class CraftedRecord : public ::testing::TestWithParam<CraftedCase> {};

TEST_P(CraftedRecord, IsRefusedOrRunsAndStoresAgain) {
  const CraftedCase& c = GetParam();
  auto gs = slottest::MakeSampleState(4);
  c.craft(*gs);
  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(*gs, *bytes);

  int events = 0;
  QueuedKeyboard kb(&events);
  int due = 5;
  for (const char* k = c.keys; *k; ++k, due += 20) {
    switch (*k) {
      case 'U': kb.Type(0, due), kb.Type(Scan::Up, due); break;
      case 'D': kb.Type(0, due), kb.Type(Scan::Down, due); break;
      case 'E': kb.Type(KeyEnter, due); break;
      default: kb.Type(uint8_t(*k), due);
    }
  }
  pathfuzz::PathResult result;
  const auto dir = testing::FreshDir();
  EXPECT_EQ(pathfuzz::RunRecord(*bytes, kb, events, 300, true, dir, result), "");
  EXPECT_EQ(result.Reason, c.reason);
  if (c.reason != SlotRefusal::None) return;
  EXPECT_GT(result.Events, 200);
  EXPECT_FALSE(result.EscapedByWallPlaneRule);
  EXPECT_FALSE(result.SpeedsFromUnresolvedContacts);
  EXPECT_FALSE(result.ClockPastTheLimit);
  if (c.check) c.check(pathfuzz::TheWork().gs, pathfuzz::TheWork().cv);
}

INSTANTIATE_TEST_SUITE_P(Table, CraftedRecord, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholePathCorpus, EveryCommittedInputRunsStoresAndLoadsAgain) {
  const std::filesystem::path corpus =
      std::filesystem::path(IDEALGAS_SOURCE_DIR) / "tests/slots/fuzz/path-corpus";
  const auto dir = testing::FreshDir();
  int inputs = 0, runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
    pathfuzz::PathResult result;
    EXPECT_EQ(pathfuzz::RunWholePath(data.data(), data.size(), dir, result), "") << entry.path();
    ++inputs;
    runs += result.Reason == SlotRefusal::None && result.Events > 0;
  }
  EXPECT_GT(inputs, 0);
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace idealgas
