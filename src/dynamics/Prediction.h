// When the next collision happens, and who takes part: the exact full scan over
// all pairs and all walls.  It is the reference for every faster search.
#pragma once
#include <cstdint>
#include "model/GasState.h"

namespace idealgas {

// The next event.  EventTime -1 means none (then the indices are left as they were).
struct Event {
  Extended EventTime = -1.0;  // s from now
  int16_t FirstIndex = 0;     // the colliding particle (lower index of a pair)
  int16_t PartnerCode = 0;    // partner index (> FirstIndex) or -axis (-1 x, -2 y, -3 z)
};

// The walls as the event search sees them: the planes 0 and Edge on x and y, 0 and Top on
// z, the top one moving at TopSpeed (m/s; a piston) or at rest.
struct BoxWalls {
  Extended Edge = 0;      // m
  Extended Top = 0;       // m
  Extended TopSpeed = 0;  // m/s
};
inline BoxWalls WallsOf(const GasState& gs) {
  return {gs.BoxEdge, TopWall(gs), gs.Lab.PistonSpeed};
}

// Time until spheres A and B touch, rounded to a 32-bit float, or -1.
Extended PairCollisionTime(Particle A, Particle B, float Diameter);
// Time until P's centre reaches a wall plane (extended), or -1 (axis then unwritten).  A
// plane it moves to is met at (plane - x) / v; the moving top wall, at Top + TopSpeed t,
// at (Top - z) / (v_z - TopSpeed) when the centre closes in on it (axis PistonAxis).  A
// centre beyond a plane and still leaving it meets it at once (time 0).
Extended WallCollisionTime(const Particle& P, const BoxWalls& walls, uint8_t& axis);
// The cube of edge BoxEdge at rest.
inline Extended WallCollisionTime(const Particle& P, Extended BoxEdge, uint8_t& axis) {
  return WallCollisionTime(P, BoxWalls{BoxEdge, BoxEdge, 0}, axis);
}
// Full scan of all pairs, then all walls; ties: pairs before walls, lower indices first.
void FindNextEvent(const GasState& gs, Event& ev);

}  // namespace idealgas
