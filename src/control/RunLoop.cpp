#include "control/RunLoop.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boxview/BoxView.h"
#include "boxview/Controls.h"
#include "boxview/Pacing.h"
#include "boxview/ViewLayout.h"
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
  cv.Settle();
  if (gs.CurrentScale < 80.0f) MultiplyScales(gs, 6.0, 5.0);
  RedrawDistributions(gs, cv, run.Charts);
}

void ScaleDown(GasState& gs, Canvas& cv, Run& run) {
  cv.Settle();
  if (gs.CurrentScale > 0.25f) MultiplyScales(gs, 5.0, 6.0);
  RedrawDistributions(gs, cv, run.Charts);
}

void HandleKeys(GasState& gs, Services& sv, Run& run) {
  Canvas& cv = sv.cv;
  ChartCache& cc = run.Charts;
  // The keys draw over the screen as the passes before them left it, and change what
  // the owed picture is drawn from.
  cv.Settle();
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
  cv.Settle();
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

// Takes the view's commands for the pacing, the camera and the colour scale, a click on a
// pacing button as its key; the experiments asked for by their keys and buttons go to
// `lab`, in order.  False when there were none (then the clock is not read).
bool TakeCommands(ViewPort& vp, const ViewLayout& layout, Pacing& pc, Camera& cam,
                  EnergyScale& scale, double simTime, double due, std::vector<ViewAction>& lab) {
  ViewCommands cmd = vp.TakeCommands();
  if (!cmd.Any()) return false;
  if (cmd.ScaleToggles % 2 != 0) scale = OtherScale(scale);
  for (const ViewInput& in : cmd.Inputs) {
    ViewAction action = in.Action;
    ViewButton button{};
    if (action == ViewAction::None && ButtonAt(layout, in.X, in.Y, button)) {
      action = ActionOf(button);
      AddPaceClick(button, cmd);
    }
    if (action != ViewAction::None) lab.push_back(action);
  }
  pc.Take(cmd, vp.Now(), simTime, due);
  TurnCamera(cam, cmd.Yaw, cmd.Pitch);
  return true;
}

// What the view has to say of the experiments asked for in it.
struct ViewLab {
  LabNote Note;
  ViewExperiments Count;
};

static_assert(std::tuple_size_v<decltype(BoxTexts::LabRefusals)> == int(LabRefusal::PumpNoRoom),
              "the view's words for every refusal of an experiment");

// The button of an action (its label names the experiment in the view's note).
ViewButton ButtonOf(ViewAction action) {
  for (int k = 0; k < ViewButtonCount; ++k)
    if (ActionOf(ViewButton(k)) == action) return ViewButton(k);
  return ViewButton::Heat;
}

// Carries out the experiments asked for in the view, between passes: each action's
// commands through the run's owner, up to the first that is refused.  The plots take a
// sample of the gas as the experiment left it.
void Experiment(GasState& gs, Run& run, ViewPort& vp, std::vector<ViewAction>& lab, ViewLab& vl) {
  const BoxTexts& tx = TextsOf(gs.Lang).Box;
  for (ViewAction action : lab) {
    std::string steps;
    LabRefusal why = LabRefusal::None;
    for (const LabCommand& cmd : ViewLabCommands(gs, action)) {
      why = RunExperiment(run, gs, cmd);
      if (why != LabRefusal::None) break;
      steps += (steps.empty() ? "" : "; ") + LabCommandText(cmd);
    }
    const std::string label(tx.ButtonLabels[size_t(ButtonOf(action))]);
    vl.Note.Refused = why != LabRefusal::None;
    vl.Note.Text = label + ": " +
                   (vl.Note.Refused
                        ? std::string(tx.Refused) + std::string(tx.LabRefusals[size_t(why) - 1])
                        : steps);
    ++(vl.Note.Refused ? vl.Count.Refused : vl.Count.Done);
    SampleLab(run.Box.Lab, gs, run.Measure);
  }
  lab.clear();
  vp.Experimented(vl.Count);
}

// Draws the view as shown at simulated time `shown` and presents it.
void ShowView(ViewPort& vp, const ViewLayout& layout, const Pacing& pc, const Camera& cam,
              EnergyScale scale, const GasState& gs, const Run& run, const ViewLab& vl,
              double shown) {
  DrawBoxView(vp.Canvas(), layout, gs, run.Measure, run.Box, cam, PaceShown{pc.Paused(), pc.Pace()},
              shown - static_cast<double>(gs.SimTime), TextsOf(gs.Lang), vl.Note, scale);
  vp.Paced(pc.Report());
  vp.Present();
}

// The run loop with the box view open: the same passes as without it, paced by the view,
// and the experiments the view asks for carried out between them.  Returns when the run
// ends, or when the view was closed (then with no event in hand).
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
  std::vector<ViewAction> lab;  // experiments asked for and not yet carried out
  ViewLab vl;
  // The view's commands; the experiments among them carried out at once, and the event in
  // hand, which they may have changed, found again.  True when there were any.
  const auto take = [&] {
    if (!TakeCommands(vp, sv.BoxLayout, pc, cam, sv.ViewScale, simTime(), due(), lab)) return false;
    if (!lab.empty()) {
      Experiment(gs, run, vp, lab, vl);
      inHand = false;
    }
    return true;
  };
  // What was typed in the view during the setup counts from the run's start; an
  // experiment asked for then had no gas to act on.
  TakeCommands(vp, sv.BoxLayout, pc, cam, sv.ViewScale, simTime(), due(), lab);
  lab.clear();
  ShowView(vp, sv.BoxLayout, pc, cam, sv.ViewScale, gs, run, vl, simTime());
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
      if (take())
        ShowView(vp, sv.BoxLayout, pc, cam, sv.ViewScale, gs, run, vl,
                 pc.Shown(vp.Now(), simTime(), due()));
      continue;
    }
    if (pc.ClockRuns()) {
      // Slow motion: the event waits until the display clock reaches it.
      const double now = vp.Now();
      if (pc.Waits(now, due())) {
        if (pc.FrameDue(now)) {
          ShowView(vp, sv.BoxLayout, pc, cam, sv.ViewScale, gs, run, vl,
                   pc.Shown(now, simTime(), due()));
          pc.FrameShown(now);
        }
        if (sv.kb.KeyPressed()) {
          HandleKeys(gs, sv, run);
          continue;
        }
        vp.Wait(std::max(std::min(pc.NextFrame() - now, pc.ToEvent(now, due())), 0.0));
        if (!vp.Open()) break;
        take();
        continue;
      }
    }
    // The pass, exactly as without the view; then the view shows the gas at its event.
    CompletePass(gs, sv, run, ev, true);
    inHand = false;
    if (pc.StepTaken()) {
      ShowView(vp, sv.BoxLayout, pc, cam, sv.ViewScale, gs, run, vl, simTime());
    } else if (pc.LookAtClock()) {
      const double now = vp.Now();
      if (pc.FrameDue(now)) {
        if (!vp.Open()) break;
        take();
        ShowView(vp, sv.BoxLayout, pc, cam, sv.ViewScale, gs, run, vl, simTime());
        pc.FrameShown(now);
      }
    }
  }
  // The view was closed with an event found: the pass goes on as without the view.
  if (inHand && !gs.StopRun) CompletePass(gs, sv, run, ev, false);
}

}  // namespace

