#include "RunLoopRate.h"

#include <chrono>
#include <memory>

#include "control/Program.h"
#include "control/Run.h"
#include "control/RunLoop.h"
#include "boxview/BoxView.h"
#include "headless/OffscreenView.h"
#include "screen/Canvas.h"
#include "texts/Texts.h"
#include "setup/GasCatalogue.h"

namespace idealgas::bench {

GasState StartedGas(const GasChoice& choice) {
  GasState gs;
  StartGas(gs, choice, 1234567);
  gs.AveragingOn = true;
  return gs;
}

GasChoice Oxygen(int count, int pressure) {
  const int oxygen = 'B' - 'A';
  return {GasCatalogue[oxygen].MolarMass,
          GasCatalogue[oxygen].Diameter,
          GermanTexts.GasNames[oxygen],
          300,
          count,
          pressure,
          'A'};
}

double RunLoopRate(int count, int pressure, long relaxEvents, double seconds, bool measuring) {
  using Clock = std::chrono::steady_clock;
  GasState gs = StartedGas(Oxygen(count, pressure));

  auto run = std::make_unique<Run>();
  run->Measuring = measuring;
  ParticlesChanged(*run, gs);
  Canvas unused;  // output is off: never drawn on
  Event ev;
  for (long e = 0; e < relaxEvents && CarryOutNextEvent(*run, gs, ev); ++e)
    FinishEvent(*run, gs, unused, ev);
  long events = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (CarryOutNextEvent(*run, gs, ev)) {
    FinishEvent(*run, gs, unused, ev);
    if ((++events & 63) == 0 &&
        (elapsed = std::chrono::duration<double>(Clock::now() - start).count()) > seconds)
      break;
  }
  return elapsed > 0 ? events / elapsed : 0;
}

double LabLoopRate(int count, int pressure, long relaxEvents, double seconds, bool lab,
                   long* turns) {
  using Clock = std::chrono::steady_clock;
  GasState gs = StartedGas(Oxygen(count, pressure));
  gs.OutputOn = false;  // the screen is not drawn
  auto run = std::make_unique<Run>();
  ParticlesChanged(*run, gs);
  Canvas unused;  // never drawn on
  Event ev;
  for (long e = 0; e < relaxEvents && CarryOutNextEvent(*run, gs, ev); ++e)
    FinishEvent(*run, gs, unused, ev);
  LabCommand wall, piston;
  wall.kind = LabCommand::Wall;
  wall.A = LabWallTemperature;
  piston.kind = LabCommand::Piston;
  piston.B = LabPistonSpeed;
  if (lab) {
    for (const WallSide side : {WallSide::X0, WallSide::X1}) {
      wall.Side = side;
      RunExperiment(*run, gs, wall);
    }
    piston.A = LabLow;
    RunExperiment(*run, gs, piston);
  }
  // The piston turns a tenth of the way before each height, far more than it moves from
  // one event to the next in a gas of many molecules, so that it never arrives there; in
  // one of a few molecules it may, and then sets out again from its stop.
  const Extended turnIn = gs.BoxEdge * Extended(LabLow + (LabHigh - LabLow) / 10);
  const Extended turnOut = gs.BoxEdge * Extended(LabHigh - (LabHigh - LabLow) / 10);
  long events = 0, turned = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (CarryOutNextEvent(*run, gs, ev)) {
    FinishEvent(*run, gs, unused, ev);
    const Extended speed = gs.Lab.PistonSpeed, height = gs.Lab.Height;
    if (lab && (speed < 0 ? height <= turnIn : speed > 0 ? height >= turnOut : true)) {
      piston.A = height <= turnIn ? LabHigh : LabLow;
      RunExperiment(*run, gs, piston);
      ++turned;
    }
    if ((++events & 63) == 0 &&
        (elapsed = std::chrono::duration<double>(Clock::now() - start).count()) > seconds)
      break;
  }
  if (turns) *turns = turned;
  return elapsed > 0 ? events / elapsed : 0;
}

namespace {

// Types Esc once `seconds` s have passed since the first look (the clock read every 1024).
class TimedKeyboard : public Keyboard {
 public:
  explicit TimedKeyboard(double seconds) : seconds_(seconds) {}
  bool KeyPressed() override {
    if (typed_) return false;
    // Calls 1 to 1023 return false without a clock read, and call 1024 sets the start. Once due,
    // the answer stays true until ReadKey takes the key.
    if (due_ || (++calls_ & 1023) != 0) return due_;
    const auto now = std::chrono::steady_clock::now();
    if (calls_ == 1024) start_ = now;
    return due_ = std::chrono::duration<double>(now - start_).count() > seconds_;
  }
  uint8_t ReadKey() override {
    typed_ = true;
    // Time is taken when the key is read, not when it fell due, so events run in between are
    // matched by their time.
    elapsed_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return KeyEsc;
  }
  void WaitForKey() override {}
  double Elapsed() const { return elapsed_; }

 private:
  double seconds_;
  long calls_ = 0;
  bool typed_ = false, due_ = false;
  std::chrono::steady_clock::time_point start_;
  double elapsed_ = 0;
};

}  // namespace

double ProgramLoopRate(int count, int pressure, long relaxEvents, double seconds, bool withView) {
  auto gs = std::make_unique<GasState>(StartedGas(Oxygen(count, pressure)));
  {
    auto run = std::make_unique<Run>();
    ParticlesChanged(*run, *gs);
    Canvas unused;
    gs->OutputOn = false;
    Event ev;
    for (long e = 0; e < relaxEvents && CarryOutNextEvent(*run, *gs, ev); ++e)
      FinishEvent(*run, *gs, unused, ev);
  }
  gs->OutputOn = false;  // as the run loop's rate: the screen is not drawn
  auto cv = std::make_unique<Canvas>();
  TimedKeyboard kb(seconds);
  OffscreenView view(ViewWidth, ViewHeight);
  Services sv{*cv, kb, "."};
  if (withView) sv.View = &view;
  // Counted from the keyboard's first look at the clock (1024 events in).
  const int32_t before = gs->EventCount + 1024;
  RunSimulation(*gs, sv);
  return kb.Elapsed() > 0 ? (gs->EventCount - before) / kb.Elapsed() : 0;
}

}  // namespace idealgas::bench
