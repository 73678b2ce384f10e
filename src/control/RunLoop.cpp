#include "control/RunLoop.h"

#include <cstdint>
#include <memory>

#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "charts/EnergyBins.h"
#include "panel/Panel.h"
#include "panel/PanelLayout.h"
#include "platform/Texts.h"
#include "slots/Slots.h"

namespace idealgas {

namespace {

void RedrawDistributions(const GasState& gs, Canvas& cv, ChartCache& cc) {
  DrawCurrentFrame(gs, cv);
  DrawCurrentHistogram(gs, cc, cv);
  DrawAverageFrame(gs, cv);
  if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
}

// The description of a key in the legend, erased and written anew in light grey.
void RewriteLegendLine(Canvas& cv, int y, std::string_view text) {
  cv.SetFillStyle(SolidFill, Black);
  cv.SetColor(LightGray);
  cv.Bar(panel::LegendTextX, y, panel::LegendLineRight, y + panel::LegendLineDepth);
  cv.MoveTo(panel::LegendTextX, y);
  cv.OutText(text);
}

void ToggleOutput(GasState& gs, Canvas& cv) {
  gs.OutputOn = !gs.OutputOn;
  const Texts& tx = WordsOf(gs.Words);
  RewriteLegendLine(cv, panel::OutputRow, gs.OutputOn ? tx.OutputOff : tx.OutputOn);
}

void ToggleTheory(GasState& gs, Canvas& cv, ChartCache& cc) {
  gs.TheoryOn = !gs.TheoryOn;
  DrawCurrentHistogram(gs, cc, cv);
  if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
  const Texts& tx = WordsOf(gs.Words);
  RewriteLegendLine(cv, panel::TheoryRow, gs.TheoryOn ? tx.TheoryOff : tx.TheoryOn);
}

void SwitchView(GasState& gs, Canvas& cv, ChartCache& cc) {
  gs.ShowParticleEnergies = !gs.ShowParticleEnergies;
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(chart::AreaLeft, chart::TopRow, chart::AreaRight, chart::StripBottom);
  if (gs.ShowParticleEnergies) {
    DrawParticleAxes(gs, cv);
    DrawParticleEnergies(gs, cc, cv);
  } else {
    RedrawDistributions(gs, cv, cc);
  }
  RewriteLegendLine(cv, panel::EnterRow, EnterLegendText(gs.ShowParticleEnergies, WordsOf(gs.Words)));
}

void StartAveraging(GasState& gs, Canvas& cv) {
  gs.AverageHistogram.fill(0);
  gs.AverageSamples = 0;
  DrawAverageFrame(gs, cv);
  gs.AveragingOn = true;
}

void StopAveraging(GasState& gs, Canvas& cv) {
  ResetAverage(gs, cv);
  gs.AveragingOn = false;
}

}  // namespace

// Both scales times num / den, multiplied first and divided second in extended precision,
// unless the new average or current scale could no longer be shown: a loaded scale far
// from the usual ones stops there, so that every scale a key makes can be stored and
// loaded again.  (From a fresh run's scales the limits are never reached.)
static void MultiplyScales(GasState& gs, Extended num, Extended den) {
  const Extended current = Extended(gs.CurrentScale) * num / den;
  const Extended average = Extended(gs.AverageScale) * num / den;
  if (!ScaleShowable(float(current)) || !ScaleShowable(float(average))) return;
  gs.CurrentScale = float(current);
  gs.AverageScale = float(average);
}

void ScaleUp(GasState& gs, Canvas& cv, Run& run) {
  if (gs.CurrentScale < 80.0f) MultiplyScales(gs, 6.0, 5.0);
  RedrawDistributions(gs, cv, run.Charts);
}

void ScaleDown(GasState& gs, Canvas& cv, Run& run) {
  if (gs.CurrentScale > 0.25f) MultiplyScales(gs, 5.0, 6.0);
  RedrawDistributions(gs, cv, run.Charts);
}

void HandleKeys(GasState& gs, Services& sv, Run& run) {
  Canvas& cv = sv.cv;
  ChartCache& cc = run.Charts;
  while (sv.kb.KeyPressed()) {
    const uint8_t key = sv.kb.ReadKey();
    const bool distributionView = !gs.ShowParticleEnergies;
    switch (key) {
      case 'q': case 'Q':
        gs.StopRun = true;
        break;
      case KeyEsc:
        gs.QuitProgram = true;
        gs.StopRun = true;
        break;
      case 'a': case 'A':
        if (distributionView) StartAveraging(gs, cv);
        break;
      case 'o': case 'O':
        if (distributionView) StopAveraging(gs, cv);
        break;
      case KeyEnter:
        SwitchView(gs, cv, cc);
        break;
      case 0: {
        const uint8_t scan = sv.kb.ReadKey();
        if (distributionView && scan == Scan::Up) ScaleUp(gs, cv, run);
        if (distributionView && scan == Scan::Down) ScaleDown(gs, cv, run);
        break;
      }
      case 'k': case 'K':
        ToggleOutput(gs, cv);
        break;
      case 'v': case 'V':
        if (distributionView) ToggleTheory(gs, cv, cc);
        break;
      default:
        if (key >= '0' && key <= '9') {
          const char shownBefore = gs.SlotChar;
          SlotStore store = SaveSlot(gs, char(key), sv.SlotDir);
          if (store.Stored && sv.KeepSlot && !sv.KeepSlot(store.Digit)) {
            store.Stored = false;  // not kept: the slot row goes on showing the slot before
            gs.SlotChar = store.SlotChar = shownBefore;
          }
          ShowSlotStore(cv, store.Digit, store.Stored, store.SlotChar, WordsOf(gs.Words));
        }
        break;
    }
  }
}

void RedrawCharts(const GasState& gs, Canvas& cv, Run& run) {
  ChartCache& cc = run.Charts;
  if (!gs.ShowParticleEnergies) {
    RedrawDistributions(gs, cv, cc);
  } else {
    DrawParticleAxes(gs, cv);
    DrawParticleEnergies(gs, cc, cv);
  }
  ShowWallCollisions(gs, cv);
  ShowPairCollisions(gs, cv);
  ShowSimTime(gs, cv);
}

void RunSimulation(GasState& gs, Services& sv) {
  // The search, energies and bins of this run's particles, kept up event by event.
  auto run = std::make_unique<Run>();
  // Shown to sv's readers while it lasts, however the run ends.
  struct Shown {
    Services& sv;
    ~Shown() { sv.CurrentRun = nullptr; }
  } shown{sv};
  sv.CurrentRun = run.get();
  ParticlesChanged(*run, gs);
  RedrawCharts(gs, sv.cv, *run);
  Event ev;
  do {
    if (!CarryOutNextEvent(*run, gs, ev)) {
      // Nothing can collide (every particle at rest, say): nothing moves; wait for a key.
      sv.kb.WaitForKey();
      HandleKeys(gs, sv, *run);
      continue;
    }
    if (sv.kb.KeyPressed()) HandleKeys(gs, sv, *run);
    FinishEvent(*run, gs, sv.cv, ev);
    if (sv.EventDone) sv.EventDone(*run, gs);
  } while (!gs.StopRun);
}

}  // namespace idealgas
