// The exact next event of the gas, found without looking at every pair.
//
// The full scan (Prediction.h) is the reference: this search delivers the very
// same EventTime bit for bit, the same FirstIndex and PartnerCode and the same
// tie-breaks, because every pair and wall that could win is handed to the same
// PairCollisionTime / WallCollisionTime routines.  What it saves is the
// evaluation of pairs and walls that provably cannot be the next event: every
// particle carries conservative lower bounds (in a clock of its own) on the
// moment its wall, its pairs and its leaving of a grid cell could matter, and a
// heap of these bounds names the few particles to look at.  EventSearch.cpp
// explains the bounds and why they hold under the float roundings.
#pragma once
#include <cstdint>
#include <vector>

#include "dynamics/Prediction.h"
#include "model/GasState.h"

namespace idealgas {

struct EventSearch {
  bool FullScan = true;    // state outside the bounds' premises: use FindNextEvent
  int FullScanEvents = 0;  // events since the last attempt to leave the full scan
  int Count = 0;           // ParticleCount
  // Geometry of the run, fixed by PrepareEventSearch.
  Extended Edge = 0;            // m, the largest extent of the box (and the piston's target)
  Extended SideEdge = 0;        // m, BoxEdge: the planes of x1 and y1
  Extended TopSpeed = 0;        // m/s, of the top wall, fixed until the search is prepared again
  Extended Drift = 0;           // m, bound on the rounding drift of one centre in one epoch
  Extended DriftRange = 0;      // m, coordinates below this in size keep Drift valid
  Extended Reach = 0;           // m, centre distance below which a pair may be predicted
  double ReachSq = 0;           // m^2, Reach^2 slightly enlarged for the double roundings
  Extended CellEdge = 0;        // m
  Extended Slack = 0;           // m, how far a centre may leave its cell before rebinning
  double SeparationMargin = 0;  // m^2, drift and rounding allowance of the separation test
  Extended SlowSpeed = 0;       // m/s, a nonzero velocity component below this is "slow"
  Extended CloseSpeed = 0;      // m/s, pairs whose rounded velocity difference is below this
  double InnerSq = 0;           // m^2, centre distance^2 below which a pair overlaps for sure
  // Spheres wider than the diagonal of the box widened by ConfineMargin on every side:
  // no two centres inside it can collide, no pair needs a bound.
  bool Confined = false;
  Extended ConfineMargin = 0;  // m
  int Cells = 1;               // cells per axis
  int EpochLength = 2048;      // events between full rebuilds of all bounds
  double CellOccupancy = 0.2;  // particles per cube aimed at in a dilute gas
  // Clock of the current epoch: seconds since its start (sum of EventTimes).
  Extended Now = 0;
  int EpochEvents = 0;
  // Per particle, indices 1..Count (0 unused).
  std::vector<int> CellHead;  // first particle of each cell, 0 = none
  std::vector<int> NextInCell, PrevInCell, CellOf;
  std::vector<int16_t> CellCoord;                      // 3 per particle
  std::vector<double> WallKey, ExitKey, PairKey, Key;  // clock values, s
  std::vector<uint8_t> Slow;
  std::vector<int> SlowList;
  std::vector<std::pair<int, int>> ClosePairs;  // evaluated at every event
  // Pairs within reach, (lower, higher) index: evaluated at every event and left out
  // of the keys, so that a particle with a partner near contact is not visited for it.
  std::vector<std::pair<int, int>> HotPairs;
  std::vector<uint64_t> HotBits;       // bit lower * (Count + 1) + higher: pair is hot
  std::vector<int> HotCount;           // per particle: its hot pairs
  std::vector<int> Heap, HeapPos;      // min-heap of particles by Key; HeapPos -1 = out
  std::vector<double> HeapKey;         // Key of the particle at each heap place
  std::vector<int> Visited, Rebinned;  // work lists of one search
  // What the searches did (for the benchmark): visits, cell changes, pair bounds,
  // exact pair evaluations, full rows, rebuilds, hot pairs looked at.
  long Visits = 0, Exits = 0, Bounds = 0, PairsEvaluated = 0, FullRows = 0, Rebuilds = 0,
       HotLooks = 0;
};

// Sets up the bounds for the state gs (at the start of every run).
void PrepareEventSearch(EventSearch& s, const GasState& gs);
// The next event of gs, exactly as FindNextEvent would find it.
void FindNextEventPruned(EventSearch& s, const GasState& gs, Event& ev);
// Updates the bounds after AdvanceParticles(ev.EventTime) and ResolveEvent(ev).
void NoteEventResolved(EventSearch& s, const GasState& gs, const Event& ev);

}  // namespace idealgas
