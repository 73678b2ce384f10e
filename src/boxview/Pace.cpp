/*
 * Turns a pace step into a rate by multiplying the gas's crossing time by the step's crossings per
 * second.
 */
#include "boxview/Pace.h"

#include <algorithm>
#include <array>

#include "measure/Measurements.h"

namespace idealgas {

namespace {
constexpr std::array<double, SlowPaces> Crossings = {0.125, 0.25, 0.5, 1,   2,   5,   10,
                                                     20,    50,   100, 200, 500, 1000};
}

double CrossingsPerSecond(int pace) { return Crossings[std::clamp(pace, 0, SlowPaces - 1)]; }

double CrossingTime(const GasState& gs) {
  const double mass = double(gs.MolarMass) / static_cast<double>(Avogadro);
  const double speed = MeanSpeed(gs.Temperature, mass);
  return speed > 0 ? static_cast<double>(gs.BoxEdge) / speed : 0;
}

double PaceRate(double crossingTime, int pace) {
  // 0 stands for no limit, not for standstill. A crossing time of 0.002 s at step 4, two crossings
  // a second, gives 0.004 simulated seconds per real second.
  return pace >= FullSpeed ? 0 : crossingTime * CrossingsPerSecond(pace);
}

double PaceRate(const GasState& gs, int pace) { return PaceRate(CrossingTime(gs), pace); }

int StepPace(int pace, int steps) { return std::clamp(pace + steps, 0, FullSpeed); }

}  // namespace idealgas
