// The lower half of the screen: command legend, gas parameters and live counters.
#pragma once
#include <string_view>
#include "model/GasState.h"
#include "platform/Canvas.h"

namespace idealgas {

// The text of the Enter legend line: what the next press of Enter shows.
const char* EnterLegendText(bool showParticleEnergies);

void DrawLegend(const GasState& gs, Canvas& cv);
void ShowWallCollisions(const GasState& gs, Canvas& cv);
void ShowPairCollisions(const GasState& gs, Canvas& cv);
void ShowSimTime(const GasState& gs, Canvas& cv);

}  // namespace idealgas
