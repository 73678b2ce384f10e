/*
 * Keeps the shown time continuous while commands pause, step or change the pace.
 */
#include "boxview/Pacing.h"

#include <algorithm>

namespace idealgas {

Pacing::Pacing(double crossingTime, double simTime)
    : crossingTime_(crossingTime), shown_(simTime) {}

void Pacing::Take(const ViewCommands& cmd, double now, double simTime, double due) {
  if (!cmd.Any()) return;
  // Read before pause and pace change, so that time already passed counts at the old rate; the
  // anchors then restart from it.
  shown_ = Shown(now, simTime, due);
  if (cmd.PauseToggles % 2) paused_ = !paused_;
  if (cmd.Steps > 0) {
    paused_ = true;
    steps_ += cmd.Steps;
  }
  pace_ = StepPace(pace_, cmd.PaceSteps);
  rate_ = PaceRate(crossingTime_, pace_);
  anchorReal_ = now;
  anchorSim_ = shown_;
}

double Pacing::Shown(double now, double simTime, double due) const {
  const double t = ClockRuns() ? Clock(now) : shown_;
  // The max keeps the upper bound from falling below simTime, which std::clamp does not allow.
  return std::clamp(t, simTime, std::max(simTime, due));
}

bool Pacing::StepTaken() {
  if (steps_ <= 0) return false;
  --steps_;
  return true;
}

bool Pacing::LookAtClock() {
  if (pace_ == FullSpeed && ++sinceClock_ < ClockEvents) return false;
  sinceClock_ = 0;
  return true;
}

}  // namespace idealgas
