// SDL's one event queue, shared by the program's window and the box view's: read in
// exactly one place, and each event dealt one way by the window it belongs to.  The
// box view's window, when there is one, takes its window events (a repaint, its close
// button), its own keys and the mouse and the fingers in it; every other event is the program's
// window's: its window events (a repaint, the close that ends the program) and the
// full-screen keys go to the window, the other keys and the text typed go to the
// keyboard, also those typed in the view.  The keyboard and the view read the queue
// through the pump when they poll or wait, and neither knows the other: the programs
// hand the pump to each as they make them.
#pragma once

#include <chrono>

#include "desktop/SdlWindow.h"

union SDL_Event;

namespace idealgas {

class SdlKeyboard;    // desktop/SdlKeyboard.h
class SdlViewWindow;  // desktop/SdlViewWindow.h

class SdlEvents {
 public:
  using Clock = SdlWindow::Clock;
  // The queue is read at most this often by PumpIfDue: one read costs microseconds,
  // and the run loop polls the keyboard after every collision.
  static constexpr Clock::duration PumpInterval = std::chrono::milliseconds(2);

  // The pump of `window` (the program's), which it also shows while the program polls
  // and waits.
  explicit SdlEvents(SdlWindow& window) : Window(window) {}
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  // Where the keys and the view's events go, set by SdlKeyboard and SdlViewWindow as
  // they are made, and null again as they go (the events they would take are then
  // dropped, or go to the program's window).
  void SetKeyboard(SdlKeyboard* kb) { Kb = kb; }
  void SetView(SdlViewWindow* view) { View = view; }

  // Pump, PumpIfDue and Wait take every waiting event, and throw ProgramEnd{0} when one
  // of them ends the program (its window closed).
  // Takes them now.
  void Pump();
  // Takes them when PumpInterval has passed since the queue was last read (`now`: the
  // clock as just read); then, in any case, shows the program's window if a frame is due.
  void PumpIfDue(Clock::time_point now);
  // Sleeps until an event comes, at most `timeoutMs` (negative: no limit), then takes
  // it and every other waiting one; the program's window is shown before the sleep.
  // The keyboard's clock stride starts again, as after any wait.
  void Wait(int timeoutMs);

  // Whether a code waits for the program's keyboard.
  bool KeysWaiting() const;

 private:
  void Read(bool wait, int timeoutMs);
  void Deal(const SDL_Event& e);

  SdlWindow& Window;
  SdlKeyboard* Kb = nullptr;
  SdlViewWindow* View = nullptr;
  Clock::time_point LastRead{};
};

}  // namespace idealgas
