// Drawing steps shared by the charts that recompute everything and by their cached
// variants: both hand over the numbers, these paint them.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "charts/ChartLayout.h"
#include "charts/Charts.h"

namespace idealgas::chartpaint {

// Nearest whole number, halves to the even neighbour (default rounding mode).
inline long long Round(Extended v) { return LLRint(v); }

// Round(v) for a screen coordinate: exactly Round(v) within +-2^62, saturated at +-2^62
// beyond (NaN counts as 0), so that 230 - ScreenRound(h) and the like never overflow.  A
// point that far off screen is clipped the same: a line towards it shows the same pixels.
inline long long ScreenRound(Extended v) {
  constexpr Extended Far = 0x1p62;
  if (!(v > -Far)) return v != v ? 0 : -(1LL << 62);
  if (!(v < Far)) return 1LL << 62;
  return LLRint(v);
}

// A pixel coordinate kept within int; anything this far off screen is clipped the same.
inline int ScreenCoord(long long v) {
  return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

// The screen row h pixels above the baseline, saturated as above.
inline int RowAbove(Extended h) { return ScreenCoord(chart::Baseline - ScreenRound(h)); }

// Particles 1..UsedParticles(gs) take part (never more than the store holds).
inline int UsedParticles(const GasState& gs) {
  return std::clamp<int>(gs.ParticleCount, 0, MaxParticles);
}

// An accumulation is refused once it would bring AverageSamples to AverageSamplesBound.
inline bool AverageHasRoom(const GasState& gs) {
  return int64_t(gs.AverageSamples) < int64_t(AverageSamplesBound) - gs.ParticleCount;
}

// First row of a histogram bar from the baseline up for a count (current) or an averaged
// count (average), or NoBar for an empty bin.
constexpr int NoBar = chart::Baseline + 1;
int CurrentBarTop(const GasState& gs, int32_t n);
int AverageBarTop(const GasState& gs, int32_t n);
// The same over `samples` accumulations (AverageSamples as it was when the counts were kept).
int AverageBarTop(const GasState& gs, int32_t n, int32_t samples);

// What was last painted into one histogram, so that the next paint can touch only the
// bars that changed.
struct PaintedHistogram {
  const Canvas* Screen = nullptr;  // where; nullptr: nothing painted yet
  uint64_t Touches = 0;            // the chart's watch count right after that paint
  bool CurveShown = false;
  TheoryRows Curve{};
  std::array<int, AverageBins> Top{};
};

// Steps after the counting: area, bars of count[1..20], title, curve (theory may be null
// while TheoryOn is false), black row 0.
void PaintCurrentHistogram(const GasState& gs, const int32_t* count, const TheoryRows* theory,
                           Canvas& cv);
// Area, bars of AverageHistogram, title, curve (as above), black row 0.
void PaintAverageHistogram(const GasState& gs, const TheoryRows* theory, Canvas& cv);
// The same pictures, repainting only the bars that changed since `last` when nobody else
// drew in the chart area meanwhile (the canvas watches 0 and 1 keep count).
void RepaintCurrentHistogram(const GasState& gs, const int32_t* count, const TheoryRows* theory,
                             PaintedHistogram& last, Canvas& cv);
void RepaintAverageHistogram(const GasState& gs, const TheoryRows* theory, PaintedHistogram& last,
                             Canvas& cv);
// The same from histogram[1..60] and samples kept aside instead of gs's.
void RepaintAverageHistogram(const GasState& gs, const int32_t* histogram, int32_t samples,
                             const TheoryRows* theory, PaintedHistogram& last, Canvas& cv);
// The 59 segments of the curve with its points at x = base + 2 + 5a.
void PaintTheory(const TheoryRows& rows, int base, Canvas& cv);
// The widest count that still leaves every particle a bar of at least one pixel; the
// particle view of more particles shows a message instead of the bars.
constexpr int MostParticleBars = 309;
// The particle view with energy[1..ParticleCount] in joules (read only up to
// MostParticleBars particles).
void PaintParticleEnergies(const GasState& gs, const float* energy, Canvas& cv);

}  // namespace idealgas::chartpaint
