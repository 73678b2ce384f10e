#include "lab/Walls.h"

#include <bit>
#include <cstring>

namespace idealgas {

namespace {

double EnergyOf(const GasState& gs, int i) {
  const double mass = double(gs.MolarMass) / double(Avogadro);
  const float* v = gs.Particles[size_t(i)].Vel;
  const double x = v[0], y = v[1], z = v[2];
  return 0.5 * mass * (x * x + y * y + z * z);
}

// R T / M: the variance of a velocity component at T, m^2/s^2.
Extended ComponentVariance(const GasState& gs, Extended T) {
  return GasConstant * T / Extended(gs.MolarMass);
}

}  // namespace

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
  mix(&gs.Particles[1], sizeof(Particle) * size_t(gs.ParticleCount));
  mix(&gs.ParticleCount, sizeof gs.ParticleCount);
  SeedRandom(gs.Lab.Random, h);
  gs.Lab.Seeded = true;
}

Extended UniformOpen(RandomGenerator& rng) {
  return (Extended(RandomBits(rng) >> 1) + Extended(0.5)) * Ldexp(Extended(1), -63);
}

void NormalPair(RandomGenerator& rng, Extended& a, Extended& b) {
  for (;;) {
    const Extended x = 2 * UniformOpen(rng) - 1, y = 2 * UniformOpen(rng) - 1;
    const Extended s = x * x + y * y;
    if (s >= 1 || s == 0) continue;
    const Extended f = Sqrt(-2 * Log(s) / s);
    a = x * f;
    b = y * f;
    return;
  }
}

double LeaveThermalWall(GasState& gs, int i, WallSide side, Extended T) {
  SeedLabRandom(gs);
  RandomGenerator& rng = gs.Lab.Random;
  const double before = EnergyOf(gs, i);
  const Extended variance = ComponentVariance(gs, T), sigma = Sqrt(variance);
  const int axis = int(side) / 2;
  const bool upper = int(side) % 2 == 1;
  const Extended normal = Sqrt(-2 * variance * Log(UniformOpen(rng)));
  Extended t1, t2;
  NormalPair(rng, t1, t2);
  float* v = gs.Particles[size_t(i)].Vel;
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  const Extended frame = side == WallSide::Z1 ? gs.Lab.PistonSpeed : Extended(0);
  v[axis] = float(frame + (upper ? -normal : normal));
  v[a] = float(t1 * sigma);
  v[b] = float(t2 * sigma);
  return EnergyOf(gs, i) - before;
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
    Extended a, b, c, unused;
    NormalPair(rng, a, b);
    NormalPair(rng, c, unused);
    p.Vel[0] = float(a * sigma);
    p.Vel[1] = float(b * sigma);
    p.Vel[2] = float(c * sigma);
    gs.ParticleCount = int16_t(gs.ParticleCount + 1);
    gs.Particles[size_t(gs.ParticleCount)] = p;
  }
  return true;
}

}  // namespace idealgas
