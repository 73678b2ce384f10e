#include "desktop/SdlViewWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/ViewPlace.h"
#include "screen/Canvas.h"

namespace idealgas {

namespace {

// The cursor keys, also the keypad's while Num Lock is off (Shift swaps them with
// the digits), as a turn of the box: yaw and pitch in key presses; false for others.
bool TurnOfKey(const SDL_Keysym& key, int& yaw, int& pitch) {
  yaw = pitch = 0;
  switch (key.sym) {
    case SDLK_LEFT: yaw = -1; return true;
    case SDLK_RIGHT: yaw = 1; return true;
    case SDLK_UP: pitch = -1; return true;
    case SDLK_DOWN: pitch = 1; return true;
    default: break;
  }
  if (bool(key.mod & KMOD_NUM) != bool(key.mod & KMOD_SHIFT)) return false;
  switch (key.scancode) {
    case SDL_SCANCODE_KP_4: yaw = -1; return true;
    case SDL_SCANCODE_KP_6: yaw = 1; return true;
    case SDL_SCANCODE_KP_8: pitch = -1; return true;
    case SDL_SCANCODE_KP_2: pitch = 1; return true;
    default: return false;
  }
}

}  // namespace

std::unique_ptr<SdlViewWindow> SdlViewWindow::Create(SdlWindow& main, SdlEvents& events, int width,
                                                     int height, const std::string& title,
                                                     std::string& error) {
  const ViewSize size{width, height};
  return Create(main, events, std::span<const ViewSize>(&size, 1), title, error);
}

std::unique_ptr<SdlViewWindow> SdlViewWindow::Create(SdlWindow& main, SdlEvents& events,
                                                     std::span<const ViewSize> sizes,
                                                     const std::string& title, std::string& error) {
  if (sizes.empty()) {
    error = "no size for the box view's canvas";
    return nullptr;
  }
  std::unique_ptr<SdlViewWindow> view(new SdlViewWindow(events));
  if (!view->Open(main, sizes, title, error)) return nullptr;
  events.SetView(view.get());
  return view;
}

bool SdlViewWindow::Open(SdlWindow& main, std::span<const ViewSize> sizes, const std::string& title,
                         std::string& error) {
  // Beside the program's window, never over it, at a whole multiple of the canvas
  // (ViewPlace.h): the program's window moves for it, and becomes smaller by whole
  // multiples of its screen where that makes room beside it.  Of the canvas sizes
  // offered, the first that the display has room for.
  SDL_Window* mainWindow = main.Sdl();
  int display = std::max(SDL_GetWindowDisplayIndex(mainWindow), 0);
  SDL_Rect usable{0, 0, sizes[0].W, sizes[0].H};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  WindowRect m;
  WindowFrame frame;
  SDL_GetWindowSize(mainWindow, &m.W, &m.H);
  SDL_GetWindowPosition(mainWindow, &m.X, &m.Y);
  SDL_GetWindowBordersSize(mainWindow, &frame.Top, &frame.Left, &frame.Bottom, &frame.Right);
  const WindowRect area{usable.x, usable.y, usable.w, usable.h};
  ChosenSize = ChooseViewSize(area, m, frame, ScreenWidth, ScreenHeight, sizes);
  const int width = sizes[size_t(ChosenSize)].W, height = sizes[size_t(ChosenSize)].H;
  Cv.Resize(width, height);
  const ViewPlace place = PlaceView(area, m, frame, ScreenWidth, ScreenHeight, width, height);
  if (place.Main.W != m.W || place.Main.H != m.H)
    SDL_SetWindowSize(mainWindow, place.Main.W, place.Main.H);
  SDL_SetWindowPosition(mainWindow, place.Main.X, place.Main.Y);
  const int vx = place.View.X, vy = place.View.Y, vw = place.View.W, vh = place.View.H;

  // Hidden until complete, as the main window (a renderer may re-create it).
  Window =
      SDL_CreateWindow(title.c_str(), vx, vy, vw, vh, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!Window) {
    error = std::string("cannot open the box view's window: ") + SDL_GetError();
    return false;
  }
  Id = SDL_GetWindowID(Window);
  // No vsync: a present must never hold up the simulation.
  Renderer = SDL_CreateRenderer(Window, -1, 0);
  if (!Renderer) {
    error = std::string("cannot draw in the box view's window: ") + SDL_GetError();
    return false;
  }
  if (!MakeTexture()) {
    error = std::string("cannot create the box view's texture: ") + SDL_GetError();
    return false;
  }
  SDL_ShowWindow(Window);
  // The keys go on going to the program's window.
  SDL_RaiseWindow(mainWindow);
  SDL_SetWindowInputFocus(mainWindow);
  Present();
  return true;
}

SdlViewWindow::~SdlViewWindow() {
  Events.SetView(nullptr);
  Close();
}

void SdlViewWindow::Close() {
  if (Texture) SDL_DestroyTexture(Texture);
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  Texture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
  Dragging = FingerDown = false;
}

void SdlViewWindow::Click(double x, double y, bool fraction) {
  // The drawing area's pixels: the window's size in its own coordinates may differ from
  // them (a display that scales).
  int ww = 0, wh = 0, w = 0, h = 0;
  SDL_GetWindowSize(Window, &ww, &wh);
  SDL_GetRendererOutputSize(Renderer, &w, &h);
  if (ww <= 0 || wh <= 0) return;
  const double ax = fraction ? x * w : x * w / ww, ay = fraction ? y * h : y * h / wh;
  int px = 0, py = 0;
  if (CanvasPixel(FitRect(TextureWidth, TextureHeight, w, h), TextureWidth, TextureHeight, ax, ay,
                  px, py))
    Pending.Inputs.push_back({ViewAction::None, px, py});
}

bool SdlViewWindow::MakeTexture() {
  if (Texture) SDL_DestroyTexture(Texture);
  TextureWidth = std::max(Cv.Width, 1);
  TextureHeight = std::max(Cv.Height, 1);
  Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              TextureWidth, TextureHeight);
  return Texture != nullptr;
}

