// A second view of the running gas beside the program's screen (the box view), as a
// backend offers it: a true-colour canvas to present, the view's own keys and mouse,
// a clock, and a way to wait for input without using the processor.  The run loop
// draws on the canvas and paces the gas by the commands; the backend only shows and
// listens.  Keys typed in the view that are none of its own go to the program's
// keyboard, as if typed in the program's window.
#pragma once

#include "screen/RgbCanvas.h"

namespace idealgas {

// What was typed or done in the view since the commands were last taken.
struct ViewCommands {
  int PauseToggles = 0;  // Space: pause, or resume
  int Steps = 0;         // '.': carry out exactly one event (pausing first)
  int PaceSteps = 0;     // '+' presses minus '-' presses: one step of the pace scale each
  double Yaw = 0;        // rad to turn the box about the vertical (mouse drag, Left/Right)
  double Pitch = 0;      // rad to tilt it towards the viewer (mouse drag, Up/Down)
  bool Any() const { return PauseToggles || Steps || PaceSteps || Yaw != 0 || Pitch != 0; }
};

// How the run loop paces the run, as it last showed it in the view.
struct ViewPacing {
  bool Paused = false;
  int Pace = 0;     // the step of the pace scale
  double Rate = 0;  // simulated s per real s of that step; 0: full speed
};

class ViewPort {
 public:
  virtual ~ViewPort() = default;
  // What the view draws on; its size is the view's and may change when presented.
  virtual RgbCanvas& Canvas() = 0;
  // False once the user closed the view; it stays closed, the program runs on.
  virtual bool Open() = 0;
  // Shows the canvas now.
  virtual void Present() = 0;
  // The commands since the last call; gathers the input waiting in either window.
  virtual ViewCommands TakeCommands() = 0;
  // Real time, s, steadily increasing.
  virtual double Now() = 0;
  // Returns when a code waits for the program's keyboard, a view command waits, the
  // view was closed, or maxSeconds passed (a negative value: no limit).  Uses no
  // processor time meanwhile; the program's window goes on being shown.
  virtual void Wait(double maxSeconds) = 0;
  // Told with every picture presented: the pacing it shows (for the backend's own
  // report of the run, such as the page's state for its tests).
  virtual void Paced(const ViewPacing&) {}
};

}  // namespace idealgas
