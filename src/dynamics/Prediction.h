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

// Time until spheres A and B touch, rounded to a 32-bit float, or -1.
Extended PairCollisionTime(Particle A, Particle B, float Diameter);
// Time until P's centre reaches a wall plane (extended), or -1 (axis then unwritten).
Extended WallCollisionTime(const Particle& P, Extended BoxEdge, uint8_t& axis);
// Full scan of all pairs, then all walls; ties: pairs before walls, lower indices first.
void FindNextEvent(const GasState& gs, Event& ev);

}  // namespace idealgas