void SdlViewWindow::Present() {
  if (!Window) return;
  if ((Cv.Width != TextureWidth || Cv.Height != TextureHeight) && !MakeTexture()) return;
  void* texels = nullptr;
  int pitch = 0;
  if (Cv.Width > 0 && Cv.Height > 0 && SDL_LockTexture(Texture, nullptr, &texels, &pitch) == 0) {
    for (int y = 0; y < Cv.Height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
      const uint32_t* src = Cv.Pixels.data() + std::size_t(y) * Cv.Width;
      for (int x = 0; x < Cv.Width; ++x) row[x] = 0xFF000000u | src[x];
    }
    SDL_UnlockTexture(Texture);
  }
  Repaint();
}

void SdlViewWindow::Repaint() {
  if (!Window || !Texture) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Renderer, &w, &h);
  const ShownRect fit = FitRect(TextureWidth, TextureHeight, w, h);
  const SDL_Rect dst{fit.X, fit.Y, fit.W, fit.H};
  // Pixel for pixel at its own size, smoothed when scaled.
  SDL_SetTextureScaleMode(Texture, dst.w == TextureWidth && dst.h == TextureHeight
                                       ? SDL_ScaleModeNearest
                                       : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
  SDL_RenderPresent(Renderer);
}

ViewCommands SdlViewWindow::TakeCommands() {
  Events.Pump();
  ViewCommands taken = Pending;
  Pending = {};
  return taken;
}

double SdlViewWindow::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void SdlViewWindow::Wait(double maxSeconds) {
  const double end = Now() + maxSeconds;
  Events.Pump();
  while (!Events.KeysWaiting() && !Pending.Any() && Open()) {
    int ms = -1;
    if (maxSeconds >= 0) {
      double left = end - Now();
      if (left <= 0) return;
      ms = int(std::ceil(std::min(left, 3600.0) * 1000));
    }
    Events.Wait(ms);
  }
}

bool SdlViewWindow::Take(const SDL_Event& e) {
  if (!Window) return true;  // a late event of the closed view
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE)
        Close();  // only the view: the program runs on
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
               e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Repaint();
      return true;
    case SDL_TEXTINPUT:
      // The view's own keys come as text, whatever the keyboard's layout (and from
      // the keypad too); every other character is typed into the program.
      if (e.text.text[0] != 0 && e.text.text[1] == 0) {
        switch (e.text.text[0]) {
          case ' ': ++Pending.PauseToggles; return true;
          case '.': ++Pending.Steps; return true;
          case '+': ++Pending.PaceSteps; return true;
          case '-': --Pending.PaceSteps; return true;
          case 's':
          case 'S': ++Pending.ScaleToggles; return true;
          default: break;
        }
        const ViewAction action = ViewActionOfKey(char32_t(uint8_t(e.text.text[0])));
        if (action != ViewAction::None) {
          Pending.Inputs.push_back({action});
          return true;
        }
      }
      return false;
    case SDL_KEYDOWN: {
      int yaw = 0, pitch = 0;
      if (!TurnOfKey(e.key.keysym, yaw, pitch)) return false;
      Pending.Yaw += yaw * TurnPerKey;
      Pending.Pitch += pitch * TurnPerKey;
      return true;
    }
    // A finger's touch also comes as the mouse's (SDL's touch mouse): taken once, as a
    // finger.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Dragging = true;
      Click(e.button.x, e.button.y, false);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Dragging = false;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && Dragging && (e.motion.state & SDL_BUTTON_LMASK)) {
        Pending.Yaw += e.motion.xrel * TurnPerPixel;
        Pending.Pitch += e.motion.yrel * TurnPerPixel;
      }
      return true;
    case SDL_FINGERDOWN:
      if (!FingerDown) {
        FingerDown = true;
        Finger = e.tfinger.fingerId;
      }
      Click(e.tfinger.x, e.tfinger.y, true);
      return true;
    case SDL_FINGERMOTION:
      if (FingerDown && e.tfinger.fingerId == Finger) {
        // The motion as fractions of the window: as the mouse's in the window's own
        // coordinates.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(Window, &ww, &wh);
        Pending.Yaw += e.tfinger.dx * ww * TurnPerPixel;
        Pending.Pitch += e.tfinger.dy * wh * TurnPerPixel;
      }
      return true;
    case SDL_FINGERUP:
      if (FingerDown && e.tfinger.fingerId == Finger) FingerDown = false;
      return true;
    default: return e.type != SDL_KEYUP;  // key releases: as from the program's window
  }
}

}  // namespace idealgas
