#include "dynamics/Execution.h"

namespace idealgas {

DoubleStep PrepareDoubleStep(Extended Dt) {
  const Extended size = Fabs(Dt);
  if (Dt == 0) return {0, true};
  if (!(size >= 0x1p-1000 && size <= 0x1p1000)) return {};
  return {double(Dt), true};
}

void AdvanceParticles(GasState& gs, Extended Dt) {
  // The x87 does the extended step faster than the doubles and their check; the
  // software type takes the doubles.
  const DoubleStep step = IDEALGAS_SOFT_EXTENDED ? PrepareDoubleStep(Dt) : DoubleStep{};
  const int n = gs.ParticleCount;
  for (int i = 1; i <= n; ++i) {
    Particle& p = gs.Particles[i];
    for (int k = 0; k < 3; ++k) p.Pos[k] = CoordinateStep(step, Dt, p.Vel[k], p.Pos[k]);
  }
}

namespace {

// Working values of one pair collision, all stored as floats.
struct CollisionWork {
  float PartnerVel[3];
  float RelVel[3];
  float Normal[3];  // (centre 1 - centre 2) / Diameter
};

void ReflectAtWall(Particle& p, int16_t PartnerCode) {
  if (PartnerCode >= -3) p.Vel[-PartnerCode - 1] = -p.Vel[-PartnerCode - 1];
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
  Particle& p1 = gs.Particles[FirstIndex];
  if (PartnerCode < 0) {
    ReflectAtWall(p1, PartnerCode);
    return;
  }
  Particle& p2 = gs.Particles[PartnerCode];
  CollisionWork w;
  ComputeContactNormal(p1, p2, gs.Diameter, w);
  ComputeRelativeVelocity(p1, p2, w);
  ExchangeNormalVelocity(p1, p2, w);
}

}  // namespace idealgas
