#include "control/RunLoop.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "boxview/BoxView.h"
#include "boxview/Pacing.h"
#include "charts/Charts.h"
#include "charts/EnergyBins.h"
#include "panel/Panel.h"
#include "texts/Texts.h"
#include "slots/Slots.h"

namespace idealgas {

namespace {

void RedrawDistributions(const GasState& gs, Canvas& cv, ChartCache& cc) {
  DrawCurrentFrame(gs, cv);
  DrawCurrentHistogram(gs, cc, cv);
  DrawAverageFrame(gs, cv);
  if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
}

void ToggleOutput(GasState& gs, Canvas& cv) {
  gs.OutputOn = !gs.OutputOn;
  ShowOutputLegend(cv, gs.OutputOn, TextsOf(gs.Lang));
}

void ToggleTheory(GasState& gs, Canvas& cv, ChartCache& cc) {
  gs.TheoryOn = !gs.TheoryOn;
  DrawCurrentHistogram(gs, cc, cv);
  if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
  ShowTheoryLegend(cv, gs.TheoryOn, TextsOf(gs.Lang));
}

void SwitchView(GasState& gs, Canvas& cv, ChartCache& cc) {
  gs.ShowParticleEnergies = !gs.ShowParticleEnergies;
  ClearChartArea(cv);
  if (gs.ShowParticleEnergies) {
    DrawParticleAxes(gs, cv);
    DrawParticleEnergies(gs, cc, cv);
  } else {
    RedrawDistributions(gs, cv, cc);
  }
  ShowEnterLegend(cv, gs.ShowParticleEnergies, TextsOf(gs.Lang));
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
      case 'q':
      case 'Q':
        gs.StopRun = true;
        sv.kb.Reached(RunMoment::Stopped);
        break;
      case KeyEsc:
        gs.QuitProgram = true;
        gs.StopRun = true;
        sv.kb.Reached(RunMoment::Stopped);
        break;
      case 'a':
      case 'A':
        if (distributionView) StartAveraging(gs, cv);
        break;
      case 'o':
      case 'O':
        if (distributionView) StopAveraging(gs, cv);
        break;
      case KeyEnter: SwitchView(gs, cv, cc); break;
      case 0: {
        const uint8_t scan = sv.kb.ReadKey();
        if (distributionView && scan == Scan::Up) ScaleUp(gs, cv, run);
        if (distributionView && scan == Scan::Down) ScaleDown(gs, cv, run);
        break;
      }
      case 'k':
      case 'K': ToggleOutput(gs, cv); break;
      case 'v':
      case 'V':
        if (distributionView) ToggleTheory(gs, cv, cc);
        break;
      default:
        if (key >= '0' && key <= '9') {
          const char shownBefore = gs.SlotChar;
          SlotStore store = SaveSlot(gs, char(key), sv.SlotDir);
          if (store.Stored && sv.KeepSlot && !sv.KeepSlot(store.Digit)) {
            store.Stored = false;  // not kept: the slot row goes on showing the slot before
            store.Failure = StoreFailure::NotKept;
            store.Removal = false;
            gs.SlotChar = store.SlotChar = shownBefore;
          }
          ShowSlotStore(cv, store.Digit, store.Stored, store.SlotChar, TextsOf(gs.Lang));
          if (sv.SlotStored) sv.SlotStored(store);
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

namespace {

// The rest of a pass once its event was found, the same in every branch of the run loop:
// the event carried out (and noted in the box view's track while the view is open), the
// keys typed meanwhile, the event counted and drawn, the trace's hook, and the keyboard told
// that screen, counters and gas agree again.
void CompletePass(GasState& gs, Services& sv, Run& run, const Event& ev, bool tracked) {
  CarryOutEvent(run, gs, ev);
  if (tracked) NoteTrackEvent(run.Box, gs, run.Measure, ev.FirstIndex, ev.PartnerCode);
  if (sv.kb.KeyPressed()) HandleKeys(gs, sv, run);
  FinishEvent(run, gs, sv.cv, ev);
  if (sv.EventDone) sv.EventDone(run, gs);
  sv.kb.Reached(RunMoment::EventShown);
}

// Takes the view's commands for the pacing and the camera; false when there were none
// (then the clock is not read).
bool TakeCommands(ViewPort& vp, Pacing& pc, Camera& cam, double simTime, double due) {
  const ViewCommands cmd = vp.TakeCommands();
  if (!cmd.Any()) return false;
  pc.Take(cmd, vp.Now(), simTime, due);
  TurnCamera(cam, cmd.Yaw, cmd.Pitch);
  return true;
}

// Draws the view as shown at simulated time `shown` and presents it.
void ShowView(ViewPort& vp, const Pacing& pc, const Camera& cam, const GasState& gs, const Run& run,
              double shown) {
  DrawBoxView(vp.Canvas(), gs, run.Measure, run.Box, cam, PaceShown{pc.Paused(), pc.Pace()},
              shown - static_cast<double>(gs.SimTime), TextsOf(gs.Lang));
  vp.Paced(pc.Report());
  vp.Present();
}

// The run loop with the box view open: the same passes as without it, paced by the view.
// Returns when the run ends, or when the view was closed (then with no event in hand).
void RunWithView(GasState& gs, Services& sv, Run& run) {
  ViewPort& vp = *sv.View;
  const auto simTime = [&] { return static_cast<double>(gs.SimTime); };
  Pacing pc(CrossingTime(gs), simTime());
  Camera cam;
  StartTrack(run.Box, gs, run.Measure);
  Event ev;
  bool inHand = false;  // ev found and not yet carried out
  const auto due = [&] {
    return inHand ? simTime() + static_cast<double>(ev.EventTime) : simTime();
  };
  // What was typed in the view during the setup counts from the run's start.
  TakeCommands(vp, pc, cam, simTime(), due());
  ShowView(vp, pc, cam, gs, run, simTime());
  pc.FrameShown(vp.Now());
  while (!gs.StopRun) {
    // Nothing can collide (nothing moves), or paused: no event, no processor time until a
    // key or a command; the program's keys act as ever.
    if (!(inHand || (inHand = FindEvent(run, gs, ev))) || pc.Halted()) {
      if (sv.kb.KeyPressed()) {
        HandleKeys(gs, sv, run);
        continue;
      }
      vp.Wait(-1);
      if (!vp.Open()) break;
      if (TakeCommands(vp, pc, cam, simTime(), due()))
        ShowView(vp, pc, cam, gs, run, pc.Shown(vp.Now(), simTime(), due()));
      continue;
    }
    if (pc.ClockRuns()) {
      // Slow motion: the event waits until the display clock reaches it.
      const double now = vp.Now();
      if (pc.Waits(now, due())) {
        if (pc.FrameDue(now)) {
          ShowView(vp, pc, cam, gs, run, pc.Shown(now, simTime(), due()));
          pc.FrameShown(now);
        }
        if (sv.kb.KeyPressed()) {
          HandleKeys(gs, sv, run);
          continue;
        }
        vp.Wait(std::max(std::min(pc.NextFrame() - now, pc.ToEvent(now, due())), 0.0));
        if (!vp.Open()) break;
        TakeCommands(vp, pc, cam, simTime(), due());
        continue;
      }
    }
    // The pass, exactly as without the view; then the view shows the gas at its event.
    CompletePass(gs, sv, run, ev, true);
    inHand = false;
    if (pc.StepTaken()) {
      ShowView(vp, pc, cam, gs, run, simTime());
    } else if (pc.LookAtClock()) {
      const double now = vp.Now();
      if (pc.FrameDue(now)) {
        if (!vp.Open()) break;
        TakeCommands(vp, pc, cam, simTime(), due());
        ShowView(vp, pc, cam, gs, run, simTime());
        pc.FrameShown(now);
      }
    }
  }
  // The view was closed with an event found: the pass goes on as without the view.
  if (inHand && !gs.StopRun) CompletePass(gs, sv, run, ev, false);
}

}  // namespace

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
  sv.kb.Reached(RunMoment::Started);
  bool passes = true;  // at least one pass, unless the run ended in the view
  if (sv.View && sv.View->Open()) {
    RunWithView(gs, sv, *run);
    passes = !gs.StopRun;
  }
  Event ev;
  while (passes) {
    if (FindEvent(*run, gs, ev)) {
      CompletePass(gs, sv, *run, ev, false);
    } else {
      // Nothing can collide (every particle at rest, say): nothing moves; wait for a key.
      sv.kb.WaitForKey();
      HandleKeys(gs, sv, *run);
    }
    passes = !gs.StopRun;
  }
  // Told while the run is still shown to sv's readers (not when an exception ends it).
  sv.kb.Reached(RunMoment::Ended);
}

}  // namespace idealgas
