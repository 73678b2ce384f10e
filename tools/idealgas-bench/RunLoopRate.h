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
}  // namespace idealgas::bench

#if IDEALGAS_BENCH_SOFT_TWIN
namespace idealgas_soft::bench {
double RunLoopRate(int count, int pressure, long relaxEvents, double seconds,
                   bool measuring = true);
}  // namespace idealgas_soft::bench
#endif
