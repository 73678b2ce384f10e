// A gas built as a run starts it (setup/StartedGas.h): box from the ideal-gas law, random
// positions, and every particle at the rms speed (distribution A) unless another start is
// named, for tests that need a real gas.
#pragma once
#include <cstdint>

#include "setup/StartedGas.h"

namespace idealgas::test {

// Any gas: molar mass (kg/mol), diameter (m), temperature (K), pressure (Pa), the start's
// menu key.
inline void MakeGas(GasState& gs, int count, float molarMass, float diameter, int temperature,
                    int pressure, uint64_t seed, char distribution = 'A') {
  StartGas(gs, {molarMass, diameter, {}, temperature, count, pressure, distribution}, seed);
}

// Oxygen's molar mass at 300 K with the given count, pressure (Pa) and diameter (m).
inline void MakeGas(GasState& gs, int count, int pressure, float diameter, uint64_t seed) {
  MakeGas(gs, count, 0.032f, diameter, 300, pressure, seed);
}

}  // namespace idealgas::test
