#include "desktop/SdlEvents.h"

#include <SDL.h>

#include <cstdint>

#include "desktop/SdlKeyboard.h"
#include "desktop/SdlViewWindow.h"
#include "screen/Keyboard.h"

namespace idealgas {

namespace {

// The window an event belongs to; 0 for events of none (quit, and others).
uint32_t WindowOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return e.tfinger.windowID;
    default: return 0;
  }
}

// F11 and Alt+Enter (also the keypad's Enter) switch the program's window between a
// window and full screen, typed in either window; they type no code.
bool IsFullScreenKey(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

}  // namespace

void SdlEvents::Pump() { Read(false, 0); }

void SdlEvents::PumpIfDue(Clock::time_point now) {
  if (now - LastRead >= PumpInterval) Read(false, 0);
  Window.PresentIfDue(now);
}

void SdlEvents::Wait(int timeoutMs) {
  if (Kb) Kb->Waited();
  // A short wait is one frame of a moving picture: shown at display rate.  Before a
  // longer one the canvas is shown at once, as nothing is drawn meanwhile.
  if (timeoutMs >= 0 && std::chrono::milliseconds(timeoutMs) < SdlWindow::FrameInterval)
    Window.PresentIfDue(Clock::now());
  else
    Window.PresentIfChanged();
  Read(true, timeoutMs);
}

bool SdlEvents::KeysWaiting() const { return Kb && Kb->HasCodes(); }

// The one place that reads SDL's queue: the first event waited for when `wait` (at
// most timeoutMs, negative: no limit), then every event waiting.
void SdlEvents::Read(bool wait, int timeoutMs) {
  SDL_Event e;
  if (wait && (timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs))) Deal(e);
  while (SDL_PollEvent(&e)) Deal(e);
  LastRead = Clock::now();
}

void SdlEvents::Deal(const SDL_Event& e) {
  // The view's keys that are none of its own, and its key releases, are left to the
  // program's window, as if typed there.
  const uint32_t id = WindowOf(e);
  if (View && id != 0 && id == View->WindowId() && View->Take(e)) return;
  switch (e.type) {
    case SDL_QUIT: throw ProgramEnd{0};
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{0};
      Window.Invalidate();  // exposed, resized, shown, restored: repaint
      break;
    case SDL_KEYDOWN:
      if (IsFullScreenKey(e.key.keysym)) {
        if (!e.key.repeat) Window.ToggleFullScreen();
      } else if (Kb) {
        Kb->Take(e);
      }
      break;
    case SDL_TEXTINPUT:
      if (Kb) Kb->Take(e);
      break;
    default: break;  // key releases, the mouse in the program's window
  }
}

}  // namespace idealgas
