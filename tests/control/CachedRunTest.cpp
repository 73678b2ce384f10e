// The run loop keeps every particle's energy and bin from event to event; a run loop
// that recomputes all of it after every event must give the same screens and averages.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "TestGas.h"
#include "dynamics/FullScanRecord.h"
#include "TestFonts.h"
#include "charts/Charts.h"
#include "charts/reference/ReferenceCharts.h"
#include "control/RunLoop.h"
#include "dynamics/Execution.h"
#include "dynamics/Prediction.h"
#include "panel/Panel.h"
#include "headless/ScriptKeyboard.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

// The run loop as it reads with the charts recomputed from the particles at every call.
// Keys go through HandleKeys with a run of its own, built afresh for that call (its charts
// then bin every particle anew).
void RecomputingRun(GasState& gs, Services& sv) {
  Canvas& cv = sv.cv;
  auto fresh = [] { return std::make_unique<Run>(); };
  RedrawCharts(gs, cv, *fresh());
  sv.kb.Reached(RunMoment::Started);
  Event ev;
  do {
    FindNextEvent(gs, ev);
    ASSERT_GE(ev.EventTime, 0);
    AdvanceParticles(gs, ev.EventTime);
    gs.SimTime = gs.SimTime + ev.EventTime;
    ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
    if (sv.kb.KeyPressed()) HandleKeys(gs, sv, *fresh());
    const bool pairEvent = ev.PartnerCode > 0;
    CountEvent(gs, pairEvent);
    if (gs.AveragingOn) AccumulateAverage(gs);
    if (gs.OutputOn) {
      if (pairEvent) {
        ShowPairCollisions(gs, cv);
        if (gs.ShowParticleEnergies) {
          DrawParticleEnergies(gs, cv);
        } else {
          DrawCurrentHistogram(gs, cv);
          if (gs.AveragingOn) DrawAverageHistogram(gs, cv);
        }
      }
      ShowSimTime(gs, cv);
      ShowWallCollisions(gs, cv);
    }
    sv.kb.Reached(RunMoment::EventShown);
  } while (!gs.StopRun);
  sv.kb.Reached(RunMoment::Ended);
}

struct Outcome {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Canvas> cv = std::make_unique<Canvas>(test::FontCanvas());
  std::map<std::string, Canvas> shots;
};

// The gas: a dense one of 200 particles (few enough for the particle bars).
void StartGas(GasState& gs) {
  ResetState(gs);
  test::MakeGas(gs, 200, 9999999, 3.6e-10f, 99);
}

// The gas run by `run` under `script`.
Outcome RunGas(void (*run)(GasState&, Services&), const std::string& script) {
  Outcome o;
  GasState& gs = *o.gs;
  StartGas(gs);
  DrawLegend(gs, *o.cv);
  std::deque<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(script, steps, error)) << error;
  ScriptKeyboard kb(std::move(steps), &gs.EventCount, [&](const std::string& name) {
    o.cv->Settle();  // as a png step writes the screen
    o.shots[name] = *o.cv;
  });
  Services sv{*o.cv, kb, FreshDir()};
  run(gs, sv);
  return o;
}

std::string ScreenDigest(const Canvas& cv) {
  test::RecordDigest d;
  for (const auto& row : cv.Pixels) d.AddAll(row);
  return d.Hex();
}

// What a run ends with, as lines of the record: the counts, the particles, the average,
// the scale, and each screenshot and the last screen.
std::vector<std::string> Ending(const Outcome& o) {
  test::RecordDigest particles, average;
  particles.AddParticles(*o.gs);
  average.AddAll(o.gs->AverageHistogram);
  std::vector<std::string> lines = {
      "events=" + std::to_string(o.gs->EventCount) + " particles=" + particles.Hex() +
      " samples=" + std::to_string(o.gs->AverageSamples) + " average=" + average.Hex() +
      " scale=" + test::Hex64(std::bit_cast<uint32_t>(o.gs->CurrentScale))};
  for (const auto& [name, shot] : o.shots)
    lines.push_back("shot " + name + " " + ScreenDigest(shot));
  lines.push_back("screen " + ScreenDigest(*o.cv));
  return lines;
}

}  // namespace

// Averaging on and off, scale keys up and down, the theory curve off and on, both view
// switches, output off and on, with screenshots between the keys.  The recomputing loop
// finds its events with the full scan: where that is not run live, its record
// (tests/control/golden/full-scan.txt) stands in for it, and the loop is run as well only
// where the run leaves the record, to name what differs.
TEST(CachedRun, DrawsAndAveragesAsTheRecomputingLoop) {
  const std::string script =
      "wait 20 a wait 80 <Up> png up1 wait 130 <Up> <Up> wait 170 png up3 "
      "wait 200 <Enter> wait 240 png particles wait 280 <Enter> v wait 310 png back "
      "wait 350 <Down> <Down> <Down> <Down> wait 380 png down v wait 410 png theory "
      "wait 440 o wait 470 png off a wait 510 k wait 570 k wait 600 png last q";
  const Outcome fast = RunGas(RunSimulation, script);
  EXPECT_GT(fast.gs->PairCollisions, 200);
  EXPECT_GT(fast.gs->AverageSamples, 0);
  ASSERT_EQ(fast.shots.size(), 8u);
  auto start = std::make_unique<GasState>();
  StartGas(*start);
  test::RecordDigest keys;
  for (char c : script) keys.Add(uint8_t(c));
  test::FullScanRecord record("the recomputing loop", *start, "script=" + keys.Hex());
  const bool live = test::LiveFullScan();
  if (!live) {
    for (const std::string& line : Ending(fast))
      if (!record.CheckOutcome(line, "the cached run")) break;
    if (!record.Differs()) record.Finish("the cached run");
  }
  if (!live && !record.Differs()) return;

  const Outcome ref = RunGas(RecomputingRun, script);
  ASSERT_EQ(fast.gs->EventCount, ref.gs->EventCount);
  EXPECT_TRUE(SameParticleBits(fast.gs->Particles, ref.gs->Particles, fast.gs->ParticleCount));
  EXPECT_EQ(fast.gs->AverageSamples, ref.gs->AverageSamples);
  EXPECT_EQ(fast.gs->AverageHistogram, ref.gs->AverageHistogram);
  EXPECT_EQ(fast.gs->CurrentScale, ref.gs->CurrentScale);
  for (const auto& [name, shot] : fast.shots)
    EXPECT_TRUE(shot.Pixels == ref.shots.at(name).Pixels) << name;
  EXPECT_TRUE(fast.cv->Pixels == ref.cv->Pixels);
  if (live) {
    for (const std::string& line : Ending(ref))
      if (!record.CheckOutcome(line, "the recomputing loop")) break;
    if (!record.Differs()) record.Finish("the recomputing loop");
  }
}
