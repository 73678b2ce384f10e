#include "dynamics/EventSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace idealgas {

namespace {

using E = Extended;

// How the search stays exact
// ==========================
//
// Clock.  Every bound is a moment on the search's own clock s.Now, the sum of the
// EventTimes since the last full rebuild (the "epoch", at most EpochLength
// events).  A bound computed at clock C is C plus a relative lower bound A: no
// candidate of that kind can be delivered, at any later state of the epoch, for a
// moment Now + t earlier than C + A, as long as the particles concerned keep their
// velocities.  A search visits whatever has a bound <= (Now + T)(1 + 2^-40), T the
// best time found so far; the factor covers the roundings of the clock sums and of
// the keys, which are stored as doubles.  The clock restarts at 0 with every epoch,
// so that these roundings stay small against the times between events.

constexpr E ClockWidening = 1 + 0x1p-40;  // the factor 1 + 2^-40 of the search

// Drift.  AdvanceParticles rounds every centre to a float at every event.  Let 2^e >
// (1 + 2^-20) max(P, B), P the largest coordinate at the start.  Every coordinate is
// checked to lie within [-B, 2B] (B = BoxEdge) and below DriftRange = 2^e (1 - 2^-21)
// in size at every rebuild and at every change of its velocity, and in between it
// moves straight on: inside the box it is reflected where it reaches a wall, outside
// it is reflected at once if it moves further out.  Only a centre lying exactly on a
// wall plane and moving out passes it, for one event; its reflection at time 0 comes
// next, and if it is then beyond the range the search is prepared afresh (or hands
// over to the full scan), so that one event's rounding touches no bound that is used.
// So one event moves a centre off its straight line by at most half an ulp of a float
// below 2^e plus the extended-precision error of Dt * v + x (displacements stay below
// 3B):  h = 2^(e-25) + 2^-58 B.  Over an epoch a centre is at most M = EpochLength * h
// away from the straight line through its position at any moment C of the epoch (with
// its velocity then).

constexpr E RangeWidening = 1 + 0x1p-20;     // 2^e > (1 + 2^-20) max(P, B)
constexpr E DriftRangeShrink = 1 - 0x1p-21;  // DriftRange = 2^e (1 - 2^-21)
constexpr int HalfUlpBits = 25;              // half an ulp of a float below 2^e: 2^(e - 25)
constexpr E StepRounding = 0x1p-58;          // per box edge: the error of Dt * v + x

// Walls.  WallCollisionTime divides (B - x) or (0 - x) by v in extended
// precision; a time 0 arises only once the centre is beyond the plane.  With the
// drift, the plane cannot be reached (nor passed) before A = (B - x_C - M) / v;
// that bound, shrunk a little, is WallKey.

constexpr double KeyShrink = 1 - 0x1p-40;  // a relative bound, shrunk a little

// Pairs.  Let dr, dv be the exact differences of the float positions and
// velocities, r = |dr|, and let PairCollisionTime return t > 0.  Its rounded
// inputs dr', dv' differ from dr, dv by at most 2^-24 relative per component; its
// quarter-discriminant D is the float rounding of an extended sum whose exact value
// D' = d^2 q' - |dr' x dv'|^2 (q' = |dv'|^2) it misses by at most
// 2^-24 d^2 q' + 2^-57 (d^2 + 6 r^2) q' + 2^-149 (the last term for a subnormal D;
// D >= 0, else no time is returned).  Then t is (up to 2^-23 relative) the root
// (-b' - sqrt(D)) / q', and at that moment the straight paths of dr', dv' are
// |dr' + dv' t|^2 = d^2 + (D - D') / q' apart: a returned time always means that
// the exact straight paths come within
//     dEff = d (1 + 2^-20) + 2^-20 * 6B + 2^-74.5 / |dv'|
// of each other at the moment t (the 2^-20 terms gather all relative roundings,
// 6B bounds r).  The last term is small for every pair whose rounded velocity
// difference is 0 (no time is ever returned then) or at least CloseSpeed =
// 2^-60 / d; the rare pairs with a smaller nonzero difference ("close pairs", found
// among the particles with a velocity component below 2^25 CloseSpeed: two distinct
// floats of at least that size differ by more than CloseSpeed) are simply evaluated
// at every event.  With CloseSpeed so chosen the term is 2^-14.5 d.
//
// Hence, with drift, a pair cannot return a time before the moment its straight
// paths from clock C come within Reach = dEff + 2M:  PairBound solves
// |dr + dv A| = Reach for the first A (a pair already within reach gets A = 0),
// and gives "never" to a pair that moves apart or misses the reach sphere.  A pair
// within reach that separates by more than its drift can undo (b > |dv| (2M + 2^-22
// r)) keeps a positive rounded b', so PairCollisionTime rejects it: also "never".
// Such statements hold until one of the two changes its velocity (NoteEventResolved
// then recomputes all pairs of that particle) or the epoch ends (full rebuild).

constexpr E RelativeRounding = 0x1p-20;     // the 2^-20 terms: all relative roundings
constexpr E CloseSpeedDiameter = 0x1p-60;   // m^2/s: CloseSpeed = 2^-60 / d
constexpr E SlowOverClose = 0x1p25;         // slow: a component below 2^25 CloseSpeed
constexpr E CloseTerm = 0x1p-14;            // 2^-74.5 / CloseSpeed = 2^-14.5 d < 2^-14 d
constexpr E ReachFloor = 0x1p-90;           // m, a last absolute allowance of the reach
constexpr E ReachSqWidening = 1 + 0x1p-19;  // ReachSq: Reach^2 for the double roundings
// The separation test b > |dv| (2M + 2^-22 r) is made as b^2 > q (2 s^2 + 2 (2^-22 r)^2)
// with s = 2M (1 + 2^-20) + SeparationFloor, as (x + y)^2 <= 2 x^2 + 2 y^2:
// SeparationMargin holds 2 s^2 (times a last 1 + 2^-20), SeparationPerR2 2 (2^-22)^2.
constexpr E SeparationFloor = 0x1p-100;  // m
constexpr double SeparationPerR2 = 0x1p-43;

// Overlaps.  A pair whose exact centre distance r is at most Overlap = d (1 - 2^-15)
// (d >= 2^-120) and whose rounded velocity difference is neither 0 nor close returns
// no time: r' <= d (1 - 2^-16) after the roundings of the differences, so D' =
// b'^2 + q' (d^2 - r'^2) >= b'^2 + (2^-15 - 2^-32) d^2 q'.  The extended sum misses
// D' by at most 2^-60 (d^2 + 6 r'^2) q', its rounding to a float by 2^-24 D' + 2^-150,
// and 2^-150 <= 2^-30 d^2 q' for q' >= CloseSpeed^2; so D >= b'^2 + 2^-16 d^2 q' and
// sqrt(D) exceeds |b'| by 2^-17.1 d |dv'| or more, far beyond the roundings of
// sqrt(D) + b' (below 2^-60 d |dv'|).  The numerator of t2 is positive, t2 <= 0:
// no candidate.  With the drift, a pair whose straight paths stay within Inner =
// Overlap - 2M overlaps so; PairBound gives it the moment its paths leave that
// sphere.  They leave it separating, with b^2 = b0^2 + q (Inner^2 - r^2); if that is
// beyond what the drift can undo (the test above, at distance Inner), "never".

constexpr E OverlapShrink = 1 - 0x1p-15;      // Overlap = d (1 - 2^-15)
constexpr E LeastOverlapDiameter = 0x1p-120;  // m, the statement needs d >= 2^-120
constexpr E InnerSqShrink = 1 - 0x1p-40;      // InnerSq: Inner^2 for the double roundings
// The test at distance Inner, with twice the r^2 allowance of the one within reach.
constexpr double InnerSeparationPerR2 = 0x1p-42;

// Confinement.  If sqrt(3) (B + 2w) <= Overlap (w = ConfineMargin = 2M + 2^-20 B),
// any two centres in the widened box [-w, B + w]^3 overlap so: none of their pairs
// can return a time (close pairs are evaluated at every event anyway), and no pair
// needs a bound.  ExitKey is then the moment a centre may leave the widened box (0
// if it is outside), and a particle whose ExitKey lies before the event has all its
// pairs evaluated.  A centre in the box is reflected at a wall plane long before it
// could pass the margin; one moving out from a plane, or loaded outside, is caught.

constexpr E ConfineTestWidening = 1 + 0x1p-40;  // 3 (B + 2w)^2, enlarged, <= Overlap^2
// (w takes its 2^-20 B from RelativeRounding.)

// Hot pairs.  A pair within reach (bound 0) is made hot: it is evaluated at every
// search and kept out of the keys, so that its particles are not visited for it.
// Once its bound is positive again it goes back into the keys of both.

// Neighbours.  The box is cut into Cells^3 cubes of edge L; a centre is registered
// in the cube that contained it when it was last (re)binned; the outermost cubes
// reach to infinity outwards.  ExitKey bounds the moment its straight line (with
// drift) may leave its cube widened by Slack.  Two particles in cubes that are not
// adjacent are then at least L - 2 Slack > dEff apart along the whole of their
// straight paths up to that moment, so by the statement above their pair cannot
// return a time below it: only adjacent pairs need bounds.  A particle whose
// ExitKey lies before the event even after rebinning has all its pairs evaluated.
// PairKey of a particle is at most the bound of each of its adjacent pairs that is
// not hot (a key lowered by a partner's change is merely visited early).

constexpr E CellApartWidening = 1 + RelativeRounding;  // L - 2 Slack >= (1 + 2^-20) dEff
constexpr E SlackShrink = 1 - RelativeRounding;

// Ties.  Everything that could deliver a time <= T is evaluated with the very
// routines of the full scan, and the winner is the smallest time, then the first in
// the full scan's order (pairs before walls, lower i, then lower j), which is what
// its strict comparisons select.

constexpr double DInf = std::numeric_limits<double>::infinity();
constexpr int MaxCellsPerAxis = 64;

// ---- the state's premises -------------------------------------------------

bool IsOrdinary(const EventSearch& s, const Particle& p) {
  for (int k = 0; k < 3; ++k) {
    const E x = p.Pos[k], v = p.Vel[k];
    if (!(x >= -s.Edge && x <= 2 * s.Edge)) return false;  // also catches NaN
    if (!(Fabs(x) <= s.DriftRange)) return false;
    if (!(Fabs(v) <= 1e15)) return false;
  }
  return true;
}

bool IsSlow(const EventSearch& s, const Particle& p) {
  for (float v : p.Vel)
    if (v != 0 && Fabs(E(v)) < s.SlowSpeed) return true;
  return false;
}

// Rounded velocity difference nonzero but below CloseSpeed in every component.
bool IsClosePair(const EventSearch& s, const Particle& a, const Particle& b) {
  bool moving = false;
  for (int k = 0; k < 3; ++k) {
    const float dv = float(E(a.Vel[k]) - b.Vel[k]);
    if (!(Fabs(E(dv)) < s.CloseSpeed)) return false;
    if (dv != 0) moving = true;
  }
  return moving;
}

// ---- cells ---------------------------------------------------------------

int CellIndex(const EventSearch& s, int x, int y, int z) { return (z * s.Cells + y) * s.Cells + x; }

void CoordsOf(const EventSearch& s, const Particle& p, int c[3]) {
  // Which cube does not need to be exact: ExitBound measures from the cube's faces.
  const double perEdge = double(s.Cells) / double(s.Edge);
  for (int k = 0; k < 3; ++k) {
    const double x = double(p.Pos[k]) * perEdge;
    c[k] = !(x >= 1) ? 0 : x >= s.Cells - 1 ? s.Cells - 1 : int(x);  // NaN too: cube 0
  }
}

void Unlink(EventSearch& s, int i) {
  const int prev = s.PrevInCell[i], next = s.NextInCell[i];
  if (prev)
    s.NextInCell[prev] = next;
  else
    s.CellHead[s.CellOf[i]] = next;
  if (next) s.PrevInCell[next] = prev;
}

void Link(EventSearch& s, int i, const int c[3]) {
  const int cell = CellIndex(s, c[0], c[1], c[2]);
  s.CellOf[i] = cell;
  for (int k = 0; k < 3; ++k) s.CellCoord[3 * i + k] = int16_t(c[k]);
  s.PrevInCell[i] = 0;
  s.NextInCell[i] = s.CellHead[cell];
  if (s.CellHead[cell]) s.PrevInCell[s.CellHead[cell]] = i;
  s.CellHead[cell] = i;
}

// Calls f(j) for every particle j registered in the cubes adjacent to c (c included)
// that are not adjacent to skip (pass nullptr to visit all).  f must not change the
// cells (it is handed copies of what the loops need).
template <class F>
void ForEachNear(const EventSearch& s, const int16_t* c, const int16_t* skip, F f) {
  if (s.Confined) return;  // no pair needs a bound
  const int g = s.Cells;
  const int* head = s.CellHead.data();
  const int* next = s.NextInCell.data();
  const int x0 = std::max(0, c[0] - 1), x1 = std::min(g - 1, c[0] + 1);
  const int y0 = std::max(0, c[1] - 1), y1 = std::min(g - 1, c[1] + 1);
  const int z0 = std::max(0, c[2] - 1), z1 = std::min(g - 1, c[2] + 1);
  const bool skipping = skip != nullptr;
  const int sx = skipping ? skip[0] : 0, sy = skipping ? skip[1] : 0, sz = skipping ? skip[2] : 0;
  for (int z = z0; z <= z1; ++z)
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (skipping && std::abs(x - sx) <= 1 && std::abs(y - sy) <= 1 && std::abs(z - sz) <= 1)
          continue;
        for (int j = head[(z * g + y) * g + x]; j; j = next[j]) f(j);
      }
}

