// Experiments during a run, through the run's owner: what each does to the gas and how the
// books of energy and molecules balance (every joule the gas gains is a heat, a wall's heat
// or the piston's work; every molecule gone is counted).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestGas.h"
#include "control/Run.h"
#include "lab/Heat.h"
#include "lab/LabCommand.h"
#include "measure/Measurements.h"

using namespace idealgas;

namespace {

LabCommand Command(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  LabCommand cmd;
  std::string why;
  const std::string word = words[0];
  words.erase(words.begin());
  EXPECT_TRUE(ParseLabCommand(word, words, cmd, why)) << why;
  return cmd;
}

struct LabRun {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  LabRun(int count, int pressure, uint64_t seed) {
    test::MakeGas(*gs, count, pressure, 3.6e-10f, seed);
    ParticlesChanged(*run, *gs);
  }
  void Do(const std::string& step) {
    EXPECT_EQ(RunExperiment(*run, *gs, Command(step)), LabRefusal::None) << step;
  }
  void RunFor(int events) {
    Event ev;
    for (int e = 0; e < events; ++e)
      if (!CarryOutNextEvent(*run, *gs, ev)) return;
  }
  // Runs until the piston rests; false if it never did within `events`.
  bool RunToStop(int events) {
    Event ev;
    for (int e = 0; e < events && gs->Lab.PistonSpeed != 0; ++e)
      if (!CarryOutNextEvent(*run, *gs, ev)) return false;
    return gs->Lab.PistonSpeed == 0;
  }
};

// A piston journey ends with the top wall at its target to the bit, at rest, the measuring
// begun afresh there; the gas gained what the piston gave it, and the pruned search and
// the full scan ran the same journey.
TEST(Experiments, PistonStopsAtItsTargetAndItsWorkIsTheEnergyGained) {
  for (const char* step : {"piston 0.5 80", "piston 1.7 80"}) {
    SCOPED_TRACE(step);
    LabRun pruned(100, 1000000, 5), full(100, 1000000, 5);
    full.run->Pruned = false;
    ParticlesChanged(*full.run, *full.gs);
    for (LabRun* r : {&pruned, &full}) {
      r->RunFor(500);
      const double before = TotalKineticEnergy(*r->gs);
      r->Do(step);
      ASSERT_TRUE(r->RunToStop(400000));
      EXPECT_EQ(r->run->Measure.Events, 0);  // afresh at the stop
      const Extended target = Command(step).A * r->gs->BoxEdge;
      EXPECT_EQ(0, std::memcmp(&r->gs->Lab.Height, &target, 10));
      const double gained = TotalKineticEnergy(*r->gs) - before;
      // Up to the roundings of the pair collisions, as for the thermal walls below.
      EXPECT_NEAR(r->gs->Lab.PistonWork, gained, 1e-5 * before);
      // In: the gas warms; out: it cools.
      EXPECT_EQ(gained > 0, Command(step).A < 1);
      for (int i = 1; i <= r->gs->ParticleCount; ++i)
        EXPECT_LE(r->gs->Particles[i].Pos[2], double(target) * (1 + 1e-6));
    }
    EXPECT_EQ(pruned.gs->EventCount, full.gs->EventCount);
    EXPECT_TRUE(SameParticleBits(pruned.gs->Particles, full.gs->Particles,
                                 pruned.gs->ParticleCount));
  }
}

// Thermal walls: the energy the gas gained is what the walls gave, up to the roundings of
// the pair collisions (each velocity component rounded to float: some 10^-6 of the energy
// over these runs); a wall switched off gives nothing more.
TEST(Experiments, ThermalWallsGiveWhatTheGasGains) {
  LabRun r(300, 1000000, 7);
  const double before = TotalKineticEnergy(*r.gs);
  r.Do("wall x0 900");
  r.Do("wall z1 100");
  r.RunFor(20000);
  double given = 0;
  for (double q : r.gs->Lab.WallHeat) given += q;
  const double gained = TotalKineticEnergy(*r.gs) - before;
  EXPECT_NEAR(given, gained, 1e-5 * before);
  EXPECT_GT(r.gs->Lab.WallHeat[int(WallSide::X0)], 0);
  EXPECT_LT(r.gs->Lab.WallHeat[int(WallSide::Z1)], 0);
  r.Do("wall x0 off");
  const double x0 = r.gs->Lab.WallHeat[int(WallSide::X0)];
  r.RunFor(5000);
  EXPECT_EQ(r.gs->Lab.WallHeat[int(WallSide::X0)], x0);
}

// A hole: every molecule gone is counted, the measuring counts those of its own time, and
// the kept bins and the search follow the smaller gas (the run goes on without a fault);
// closed, no molecule leaves.
TEST(Experiments, HoleCountsEveryMoleculeThatLeaves) {
  LabRun r(500, 1000000, 9);
  r.Do("hole z0 0.2");
  r.RunFor(20000);
  EXPECT_GT(r.gs->Lab.Escaped, 20);
  EXPECT_EQ(r.gs->ParticleCount + r.gs->Lab.Escaped, 500);
  EXPECT_EQ(r.run->Measure.Escapes, r.gs->Lab.Escaped);
  const GasFigures f = Figures(r.run->Measure, *r.gs);
  EXPECT_NEAR(f.MeasuredEscapes / f.ExpectedEscapes, 1, 0.3);
  r.Do("hole z0 0");
  const int64_t escaped = r.gs->Lab.Escaped;
  r.RunFor(5000);
  EXPECT_EQ(r.gs->Lab.Escaped, escaped);
}

// What an experiment cannot do it refuses, and the gas stays as it was.
TEST(Experiments, RefusalsLeaveTheGasAsItWas) {
  LabRun r(2500, 100000, 3);
  const struct {
    const char* step;
    LabRefusal why;
  } cases[] = {
      {"pump 101 300", LabRefusal::PumpFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const auto before = std::make_unique<GasState>(*r.gs);
    EXPECT_EQ(RunExperiment(*r.run, *r.gs, Command(c.step)), c.why);
    EXPECT_EQ(r.gs->ParticleCount, before->ParticleCount);
    EXPECT_TRUE(SameParticleBits(r.gs->Particles, before->Particles, MaxParticles));
  }
  // Heats beyond the speeds a stored state may hold: a gas heated by 100 again and again
  // is refused before its speeds pass 1e15 m/s (the float range ends at 3.4e38).
  LabRun hot(50, 100000, 4);
  int heats = 0;
  while (RunExperiment(*hot.run, *hot.gs, Command("heat 100")) == LabRefusal::None) ++heats;
  EXPECT_EQ(RunExperiment(*hot.run, *hot.gs, Command("heat 100")), LabRefusal::HeatTooHot);
  EXPECT_GT(heats, 4);
  for (int i = 1; i <= hot.gs->ParticleCount; ++i)
    for (float v : hot.gs->Particles[i].Vel) EXPECT_LE(std::fabs(v), 1e15f);
  // An empty box has nothing to heat.
  LabRun empty(1, 100000, 4);
  empty.Do("hole x0 1");
  empty.RunFor(100);
  ASSERT_EQ(empty.gs->ParticleCount, 0);
  EXPECT_EQ(RunExperiment(*empty.run, *empty.gs, Command("heat 2")), LabRefusal::NoGas);
}

}  // namespace
