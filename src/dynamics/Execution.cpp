#include "dynamics/Execution.h"

#include "dynamics/AdvanceKernels.h"
#include "dynamics/Prediction.h"

#include <bit>
#include <cstring>

namespace idealgas {

DoubleStep PrepareDoubleStep(Extended Dt) {
  const Extended size = Fabs(Dt);
  if (Dt == 0) return {0, true};
  if (!(size >= 0x1p-800 && size <= 0x1p1000)) return {};
  return {double(Dt), true};
}

namespace {

// Two coordinates at once, in two lanes (compilers without vectors of their own make
// two scalar steps of it): x and y of a particle, or z of two particles.  The floats sit
// in the low half of four lanes, the form in which compilers widen them in one step.
typedef float Floats4 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));
typedef double Doubles2 __attribute__((vector_size(16)));
typedef int64_t Masks2 __attribute__((vector_size(16)));
typedef int32_t Ints2 __attribute__((vector_size(8)));

Doubles2 Widen(Floats4 f) { return Doubles2{double(f[0]), double(f[1])}; }

// The double step of CoordinateStep in both lanes: true when both are certain, with
// the two floats in `moved`.
inline bool StepLanes(double dt, Floats4 x, Floats4 v, Floats2& moved) {
  const Doubles2 product = Doubles2{dt, dt} * Widen(v);
  const Doubles2 sum = product + Widen(x);
  const Masks2 magnitude = {0x7fffffffffffffff, 0x7fffffffffffffff};
  const Doubles2 bound =
      ((Doubles2)((Masks2)product & magnitude) + (Doubles2)((Masks2)sum & magnitude)) * 0x1p-51;
  moved = __builtin_convertvector(sum - bound, Floats2);
  const Floats2 high = __builtin_convertvector(sum + bound, Floats2);
  const Ints2 certain = (moved == high) & (moved != 0);  // lanes all ones or zero
  return std::bit_cast<uint64_t>(certain) == ~uint64_t(0);
}

Floats4 Lanes(float a, float b) { return Floats4{a, b, 0, 0}; }

// The rare coordinates whose double step is uncertain: one at a time.
[[gnu::noinline, gnu::cold]] float UncertainStep(const DoubleStep& step, Extended Dt, float v,
                                                 float x) {
  return CoordinateStep(step, Dt, v, x);
}

}  // namespace

void AdvanceParticles(GasState& gs, Extended Dt) { AdvanceWith(ChosenAdvanceKernel(), gs, Dt); }

void AdvanceParticlesInDoubles(GasState& gs, Extended Dt) {
  const int n = gs.ParticleCount;
  const DoubleStep step = PrepareDoubleStep(Dt);
  for (int k = 0; k < 3; ++k) {
    float* x = gs.Particles.Pos(k);
    const float* v = gs.Particles.Vel(k);
    int e = 0;
    if (step.Usable) {
      for (; e + 1 < n; e += 2) {
        Floats2 moved;
        if (StepLanes(step.Dt, Lanes(x[e], x[e + 1]), Lanes(v[e], v[e + 1]), moved)) [[likely]] {
          x[e] = moved[0];
          x[e + 1] = moved[1];
          continue;
        }
        x[e] = UncertainStep(step, Dt, v[e], x[e]);
        x[e + 1] = UncertainStep(step, Dt, v[e + 1], x[e + 1]);
      }
    }
    for (; e < n; ++e) x[e] = CoordinateStep(step, Dt, v[e], x[e]);
  }
}

namespace {

// Working values of one pair collision, all stored as floats.
struct CollisionWork {
  float PartnerVel[3];
  float RelVel[3];
  float Normal[3];  // (centre 1 - centre 2) / Diameter
};

void ReflectAtWall(Particle& p, int16_t PartnerCode, Extended topSpeed) {
  if (PartnerCode >= -3) {
    p.Vel[-PartnerCode - 1] = -p.Vel[-PartnerCode - 1];
  } else if (PartnerCode == -PistonAxis) {
    // Reflected in the frame of the wall moving at u: v_z - u turns over, v_z' = 2u - v_z.
    p.Vel[2] = float(2 * topSpeed - p.Vel[2]);
  }
}

void ComputeContactNormal(const Particle& p1, const Particle& p2, float Diameter,
                          CollisionWork& w) {
  for (int k = 0; k < 3; ++k)
    w.Normal[k] = float(Extended(float(Extended(p1.Pos[k]) - p2.Pos[k])) / Diameter);
}

void ComputeRelativeVelocity(const Particle& p1, const Particle& p2, CollisionWork& w) {
  for (int k = 0; k < 3; ++k) {
    w.RelVel[k] = float(Extended(p1.Vel[k]) - p2.Vel[k]);
    w.PartnerVel[k] = p2.Vel[k];
  }
}

// In the partner's rest frame the first particle hands over its velocity
// component along the line of centres and keeps the rest.
void ExchangeNormalVelocity(Particle& p1, Particle& p2, const CollisionWork& w) {
  const Extended s = Extended(w.Normal[0]) * w.RelVel[0] + Extended(w.Normal[1]) * w.RelVel[1] +
                     Extended(w.Normal[2]) * w.RelVel[2];
  for (int k = 0; k < 3; ++k) p2.Vel[k] = float(s * w.Normal[k]);
  for (int k = 0; k < 3; ++k) p1.Vel[k] = float(Extended(w.RelVel[k]) - p2.Vel[k]);
  for (int k = 0; k < 3; ++k) {
    p1.Vel[k] = float(Extended(p1.Vel[k]) + w.PartnerVel[k]);
    p2.Vel[k] = float(Extended(p2.Vel[k]) + w.PartnerVel[k]);
  }
}

}  // namespace

void ResolveEvent(GasState& gs, int16_t FirstIndex, int16_t PartnerCode) {
  Particle p1 = gs.Particles[size_t(FirstIndex)];
  if (PartnerCode < 0) {
    ReflectAtWall(p1, PartnerCode, gs.Lab.PistonSpeed);
    gs.Particles[size_t(FirstIndex)] = p1;
    return;
  }
  Particle p2 = gs.Particles[size_t(PartnerCode)];
  CollisionWork w;
  ComputeContactNormal(p1, p2, gs.Diameter, w);
  ComputeRelativeVelocity(p1, p2, w);
  ExchangeNormalVelocity(p1, p2, w);
  gs.Particles[size_t(FirstIndex)] = p1;
  gs.Particles[size_t(PartnerCode)] = p2;
}

}  // namespace idealgas