// ---- relative lower bounds (s from the present state) -----------------------

// WallBound, ConfineBound and ExitBound work in double precision: their roundings
// (2^-52 of B at most) lie far inside this allowance, per box edge.
constexpr double BoundRounding = 0x1p-45;

// top: the top wall's plane now; it moves at s.TopSpeed.  A moving plane is a plane at
// rest in its own frame, so its bound is the same room over the closing speed v - u.  Its
// position (Height + u Dt each event, in extended precision) strays from the straight
// line by less than 2^-62 of the box per event, 2^-51 over an epoch: within BoundRounding.
[[gnu::noinline]] double MovingWallBound(const EventSearch& s, const Particle& p, Extended top) {
  const double edge = double(s.Edge), side = double(s.SideEdge), upper = double(top);
  const double allowance = double(s.Drift) + BoundRounding * edge;
  const double u = double(s.TopSpeed);
  double a = DInf;
  auto room = [&](double gap, double rate) {
    a = std::min(a, gap <= 0 ? 0.0 : gap / rate * KeyShrink);
  };
  for (int k = 0; k < 3; ++k) {
    const double v = p.Vel[k], x = p.Pos[k];
    if (k < 2) {
      if (v > 0)
        room((side - x) - allowance, v);
      else if (v < 0)
        room(x - allowance, -v);
      continue;
    }
    if (v < 0) room(x - allowance, -v);
    if (v - u > 0) room((upper - x) - allowance, v - u);
  }
  return a;
}

