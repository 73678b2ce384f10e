#include "dynamics/Prediction.h"

#include <cmath>

namespace idealgas {

Extended PairCollisionTime(Particle A, Particle B, float Diameter) {
  // Relative position and velocity, each component stored as a float.
  const Extended dx = float(Extended(A.Pos[0]) - B.Pos[0]);
  const Extended dy = float(Extended(A.Pos[1]) - B.Pos[1]);
  const Extended dz = float(Extended(A.Pos[2]) - B.Pos[2]);
  const Extended du = float(Extended(A.Vel[0]) - B.Vel[0]);
  const Extended dv = float(Extended(A.Vel[1]) - B.Vel[1]);
  const Extended dw = float(Extended(A.Vel[2]) - B.Vel[2]);

  // Moving apart: no collision.  b = 0 (grazing or at rest) goes on.
  const Extended b = dx * du + dy * dv + dz * dw;
  if (b > 0) return -1.0;

  // Quarter-discriminant of |dr + dv t| = d, as d^2 |dv|^2 - |dr x dv|^2,
  // summed term by term from the left and stored as a float.
  const Extended d = Diameter;
  const Extended q = (du * du + dv * dv) + dw * dw;
  const float D =
      float(d * d * q - dx * dx * (dv * dv + dw * dw) + 2 * dx * (dy * dv + dz * dw) * du -
            dy * dy * (du * du + dw * dw) + 2 * dy * dz * dv * dw - dz * dz * (du * du + dv * dv));
  if (D < 0) return -1.0;   // the paths miss
  if (q == 0) return -1.0;  // equal velocities never meet

  const Extended root = Sqrt(Extended(D));
  const float t1 = float((root - dx * du - dy * dv - dz * dw) / q);   // parting
  const float t2 = float(-(root + dx * du + dy * dv + dz * dw) / q);  // first contact
  if (t1 < 0 || t2 < 0) return -1.0;  // overlapping now, or the contact lies behind
  return t1 >= t2 ? t2 : t1;
}

Extended WallCollisionTime(const Particle& P, const BoxWalls& walls, uint8_t& axis) {
  Extended time = -1.0;
  // A wall met at tk: the earliest wins, the later axis on a tie; one already passed
  // (tk < 0) at once.  tk = 0 (on the plane, leaving it) is left for the next event.
  auto meet = [&](Extended tk, int code) {
    if (tk > 0) {
      if (time > tk || time < 0) {
        time = tk;
        axis = uint8_t(code);
      }
    } else if (tk < 0) {
      time = 0;
      axis = uint8_t(code);
    }
  };
  for (int k = 0; k < 3; ++k) {
    const Extended v = P.Vel[k];
    if (k == 2 && walls.TopSpeed != 0) {
      // The floor as ever, the moving top wall where the centre closes in on it.
      if (v < 0) meet((0 - Extended(P.Pos[k])) / v, k + 1);
      const Extended closing = v - walls.TopSpeed;
      if (closing > 0) meet((walls.Top - P.Pos[k]) / closing, PistonAxis);
      continue;
    }
    if (v > 0)
      meet(((k == 2 ? walls.Top : walls.Edge) - P.Pos[k]) / v, k + 1);
    else if (v < 0)
      meet((0 - Extended(P.Pos[k])) / v, k + 1);
  }
  return time;
}

void FindNextEvent(const GasState& gs, Event& ev) {
  ev.EventTime = -1.0;
  const int n = gs.ParticleCount;
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const Extended t = PairCollisionTime(gs.Particles[i], gs.Particles[j], gs.Diameter);
      if (t > 0 && (ev.EventTime > t || ev.EventTime < 0)) {
        ev.FirstIndex = int16_t(i);
        ev.PartnerCode = int16_t(j);
        ev.EventTime = t;
      }
    }
  }
  const BoxWalls walls = WallsOf(gs);
  for (int i = 1; i <= n; ++i) {
    uint8_t axis = 0;
    const Extended t = WallCollisionTime(gs.Particles[i], walls, axis);
    if (t >= 0 && (ev.EventTime > t || ev.EventTime < 0)) {
      ev.FirstIndex = int16_t(i);
      ev.PartnerCode = int16_t(-axis);
      ev.EventTime = t;
    }
  }
}

}  // namespace idealgas
