// The owner of a run: after velocities change outside a pass, ParticlesChanged must let
// the run carry on exactly as a run started afresh from that state, whose events the
// full scan finds and whose bins are built from nothing.  The full scan's run is recorded
// (dynamics/FullScanRecord.h).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestGas.h"
#include "dynamics/FullScanRecord.h"
#include "control/Program.h"
#include "control/Run.h"
#include "control/RunLoop.h"

using namespace idealgas;

namespace {

struct Recorded {
  Extended time;
  int16_t first, partner;
};

bool Same(const Recorded& a, const Recorded& b) {
  return std::memcmp(&a.time, &b.time, 10) == 0 && a.first == b.first && a.partner == b.partner;
}

// `events` passes of the run loop without keys, output on, drawing into cv (brought up to
// date after the last).
std::vector<Recorded> Passes(Run& run, GasState& gs, Canvas& cv, int events) {
  std::vector<Recorded> done;
  Event ev;
  for (int n = 0; n < events && CarryOutNextEvent(run, gs, ev); ++n) {
    FinishEvent(run, gs, cv, ev);
    done.push_back({ev.EventTime, ev.FirstIndex, ev.PartnerCode});
  }
  cv.Settle();
  return done;
}

// What a feature might do to the velocities in the middle of a run.
struct VelocityChange {
  const char* name;
  void (*apply)(GasState& gs);
};

// Faster particles outrun the search's old bounds; other energies move the bins.
const VelocityChange Changes[] = {
    {"every velocity doubled (every energy four times)",
     [](GasState& gs) {
       for (int i = 1; i <= gs.ParticleCount; ++i)
         for (float& v : gs.Particles[i].Vel) v *= 2;
     }},
    {"one particle 30 times as fast, turned round",
     [](GasState& gs) {
       for (float& v : gs.Particles[7].Vel) v *= -30;
     }},
    {"all but two particles stopped",
     [](GasState& gs) {
       for (int i = 3; i <= gs.ParticleCount; ++i)
         for (float& v : gs.Particles[i].Vel) v = 0;
     }},
};

// What the reference run ends with: its particles, average histogram and screen.
std::string Outcome(const GasState& gs, const Canvas& cv) {
  test::RecordDigest particles, average, screen;
  particles.AddParticles(gs);
  average.AddAll(gs.AverageHistogram);
  for (const auto& row : cv.Pixels) screen.AddAll(row);
  return "particles=" + particles.Hex() + " average=" + average.Hex() + " screen=" + screen.Hex();
}

// A run of 300 events, the change, ParticlesChanged, 400 more events against the reference:
// the same state and screen run on by a run of its own on the full scan, or, where the full
// scan is not run live, the reference's record (tests/control/golden/full-scan.txt).  Where
// the run leaves the record, the reference is run as well, to name what differs.
void CheckChange(const VelocityChange& change) {
  auto gs = std::make_unique<GasState>();
  ResetState(*gs);
  test::MakeGas(*gs, 120, 9999999, 3.6e-10f, 77);
  gs->AveragingOn = true;
  auto cv = std::make_unique<Canvas>();
  auto run = std::make_unique<Run>();
  ParticlesChanged(*run, *gs);
  RedrawCharts(*gs, *cv, *run);
  ASSERT_EQ(Passes(*run, *gs, *cv, 300).size(), 300u);

  change.apply(*gs);
  ParticlesChanged(*run, *gs);
  ASSERT_FALSE(run->Search.FullScan) << "the pruned search is to be tried";
  // The reference: the same state and screen, a run of its own on the full scan.
  auto refGs = std::make_unique<GasState>(*gs);
  auto refCv = std::make_unique<Canvas>(*cv);
  test::RecordDigest start;
  for (const auto& row : cv->Pixels) start.AddAll(row);
  test::FullScanRecord record(change.name, *gs, "screen=" + start.Hex());
  const bool live = test::LiveFullScan();

  const std::vector<Recorded> got = Passes(*run, *gs, *cv, 400);
  ASSERT_EQ(got.size(), 400u);
  if (!live) {
    for (const Recorded& r : got)
      if (!record.Check(Event{r.time, r.first, r.partner}, "the pruned search")) break;
    if (!record.Differs()) record.CheckOutcome(Outcome(*gs, *cv), "the pruned search");
    if (!record.Differs()) record.Finish("the pruned search");
  }
  if (live || record.Differs()) {
    auto ref = std::make_unique<Run>();
    ref->Pruned = false;
    ParticlesChanged(*ref, *refGs);
    const std::vector<Recorded> want = Passes(*ref, *refGs, *refCv, 400);
    ASSERT_EQ(want.size(), got.size());
    for (size_t n = 0; n < got.size(); ++n)
      ASSERT_TRUE(Same(got[n], want[n])) << "event " << n + 1 << " after the change";
    EXPECT_TRUE(SameParticleBits(gs->Particles, refGs->Particles, gs->ParticleCount));
    EXPECT_EQ(gs->AverageHistogram, refGs->AverageHistogram);
    EXPECT_TRUE(cv->Pixels == refCv->Pixels);
    if (live) {
      for (const Recorded& r : want)
        if (!record.Check(Event{r.time, r.first, r.partner}, "the full scan")) break;
      if (!record.Differs()) record.CheckOutcome(Outcome(*refGs, *refCv), "the full scan");
      if (!record.Differs()) record.Finish("the full scan");
    }
  }
  // The kept bins are those binned from nothing.
  auto fresh = std::make_unique<EnergyBins>();
  RebuildEnergyBins(*gs, *fresh);
  EXPECT_TRUE(run->Charts.Bins.Energy == fresh->Energy);
  EXPECT_TRUE(run->Charts.Bins.CurrentCount == fresh->CurrentCount);
  EXPECT_TRUE(run->Charts.Bins.AverageCount == fresh->AverageCount);
}

}  // namespace

TEST(Run, ChangedVelocitiesCarryOnAsAFreshRunWithTheFullScan) {
  for (const VelocityChange& change : Changes) {
    SCOPED_TRACE(change.name);
    CheckChange(change);
  }
}
