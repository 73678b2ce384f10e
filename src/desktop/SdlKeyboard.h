// The keyboard of the window: SDL's key and text events turned into the
// program's character codes, and the place where the window gets repainted.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "screen/CodePage.h"
#include "screen/Keyboard.h"
#include "desktop/SdlWindow.h"

union SDL_Event;

namespace idealgas {

class SdlViewWindow;  // desktop/SdlViewWindow.h

class SdlKeyboard final : public Keyboard {
 public:
  using Clock = SdlWindow::Clock;
  // SDL's event queue is read at most this often by KeyPressed: one read costs
  // microseconds, and the run loop asks after every collision.
  static constexpr Clock::duration PumpInterval = std::chrono::milliseconds(2);
  // Even reading the clock costs tens of nanoseconds, as much as a short pass of
  // the run loop: KeyPressed reads it only every ClockStride-th call, the stride
  // following the caller's pace so that a read falls about every ClockInterval.
  static constexpr Clock::duration ClockInterval = std::chrono::microseconds(250);
  static constexpr long MaxClockStride = 4096;

  explicit SdlKeyboard(SdlWindow& window) : Window(window) {}

  // The three throw ProgramEnd{0} once the window has been closed.
  bool KeyPressed() override;
  uint8_t ReadKey() override;
  void WaitForKey() override;

  // The box view's window: the events of its window go to it first (null: none).
  void SetOtherWindow(SdlViewWindow* view) { View = view; }
  // Whether a code waits, without reading the event queue.
  bool HasCodes() const { return !Codes.empty(); }
  // Takes every waiting SDL event now.
  void Pump();
  // Sleeps until an SDL event comes, at most `timeoutMs` (negative: no limit), then
  // takes it and every other waiting one; the window is shown before the sleep.
  // Throws ProgramEnd{0} once the window has been closed.
  void WaitForEvent(int timeoutMs);

 private:
  void Handle(const SDL_Event& e);
  void KeyDown(const SDL_Event& e);
  void PumpIfDue();  // KeyPressed's clock read, and a pump if one is due

  SdlWindow& Window;
  SdlViewWindow* View = nullptr;
  std::deque<uint8_t> Codes;  // in typing order
  Clock::time_point LastPump{};
  Clock::time_point LastClock{};
  long ClockStride = 1;
  long CallsToClock = 1;
};

}  // namespace idealgas
