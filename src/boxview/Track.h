// What the box view shows of a run's past: the path of one marked particle (its
// positions at its last events), Boltzmann's H over simulated time and the plots of the
// experiments (LabPlots).  Kept by the run's owner at each event while a view is open;
// it reads the gas, never writes it.
#pragma once

#include <array>
#include <cstdint>

#include "boxview/LabPlots.h"
#include "measure/Measurements.h"
#include "model/GasState.h"

namespace idealgas {

constexpr int TrackLength = 48;  // positions of the marked particle kept
constexpr int HSamples = 240;    // samples of H kept

struct BoxTrack {
  int Particle = 1;  // the marked particle, 1..N
  // Its centre at its last TrackLength events (walls and partners), m, oldest first
  // from PathNext on once the ring is full.
  std::array<std::array<float, 3>, TrackLength> Path{};
  int PathCount = 0, PathNext = 0;
  // H (HFromCounts of the speed histogram) and the simulated time (s) of each sample,
  // one every SampleEvents events, oldest first from HNext on once the ring is full.
  std::array<double, HSamples> H{};
  std::array<double, HSamples> HTime{};
  int HCount = 0, HNext = 0;
  int SampleEvents = 1;  // events between samples: a quarter of the particles, at least 1
  int SinceSample = 0;   // events since the last sample
  // The particles at the last event: when the marked one leaves through a hole, another
  // takes its place (and its index), and the path begins afresh there.
  int Count = 0;
  LabPlots Lab;  // temperature, pressure and volume over time beside their laws
};

// Begins afresh for the particles of gs: the path at the marked particle's position,
// the first sample of H taken from m.
void StartTrack(BoxTrack& t, const GasState& gs, const Measurements& m);
// Notes one event carried out (first, partnerCode as in Event); m already noted it.
void NoteTrackEvent(BoxTrack& t, const GasState& gs, const Measurements& m, int first,
                    int partnerCode);
// The k-th kept position of the path, 0 the oldest.
const std::array<float, 3>& PathPoint(const BoxTrack& t, int k);
// The k-th kept sample of H and its time, 0 the oldest.
int HIndex(const BoxTrack& t, int k);

}  // namespace idealgas
