// Carrying out an event: move every particle to it, then reflect at the wall or
// exchange the normal velocity components of the colliding pair.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include "model/GasState.h"

namespace idealgas {

// Pos[k] = float(Dt * Vel[k] + Pos[k]) for every particle in use (CoordinateStep), with
// the kernel chosen for the processor (dynamics/AdvanceKernels.h).
void AdvanceParticles(GasState& gs, Extended Dt);
// The same positions, through the double steps below, two coordinates at a time.
void AdvanceParticlesInDoubles(GasState& gs, Extended Dt);

// One coordinate moved for Dt s at v m/s from x m: float(Dt * v + x), the product and
// the sum each rounded to 64 bits, then the sum to a float.
inline float CoordinateStep(Extended Dt, float v, float x) { return float(Dt * v + x); }

// The same step through doubles, which give it for all but about one random coordinate
// in 10^7 (in real runs all but the one that lands on the wall at 0, whose float is zero:
// half a coordinate per wall event, one in 19,000 at 2600 molecules and 100000 Pa):
// Dt rounded to a double, when Dt is zero or its size lies within 2^-800..2^1000, so
// that dt v is zero or a normal double for every float v (Usable is false otherwise, and
// every step takes the extended form).
struct DoubleStep {
  double Dt = 0;  // s
  bool Usable = false;
};
DoubleStep PrepareDoubleStep(Extended Dt);

// Whether the double sum s, within bound of the extended sum, certainly rounds to the
// same float as it: both ends s -+ bound round to the same nonzero float (the ends of a
// NaN or across zero do not).  Rounding to nearest is monotonic, so the extended sum,
// which lies between the ends, rounds to that float too.
//
// The bound: let p = fl(dt v) and s = fl(p + x).  s differs from the exact Dt v + x by at
// most 2^-52.9 |p| + 2^-53 |s|, the extended sum from the exact one by at most 2^-64 of
// each, and the two ends are rounded by at most 2^-53 |s|: (|p| + |s|) 2^-51 covers it all.
inline double StepBound(double product, double sum) {
  return (std::fabs(product) + std::fabs(sum)) * 0x1p-51;
}

// CoordinateStep(Dt, v, x): the double result wherever it is certainly the same float,
// the extended form elsewhere.
inline float CoordinateStep(const DoubleStep& step, Extended Dt, float v, float x) {
  if (step.Usable) {
    const double product = step.Dt * v;
    const double sum = product + x;
    const double bound = StepBound(product, sum);
    const float low = float(sum - bound), high = float(sum + bound);
    if (low == high && low != 0) return low;
  }
  return CoordinateStep(Dt, v, x);
}
// Wall (PartnerCode < 0) or pair event.  A wall turns the velocity component normal to it
// over (-1, -2, -3); the moving top wall (-PistonAxis) reflects in its own frame,
// v_z' = float(2 u - v_z), u = gs.Lab.PistonSpeed.
void ResolveEvent(GasState& gs, int16_t FirstIndex, int16_t PartnerCode);

}  // namespace idealgas
