// idealgas: the simulation in a window.  No arguments; the slot files live in
// the current directory.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "control/Program.h"
#include "model/GasState.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/SdlKeyboard.h"
#include "platform/SdlWindow.h"

using namespace idealgas;

int main() {
  auto gs = std::make_unique<GasState>();  // all zero at the start
  auto cv = std::make_unique<Canvas>();

  // The stroke font may be missing: its texts then fall back to the bitmap
  // font.  Without the bitmap font no text could be shown at all.
  auto fonts = std::make_unique<Fonts>();
  std::string error;
  if (!LoadFonts(*fonts, error)) {
    std::fprintf(stderr, "idealgas: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  cv->FontData = fonts.get();

  std::unique_ptr<SdlWindow> window = SdlWindow::Open(*cv, error);
  if (!window) {
    std::fprintf(stderr, "idealgas: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  SdlKeyboard kb(*window);
  Services sv{*cv, kb, "."};

  try {
    return RunProgram(*gs, sv, ClockSeed());
  } catch (const ProgramEnd& end) {  // the window was closed
    return end.Status;
  }
}
