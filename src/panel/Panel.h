// The lower half of the screen: command legend, gas parameters and live counters.
#pragma once
#include <string>
#include <string_view>
#include "model/GasState.h"
#include "platform/Canvas.h"

namespace idealgas {

// The simulated time as the panel shows it: RealToText(t, 14) while that fits the
// 21 characters of its field (below 999999.5 s), else with as many decimals as fit, and
// from 10^19 s on in the scientific form.
std::string SimTimeText(Extended t);

// The text of the Enter legend line: what the next press of Enter shows.
const char* EnterLegendText(bool showParticleEnergies);

void DrawLegend(const GasState& gs, Canvas& cv);
void ShowWallCollisions(const GasState& gs, Canvas& cv);
void ShowPairCollisions(const GasState& gs, Canvas& cv);
void ShowSimTime(const GasState& gs, Canvas& cv);

}  // namespace idealgas
