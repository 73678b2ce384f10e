// Carrying out an event: move every particle to it, then reflect at the wall or
// exchange the normal velocity components of the colliding pair.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include "model/GasState.h"

namespace idealgas {

// Pos[k] = float(Dt * Vel[k] + Pos[k]) for every particle in use (CoordinateStep).
void AdvanceParticles(GasState& gs, Extended Dt);

// One coordinate moved for Dt s at v m/s from x m: float(Dt * v + x), the product and
// the sum each rounded to 64 bits, then the sum to a float.
inline float CoordinateStep(Extended Dt, float v, float x) { return float(Dt * v + x); }

// The same step through doubles, which give it for all but about one coordinate in 10^7:
// Dt rounded to a double (0 when Dt is zero or outside 2^-1000..2^1000, where the
// error bound below does not hold and every step takes the extended form).
struct DoubleStep {
  double Dt = 0;     // s
  bool Usable = false;
};
DoubleStep PrepareDoubleStep(Extended Dt);

// CoordinateStep(Dt, v, x): the double result wherever it is certainly the same float,
// the extended form elsewhere.  Let s = fl(fl(dt v) + x).  s differs from the exact
// Dt v + x by at most 2^-52.9 |dt v| + 2^-53 |s|, the extended sum by at most 2^-64 of
// each; (|fl(dt v)| + |s|) 2^-51 covers both with room.  When s lies nearer than that
// bound minus half a gap between floats to the normal float f nearest to it (a quarter
// of the upper gap when f is a power of two), the extended sum rounds to f too.
inline float CoordinateStep(const DoubleStep& step, Extended Dt, float v, float x) {
  if (step.Usable) {
    const double product = step.Dt * v;
    const double sum = product + x;
    const float f = float(sum);
    const uint32_t bits = std::bit_cast<uint32_t>(f) & 0x7fffffffu;
    const uint32_t exponent = bits >> 23;
    if (exponent - 1 < 253) {  // normal, below the largest binade
      const double off = sum - double(f);  // exact: f and sum agree in their leading bits
      const double bound = (std::fabs(product) + std::fabs(sum)) * 0x1p-51;
      // 2^(exponent - 127 - 24), half the gap above f; half that below a power of two.
      double halfGap = std::bit_cast<double>(uint64_t(exponent - 127 - 24 + 1023) << 52);
      if ((bits & 0x7fffffu) == 0) halfGap *= 0.5;
      if (std::fabs(off) + bound < halfGap) return f;
    }
  }
  return CoordinateStep(Dt, v, x);
}
// Wall (PartnerCode < 0) or pair event.
void ResolveEvent(GasState& gs, int16_t FirstIndex, int16_t PartnerCode);

}  // namespace idealgas
