// How the box view paces a run: at full speed (as without the view), in slow motion, or
// paused with single events on request.  Fed with the view's commands and the real time
// they came at; it answers what simulated time the view shows, whether the event in hand
// may be carried out, and when to draw.  It knows nothing of the gas but the simulated
// times it is told, so that a fake clock drives it as well as the real one.
//
// Slow motion runs a display clock: the simulated time AnchorSim + Rate (now -
// AnchorReal), set anew at every command at the time then shown, so that the picture never
// jumps.  An event is carried out when the display clock reaches it; the gas changes only
// there, exactly as without the view.
#pragma once

#include "boxview/Pace.h"
#include "screen/ViewPort.h"

namespace idealgas {

constexpr double FrameSeconds = 1.0 / 60;  // the view redrawn at most this often while running
// At full speed the real clock is read once per so many events: reading it costs about as
// much as an event, and 64 events take well under a frame.
constexpr int ClockEvents = 64;

class Pacing {
 public:
  // Running at full speed, the view showing simulated time simTime (s); crossingTime as
  // CrossingTime of the gas, which sets the slow paces' rates.
  Pacing(double crossingTime, double simTime);

  // The view's commands at real time now (s), the gas at simulated time simTime with its
  // next event due at due (simTime when none was found): pause or resume, single events
  // (pausing first), steps of the pace.  Commands that ask for nothing change nothing.
  void Take(const ViewCommands& cmd, double now, double simTime, double due);

  bool Paused() const { return paused_; }
  int Pace() const { return pace_; }
  double Rate() const { return rate_; }  // simulated s per real s; 0 at full speed
  ViewPacing Report() const { return {paused_, pace_, rate_}; }

  // Paused with no single event asked for: no event is carried out until a command.
  bool Halted() const { return paused_ && steps_ == 0; }
  // Slow motion and not paused: an event waits for the display clock.
  bool ClockRuns() const { return !paused_ && pace_ != FullSpeed; }
  // The display clock at real time now: the simulated time slow motion has reached.
  double Clock(double now) const { return anchorSim_ + rate_ * (now - anchorReal_); }
  // While the clock runs: true while the event due at simulated time due waits for it,
  // and the real seconds until the clock reaches it.
  bool Waits(double now, double due) const { return Clock(now) < due; }
  double ToEvent(double now, double due) const { return (due - Clock(now)) / rate_; }
  // The simulated time the view shows at real time now: the display clock's while it
  // runs, else the time shown at the last command; never before the gas's last event
  // (simTime) nor beyond its next (due).
  double Shown(double now, double simTime, double due) const;

  // After each event carried out.  True when it was a single event asked for: it is
  // counted off, and the view shows it at once.
  bool StepTaken();
  // After an event that was no single step: true when the real clock is to be read (to
  // draw the next frame); after every event in slow motion, every ClockEvents at full speed.
  bool LookAtClock();

  // The frames while running: due at real time now, drawn at now.
  bool FrameDue(double now) const { return now >= nextFrame_; }
  void FrameShown(double now) { nextFrame_ = now + FrameSeconds; }
  double NextFrame() const { return nextFrame_; }

 private:
  double crossingTime_;
  bool paused_ = false;
  int steps_ = 0;  // single events asked for and not yet carried out
  int pace_ = FullSpeed;
  double rate_ = 0;        // simulated s per real s of pace_; 0 at full speed
  double anchorReal_ = 0;  // s, real
  double anchorSim_ = 0;   // s, simulated
  double shown_;           // s, simulated: the time shown at the last command
  double nextFrame_ = 0;   // s, real
  int sinceClock_ = 0;     // full speed: events since the clock was read
};

}  // namespace idealgas
