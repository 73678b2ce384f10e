/*
 * Keeps a run's recent past in two fixed rings, positions of the marked particle and samples of H,
 * each overwriting its oldest entry once full. StartTrack resets both and NoteTrackEvent then
 * feeds them. PathPoint and HIndex turn an age into a slot.
 */
#include "boxview/Track.h"

#include <algorithm>

namespace idealgas {

namespace {

void NotePosition(BoxTrack& t, const GasState& gs) {
  const Particle& p = gs.Particles[t.Particle];
  t.Path[t.PathNext] = {p.Pos[0], p.Pos[1], p.Pos[2]};
  t.PathNext = (t.PathNext + 1) % TrackLength;
  t.PathCount = std::min(t.PathCount + 1, TrackLength);
}

void SampleH(BoxTrack& t, const GasState& gs, const Measurements& m) {
  t.H[t.HNext] = HFromCounts(m.SpeedCounts.data(), SpeedBins, gs.ParticleCount, m.BinWidth);
  t.HTime[t.HNext] = static_cast<double>(gs.SimTime);
  t.HNext = (t.HNext + 1) % HSamples;
  t.HCount = std::min(t.HCount + 1, HSamples);
  t.SinceSample = 0;
}

}  // namespace

void StartTrack(BoxTrack& t, const GasState& gs, const Measurements& m) {
  t = BoxTrack{};
  t.Particle = 1;
  t.SampleEvents = std::max(gs.ParticleCount / 4, 1);
  t.Count = gs.ParticleCount;
  StartLabPlots(t.Lab, gs, m);
  if (gs.ParticleCount < 1) return;
  NotePosition(t, gs);
  SampleH(t, gs, m);
}

void NoteTrackEvent(BoxTrack& t, const GasState& gs, const Measurements& m, int first,
                    int partnerCode) {
  NoteLabEvent(t.Lab, gs, m);
  // Compared before t.Count is overwritten: a fall from 100 to 99 with the marked index first
  // means that particle left.
  const bool left = gs.ParticleCount < t.Count && first == t.Particle;
  t.Count = gs.ParticleCount;
  if (t.Particle > gs.ParticleCount) {
    t.PathCount = t.PathNext = 0;  // no molecule to follow
    return;
  }
  if (left) t.PathCount = t.PathNext = 0;
  // An emptied path restarts here even when the event concerned other particles.
  if (first == t.Particle || partnerCode == t.Particle || t.PathCount == 0) NotePosition(t, gs);
  if (++t.SinceSample >= t.SampleEvents) SampleH(t, gs, m);
}

const std::array<float, 3>& PathPoint(const BoxTrack& t, int k) {
  // Once full, PathNext is the oldest slot: at PathNext 5, k = 47 gives 52 % 48 = 4, the newest.
  const int oldest = t.PathCount < TrackLength ? 0 : t.PathNext;
  return t.Path[(oldest + k) % TrackLength];
}

int HIndex(const BoxTrack& t, int k) {
  const int oldest = t.HCount < HSamples ? 0 : t.HNext;
  return (oldest + k) % HSamples;
}

}  // namespace idealgas
