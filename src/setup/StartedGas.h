// A new gas as the setup leaves it for its run: the run variables at their defaults, the
// answers to the setup's questions, the box from the ideal-gas law and the particles'
// random start.  The setup dialogs start their gas here, and so do the tests and the
// bench, so that all of them run the same gas from the same answers and seed.
#pragma once
#include <cstdint>
#include <string_view>

#include "model/GasState.h"
#include "model/Random.h"

namespace idealgas {

// The answers to the setup's questions for a new gas, as the dialogs store them.
struct GasChoice {
  float MolarMass = 0;       // kg/mol (a user-defined gas: UserMolarMass of the typed u)
  float Diameter = 0;        // m (a user-defined gas: UserDiameter of the typed pm)
  std::string_view GasName;  // code page 437, as the panel shows it
  int Temperature = 0;       // K, 1..999
  int ParticleCount = 0;     // 1..2600
  int32_t Pressure = 0;      // Pa, 1..9999999
  char Distribution = 'A';   // the start's menu key: 'A' flat, 'B' linear, 'C' quadratic
};

// Defaults of the run variables before each setup: counters, time, histogram scales,
// averaging off, output and theory on, no slot, the experiments at rest.
void ResetState(GasState& gs);

// The start distribution of menu key 'A', 'B' or 'C' (any other key: none).
void SetDistribution(GasState& gs, char key);

// The start of the gas that the parameters in gs describe: the volume and the box edge
// (ComputeBox), then positions, the rms speed and velocities drawn from rng
// (InitVelocities).
void StartGas(GasState& gs, RandomGenerator& rng);

// The whole new gas: ResetState, the answers put in as the dialogs put them, and its
// start drawn from rng; the language and the particle store behind the count are kept.
void StartGas(GasState& gs, const GasChoice& choice, RandomGenerator& rng);
// The same with a generator seeded with `seed`, as the program's first cycle draws it.
void StartGas(GasState& gs, const GasChoice& choice, uint64_t seed);

}  // namespace idealgas
