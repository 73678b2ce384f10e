// keyecho: a window on the canvas for the window tests.  Draws a test picture,
// then prints every code ReadKey returns, one per line, until the stop code.
// With --dump FILE the canvas is written as a PNG picture before the window
// opens and after every key, before the key's code is printed, each time under
// a temporary name renamed to FILE; every key also marks the canvas, so each
// picture differs from the one before.  With --box a second window, the box
// view, shows a test picture beside it; the codes typed in either window are
// printed as they come, "view closed" once the view was closed, and at the
// stop code the sums of the view's commands as one line
// "view: pause P steps S pace K yaw Y pitch Z" (the turns in degrees).  With --inputs
// after --box the view's inputs are printed too as they come, one a line: "input
// ACTION" for an experiment's key (heat, cool, in, out, walls, hole, pump), "input
// click X Y" for a click at the canvas's pixel (X, Y).  With --scale MODE (fill or
// whole, last) the window shows the canvas so in full screen (default fill).
//   keyecho STOP-CODE [--dump FILE | --box [--inputs]] [--scale MODE]
//   keyecho --bench CALLS     prints the cost of one KeyPressed call
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "screen/Canvas.h"
#include "desktop/Fit.h"
#include "desktop/Png.h"
#include "desktop/SdlEvents.h"
#include "desktop/SdlKeyboard.h"
#include "desktop/SdlViewWindow.h"
#include "desktop/SdlWindow.h"

using namespace idealgas;

namespace {

void DrawTestPicture(Canvas& cv) {
  cv.ClearDevice();
  for (int c = 0; c < 16; ++c) {  // one column of each palette colour
    cv.SetFillStyle(SolidFill, c);
    cv.Bar(40 * c, 20, 40 * c + 39, 120);
  }
  for (int y = 140; y < 240; ++y)  // single-pixel checks show any blur or seam
    for (int x = 20; x < 300; ++x) cv.Pixels[y][x] = ((x + y) & 1) ? White : Black;
  for (int c = 1; c < 16; ++c) {
    cv.SetColor(c);
    cv.Line(320, 140, 320 + 20 * c, 460);
    cv.Line(639, 140 + 20 * c, 330, 460);
  }
  cv.SetColor(Yellow);  // the outermost pixels: cropping shows
  cv.Line(0, 0, 639, 0);
  cv.Line(639, 0, 639, 479);
  cv.Line(639, 479, 0, 479);
  cv.Line(0, 479, 0, 0);
}

// Each key leaves a small mark coloured by its code.
void MarkKey(Canvas& cv, int count, uint8_t code) {
  int x = 20 + (count % 70) * 4, y = 250 + (count / 70 % 40) * 5;
  cv.SetFillStyle(SolidFill, code % 15 + 1);
  cv.Bar(x, y, x + 2, y + 3);
}

bool Dump(const Canvas& cv, const std::string& file) {
  std::string tmp = file + ".tmp.png", error;
  if (!WritePng(cv, tmp, error)) return false;
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);  // never a half-written picture
  return !ec;
}

// The box view's test picture: a colour ramp and a frame in the outermost pixels.
void DrawViewPicture(RgbCanvas& cv) {
  for (int y = 0; y < cv.Height; ++y)
    for (int x = 0; x < cv.Width; ++x)
      cv.Pixels[std::size_t(y) * cv.Width + x] = uint32_t(x * 255 / cv.Width) << 16 |
                                                 uint32_t(y * 255 / cv.Height) << 8 | 0x40;
  cv.Bar(0, 0, cv.Width - 1, 0, 0xFFFF00);
  cv.Bar(0, cv.Height - 1, cv.Width - 1, cv.Height - 1, 0xFFFF00);
  cv.Bar(0, 0, 0, cv.Height - 1, 0xFFFF00);
  cv.Bar(cv.Width - 1, 0, cv.Width - 1, cv.Height - 1, 0xFFFF00);
}

void PrintInput(const ViewInput& in) {
  static const char* const names[] = {"click", "heat",  "cool", "in",
                                      "out",   "walls", "hole", "pump"};
  if (in.Action == ViewAction::None)
    std::printf("input click %d %d\n", in.X, in.Y);
  else
    std::printf("input %s\n", names[int(in.Action)]);
}

