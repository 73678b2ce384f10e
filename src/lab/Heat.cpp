#include "lab/Heat.h"

namespace idealgas {

void Heat(GasState& gs, Extended factor) {
  // The speeds scale with the square root of the temperature: <m v^2 / 2> = 3 k T / 2.
  const Extended s = Sqrt(factor);
  for (int i = 1; i <= gs.ParticleCount; ++i)
    for (float& v : gs.Particles[size_t(i)].Vel) v = float(Extended(v) * s);
}

double TotalKineticEnergy(const GasState& gs) {
  const double mass = double(gs.MolarMass) / double(Avogadro);  // as the measurements take it
  double sum = 0;
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    const auto v = gs.Particles[size_t(i)].Vel;
    const double x = v[0], y = v[1], z = v[2];
    sum += x * x + y * y + z * z;
  }
  return 0.5 * mass * sum;
}

}  // namespace idealgas
