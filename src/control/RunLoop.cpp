#include "control/RunLoop.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "boxview/BoxView.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "charts/EnergyBins.h"
#include "panel/Panel.h"
#include "panel/PanelLayout.h"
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
  const Texts& tx = TextsOf(gs.Lang);
  RewriteLegendLine(cv, panel::OutputRow, gs.OutputOn ? tx.OutputOff : tx.OutputOn);
}

void ToggleTheory(GasState& gs, Canvas& cv, ChartCache& cc) {
  gs.TheoryOn = !gs.TheoryOn;
  DrawCurrentHistogram(gs, cc, cv);
  if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
  const Texts& tx = TextsOf(gs.Lang);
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
  RewriteLegendLine(cv, panel::EnterRow, EnterLegendText(gs.ShowParticleEnergies, TextsOf(gs.Lang)));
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
          ShowSlotStore(cv, store.Digit, store.Stored, store.SlotChar, TextsOf(gs.Lang));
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

// The run as the box view paces it: running at full speed (as without the view), in slow
// motion, or paused; and the display clock of slow motion, which says what simulated time
// the view shows: AnchorSim + Rate * (real time - AnchorReal).  Events are carried out
// when the display clock reaches them; the gas changes only there.
struct Pacing {
  bool Paused = false;
  int Steps = 0;             // single events asked for and not yet carried out
  int Pace = FullSpeed;
  double Rate = 0;           // simulated s per real s of Pace; 0 at full speed
  double AnchorReal = 0;     // s, real
  double AnchorSim = 0;      // s, simulated
  double Shown = 0;          // s, the simulated time shown last
  double NextFrame = 0;      // s, real: when the view is drawn next while running
  Camera Cam;
};

constexpr double FrameSeconds = 1.0 / 60;  // the view redrawn at most this often while running
constexpr int ClockEvents = 64;            // full speed: events between looks at the clock

// The simulated time of the view at real time now, within the event in hand: from the
// gas's time (its last event) up to the time of the event found next (due).
double DisplayTime(const Pacing& pc, double now, double simTime, double due) {
  const bool clockRuns = !pc.Paused && pc.Pace != FullSpeed;
  const double t = clockRuns ? pc.AnchorSim + pc.Rate * (now - pc.AnchorReal) : pc.Shown;
  return std::clamp(t, simTime, std::max(simTime, due));
}

// Takes the view's commands and applies them to the pacing; true when anything changed.
// The display clock is set anew at the time shown, so that the picture never jumps.
bool ApplyCommands(ViewPort& vp, Pacing& pc, const GasState& gs, double due) {
  const ViewCommands cmd = vp.TakeCommands();
  if (!cmd.Any()) return false;
  const double now = vp.Now();
  const double simTime = static_cast<double>(gs.SimTime);
  pc.Shown = DisplayTime(pc, now, simTime, due);
  if (cmd.PauseToggles % 2) pc.Paused = !pc.Paused;
  if (cmd.Steps > 0) {
    pc.Paused = true;
    pc.Steps += cmd.Steps;
  }
  pc.Pace = StepPace(pc.Pace, cmd.PaceSteps);
  pc.Rate = PaceRate(gs, pc.Pace);
  pc.AnchorReal = now;
  pc.AnchorSim = pc.Shown;
  TurnCamera(pc.Cam, cmd.Yaw, cmd.Pitch);
  return true;
}

// Draws the view as shown at simulated time `shown` and presents it.
void ShowView(ViewPort& vp, Pacing& pc, const GasState& gs, const Run& run, double shown) {
  pc.Shown = shown;
  DrawBoxView(vp.Canvas(), gs, run.Measure, run.Box, pc.Cam, PaceShown{pc.Paused, pc.Pace},
              shown - static_cast<double>(gs.SimTime), TextsOf(gs.Lang));
  vp.Paced(ViewPacing{pc.Paused, pc.Pace, pc.Rate});
  vp.Present();
}

// The run loop with the box view open: the same passes as without it, paced by the view.
// Returns when the run ends, or when the view was closed (then with no event in hand).
void RunWithView(GasState& gs, Services& sv, Run& run) {
  ViewPort& vp = *sv.View;
  Pacing pc;
  StartTrack(run.Box, gs, run.Measure);
  Event ev;
  bool inHand = false;  // ev found and not yet carried out
  auto due = [&] {
    return inHand ? static_cast<double>(gs.SimTime) + static_cast<double>(ev.EventTime)
                  : static_cast<double>(gs.SimTime);
  };
  // What was typed in the view during the setup counts from the run's start.
  pc.Shown = static_cast<double>(gs.SimTime);
  ApplyCommands(vp, pc, gs, due());
  ShowView(vp, pc, gs, run, pc.Shown);
  pc.NextFrame = vp.Now() + FrameSeconds;
  int sinceClock = 0;
  while (!gs.StopRun) {
    // Nothing can collide (nothing moves), or paused: no event, no processor time until a
    // key or a command; the program's keys act as ever.
    const bool idle = (!inHand && !(inHand = FindEvent(run, gs, ev))) ||
                      (pc.Paused && pc.Steps == 0);
    if (idle) {
      if (sv.kb.KeyPressed()) {
        HandleKeys(gs, sv, run);
        continue;
      }
      vp.Wait(-1);
      if (!vp.Open()) break;
      if (ApplyCommands(vp, pc, gs, due())) ShowView(vp, pc, gs, run, pc.Shown);
      continue;
    }
    if (!pc.Paused && pc.Pace != FullSpeed) {
      // Slow motion: the event waits until the display clock reaches it.
      const double now = vp.Now();
      const double at = due();
      const double shown = DisplayTime(pc, now, static_cast<double>(gs.SimTime), at);
      if (pc.AnchorSim + pc.Rate * (now - pc.AnchorReal) < at) {
        if (now >= pc.NextFrame) {
          ShowView(vp, pc, gs, run, shown);
          pc.NextFrame = now + FrameSeconds;
        }
        if (sv.kb.KeyPressed()) {
          HandleKeys(gs, sv, run);
          continue;
        }
        const double toEvent = (at - (pc.AnchorSim + pc.Rate * (now - pc.AnchorReal))) / pc.Rate;
        vp.Wait(std::max(std::min(pc.NextFrame - now, toEvent), 0.0));
        if (!vp.Open()) break;
        ApplyCommands(vp, pc, gs, at);
        continue;
      }
    }
    // The pass, exactly as without the view.
    CarryOutEvent(run, gs, ev);
    inHand = false;
    NoteTrackEvent(run.Box, gs, run.Measure, ev.FirstIndex, ev.PartnerCode);
    if (sv.kb.KeyPressed()) HandleKeys(gs, sv, run);
    FinishEvent(run, gs, sv.cv, ev);
    if (sv.EventDone) sv.EventDone(run, gs);
    if (pc.Steps > 0) {
      --pc.Steps;
      ShowView(vp, pc, gs, run, static_cast<double>(gs.SimTime));
    } else if (pc.Pace != FullSpeed || ++sinceClock >= ClockEvents) {
      sinceClock = 0;
      const double now = vp.Now();
      if (now >= pc.NextFrame) {
        if (!vp.Open()) break;
        ApplyCommands(vp, pc, gs, due());
        if (pc.Pace == FullSpeed && !pc.Paused) pc.Shown = static_cast<double>(gs.SimTime);
        ShowView(vp, pc, gs, run, DisplayTime(pc, now, static_cast<double>(gs.SimTime), due()));
        pc.NextFrame = now + FrameSeconds;
      }
    }
  }
  if (!inHand || gs.StopRun) return;
  // The view was closed with an event found: the pass goes on as without the view.
  CarryOutEvent(run, gs, ev);
  if (sv.kb.KeyPressed()) HandleKeys(gs, sv, run);
  FinishEvent(run, gs, sv.cv, ev);
  if (sv.EventDone) sv.EventDone(run, gs);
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
  if (sv.View && sv.View->Open()) {
    RunWithView(gs, sv, *run);
    if (gs.StopRun) return;
  }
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