int EchoWithView(SdlWindow& window, SdlEvents& events, SdlKeyboard& kb, int stop, bool inputs) {
  std::string error;
  auto view = SdlViewWindow::Create(window, events, 960, 600, "idealgas \u2013 Box", error);
  if (!view) {
    std::fprintf(stderr, "keyecho: %s\n", error.c_str());
    return 1;
  }
  DrawViewPicture(view->Canvas());
  view->Present();
  ViewCommands sum;
  bool open = true;
  for (;;) {
    view->Wait(-1);
    ViewCommands c = view->TakeCommands();
    sum.PauseToggles += c.PauseToggles;
    sum.Steps += c.Steps;
    sum.PaceSteps += c.PaceSteps;
    sum.ScaleToggles += c.ScaleToggles;
    sum.Yaw += c.Yaw;
    sum.Pitch += c.Pitch;
    if (inputs)
      for (const ViewInput& in : c.Inputs) PrintInput(in);
    if (open && !view->Open()) {
      open = false;
      std::printf("view closed\n");
    }
    while (kb.KeyPressed()) {
      uint8_t code = kb.ReadKey();
      std::printf("%d\n", code);
      if (code == stop) {
        const double deg = 180 / 3.14159265358979323846;
        std::printf("view: pause %d steps %d pace %d scale %d yaw %.0f pitch %.0f\n",
                    sum.PauseToggles, sum.Steps, sum.PaceSteps, sum.ScaleToggles, sum.Yaw * deg,
                    sum.Pitch * deg);
        return 0;
      }
    }
    std::fflush(stdout);
    if (!open) {  // nothing more from the view: wait for keys only
      kb.WaitForKey();
    }
  }
}

int Bench(SdlKeyboard& kb, long calls) {
  long waiting = 0;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) waiting += kb.KeyPressed();
  auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
  std::printf("KeyPressed: %.1f ns per call over %ld calls (%ld saw a key)\n", ns.count() / calls,
              calls, waiting);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ScaleMode fullScreen = ScaleMode::Fill;
  if (argc >= 4 && std::string(argv[argc - 2]) == "--scale") {
    auto mode = ScaleModeFromName(argv[argc - 1]);
    if (!mode) {
      std::fprintf(stderr, "keyecho: --scale %s: fill or whole\n", argv[argc - 1]);
      return 2;
    }
    fullScreen = *mode;
    argc -= 2;
  }
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: keyecho STOP-CODE [--dump FILE | --box [--inputs]] [--scale MODE] | "
                 "keyecho --bench CALLS\n");
    return 2;
  }
  std::string first = argv[1], dump;
  if (argc >= 4 && std::string(argv[2]) == "--dump") dump = argv[3];

  auto cv = std::make_unique<Canvas>();
  DrawTestPicture(*cv);
  // The first picture is there before the window: a test that sees the window
  // can compare it at once.
  if (first != "--bench" && !dump.empty() && !Dump(*cv, dump)) return 2;
  std::string error;
  auto window = SdlWindow::Open(*cv, error, fullScreen);
  if (!window) {
    std::fprintf(stderr, "keyecho: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  SdlEvents events(*window);
  SdlKeyboard kb(events);
  try {
    if (first == "--bench") return Bench(kb, argc > 2 ? std::atol(argv[2]) : 10000000);
    int stop = std::atoi(first.c_str());
    if (argc >= 3 && std::string(argv[2]) == "--box")
      return EchoWithView(*window, events, kb, stop,
                          argc >= 4 && std::string(argv[3]) == "--inputs");
    for (int count = 0;; ++count) {
      uint8_t code = kb.ReadKey();
      MarkKey(*cv, count, code);
      if (!dump.empty() && !Dump(*cv, dump)) return 2;
      std::printf("%d\n", code);
      std::fflush(stdout);
      if (code == stop) return 0;
    }
  } catch (const ProgramEnd& end) {
    std::printf("end %d\n", end.Status);
    return end.Status;
  }
}
