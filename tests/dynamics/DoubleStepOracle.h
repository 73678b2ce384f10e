// The double steps of AdvanceParticlesInDoubles against the extended step computed with
// the software type directly, float(Dt * v + x): realistic gases, random bit patterns
// (denormals, zeros, infinities, NaNs), and crafted cases whose extended sum lies on or
// next to a midpoint between two floats, where the x87's two roundings decide.  Used by
// the quick suite and by the long run.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dynamics/AdvanceKernels.h"
#include "dynamics/Execution.h"
#include "numeric/SoftExtended.h"
#include "TestRandom.h"

namespace idealgas::steporacle {

using Rng = SplitMix64;

inline SoftExtended Soft(Extended x) { return SoftExtended::FromBits(BitsOf(x)); }
inline Extended FromSoft(SoftExtended x) { return ExtendedFromBits(x.Bits()); }

// The extended step, and whether got is it: the same bits, or both NaN (which NaN comes
// out of two NaN operands on the x87 depends on whether the compiler adds a signaling
// float from memory or loads it first; a run never holds NaN coordinates).
inline float Reference(SoftExtended dt, float v, float x) { return float(dt * v + x); }
inline bool Same(float got, float want) {
  return std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want) ||
         (got != got && want != want);
}

// A float of any bit pattern, a fifth of them zeros, infinities, NaNs or denormals.
inline float AnyFloat(Rng& rng) {
  const uint32_t bits = uint32_t(rng());
  switch (rng.Below(20)) {
    case 0: return std::bit_cast<float>(bits & 0x80000000u);                  // +-0
    case 1: return std::bit_cast<float>((bits & 0x80000000u) | 0x7f800000u);  // +-inf
    case 2: return std::bit_cast<float>(bits | 0x7f800000u);                  // NaN (or inf)
    case 3: return std::bit_cast<float>(bits & 0x807fffffu);                  // denormal
    default: return std::bit_cast<float>(bits);
  }
}

// One time step and the particles of one advance: `kind` 0 a gas in a box, 1 random bit
// patterns, 2 sums on or next to a float midpoint.
struct Batch {
  SoftExtended Dt;
  int Count = 0;
  float X[3 * MaxParticles], V[3 * MaxParticles];
};

inline void MakeBatch(Rng& rng, int kind, int count, Batch& b) {
  b.Count = count;
  const double edge = std::ldexp(1.0 + rng.Unit(), -34 + rng.Below(22));  // 6e-11 .. 4e-4 m
  const double speed = std::ldexp(1.0 + rng.Unit(), rng.Below(16));       // 1 .. 65536 m/s
  const double dt = edge / speed * std::ldexp(rng.Unit(), -rng.Below(30));
  b.Dt = SoftExtended(dt) * (SoftExtended(1.0) + SoftExtended(rng.Unit()) * 0x1p-40);
  // Half the crafted batches step by a time of float precision, so that Dt v is exact in
  // 48 bits and the midpoints below are met exactly.
  if (kind == 2 && rng.Below(2) == 0) b.Dt = SoftExtended(float(dt));
  for (int j = 0; j < 3 * count; ++j) {
    if (kind == 1) {
      b.X[j] = AnyFloat(rng);
      b.V[j] = AnyFloat(rng);
      continue;
    }
    const float x = float(edge * rng.Unit());
    float v = float(speed * (2 * rng.Unit() - 1));
    if (kind == 0) {
      b.X[j] = x;
      b.V[j] = v;
      continue;
    }
    // A sum next to a midpoint m between floats: with P = Dt v rounded to 64 bits, m the
    // midpoint nearest to P and x = m - P rounded to a float (small beside P), the
    // extended sum P + x lies on m when P has few bits, else within |x| 2^-24 of it;
    // x is then moved by up to two floats either way.
    const SoftExtended p = b.Dt * v;
    const float f = float(p);
    if (!(std::fabs(f) > 0x1p-100f && std::fabs(f) < 0x1p100f)) {
      b.X[j] = x;
      b.V[j] = v;
      continue;
    }
    const float next = std::nextafter(f, p > SoftExtended(f) ? INFINITY : -INFINITY);
    const SoftExtended m = (SoftExtended(f) + SoftExtended(next)) * 0.5;
    float near = float(m - p);
    for (int step = rng.Below(5) - 2; step != 0; step += step > 0 ? -1 : 1)
      near = std::nextafter(near, step > 0 ? INFINITY : -INFINITY);
    b.X[j] = near;
    b.V[j] = v;
  }
}

// Runs the batch through the kernel (AdvanceParticlesInDoubles unless told); returns the
// number of coordinates that differ from the reference, printing the first few.
inline long CompareBatch(const Batch& b, GasState& gs, int& printed,
                         AdvanceKernel kernel = AdvanceKernel::Doubles) {
  gs.ParticleCount = int16_t(b.Count);
  for (int i = 0; i < b.Count; ++i)
    for (int k = 0; k < 3; ++k) {
      gs.Particles[i + 1].Pos[k] = b.X[3 * i + k];
      gs.Particles[i + 1].Vel[k] = b.V[3 * i + k];
    }
  AdvanceWith(kernel, gs, FromSoft(b.Dt));
  long wrong = 0;
  for (int i = 0; i < b.Count; ++i)
    for (int k = 0; k < 3; ++k) {
      const float want = Reference(b.Dt, b.V[3 * i + k], b.X[3 * i + k]);
      const float got = gs.Particles[i + 1].Pos[k];
      if (Same(got, want)) continue;
      ++wrong;
      if (printed++ < 5) {
        const ExtendedBits d = b.Dt.Bits();
        std::printf("dt %04x.%016llx v %a x %a: %a, want %a\n", d.SignExponent,
                    (unsigned long long)d.Significand, double(b.V[3 * i + k]),
                    double(b.X[3 * i + k]), double(got), double(want));
      }
    }
  return wrong;
}

}  // namespace idealgas::steporacle
