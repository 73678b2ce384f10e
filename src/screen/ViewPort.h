// A second view of the running gas beside the program's screen (the box view), as a
// backend offers it: a true-colour canvas to present, the view's own keys, mouse and
// touch, a clock, and a way to wait for input without using the processor.  The run
// loop draws on the canvas, paces the gas by the commands and carries out the
// experiments they ask for; the backend only shows and listens.  Keys typed in the view
// that are none of its own go to the program's keyboard, as if typed in the program's
// window.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/RgbCanvas.h"

namespace idealgas {

// The experiments the view offers on the running gas, by a key or a button; the run loop
// turns each into the experiment itself.
enum class ViewAction : uint8_t {
  None,       // no experiment (a click, ViewInput)
  Heat,       // the temperature times 2
  Cool,       // the temperature times 1/2
  PistonIn,   // the top wall slowly in to half the start edge
  PistonOut,  // the top wall slowly out to the start edge
  Walls,      // every wall thermal at the set temperature, or reflecting again
  Hole,       // a small hole in a wall, or every hole closed
  Pump,       // some molecules pumped in at the set temperature
};

// The view's keys of the experiments, as the characters typed: none of them is one of
// the view's other keys (Space . + - s S and the cursor keys) or a key of the program's
// screens (setup and run), so the view may take them whatever the program shows.
struct ViewActionKey {
  char32_t Key;
  ViewAction Action;
};
constexpr ViewActionKey ViewActionKeys[] = {
    {U'*', ViewAction::Heat},      {U'/', ViewAction::Cool},  {U'<', ViewAction::PistonIn},
    {U'>', ViewAction::PistonOut}, {U'w', ViewAction::Walls}, {U'W', ViewAction::Walls},
    {U'x', ViewAction::Hole},      {U'X', ViewAction::Hole},  {U'u', ViewAction::Pump},
    {U'U', ViewAction::Pump},
};
// The experiment of the character typed, None for every other.
constexpr ViewAction ViewActionOfKey(char32_t c) {
  for (const ViewActionKey& k : ViewActionKeys)
    if (k.Key == c) return k.Action;
  return ViewAction::None;
}

// One input of the view, in the order they came: an experiment's key (Action), or a
// press of the mouse's left button or a finger's touch (Action None) at the canvas's
// pixel (X, Y), the view's scaling undone; the run loop finds the button there.
struct ViewInput {
  ViewAction Action = ViewAction::None;
  int X = -1, Y = -1;
};

// What was typed or done in the view since the commands were last taken.
struct ViewCommands {
  int PauseToggles = 0;  // Space: pause, or resume
  int Steps = 0;         // '.': carry out exactly one event (pausing first)
  int PaceSteps = 0;     // '+' presses minus '-' presses: one step of the pace scale each
  int ScaleToggles = 0;  // 's': the molecules in the other colour scale
  double Yaw = 0;        // rad to turn the box about the vertical (mouse drag, Left/Right)
  double Pitch = 0;      // rad to tilt it towards the viewer (mouse drag, Up/Down)
  std::vector<ViewInput> Inputs{};  // the experiments' keys and the clicks, in order
  bool Any() const {
    return PauseToggles || Steps || PaceSteps || ScaleToggles || Yaw != 0 || Pitch != 0 ||
           !Inputs.empty();
  }
};

// How the run loop paces the run, as it last showed it in the view.
struct ViewPacing {
  bool Paused = false;
  int Pace = 0;     // the step of the pace scale
  double Rate = 0;  // simulated s per real s of that step; 0: full speed
};

// The experiments the view asked for since the run began.
struct ViewExperiments {
  int Done = 0;     // carried out
  int Refused = 0;  // refused (the view says why)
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
  // Told after the experiments the view asked for were carried out or refused (for the
  // backend's own report, as Paced).
  virtual void Experimented(const ViewExperiments&) {}
};

}  // namespace idealgas
