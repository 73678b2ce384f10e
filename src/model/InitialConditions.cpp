#include "model/InitialConditions.h"

#include <utility>

namespace idealgas {

namespace {
constexpr float CubeRootDivisor = 3.0f;
constexpr float GridSteps = 10000.0f;  // denominator of the random fractions
constexpr float LinearFactor = 2.0f;   // mean squared speed (N+1)/N * RmsSpeed^2
constexpr float QuadraticFactor = 3.0f;

// A random fraction m / 10000, m = 0..9999, in extended precision.
Extended GridFraction(RandomGenerator& rng) {
  return Extended(Random(rng, uint16_t(GridSteps))) / GridSteps;
}
}  // namespace

Extended GasVolume(int16_t particleCount, int16_t temperature, int32_t pressure) {
  const Extended moles = Extended(particleCount) / Avogadro;
  return moles * GasConstant * Extended(temperature) / Extended(pressure);
}

void ComputeBox(GasState& gs) {
  gs.Volume = GasVolume(gs.ParticleCount, gs.Temperature, gs.Pressure);
  gs.BoxEdge = CubeRoot(gs.Volume);
}

Extended CubeRoot(Extended x) { return Exp(Log(x) / Extended(CubeRootDivisor)); }

void ComputeRmsSpeed(GasState& gs) {
  gs.RmsSpeed = float(Sqrt(Extended(gs.Temperature) * ThreeGasConstant / gs.MolarMass));
}

void PlaceParticles(GasState& gs, RandomGenerator& rng) {
  for (int i = 1; i <= gs.ParticleCount; ++i)
    for (float& coordinate : gs.Particles[i].Pos)
      coordinate = float(GridFraction(rng) * gs.BoxEdge);
}

void InitVelocities(GasState& gs, RandomGenerator& rng) {
  PlaceParticles(gs, rng);
  ComputeRmsSpeed(gs);
  const int n = gs.ParticleCount;
  const Extended rmsSquared = Extended(gs.RmsSpeed) * gs.RmsSpeed;
  for (int i = 1; i <= n; ++i) {
    // Target squared speed of particle i: degree 0, 1 or 2 in i.  Without any
    // distribution chosen the flat one is taken, so no particle starts at rest.
    float squaredSpeed = float(rmsSquared);
    if (gs.DistFlat) squaredSpeed = float(rmsSquared);
    if (gs.DistLinear) squaredSpeed = float(rmsSquared * LinearFactor * i / n);
    if (gs.DistQuadratic) squaredSpeed = float(rmsSquared * QuadraticFactor * i * i / n / n);

    // Cut 0..squaredSpeed at two grid points; the three pieces are the squared
    // components: top piece x, middle piece y, bottom piece z.
    float cutHigh = float(GridFraction(rng) * squaredSpeed);
    float cutLow = float(GridFraction(rng) * squaredSpeed);
    if (cutLow > cutHigh) std::swap(cutHigh, cutLow);
    cutHigh = float(Extended(cutHigh) - cutLow);

    const auto v = gs.Particles[i].Vel;
    v[0] = float(Sqrt(Extended(squaredSpeed) - cutHigh - cutLow));
    v[1] = float(Sqrt(Extended(cutHigh)));
    v[2] = float(Sqrt(Extended(cutLow)));
    for (float& component : gs.Particles[i].Vel)
      if (Random(rng, 2) == 0) component = -component;
  }
}

}  // namespace idealgas
