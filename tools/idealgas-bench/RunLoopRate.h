// The run loop's events per second with each extended type, side by side: the same
// source is built into the bench with the program's type and, on the hardware type,
// once more with the software type into the namespace idealgas_soft.
#pragma once

#include "model/GasState.h"
#include "setup/StartedGas.h"

namespace idealgas::bench {
// The bench's gas: `choice` started as the setup starts it, every one from the same seed,
// then averaging on.
GasState StartedGas(const GasChoice& choice);
// Oxygen (the catalogue's B) at 300 K, distribution A, `count` particles at `pressure` Pa.
GasChoice Oxygen(int count, int pressure);

// Oxygen at 300 K, distribution A, `count` particles at `pressure` Pa, relaxed for
// `relaxEvents` events; then the run loop (pruned search, output off) for about
// `seconds` s, with the run's measurements kept up or (measuring false) not.  Returns
// events per second.
double RunLoopRate(int count, int pressure, long relaxEvents, double seconds,
                   bool measuring = true);
// The whole run loop (RunSimulation, output off) on the same gas for about `seconds` s,
// with a box view that is drawn ~60 times a second and presented nowhere (withView) or
// without one.  Returns events per second.
double ProgramLoopRate(int count, int pressure, long relaxEvents, double seconds, bool withView);

// The lab's loop: the piston's two heights (start edges) between which it goes in and out,
// its speed, m/s, and the thermal walls' temperature, K (the walls x0 and x1).
constexpr double LabLow = 0.9, LabHigh = 1.0, LabPistonSpeed = 5, LabWallTemperature = 300;
// The run loop of RunLoopRate (measuring) on the same gas, relaxed alike, with (lab) or
// without the experiments on: the walls x0 and x1 thermal at LabWallTemperature and the
// top wall moving at LabPistonSpeed from LabHigh to LabLow and back, turned round before
// it reaches either, so that it never stops.  Returns events per second; `turns`, if
// given, the journeys begun while measuring.
double LabLoopRate(int count, int pressure, long relaxEvents, double seconds, bool lab,
                   long* turns = nullptr);
}  // namespace idealgas::bench

#if IDEALGAS_BENCH_SOFT_TWIN
namespace idealgas_soft::bench {
double RunLoopRate(int count, int pressure, long relaxEvents, double seconds,
                   bool measuring = true);
}  // namespace idealgas_soft::bench
#endif
