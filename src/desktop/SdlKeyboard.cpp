#include "desktop/SdlKeyboard.h"

#include <SDL.h>

#include "screen/CodePage.h"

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

SdlKeyboard::SdlKeyboard(SdlEvents& events) : Events(events) { Events.SetKeyboard(this); }

SdlKeyboard::~SdlKeyboard() { Events.SetKeyboard(nullptr); }

bool SdlKeyboard::KeyPressed() {
  if (Stride.Due()) {
    const Clock::time_point now = Clock::now();
    Stride.Read(now.time_since_epoch());
    Events.PumpIfDue(now);
  }
  return !Codes.empty();
}

uint8_t SdlKeyboard::ReadKey() {
  WaitForKey();
  uint8_t code = Codes.front();
  Codes.pop_front();
  return code;
}

void SdlKeyboard::WaitForKey() {
  Stride.Restart();  // the caller's pace after waiting is unknown
  if (Codes.empty()) Events.Pump();
  Events.PumpIfDue(Clock::now());
  // Nothing is drawn while the program waits: the pump shows the canvas at once, then
  // sleeps until an event comes.
  while (Codes.empty()) Events.Wait(1000);
}

void SdlKeyboard::Take(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT)
    AppendCp437(e.text.text, Codes);
  else if (e.type == SDL_KEYDOWN)
    KeyDown(e);
}

// Keys that type no text.  Printable keys come as text input only, else they would
// arrive twice.
void SdlKeyboard::KeyDown(const SDL_Event& e) {
  const SDL_Keysym& key = e.key.keysym;
  if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) {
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