inline double WallBound(const EventSearch& s, const Particle& p, Extended top) {
  if (s.TopSpeed != 0) return MovingWallBound(s, p, top);
  const double edge = double(s.Edge), side = double(s.SideEdge), upper = double(top);
  const double allowance = double(s.Drift) + BoundRounding * edge;
  double a = DInf;
  for (int k = 0; k < 3; ++k) {
    double v = p.Vel[k], room;
    if (v > 0) {
      room = ((k == 2 ? upper : side) - p.Pos[k]) - allowance;
    } else if (v < 0) {
      room = double(p.Pos[k]) - allowance;
      v = -v;
    } else {
      continue;
    }
    a = std::min(a, room <= 0 ? 0.0 : room / v * KeyShrink);
  }
  return a;
}

// In a confined gas: when the centre may leave the widened box (0 if it is outside).
double ConfineBound(const EventSearch& s, const Particle& p) {
  const double edge = double(s.Edge), tolerance = BoundRounding * edge;
  const double lo = -double(s.ConfineMargin) + tolerance;
  const double hi = double(s.Edge + s.ConfineMargin) - tolerance;
  const double allowance = double(s.Drift) + tolerance;
  double a = DInf;
  for (int k = 0; k < 3; ++k) {
    const double x = p.Pos[k];
    if (!(x >= lo && x <= hi)) return 0;
    double v = p.Vel[k], room;
    if (v > 0) {
      room = (hi - x) - allowance;
    } else if (v < 0) {
      room = (x - lo) - allowance;
      v = -v;
    } else {
      continue;
    }
    a = std::min(a, room <= 0 ? 0.0 : room / v * KeyShrink);
  }
  return a;
}

