// The keyboard as the program sees it: one 8-bit character code per read, in the
// order typed; an extended key arrives as 0 followed by its scan code.
#pragma once
#include <cstdint>

namespace idealgas {

// Scan codes of the extended keys (the second code after a 0).
namespace Scan {
constexpr uint8_t ShiftTab = 15, F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75,
                  Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}
constexpr uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;

// Thrown by a keyboard backend when input has ended for good: the window was
// closed (status 0) or a script was used up while the program waited (status 3).
// The program's entry catches it and exits with that status.
struct ProgramEnd {
  int Status;
};

// The moments of a run the program tells its keyboard of.  A keyboard of its own keys
// (a script's) keys its steps to them; a window's keyboard has no use for them.
enum class RunMoment : uint8_t {
  // The run's screen is drawn and its first event is not yet carried out.
  Started,
  // An event was carried out, counted and drawn: the screen, the counters and the gas
  // agree.  (The keys of a pass are read between the event's carrying out and its
  // counting, where they do not.)
  EventShown,
  // A key ended the run (q, Q, Esc): the keys after it belong to what comes next.
  Stopped,
  // The run is over; the next key read is the setup's, if the program goes on.
  Ended,
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while a code waits; consumes nothing.  Also the place where a window
  // backend presents the canvas (brought up to date first, Canvas::Settle, at most once
  // a display frame) and gathers input.
  virtual bool KeyPressed() = 0;
  // Waits for and returns the next code.
  virtual uint8_t ReadKey() = 0;
  // Waits until a code is waiting, without consuming it.
  virtual void WaitForKey() = 0;
  // Throws away every code typed ahead, before a new question is shown.
  virtual void DiscardTypeahead() {
    while (KeyPressed()) ReadKey();
  }
  // The run has reached `moment`.
  virtual void Reached(RunMoment /*moment*/) {}
};

}  // namespace idealgas
