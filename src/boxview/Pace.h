// The pace of the box view: how fast the shown gas runs, as simulated seconds per real
// second, in steps the user chooses with + and -.  The steps are set by the gas: each is
// so many crossings of the box per real second by a molecule of mean speed, from one
// crossing in 8 s to 1000 crossings a second; beyond the last one the gas runs at full
// speed, as fast as the machine carries out its events.
#pragma once

#include "model/GasState.h"

namespace idealgas {

constexpr int SlowPaces = 13;         // steps 0 .. SlowPaces-1 are slow motion
constexpr int FullSpeed = SlowPaces;  // the last step, and the start of every run

// Crossings of the box per real second at slow step `pace` (0 .. SlowPaces-1): 1/8 .. 1000.
double CrossingsPerSecond(int pace);
// s, the time a molecule of mean speed at the set temperature takes to cross the box.
double CrossingTime(const GasState& gs);
// Simulated seconds per real second at step `pace` of a gas whose molecules cross the box
// in crossingTime s (of gs); 0 at full speed.
double PaceRate(double crossingTime, int pace);
double PaceRate(const GasState& gs, int pace);
// The step `steps` steps above `pace` (negative: below), kept within 0 .. FullSpeed.
int StepPace(int pace, int steps);

}  // namespace idealgas