double ExitBound(const EventSearch& s, int i, const Particle& p) {
  if (s.Confined) return ConfineBound(s, p);
  if (s.Cells == 1) return DInf;
  const double cell = double(s.CellEdge);
  const double widen = double(s.Slack - s.Drift) - BoundRounding * double(s.Edge);
  double a = DInf;
  for (int k = 0; k < 3; ++k) {
    const int c = s.CellCoord[3 * i + k];
    double v = p.Vel[k], room;
    if (v > 0 && c < s.Cells - 1) {
      room = (c + 1) * cell + widen - p.Pos[k];
    } else if (v < 0 && c > 0) {
      room = double(p.Pos[k]) - (c * cell - widen);
      v = -v;
    } else {
      continue;
    }
    a = std::min(a, room <= 0 ? 0.0 : room / v * KeyShrink);
  }
  return a;
}

// PairBound works in double precision: the differences of floats are exact in it, and
// every rounding of its few operations (below 2^-50 relative to r^2, r |dv| or q r^2)
// lies far inside these allowances.
constexpr double PairRounding = 0x1p-44;     // relative to r^2 or q r^2
constexpr double EntryRounding = 0x1p-20;    // relative to r |dv|, added to the denominator
constexpr double EntryShrink = 1 - 0x1p-20;  // a time, shrunk a little
// A pair inside the inner sphere by less than this (relative to Inner^2) is left to the
// tests of the reach sphere.
constexpr double InnerSurface = 0x1p-24;
// Moving apart for sure: b0 > 2^-40 r |dv|, far beyond the roundings of b0.
constexpr double ApartPerR2Q = 0x1p-80;

// First moment the straight paths of a and b come within Reach, 0 if they are
// within reach (and not separating for good), Inf if never.
double PairBound(EventSearch& s, const Particle& a, const Particle& b) {
  ++s.Bounds;
  const double dx = double(a.Pos[0]) - b.Pos[0], dy = double(a.Pos[1]) - b.Pos[1],
               dz = double(a.Pos[2]) - b.Pos[2];
  const double du = double(a.Vel[0]) - b.Vel[0], dv = double(a.Vel[1]) - b.Vel[1],
               dw = double(a.Vel[2]) - b.Vel[2];
  const double q = du * du + dv * dv + dw * dw;
  if (q == 0) return DInf;  // equal velocities: the rounded difference is 0 as well
  const double r2 = dx * dx + dy * dy + dz * dz;
  const double b0 = dx * du + dy * dv + dz * dw;
  if (r2 < s.InnerSq) {
    // Overlapping: nothing before the paths leave the inner sphere.  They leave it
    // separating, at b^2 = b0^2 + q c: if that is beyond what the drift can undo,
    // nothing ever.  A pair near the inner sphere's surface goes on below.
    const double c = (s.InnerSq - r2) - PairRounding * s.InnerSq;
    if (c > InnerSurface * s.InnerSq) {
      const double leaving = b0 * b0 + q * c;
      if (leaving > q * (s.SeparationMargin + InnerSeparationPerR2 * s.InnerSq)) return DInf;
      const double root = std::sqrt(leaving);
      // The larger root of q t^2 + 2 b0 t = c, in the form without cancellation.
      return (b0 >= 0 ? c / (b0 + root) : (root - b0) / q) * EntryShrink;
    }
  }
  if (r2 <= s.ReachSq) {
    if (b0 > 0 && b0 * b0 > q * (s.SeparationMargin + SeparationPerR2 * r2)) return DInf;
    return 0;
  }
  if (b0 > 0 && b0 * b0 > r2 * q * ApartPerR2Q) return DInf;  // moving apart
  const double c = r2 - s.ReachSq;
  const double disc = b0 * b0 - q * c;
  if (disc < -(b0 * b0 + q * r2) * PairRounding) return DInf;  // passing wide of each other
  // c / (-b + sqrt(disc)) is the entry time; the added term covers the roundings.
  const double den = -b0 + std::sqrt(disc > 0 ? disc : 0.0) + std::sqrt(r2 * q) * EntryRounding;
  return c * EntryShrink / den;
}

