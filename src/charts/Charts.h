// The upper half of the screen: chart frames, current and averaged energy
// histograms, the Maxwell-Boltzmann curve, and the chart of each particle's energy.
//
// These routines recompute everything from GasState on every call; they are the
// definition of what the charts show.  EnergyBins.h has cached variants for the run loop.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/GasState.h"
#include "platform/Canvas.h"

namespace idealgas {

// Left frame: erase strips, axes and the two captions of the current histogram.
// Leaves colour 15, solid fill 0, text font 0 horizontal size 1.
void DrawCurrentFrame(const GasState& gs, Canvas& cv);
// Right frame and captions, then the empty dark grey plotting area with its title.
// Leaves colour 7, solid fill 8, text font 0 horizontal size 1.
void DrawAverageFrame(const GasState& gs, Canvas& cv);

// A caption's text and the point it is drawn at.
struct ChartCaption {
  std::string Text;
  int X = 0;
  int Y = 0;
};
// "entspricht <n> Teilchen", n = Round(230 / scale) particles for the full chart height;
// centred on row 115 at column x, measured with cv's current text style.
ChartCaption ScaleCaption(const Canvas& cv, float scale, int x);
// A scale (pixels per particle) whose caption count Round(230 / scale) fits 32 bits and
// that is a finite float: from about 1.07e-7 on.  The load check refuses other scales and
// the scale keys stop before them.
inline bool ScaleShowable(Extended scale) {
  if (!(scale > 0 && scale <= std::numeric_limits<float>::max())) return false;
  return std::nearbyint(230.0L / scale) <= Extended(std::numeric_limits<int32_t>::max());
}
// Bins per joule whose caption bin count Round(bpj / 1e20) is 1..32767; no key changes them.
inline bool BinsPerJouleShowable(float bpj) {
  if (!(std::isfinite(bpj) && bpj > 0)) return false;
  const Extended q = std::nearbyint(Extended(bpj) / 1e20L);
  return q >= 1.0L && q <= Extended(std::numeric_limits<int16_t>::max());
}
// "je <w> * 10 hoch -21 Joule/Teilchen", w the bin width in 1e-21 J rounded to a tenth;
// centred on column centre at row 234, measured with cv's current text style.
ChartCaption BinWidthCaption(const Canvas& cv, float binsPerJoule, int centre);

// The 20-bin histogram of the present particle energies over the left chart, then the
// title, the theory curve while TheoryOn, and a black row 0.  Leaves colour 0, solid fill 9.
void DrawCurrentHistogram(const GasState& gs, Canvas& cv);

// Adds every particle's energy to the 60 average bins (with the overflow guard).
void AccumulateAverage(GasState& gs);
// The mean count per accumulation of each average bin over the right chart, then the
// title, the theory curve while TheoryOn, and a black row 0.  Leaves colour 0, solid fill 14.
void DrawAverageHistogram(const GasState& gs, Canvas& cv);
// Empties the average histogram and shows the empty right chart.
void ResetAverage(GasState& gs, Canvas& cv);

// exp(ln(x) * 3 / 2), x > 0.
Extended PowerThreeHalves(Extended x);
// Expected bar height in pixels of an average bin centred on t bins (E = t / AverageBinsPerJoule)
// for a gas at Temperature following the Maxwell-Boltzmann distribution.
Extended TheoryHeight(const GasState& gs, Extended t);
// Screen rows 230 - Round(h) of the curve's 60 points, t = 0.5 .. 59.5 (may lie far off screen).
using TheoryRows = std::array<long, AverageBins>;
TheoryRows TheoryPoints(const GasState& gs);
// The curve over the left (points at x = 22 + 5a) or right chart (x = 342 + 5a). Leave colour 11.
void DrawCurrentTheory(const GasState& gs, Canvas& cv);
void DrawAverageTheory(const GasState& gs, Canvas& cv);

// Axes and captions of the particle energy view.  Leaves colour 15, font 0 horizontal size 1.
void DrawParticleAxes(const GasState& gs, Canvas& cv);
// Background, mean-energy line, one bar per particle (or a message from 310 particles on),
// and the title.  Leaves colour 7, solid fill 14.
void DrawParticleEnergies(const GasState& gs, Canvas& cv);

}  // namespace idealgas
