// Experiments on the gas during a run: what they do to the particles, and nothing else.
// Pure: the run's owner (control/Run) calls them and brings the run up to date after.
#pragma once

#include "model/GasState.h"
#include "numeric/Extended.h"

namespace idealgas {

// Multiplies the temperature of the gas by `factor` (> 0): every velocity component of
// particles 1..N times s = Sqrt(factor), the product taken in extended precision and
// rounded to float as every stored velocity is, float(Extended(v) * s).  The kinetic energy
// of each particle is then factor times what it was, up to those roundings.
void Heat(GasState& gs, Extended factor);

// The kinetic energy of particles 1..N in joules, summed in double: sum of m |v|^2 / 2
// with m = MolarMass / Avogadro.
double TotalKineticEnergy(const GasState& gs);

}  // namespace idealgas