// ---- heap of particles by Key -----------------------------------------------

// A four-way heap (shallower than a binary one); it holds each particle's key beside
// it (HeapKey), a copy of Key.
void HeapPlace(EventSearch& s, int pos, int i, double key) {
  s.Heap[pos] = i;
  s.HeapKey[pos] = key;
  s.HeapPos[i] = pos;
}

void HeapUp(EventSearch& s, int pos) {
  const int i = s.Heap[pos];
  const double key = s.Key[i];
  while (pos > 0) {
    const int parent = (pos - 1) / 4;
    if (!(key < s.HeapKey[parent])) break;
    HeapPlace(s, pos, s.Heap[parent], s.HeapKey[parent]);
    pos = parent;
  }
  HeapPlace(s, pos, i, key);
}

void HeapDown(EventSearch& s, int pos) {
  const int n = int(s.Heap.size());
  const int i = s.Heap[pos];
  const double key = s.Key[i];
  for (;;) {
    const int first = 4 * pos + 1;
    if (first >= n) break;
    int child = first;
    double least = s.HeapKey[first];
    const int last = std::min(first + 4, n);
    for (int c = first + 1; c < last; ++c) {  // without branches: the order is random
      const double k = s.HeapKey[c];
      const bool lower = k < least;
      child = lower ? c : child;
      least = lower ? k : least;
    }
    if (!(least < key)) break;
    HeapPlace(s, pos, s.Heap[child], least);
    pos = child;
  }
  HeapPlace(s, pos, i, key);
}

void HeapPush(EventSearch& s, int i) {
  s.Heap.push_back(i);
  s.HeapKey.push_back(s.Key[i]);
  HeapUp(s, int(s.Heap.size()) - 1);
}

int HeapPop(EventSearch& s) {
  const int top = s.Heap[0];
  const int last = s.Heap.back();
  s.Heap.pop_back();
  s.HeapKey.pop_back();
  s.HeapPos[top] = -1;
  if (!s.Heap.empty()) {
    s.Heap[0] = last;
    HeapDown(s, 0);
  }
  return top;
}

void SetKey(EventSearch& s, int i) {
  s.Key[i] = std::min({s.WallKey[i], s.ExitKey[i], s.PairKey[i]});
  const int pos = s.HeapPos[i];
  if (pos >= 0) {
    HeapUp(s, pos);
    HeapDown(s, s.HeapPos[i]);
  }
}

// A new adjacent pair bound for j.
void LowerPairKey(EventSearch& s, int j, double bound) {
  if (!(bound < s.PairKey[j])) return;
  s.PairKey[j] = bound;
  if (bound < s.Key[j]) {
    s.Key[j] = bound;
    if (s.HeapPos[j] >= 0) HeapUp(s, s.HeapPos[j]);
  }
}

// ---- slow particles and close pairs ------------------------------------------

void SetSlow(EventSearch& s, int i, bool slow) {
  if (bool(s.Slow[i]) == slow) return;
  s.Slow[i] = slow;
  if (slow)
    s.SlowList.push_back(i);
  else
    s.SlowList.erase(std::find(s.SlowList.begin(), s.SlowList.end(), i));
}

void AddClosePair(EventSearch& s, int i, int j) {
  s.ClosePairs.emplace_back(std::min(i, j), std::max(i, j));
}

// After particle a changed its velocity: its close pairs afresh.
void RenewClosePairs(EventSearch& s, const GasState& gs, int a) {
  std::erase_if(s.ClosePairs,
                [a](const std::pair<int, int>& p) { return p.first == a || p.second == a; });
  const Particle& pa = gs.Particles[a];
  if (s.Slow[a]) {
    for (int j = 1; j <= s.Count; ++j)
      if (j != a && IsClosePair(s, pa, gs.Particles[j])) AddClosePair(s, a, j);
  } else {
    for (int j : s.SlowList)
      if (IsClosePair(s, pa, gs.Particles[j])) AddClosePair(s, a, j);
  }
}

// ---- hot pairs -----------------------------------------------------------------

size_t HotBit(const EventSearch& s, int i, int j) {
  return size_t(std::min(i, j)) * size_t(s.Count + 1) + size_t(std::max(i, j));
}

// The counts spare a dilute gas the look-ups in the large bit table.
bool IsHot(const EventSearch& s, int i, int j) {
  if (!s.HotCount[i] || !s.HotCount[j]) return false;
  const size_t b = HotBit(s, i, j);
  return (s.HotBits[b >> 6] >> (b & 63)) & 1;
}

void FlipHot(EventSearch& s, int i, int j, int change) {
  const size_t b = HotBit(s, i, j);
  s.HotBits[b >> 6] ^= uint64_t(1) << (b & 63);
  s.HotCount[i] += change;
  s.HotCount[j] += change;
}

