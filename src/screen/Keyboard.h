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

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while a code waits; consumes nothing.  Also the place where a window
  // backend presents the canvas and gathers input.
  virtual bool KeyPressed() = 0;
  // Waits for and returns the next code.
  virtual uint8_t ReadKey() = 0;
  // Waits until a code is waiting, without consuming it.
  virtual void WaitForKey() = 0;
  // Throws away every code typed ahead, before a new question is shown.
  virtual void DiscardTypeahead() {
    while (KeyPressed()) ReadKey();
  }
};

}  // namespace idealgas
