// A gas built as a run starts it: box from the ideal-gas law, random positions, and
// every particle at the rms speed (distribution A), for tests that need a real gas.
#pragma once
#include <cstdint>

#include "model/InitialConditions.h"

namespace idealgas::test {

// Any gas: molar mass (kg/mol), diameter (m), temperature (K), pressure (Pa).
inline void MakeGas(GasState& gs, int count, float molarMass, float diameter, int temperature,
                    int pressure, uint64_t seed) {
  gs.ParticleCount = int16_t(count);
  gs.Temperature = int16_t(temperature);
  gs.Pressure = pressure;
  gs.MolarMass = molarMass;
  gs.Diameter = diameter;
  gs.DistFlat = true;
  RandomGenerator rng;
  SeedRandom(rng, seed);
  ComputeBox(gs);
  InitVelocities(gs, rng);
}

// Oxygen's molar mass at 300 K with the given count, pressure (Pa) and diameter (m).
inline void MakeGas(GasState& gs, int count, int pressure, float diameter, uint64_t seed) {
  MakeGas(gs, count, 0.032f, diameter, 300, pressure, seed);
}

}  // namespace idealgas::test