void ClearHotPairs(EventSearch& s) {
  for (const auto& [i, j] : s.HotPairs) FlipHot(s, i, j, -1);
  s.HotPairs.clear();
}

constexpr double HotPair = -1;  // AdjacentBound: the pair is evaluated at every search

void MakeHot(EventSearch& s, int a, int j) {
  if (IsHot(s, a, j)) return;
  FlipHot(s, a, j, +1);
  s.HotPairs.emplace_back(std::min(a, j), std::max(a, j));
}

// The clock bound of the adjacent pair (a, j) from the present state, or HotPair for
// a pair within reach, which is then hot.  (A positive bound of a pair that is still
// hot from an earlier search may go into the keys too: it is a bound.)
inline double AdjacentBound(EventSearch& s, const GasState& gs, int a, int j) {
  const double relative = PairBound(s, gs.Particles[a], gs.Particles[j]);
  if (relative == 0) {
    MakeHot(s, a, j);
    return HotPair;
  }
  return double(s.Now + relative);
}

// ---- rebuild and updates ------------------------------------------------------

void Rebuild(EventSearch& s, const GasState& gs) {
  ++s.Rebuilds;
  s.Now = 0;
  s.EpochEvents = 0;
  const int n = s.Count;
  for (int i = 1; i <= n; ++i) {
    if (!IsOrdinary(s, gs.Particles[i])) {
      s.FullScan = true;
      s.FullScanEvents = 0;
      return;
    }
  }
  s.FullScan = false;
  ClearHotPairs(s);
  std::fill(s.CellHead.begin(), s.CellHead.end(), 0);
  s.SlowList.clear();
  s.ClosePairs.clear();
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[i];
    int c[3];
    CoordsOf(s, p, c);
    Link(s, i, c);
    s.Slow[i] = IsSlow(s, p);
    if (s.Slow[i]) s.SlowList.push_back(i);
    s.WallKey[i] = WallBound(s, p, TopWall(gs));
    s.ExitKey[i] = ExitBound(s, i, p);
    s.PairKey[i] = DInf;
  }
  for (int i : s.SlowList)
    for (int j = 1; j <= n; ++j)
      if (j != i && !(s.Slow[j] && j < i) && IsClosePair(s, gs.Particles[i], gs.Particles[j]))
        AddClosePair(s, i, j);
  for (int i = 1; i <= n; ++i) {
    ForEachNear(s, &s.CellCoord[3 * i], nullptr, [&](int j) {
      if (j <= i) return;
      const double bound = AdjacentBound(s, gs, i, j);
      if (bound == HotPair) return;
      s.PairKey[i] = std::min(s.PairKey[i], bound);
      s.PairKey[j] = std::min(s.PairKey[j], bound);
    });
  }
  s.Heap.clear();
  s.HeapKey.clear();
  for (int i = 1; i <= n; ++i) {
    s.Key[i] = std::min({s.WallKey[i], s.ExitKey[i], s.PairKey[i]});
    s.Heap.push_back(i);
    s.HeapKey.push_back(s.Key[i]);
    s.HeapPos[i] = int(s.Heap.size()) - 1;
  }
  for (int pos = int(s.Heap.size()) / 4; pos >= 0; --pos) HeapDown(s, pos);
}

// Moves i to the cube of its present centre; false if it stays.
bool Rebin(EventSearch& s, const GasState& gs, int i, int16_t old[3]) {
  int c[3];
  CoordsOf(s, gs.Particles[i], c);
  for (int k = 0; k < 3; ++k) old[k] = s.CellCoord[3 * i + k];
  if (c[0] == old[0] && c[1] == old[1] && c[2] == old[2]) return false;
  Unlink(s, i);
  Link(s, i, c);
  return true;
}

// Particle a has a new velocity: all its bounds afresh.
void Renew(EventSearch& s, const GasState& gs, int a) {
  const Particle& p = gs.Particles[a];
  if (!IsOrdinary(s, p)) {
    s.FullScan = true;
    s.FullScanEvents = 0;
    return;
  }
  SetSlow(s, a, IsSlow(s, p));
  RenewClosePairs(s, gs, a);
  int16_t old[3];
  Rebin(s, gs, a, old);
  s.WallKey[a] = double(s.Now + WallBound(s, p, TopWall(gs)));
  s.ExitKey[a] = double(s.Now + ExitBound(s, a, p));
  s.PairKey[a] = DInf;
  ForEachNear(s, &s.CellCoord[3 * a], nullptr, [&](int j) {
    if (j == a) return;
    const double bound = AdjacentBound(s, gs, a, j);
    if (bound == HotPair) return;
    s.PairKey[a] = std::min(s.PairKey[a], bound);
    LowerPairKey(s, j, bound);
  });
  SetKey(s, a);
}

// ---- the search -------------------------------------------------------------

struct Best {
  bool found = false;
  E time = 0;
  int kind = 0;  // 0 pair, 1 wall: the full scan looks at pairs first
  int first = 0;
  int partner = 0;  // partner index, or minus the axis
};

