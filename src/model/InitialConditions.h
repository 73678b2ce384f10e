// The starting state of a gas: volume from the ideal-gas law, the cubic box,
// the rms speed, random positions and velocities of the chosen distribution.
#pragma once
#include "model/GasState.h"
#include "model/Random.h"

namespace idealgas {

// Volume = n R T / p with n = ParticleCount / Avogadro; BoxEdge = Volume^(1/3).
void ComputeBox(GasState& gs);
// The volume ComputeBox gives `particleCount` particles at `temperature` K and
// `pressure` Pa, bit for bit.
Extended GasVolume(int16_t particleCount, int16_t temperature, int32_t pressure);
// exp(ln(x) / 3), x > 0.
Extended CubeRoot(Extended x);
// Positions (all first), the rms speed, then every particle's velocity.
void InitVelocities(GasState& gs, RandomGenerator& rng);
void PlaceParticles(GasState& gs, RandomGenerator& rng);
// RmsSpeed = sqrt(Temperature * 3R / MolarMass), m/s.
void ComputeRmsSpeed(GasState& gs);

}  // namespace idealgas
