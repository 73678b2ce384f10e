#include "platform/SdlKeyboard.h"

#include <SDL.h>

#include <algorithm>

namespace idealgas {

namespace {

// Unicode of the code page 437 characters 128..255.
constexpr char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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

constexpr uint8_t KeyTab = 9, ScanShiftTab = 15;

}  // namespace

int UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return int(c);
  if (c < 0xA0) return -1;
  for (int i = 0; i < 128; ++i)
    if (Cp437High[i] == c) return 128 + i;
  if (c == 0x03B2) return 0xE1;  // beta, drawn like sharp s
  if (c == 0x03BC) return 0xE6;  // mu, the same glyph as the micro sign
  return -1;
}

void AppendCp437(std::string_view utf8, std::deque<uint8_t>& codes) {
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = uint8_t(utf8[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {  // stray byte: skip it
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto t = uint8_t(utf8[i + k]);
      valid = valid && (t >> 6) == 0x2;
      c = (c << 6) | (t & 0x3F);
    }
    if (!valid) {
      ++i;
      continue;
    }
    i += length;
    if (int code = UnicodeToCp437(c); code >= 0) codes.push_back(uint8_t(code));
  }
}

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

void SdlKeyboard::Handle(const SDL_Event& e) {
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
      Codes.push_back(ScanShiftTab);
    } else {
      Codes.push_back(KeyTab);
    }
  } else if (uint8_t scan = ExtendedScanCode(key)) {
    Codes.push_back(0);
    Codes.push_back(scan);
  }
}

}  // namespace idealgas