struct Search {
  EventSearch& s;
  const GasState& gs;
  Best best;
  double threshold = DInf;  // clock; every bound up to it is looked at

  void Offer(E t, int kind, int first, int partner) {
    if (best.found) {
      if (t > best.time) return;
      if (t == best.time &&
          std::tie(kind, first, partner) >= std::tie(best.kind, best.first, best.partner))
        return;
    }
    best = Best{true, t, kind, first, partner};
    threshold = double((s.Now + t) * ClockWidening);
  }

  void EvaluatePair(int i, int j) {
    const int lo = std::min(i, j), hi = std::max(i, j);
    ++s.PairsEvaluated;
    const E t = PairCollisionTime(gs.Particles[lo], gs.Particles[hi], gs.Diameter);
    if (t > 0) Offer(t, 0, lo, hi);
  }

  void EvaluateWall(int i) {
    uint8_t axis = 0;
    const E t = WallCollisionTime(gs.Particles[i], WallsOf(gs), axis);
    if (t >= 0) Offer(t, 1, i, -int(axis));
  }

  void Visit(int i) {
    const Particle& p = gs.Particles[i];
    if (s.WallKey[i] <= threshold) {
      EvaluateWall(i);
      s.WallKey[i] = double(s.Now + WallBound(s, p, TopWall(gs)));
    }
    if (s.ExitKey[i] <= threshold) {
      int16_t old[3];
      ++s.Exits;
      if (Rebin(s, gs, i, old)) {
        // Pairs new to the neighbourhood get their bounds on both sides.
        ForEachNear(s, &s.CellCoord[3 * i], old, [&](int j) {
          const double bound = AdjacentBound(s, gs, i, j);
          if (bound == HotPair) return;
          s.PairKey[i] = std::min(s.PairKey[i], bound);
          LowerPairKey(s, j, bound);
        });
      }
      s.ExitKey[i] = double(s.Now + ExitBound(s, i, p));
      s.Rebinned.push_back(i);
    }
    if (s.PairKey[i] <= threshold) {
      double pairKey = DInf;
      ForEachNear(s, &s.CellCoord[3 * i], nullptr, [&](int j) {
        if (j == i) return;
        const double bound = AdjacentBound(s, gs, i, j);
        if (bound == HotPair) return;
        if (bound <= threshold) EvaluatePair(i, j);
        pairKey = std::min(pairKey, bound);
      });
      s.PairKey[i] = pairKey;
    }
    s.Key[i] = std::min({s.WallKey[i], s.ExitKey[i], s.PairKey[i]});
  }

  // The hot pairs; those no longer within reach go back to the keys of both.
  void EvaluateHotPairs() {
    for (size_t k = 0; k < s.HotPairs.size();) {
      const auto [i, j] = s.HotPairs[k];
      ++s.HotLooks;
      const double relative = PairBound(s, gs.Particles[i], gs.Particles[j]);
      if (relative == 0) {
        EvaluatePair(i, j);
        ++k;
        continue;
      }
      FlipHot(s, i, j, -1);
      s.HotPairs[k] = s.HotPairs.back();
      s.HotPairs.pop_back();
      const double bound = double(s.Now + relative);
      LowerPairKey(s, i, bound);
      LowerPairKey(s, j, bound);
    }
  }

  void Run() {
    s.Visited.clear();
    s.Rebinned.clear();
    for (const auto& [i, j] : s.ClosePairs) EvaluatePair(i, j);
    EvaluateHotPairs();
    const size_t hotBefore = s.HotPairs.size();
    while (!s.Heap.empty()) {
      const int top = s.Heap[0];
      const double key = s.HeapKey[0];
      if (!(key <= threshold) || key == DInf) break;
      HeapPop(s);
      ++s.Visits;
      s.Visited.push_back(top);
      Visit(top);
    }
    // Pairs that became hot during this search (their bound is the present moment).
    for (size_t k = hotBefore; k < s.HotPairs.size(); ++k)
      EvaluatePair(s.HotPairs[k].first, s.HotPairs[k].second);
    // A particle that may still leave its widened cube before the event: all its pairs.
    for (int i : s.Rebinned)
      if (s.ExitKey[i] <= threshold && ++s.FullRows)
        for (int j = 1; j <= s.Count; ++j)
          if (j != i) EvaluatePair(i, j);
    for (int i : s.Visited) HeapPush(s, i);
  }
};

}  // namespace

