#include "control/Program.h"

#include <chrono>

#include "charts/Charts.h"
#include "control/RunLoop.h"
#include "panel/Panel.h"
#include "setup/Setup.h"

namespace idealgas {

namespace {

// Enters the graphics screen: a black canvas with the default drawing state.
void InitGraphics(GasState& gs, Canvas& cv) {
  gs.GraphDriver = 0;  // automatic choice: there is one screen, 640 x 480 in 16 colours
  cv.ClearDevice();
  cv.SetColor(White);
  cv.SetFillStyle(SolidFill, White);
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

}  // namespace

uint64_t ClockSeed() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

int RunProgram(GasState& gs, Services& sv, uint64_t seed) {
  InitGraphics(gs, sv.cv);
  RandomGenerator rng;
  SeedRandom(rng, seed);
  gs.Lang = sv.Lang;
  do {
    SetUpGas(gs, sv.cv, sv.kb, sv.SlotDir, rng);
    DrawLegend(gs, sv.cv);
    RunSimulation(gs, sv);
  } while (!gs.QuitProgram);
  return 0;
}

}  // namespace idealgas
