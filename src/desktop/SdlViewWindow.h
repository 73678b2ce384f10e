// The box view in a second window beside the program's window: a true-colour canvas
// shown scaled to fit, aspect kept; its own keys, mouse and touch become view commands,
// every other key goes to the program's keyboard as if typed in the program's window.
// A press of the left mouse button or a finger's touch is a click at the canvas's pixel
// under it (the run loop finds the button there) and begins a drag that turns the box.
// Closing it closes only the view.  Its events reach it through the event pump
// (SdlEvents), which reads SDL's one queue for both windows.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "desktop/Fit.h"
#include "desktop/SdlEvents.h"
#include "desktop/SdlWindow.h"
#include "desktop/ViewPlace.h"
#include "screen/ViewPort.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace idealgas {

class SdlViewWindow final : public ViewPort {
 public:
  // Turn per cursor key press, rad (5 degrees), and per pixel of mouse drag, rad.
  static constexpr double TurnPerKey = 5 * 3.14159265358979323846 / 180;
  static constexpr double TurnPerPixel = 0.01;

  // Opens the view, titled `title` (UTF-8), on a canvas of width x height pixels,
  // beside `main` when the display has room for both (the main window may move for
  // it, keeping its size); its events come from `events`, to which it hands itself
  // while it lives.  Null when the window cannot be opened; `error` then says why.
  static std::unique_ptr<SdlViewWindow> Create(SdlWindow& main, SdlEvents& events, int width,
                                               int height, const std::string& title,
                                               std::string& error);
  // The same on the first canvas size of `sizes` that the display has room for beside
  // (or below) `main`, else on the first (ChooseViewSize); Chosen() says which.
  static std::unique_ptr<SdlViewWindow> Create(SdlWindow& main, SdlEvents& events,
                                               std::span<const ViewSize> sizes,
                                               const std::string& title, std::string& error);
  // The index in `sizes` of the canvas size taken (0 for the first Create).
  int Chosen() const { return ChosenSize; }
  ~SdlViewWindow() override;
  SdlViewWindow(const SdlViewWindow&) = delete;
  SdlViewWindow& operator=(const SdlViewWindow&) = delete;

  RgbCanvas& Canvas() override { return Cv; }
  bool Open() override { return Window != nullptr; }
  void Present() override;
  ViewCommands TakeCommands() override;
  double Now() override;
  void Wait(double maxSeconds) override;

  // For the pump: SDL's id of the view's window, kept after closing, for late events.
  uint32_t WindowId() const { return Id; }
  // For the pump: an event of the view's window; true when the view took it (its
  // window's events, its own keys, the mouse and the fingers in it), false for the keys
  // typed in it that the program's keyboard takes, and for key releases.
  bool Take(const SDL_Event& e);

 private:
  SdlViewWindow(SdlEvents& events) : Events(events) {}
  bool Open(SdlWindow& main, std::span<const ViewSize> sizes, const std::string& title,
            std::string& error);
  void Close();
  void Repaint();  // shows the texture (the canvas as last presented) again
  bool MakeTexture();
  // A click at (x, y) of the window, in its own coordinates (the mouse's) or, when
  // `fraction`, as fractions of its size (a finger's).
  void Click(double x, double y, bool fraction);

  SdlEvents& Events;
  RgbCanvas Cv;
  SDL_Window* Window = nullptr;  // null once closed
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int TextureWidth = 0, TextureHeight = 0;
  uint32_t Id = 0;  // SDL's id of the window, 0 until it is made
  int ChosenSize = 0;
  ViewCommands Pending;
  bool Dragging = false;
  bool FingerDown = false;  // a finger drags (the first that touched)
  int64_t Finger = 0;       // its id
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

}  // namespace idealgas