void PrepareEventSearch(EventSearch& s, const GasState& gs) {
  s.FullScan = true;
  s.FullScanEvents = 0;
  s.Count = gs.ParticleCount;
  // Every premise below holds for the box [0, Edge]^3 that holds the box at every moment
  // until the search is prepared again: its side walls, its top wall and, while a piston
  // moves, the piston's target.
  s.SideEdge = gs.BoxEdge;
  s.TopSpeed = gs.Lab.PistonSpeed;
  s.Edge = std::max(gs.BoxEdge, TopWall(gs));
  if (s.TopSpeed != 0) s.Edge = std::max(s.Edge, gs.Lab.PistonTarget);
  const E d = gs.Diameter, b = s.Edge;
  const int n = s.Count;
  // The bounds are worked out in doubles: an edge beyond their ordinary range (below
  // 2^-1000 or above 2^1000) is left to the full scan.
  constexpr E LeastEdge = 0x1p-1000, LargestEdge = 0x1p1000;  // m
  if (n < 1 || !(b >= LeastEdge && b <= LargestEdge) || !(d > 0) || !IsFinite(d)) return;

  s.CloseSpeed = CloseSpeedDiameter / d;
  s.SlowSpeed = SlowOverClose * s.CloseSpeed;
  const E reachNoDrift =
      d * (1 + RelativeRounding + CloseTerm) + 6 * b * RelativeRounding + ReachFloor;
  E largest = b;
  for (int i = 1; i <= n; ++i)
    for (float x : gs.Particles[i].Pos) largest = std::max(largest, Fabs(E(x)));
  int e = 0;
  Frexp(largest * RangeWidening, &e);
  s.DriftRange = Ldexp(E(1), e) * DriftRangeShrink;
  s.Drift = s.EpochLength * (Ldexp(E(1), e - HalfUlpBits) + StepRounding * b);
  s.Reach = reachNoDrift + 2 * s.Drift;
  s.ReachSq = double(s.Reach * s.Reach * ReachSqWidening);
  const E sep = 2 * s.Drift * (1 + RelativeRounding) + SeparationFloor;
  s.SeparationMargin = double(2 * sep * sep * (1 + RelativeRounding));

  // Overlaps: centres closer than overlap surely; with both drifts subtracted, InnerSq.
  // A box whose widened diagonal is shorter than overlap confines the gas.
  const E overlap = d * OverlapShrink;
  const bool overlapsHold = d >= LeastOverlapDiameter;
  const E inner = overlap - 2 * s.Drift;
  s.InnerSq = overlapsHold && inner > 0 ? double(inner * inner * InnerSqShrink) : 0;
  s.ConfineMargin = 2 * s.Drift + RelativeRounding * b;
  const E wide = b + 2 * s.ConfineMargin;
  s.Confined = overlapsHold && 3 * wide * wide * ConfineTestWidening <= overlap * overlap;

  // Cubes: wide enough that non-adjacent ones stay farther apart than the reach,
  // with a slack of several drifts, and about CellOccupancy particles each.
  const E apart = reachNoDrift * CellApartWidening;
  const E perCell = E(s.CellOccupancy) * b * b * b / n;  // m^3
  const E minEdge = std::max(apart + 8 * s.Drift, E(std::cbrt(double(perCell))));
  const E fit = Floor(b / minEdge);
  s.Cells = fit >= MaxCellsPerAxis ? MaxCellsPerAxis : int(fit);
  if (s.Cells < 4) s.Cells = 1;
  s.CellEdge = b / s.Cells;
  s.Slack = (s.CellEdge - apart) / 2 * SlackShrink;

  s.CellHead.assign(size_t(s.Cells) * s.Cells * s.Cells, 0);
  s.NextInCell.assign(n + 1, 0);
  s.PrevInCell.assign(n + 1, 0);
  s.CellOf.assign(n + 1, 0);
  s.CellCoord.assign(3 * (n + 1), 0);
  s.WallKey.assign(n + 1, DInf);
  s.ExitKey.assign(n + 1, DInf);
  s.PairKey.assign(n + 1, DInf);
  s.Key.assign(n + 1, DInf);
  s.Slow.assign(n + 1, 0);
  s.HotPairs.clear();
  s.HotBits.assign((size_t(n + 1) * size_t(n + 1) + 63) / 64, 0);
  s.HotCount.assign(n + 1, 0);
  s.HeapPos.assign(n + 1, -1);
  s.Heap.reserve(n);
  s.HeapKey.reserve(n);
  s.Visited.reserve(n);
  s.Rebinned.reserve(n);
  Rebuild(s, gs);
}

void FindNextEventPruned(EventSearch& s, const GasState& gs, Event& ev) {
  if (s.FullScan) {
    FindNextEvent(gs, ev);
    return;
  }
  Search search{s, gs, Best{}, DInf};
  search.Run();
  if (!search.best.found) {
    ev.EventTime = -1.0;
    return;
  }
  ev.EventTime = search.best.time;
  ev.FirstIndex = int16_t(search.best.first);
  ev.PartnerCode = int16_t(search.best.partner);
}

void NoteEventResolved(EventSearch& s, const GasState& gs, const Event& ev) {
  if (s.FullScan) {
    // A state beyond the premises (a centre far outside the box, say): try again now
    // and then, the check costs less than one full scan.
    if (++s.FullScanEvents >= 256) PrepareEventSearch(s, gs);
    return;
  }
  if (ev.EventTime < 0) return;
  s.Now += ev.EventTime;
  if (++s.EpochEvents >= s.EpochLength) {
    Rebuild(s, gs);
  } else {
    Renew(s, gs, ev.FirstIndex);
    if (!s.FullScan && ev.PartnerCode > 0) Renew(s, gs, ev.PartnerCode);
  }
  // A centre beyond the premises (one that left the box from a wall plane, say): the
  // geometry afresh from the present state; if that fails, the full scan takes over.
  if (s.FullScan) PrepareEventSearch(s, gs);
}

}  // namespace idealgas
