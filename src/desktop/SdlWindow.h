// The program's window: shows the 640 x 480 canvas at an integer scale with
// square, sharp pixels, letterboxed in black when the window has another shape; in
// full screen at the scale mode chosen (as large as it fits, by default), always sharp.
// Its events come from the event pump (SdlEvents); this room (the windows, their
// keys and their pump) is the only code that knows about SDL.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "desktop/Fit.h"
#include "screen/Canvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace idealgas {

// The line a program prints on standard error, after the reason, when it cannot
// open its window; it then ends with status 1.
inline constexpr const char* GraphicsNotInitialized =
    "BGI Error: Graphics not initialized (use InitGraph)";

class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;
  // Shortest time between two presents: about one display frame.
  static constexpr Clock::duration FrameInterval = std::chrono::milliseconds(16);

  // Opens the window "idealgas" showing cv (which must outlive the window; brought up to
  // date, Canvas::Settle, whenever it is looked at or presented), at the
  // largest whole scale that fits the desktop; in full screen it is scaled by
  // `fullScreen`.  Null when no visible window can be opened; `error` then says why.
  static std::unique_ptr<SdlWindow> Open(Canvas& cv, std::string& error,
                                         ScaleMode fullScreen = ScaleMode::Fill);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Copies the canvas to the screen now.
  void Present();
  // Presents if the canvas changed (or the window needs repainting), looking
  // at most once per FrameInterval.
  void PresentIfDue(Clock::time_point now);
  // Presents if the canvas changed (or the window needs repainting).
  void PresentIfChanged();
  // The window's contents were lost (exposed, resized): repaint at the next chance.
  void Invalidate() { Stale = true; }
  // Between a window and full screen on its display.
  void ToggleFullScreen();
  // SDL's window, for a second window placed beside it.
  SDL_Window* Sdl() const { return Window; }

 private:
  SdlWindow(Canvas& cv, ScaleMode fullScreen) : Cv(cv), FullScreenScale(fullScreen) {}
  bool Create(std::string& error);

  Canvas& Cv;
  ScaleMode FullScreenScale;
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  // Full screen: not, by the window manager, or by covering the display
  // ourselves (without a window manager) from the window's place `Windowed`.
  enum class Full { No, ByWindowManager, Covering } FullScreen = Full::No;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } Windowed;
  bool Stale = true;             // the window does not show Shown
  Clock::time_point LastLook{};  // last present, or last look for a change
  // The canvas as last presented, to skip presents that would change nothing.
  std::unique_ptr<decltype(Canvas::Pixels)> Shown;
};

}  // namespace idealgas
