#include "lab/Walls.h"

#include <bit>
#include <cstring>

namespace idealgas {

namespace {

// R T / M: the variance of a velocity component at T, m^2/s^2.
Extended ComponentVariance(const GasState& gs, Extended T) {
  return GasConstant * T / Extended(gs.MolarMass);
}

}  // namespace

double ParticleKineticEnergy(const GasState& gs, int i) {
  const double mass = double(gs.MolarMass) / double(Avogadro);
  const auto v = gs.Particles[size_t(i)].Vel;
  const double x = v[0], y = v[1], z = v[2];
  return 0.5 * mass * (x * x + y * y + z * z);
}

WallSide SideOfWallEvent(const GasState& gs, int i, int partnerCode) {
  if (partnerCode == -PistonAxis) return WallSide::Z1;
  const int k = -partnerCode - 1;
  const bool upper = gs.Particles[size_t(i)].Vel[k] > 0;
  return WallSide(2 * k + (upper ? 1 : 0));
}

void SeedLabRandom(GasState& gs) {
  if (gs.Lab.Seeded) return;
  // FNV-1a over the particles' bytes and their count: a seed of the gas itself.  Not of the
  // event counters: a state stored by a digit holds the gas after an event and the counters
  // before it, and its load must draw the numbers the run that went on draws.
  uint64_t h = 0xcbf29ce484222325ULL;
  auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) h = (h ^ bytes[k]) * 0x100000001b3ULL;
  };
  for (int i = 1; i <= gs.ParticleCount; ++i) {  // each molecule's 24 bytes, as a Particle
    const Particle p = gs.Particles[size_t(i)];
    mix(&p, sizeof p);
  }
  mix(&gs.ParticleCount, sizeof gs.ParticleCount);
  SeedRandom(gs.Lab.Random, h);
  gs.Lab.Seeded = true;
}

Extended UniformOpen(RandomGenerator& rng) {
  return (Extended(RandomBits(rng) >> 1) + Extended(0.5)) * Ldexp(Extended(1), -63);
}

Extended Normal(RandomGenerator& rng) {
  // The ratio-of-uniforms method: for (u, v) uniform in the region v^2 <= -4 u^2 ln u,
  // 0 < u <= 1, v / u is normal.  (u, v) is drawn in the rectangle around it; Leva's two
  // quadrics about (0.449871, -0.386595) lie inside and outside the region's edge, so only
  // the draws between them ask the edge itself.  The constants are doubles, exact in the
  // extended type on every processor.
  const Extended s = Extended(0.449871), t = Extended(-0.386595), a = Extended(0.19600),
                 b = Extended(0.25472), inner = Extended(0.27597), outer = Extended(0.27846),
                 width = Extended(1.7156);
  for (;;) {
    const Extended u = UniformOpen(rng);
    const Extended v = width * (UniformOpen(rng) - Extended(0.5));
    const Extended x = u - s, y = Fabs(v) - t;
    const Extended q = x * x + y * (a * y - b * x);
    if (q < inner) return v / u;
    if (q > outer) continue;
    if (v * v <= -4 * Log(u) * u * u) return v / u;
  }
}

double LeaveThermalWall(GasState& gs, int i, WallSide side, Extended T) {
  SeedLabRandom(gs);
  RandomGenerator& rng = gs.Lab.Random;
  const double before = ParticleKineticEnergy(gs, i);
  const Extended variance = ComponentVariance(gs, T), sigma = Sqrt(variance);
  const int axis = int(side) / 2;
  const bool upper = int(side) % 2 == 1;
  const Extended n1 = Normal(rng), n2 = Normal(rng);
  const Extended normal = Sqrt(n1 * n1 + n2 * n2) * sigma;
  const Extended t1 = Normal(rng), t2 = Normal(rng);
  const auto v = gs.Particles[size_t(i)].Vel;
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  const Extended frame = side == WallSide::Z1 ? gs.Lab.PistonSpeed : Extended(0);
  v[axis] = float(frame + (upper ? -normal : normal));
  v[a] = float(t1 * sigma);
  v[b] = float(t2 * sigma);
  return ParticleKineticEnergy(gs, i) - before;
}

bool InHole(const GasState& gs, int i, WallSide side) {
  const Extended fraction = gs.Lab.HoleFraction[size_t(side)];
  if (!(fraction > 0)) return false;
  const Extended root = Sqrt(fraction);
  const int axis = int(side) / 2;
  const Particle& p = gs.Particles[size_t(i)];
  for (int k = 0; k < 3; ++k) {
    if (k == axis) continue;
    const Extended extent = BoxExtent(gs, k), half = extent / 2;
    if (Fabs(Extended(p.Pos[k]) - half) > root * half) return false;
  }
  return true;
}

void RemoveParticle(GasState& gs, int i) {
  const int last = gs.ParticleCount;
  gs.Particles[size_t(i)] = gs.Particles[size_t(last)];
  gs.Particles[size_t(last)] = Particle{};
  gs.ParticleCount = int16_t(last - 1);
}

bool PumpMolecules(GasState& gs, int count, Extended T) {
  if (count < 1 || gs.ParticleCount + count > MaxParticles) return false;
  SeedLabRandom(gs);
  const RandomGenerator keep = gs.Lab.Random;
  RandomGenerator& rng = gs.Lab.Random;
  const int first = gs.ParticleCount + 1;
  const Extended d = gs.Diameter, sigma = Sqrt(ComponentVariance(gs, T));
  for (int added = 0; added < count; ++added) {
    Particle p{};
    bool placed = false;
    for (int attempt = 0; attempt < MaxPumpTries && !placed; ++attempt) {
      for (int k = 0; k < 3; ++k) p.Pos[k] = float(UniformOpen(rng) * BoxExtent(gs, k));
      placed = true;
      for (int j = 1; j <= gs.ParticleCount && placed; ++j) {
        const Particle& q = gs.Particles[size_t(j)];
        Extended r2 = 0;
        for (int k = 0; k < 3; ++k) {
          const Extended dx = Extended(p.Pos[k]) - q.Pos[k];
          r2 = r2 + dx * dx;
        }
        placed = r2 >= d * d;
      }
    }
    if (!placed) {
      for (int j = first; j <= gs.ParticleCount; ++j) gs.Particles[size_t(j)] = Particle{};
      gs.ParticleCount = int16_t(first - 1);
      gs.Lab.Random = keep;
      return false;
    }
    for (float& v : p.Vel) v = float(Normal(rng) * sigma);
    gs.ParticleCount = int16_t(gs.ParticleCount + 1);
    gs.Particles[size_t(gs.ParticleCount)] = p;
  }
  return true;
}

}  // namespace idealgas
