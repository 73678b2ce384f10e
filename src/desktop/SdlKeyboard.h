// The keyboard of the window: SDL's key and text events, as the event pump deals
// them, turned into the program's character codes.  Polling it is also where the
// pump takes the events of both windows and the program's window gets repainted.
#pragma once

#include <cstdint>
#include <deque>

#include "desktop/SdlEvents.h"
#include "screen/ClockStride.h"
#include "screen/Keyboard.h"

union SDL_Event;

namespace idealgas {

class SdlKeyboard final : public Keyboard {
 public:
  using Clock = SdlEvents::Clock;

  // The keyboard of the keys `events` deals; it hands itself to the pump while it lives.
  explicit SdlKeyboard(SdlEvents& events);
  ~SdlKeyboard() override;
  SdlKeyboard(const SdlKeyboard&) = delete;
  SdlKeyboard& operator=(const SdlKeyboard&) = delete;

  // The three throw ProgramEnd{0} once the window has been closed.
  bool KeyPressed() override;
  uint8_t ReadKey() override;
  void WaitForKey() override;

  // For the pump: a key press that is no full-screen key, or text typed.
  void Take(const SDL_Event& e);
  // For the pump: whether a code waits.
  bool HasCodes() const { return !Codes.empty(); }
  // For the pump: the program waited, and the caller's pace after it is unknown.
  void Waited() { Stride.Restart(); }

 private:
  void KeyDown(const SDL_Event& e);

  SdlEvents& Events;
  std::deque<uint8_t> Codes;  // in typing order
  ClockStride Stride;         // of KeyPressed's reads of the clock
};

}  // namespace idealgas
