#include "desktop/SdlKeyboard.h"

#include <SDL.h>

#include <algorithm>

#include "desktop/SdlViewWindow.h"

namespace idealgas {

namespace {

// The scan code of an extended key, or 0 for keys that are not one.  The
// keypad's keys are the cursor block while Num Lock is off, and Shift swaps
// them with the digits, which then come as text.
uint8_t ExtendedScanCode(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_UP: return Scan::Up;
    case SDLK_DOWN: return Scan::Down;
    case SDLK_LEFT: return Scan::Left;
    case SDLK_RIGHT: return Scan::Right;
    case SDLK_HOME: return Scan::Home;
    case SDLK_END: return Scan::End;
    case SDLK_PAGEUP: return Scan::PgUp;
    case SDLK_PAGEDOWN: return Scan::PgDn;
    case SDLK_INSERT: return Scan::Ins;
    case SDLK_DELETE: return Scan::Del;
    default: break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) return uint8_t(Scan::F1 + (key.sym - SDLK_F1));
  if (bool(key.mod & KMOD_NUM) != bool(key.mod & KMOD_SHIFT)) return 0;
  switch (key.scancode) {
    case SDL_SCANCODE_KP_8: return Scan::Up;
    case SDL_SCANCODE_KP_2: return Scan::Down;
    case SDL_SCANCODE_KP_4: return Scan::Left;
    case SDL_SCANCODE_KP_6: return Scan::Right;
    case SDL_SCANCODE_KP_7: return Scan::Home;
    case SDL_SCANCODE_KP_1: return Scan::End;
    case SDL_SCANCODE_KP_9: return Scan::PgUp;
    case SDL_SCANCODE_KP_3: return Scan::PgDn;
    case SDL_SCANCODE_KP_0: return Scan::Ins;
    case SDL_SCANCODE_KP_PERIOD: return Scan::Del;
    default: return 0;
  }
}

}  // namespace

bool SdlKeyboard::KeyPressed() {
  if (--CallsToClock <= 0) PumpIfDue();
  return !Codes.empty();
}

void SdlKeyboard::PumpIfDue() {
  Clock::time_point now = Clock::now();
  // Calls in the last stride took `took`; aim the next stride at ClockInterval,
  // growing at most twofold so that one quick stretch cannot run it away.
  auto took = std::max<Clock::rep>((now - LastClock).count(), 1);
  auto aim = std::chrono::duration_cast<Clock::duration>(ClockInterval).count();
  ClockStride = std::clamp<long>(long(ClockStride * aim / took), 1,
                                 std::min(2 * ClockStride, MaxClockStride));
  CallsToClock = ClockStride;
  LastClock = now;
  if (now - LastPump >= PumpInterval) {
    LastPump = now;
    Pump();
    Window.PresentIfDue(now);
  }
}

uint8_t SdlKeyboard::ReadKey() {
  WaitForKey();
  uint8_t code = Codes.front();
  Codes.pop_front();
  return code;
}

void SdlKeyboard::WaitForKey() {
  ClockStride = CallsToClock = 1;  // the caller's pace after waiting is unknown
  Clock::time_point now = Clock::now();
  if (Codes.empty() || now - LastPump >= PumpInterval) {
    LastPump = now;
    Pump();
  }
  Window.PresentIfDue(now);
  while (Codes.empty()) {
    // Nothing is drawn while the program waits: show the canvas at once, then
    // sleep until an event comes.
    Window.PresentIfChanged();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1000)) Handle(e);
    Pump();
    LastPump = Clock::now();
  }
}

void SdlKeyboard::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void SdlKeyboard::WaitForEvent(int timeoutMs) {
  ClockStride = CallsToClock = 1;  // the caller's pace after waiting is unknown
  Clock::time_point now = Clock::now();
  // A short wait is one frame of a moving picture: shown at display rate.  Before a
  // longer one the canvas is shown at once, as nothing is drawn meanwhile.
  if (timeoutMs >= 0 && timeoutMs < 16)
    Window.PresentIfDue(now);
  else
    Window.PresentIfChanged();
  SDL_Event e;
  if (timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs)) Handle(e);
  Pump();
  LastPump = Clock::now();
}

void SdlKeyboard::Handle(const SDL_Event& e) {
  if (View && View->Take(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      throw ProgramEnd{0};
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{0};
      Window.Invalidate();  // exposed, resized, shown, restored: repaint
      break;
    case SDL_TEXTINPUT:
      AppendCp437(e.text.text, Codes);
      break;
    case SDL_KEYDOWN:
      KeyDown(e);
      break;
    default:
      break;
  }
}

// Keys that type no text.  Printable keys come as text input only, else they would
// arrive twice.
void SdlKeyboard::KeyDown(const SDL_Event& e) {
  const SDL_Keysym& key = e.key.keysym;
  bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT))) {
    if (!e.key.repeat) Window.ToggleFullScreen();
    return;
  }
  if (enter) {
    Codes.push_back(KeyEnter);
  } else if (key.sym == SDLK_ESCAPE) {
    Codes.push_back(KeyEsc);
  } else if (key.sym == SDLK_BACKSPACE) {
    Codes.push_back(KeyBackspace);
  } else if (key.sym == SDLK_TAB) {
    if (key.mod & KMOD_SHIFT) {
      Codes.push_back(0);
      Codes.push_back(Scan::ShiftTab);
    } else {
      Codes.push_back(KeyTab);
    }
  } else if (uint8_t scan = ExtendedScanCode(key)) {
    Codes.push_back(0);
    Codes.push_back(scan);
  }
}

}  // namespace idealgas