std::vector<LabCommand> ViewLabCommands(const GasState& gs, ViewAction action) {
  const LabState& lab = gs.Lab;
  LabCommand c;
  switch (action) {
    case ViewAction::None: return {};
    case ViewAction::Heat:
    case ViewAction::Cool:
      c.kind = LabCommand::Heat;
      c.A = action == ViewAction::Heat ? Extended(2) : Extended(1) / 2;
      return {c};
    case ViewAction::PistonIn:
    case ViewAction::PistonOut: {
      c.kind = LabCommand::Piston;
      c.A = action == ViewAction::PistonIn ? Extended(1) / 2 : Extended(1);
      // The commands' limits: 0 < U <= 100000 m/s.
      const Extended speed = Extended(gs.RmsSpeed) / 50;
      c.B = speed > 0 ? (speed <= 100000 ? speed : Extended(100000)) : Extended(1);
      return {c};
    }
    case ViewAction::Walls: {
      const bool thermal = std::any_of(lab.WallTemperature.begin(), lab.WallTemperature.end(),
                                       [](const Extended& t) { return t > 0; });
      std::vector<LabCommand> all;
      for (int side = 0; side < WallSides; ++side) {
        c.kind = LabCommand::Wall;
        c.Side = WallSide(side);
        c.Off = thermal;
        c.A = thermal ? Extended(0) : Extended(gs.Temperature);
        all.push_back(c);
      }
      return all;
    }
    case ViewAction::Hole: {
      std::vector<LabCommand> all;
      c.kind = LabCommand::Hole;
      for (int side = 0; side < WallSides; ++side)
        if (lab.HoleFraction[size_t(side)] > 0) {
          c.Side = WallSide(side);
          c.A = 0;
          all.push_back(c);
        }
      if (all.empty()) {
        c.Side = WallSide::X1;
        c.A = Extended(1) / 100;
        all.push_back(c);
      }
      return all;
    }
    case ViewAction::Pump: {
      c.kind = LabCommand::Pump;
      const int room = MaxParticles - gs.ParticleCount;
      // Where the box is full the pump is refused for the one molecule it would add.
      c.A = std::max(1, std::min(gs.ParticleCount / 10, room));
      c.B = gs.Temperature;
      return {c};
    }
  }
  return {};
}

void RunSimulation(GasState& gs, Services& sv) {
  // The search, energies and bins of this run's particles, kept up event by event.
  auto run = std::make_unique<Run>();
  run->DrawEveryEvent = sv.DrawEveryEvent;
  // Shown to sv's readers while it lasts, however the run ends; the screen brought up to
  // date at its end (also when a key's ProgramEnd ends it: the program's last picture).
  struct Shown {
    Services& sv;
    ~Shown() {
      sv.cv.Settle();
      sv.CurrentRun = nullptr;
    }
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
  sv.cv.Settle();
  sv.kb.Reached(RunMoment::Ended);
}

}  // namespace idealgas
