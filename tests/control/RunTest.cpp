// The owner of a run: after velocities change outside a pass, ParticlesChanged must let
// the run carry on exactly as a run started afresh from that state, whose events the
// full scan finds and whose bins are built from nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "TestGas.h"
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

// A run of 300 events, the change, ParticlesChanged, 400 more events against the reference.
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
  auto ref = std::make_unique<Run>();
  ref->Pruned = false;
  ParticlesChanged(*ref, *refGs);

  const std::vector<Recorded> got = Passes(*run, *gs, *cv, 400);
  const std::vector<Recorded> want = Passes(*ref, *refGs, *refCv, 400);
  ASSERT_EQ(got.size(), 400u);
  ASSERT_EQ(want.size(), got.size());
  for (size_t n = 0; n < got.size(); ++n)
    ASSERT_TRUE(Same(got[n], want[n])) << "event " << n + 1 << " after the change";
  EXPECT_TRUE(SameParticleBits(gs->Particles, refGs->Particles, gs->ParticleCount));
  EXPECT_EQ(gs->AverageHistogram, refGs->AverageHistogram);
  EXPECT_TRUE(cv->Pixels == refCv->Pixels);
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
