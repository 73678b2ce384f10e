#include "desktop/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace idealgas {

namespace {

// SDL falls back to these drivers when no display can be reached; their
// windows exist only in memory, and a program drawing there runs unseen.
bool IsInvisibleDriver(const char* name) {
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(name, invisible) == 0) return true;
  return false;
}

// The largest whole number of screen pixels per canvas pixel that fits w x h; at least 1.
int FittingScale(int w, int h) { return std::max(1, std::min(w / ScreenWidth, h / ScreenHeight)); }

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL ends a wait for events by sending its window a message over a second
// connection to the X server.  The server may take the last such message after
// the window has gone, as the program ends; Xlib's own handler would then end
// the program with status 1 instead of its own.  That error is harmless and
// passed over; every other one ends the program, as with Xlib's own handler.
int OnXError(Display* dpy, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  char text[200] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, e->request_code,
               e->minor_code, e->resourceid);
  std::exit(1);
}

// The window that the root's property `check` names; 0 if none.
::Window NamedWindow(Display* dpy, ::Window root, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(dpy, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return named;
}

// Whether w is one of the root's children (asked without a request on w, which
// would be an error if w is gone).
bool IsChildOfRoot(Display* dpy, ::Window root, ::Window w) {
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (XQueryTree(dpy, root, &rootReturn, &parent, &children, &count))
    found = std::find(children, children + count, w) != children + count;
  if (children) XFree(children);
  return found;
}
#endif

// Whether a window manager runs that can put the window in full screen.  Only
// an X display may lack one; it runs while the window that it names on the
// root (as window managers that know full screen do) exists.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = info.info.x11.display;
  ::Window root = DefaultRootWindow(dpy);
  Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
  ::Window wm = check == None ? 0 : NamedWindow(dpy, root, check);
  return wm != 0 && IsChildOfRoot(dpy, root, wm);
#else
  return true;
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(Canvas& cv, std::string& error, ScaleMode fullScreen) {
  std::unique_ptr<SdlWindow> window(new SdlWindow(cv, fullScreen));
  if (!window->Create(error)) return nullptr;
  return window;
}

bool SdlWindow::Create(std::string& error) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetErrorHandler(OnXError);  // before SDL, which hands on to the handler it finds
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && IsInvisibleDriver(driver) && !(chosen && *chosen)) {
    error = std::string("no display found (SDL could only offer its invisible \"") + driver +
            "\" video driver)";
    return false;
  }

  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int scale = FittingScale(usable.w, usable.h);

  // Hidden until it is complete: a renderer may re-create the window (the
  // OpenGL one does, for a window not made for OpenGL), and only the final
  // window may ever be seen.
  Window = SDL_CreateWindow("idealgas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            ScreenWidth * scale, ScreenHeight * scale,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!Window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // No vsync: a present must never hold up the simulation.
  Renderer = SDL_CreateRenderer(Window, -1, 0);
  if (!Renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              ScreenWidth, ScreenHeight);
  if (!Texture) {
    error = std::string("cannot create the screen texture: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
  Shown = std::make_unique<decltype(Canvas::Pixels)>();
  SDL_ShowWindow(Window);

  // With a window manager the title bar takes room too: one step smaller if
  // it would push the window off the usable area.  The thin side borders may
  // overhang the edges rather than cost a whole scale step.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (scale > 1 && SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) == 0 &&
      ScreenHeight * scale + top + bottom > usable.h) {
    --scale;
    SDL_SetWindowSize(Window, ScreenWidth * scale, ScreenHeight * scale);
    SDL_SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_StartTextInput();
  Present();
  return true;
}

SdlWindow::~SdlWindow() {
  if (Texture) SDL_DestroyTexture(Texture);
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  SDL_Quit();
}

void SdlWindow::Present() {
  Cv.Settle();
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Texture, nullptr, &texels, &pitch) == 0) {
    uint32_t argb[16];
    for (int c = 0; c < 16; ++c) argb[c] = 0xFF000000u | Palette[c];
    for (int y = 0; y < ScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
      const auto& src = Cv.Pixels[y];
      for (int x = 0; x < ScreenWidth; ++x) row[x] = argb[src[x] & 15];
    }
    SDL_UnlockTexture(Texture);
  }
  *Shown = Cv.Pixels;

  // Letterbox: the largest whole scale that fits, centred on black (in full screen
  // the mode chosen); a window smaller than the canvas shows it shrunk to fit, aspect
  // kept.  The texture is sampled nearest at every scale: each screen pixel is one
  // canvas pixel's colour, never a blend of two.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Renderer, &w, &h);
  const ShownRect shown =
      ScreenRect(w, h, FullScreen == Full::No ? ScaleMode::Whole : FullScreenScale);
  const SDL_Rect dst{shown.X, shown.Y, shown.W, shown.H};
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
  SDL_RenderPresent(Renderer);
  Stale = false;
  LastLook = Clock::now();
}

void SdlWindow::PresentIfDue(Clock::time_point now) {
  if (now - LastLook < FrameInterval) return;
  LastLook = now;
  PresentIfChanged();
}

void SdlWindow::PresentIfChanged() {
  Cv.Settle();  // at most once a frame while the program computes
  if (Stale || std::memcmp(Shown->data(), Cv.Pixels.data(), sizeof(Cv.Pixels)) != 0) Present();
}

void SdlWindow::ToggleFullScreen() {
  if (FullScreen == Full::ByWindowManager) {
    SDL_SetWindowFullscreen(Window, 0);
    FullScreen = Full::No;
  } else if (FullScreen == Full::Covering) {
    // Size first, then place: the window stays wholly on the display.
    SDL_SetWindowSize(Window, Windowed.w, Windowed.h);
    SDL_SetWindowPosition(Window, Windowed.x, Windowed.y);
    FullScreen = Full::No;
  } else if (HasWindowManager(Window)) {
    SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    FullScreen = Full::ByWindowManager;
  } else {
    // Nobody to ask (SDL would only pretend to have the display's size): cover
    // the display with the window itself, and put it back later.
    SDL_Rect display;
    int index = SDL_GetWindowDisplayIndex(Window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
    SDL_GetWindowPosition(Window, &Windowed.x, &Windowed.y);
    SDL_GetWindowSize(Window, &Windowed.w, &Windowed.h);
    SDL_SetWindowPosition(Window, display.x, display.y);
    SDL_SetWindowSize(Window, display.w, display.h);
    SDL_RaiseWindow(Window);
    FullScreen = Full::Covering;
  }
  Stale = true;
}

}  // namespace idealgas
