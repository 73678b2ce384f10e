// keyecho: a window on the canvas for the window tests.  Draws a test picture,
// then prints every code ReadKey returns, one per line, until the stop code.
// With --dump FILE the canvas is written as a PNG picture before the window
// opens and after every key, before the key's code is printed, each time under
// a temporary name renamed to FILE; every key also marks the canvas, so each
// picture differs from the one before.
//   keyecho STOP-CODE [--dump FILE]
//   keyecho --bench CALLS     prints the cost of one KeyPressed call
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Canvas.h"
#include "platform/Png.h"
#include "platform/SdlKeyboard.h"
#include "platform/SdlWindow.h"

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

int Bench(SdlKeyboard& kb, long calls) {
  long waiting = 0;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) waiting += kb.KeyPressed();
  auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
  std::printf("KeyPressed: %.1f ns per call over %ld calls (%ld saw a key)\n",
              ns.count() / calls, calls, waiting);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: keyecho STOP-CODE [--dump FILE] | keyecho --bench CALLS\n");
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
  auto window = SdlWindow::Open(*cv, error);
  if (!window) {
    std::fprintf(stderr, "keyecho: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  SdlKeyboard kb(*window);
  try {
    if (first == "--bench") return Bench(kb, argc > 2 ? std::atol(argv[2]) : 10000000);
    int stop = std::atoi(first.c_str());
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
