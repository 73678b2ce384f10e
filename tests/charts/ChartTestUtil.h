// Gas states and probes for the chart tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "charts/ChartPaint.h"
#include "charts/Charts.h"
#include "charts/reference/ReferenceCharts.h"
#include "TestExtended.h"

namespace idealgas::charttest {

// A gas with the display defaults of a fresh run, all particles at rest.
inline std::unique_ptr<GasState> MakeGas(int n, int temperature = 300, float molarMass = 0.028f) {
  auto gs = std::make_unique<GasState>();
  gs->ParticleCount = int16_t(n);
  gs->Temperature = int16_t(temperature);
  gs->MolarMass = molarMass;
  gs->RmsSpeed = float(Sqrt(ThreeGasConstant * temperature / Extended(molarMass)));
  gs->CurrentScale = 8.0f;
  gs->CurrentBinsPerJoule = 1e21f;
  gs->AverageScale = 24.0f;
  gs->AverageBinsPerJoule = 3e21f;
  gs->OutputOn = true;
  gs->TheoryOn = false;
  return gs;
}

// A velocity along x whose kinetic energy is close to e joules.
inline void SetEnergyNear(GasState& gs, int i, Extended e) {
  const auto p = gs.Particles[i];
  p.Vel[0] = float(Sqrt(X(2.0L) * e * Avogadro / gs.MolarMass));
  p.Vel[1] = p.Vel[2] = 0;
}

inline float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}
inline uint32_t ToBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Gives particle i a velocity with ParticleEnergy exactly `target` (>= 0); false if none found.
// x carries almost all of it, a small y component tunes the last bits.
inline bool SetEnergyExact(GasState& gs, int i, float target) {
  const auto v = gs.Particles[i].Vel;
  v[0] = v[1] = v[2] = 0;
  if (target == 0) return true;
  const Extended s = Sqrt(X(2.0L) * target * Avogadro / gs.MolarMass);
  v[0] = float(s);
  while (ParticleEnergy(gs, i) >= target) v[0] = std::nextafter(v[0], 0.0f);
  uint32_t lo = 0, hi = ToBits(float(s / 256));  // E(lo) < target <= E(hi)
  while (hi - lo > 1) {
    const uint32_t mid = lo + (hi - lo) / 2;
    v[1] = FromBits(mid);
    (ParticleEnergy(gs, i) >= target ? hi : lo) = mid;
  }
  v[1] = FromBits(hi);
  return ParticleEnergy(gs, i) == target;
}

// The smallest float not below b (b > 0).
inline float FloatAtLeast(Extended b) {
  float f = float(b);
  if (f < b) f = std::nextafter(f, INFINITY);
  return f;
}

inline std::unique_ptr<Canvas> FilledCanvas(uint8_t colour) {
  auto cv = std::make_unique<Canvas>();
  for (auto& row : cv->Pixels) row.fill(colour);
  return cv;
}

// Top row of the bar in column x standing on row 230 in `colour`, or -1 if there is none.
inline int BarTop(const Canvas& cv, int x, uint8_t colour) {
  if (cv.At(x, 230) != colour) return -1;
  int y = 230;
  while (y > 0 && cv.At(x, y - 1) == colour) --y;
  return y;
}

}  // namespace idealgas::charttest
