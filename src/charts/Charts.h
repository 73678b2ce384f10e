// The upper half of the screen: chart frames, current and averaged energy
// histograms, the Maxwell-Boltzmann curve, and the chart of each particle's energy.
//
// The frames, captions, the theory curve and the particle axes are drawn from GasState
// alone.  The histograms and the particle bars are drawn from the energies and bins kept
// during a run (EnergyBins.h); the recomputing definitions they are checked against live
// with the tests (tests/charts/reference).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/DisplayLimits.h"  // the scales and bin widths the captions can show
#include "model/GasState.h"
#include "screen/Canvas.h"
#include "texts/Texts.h"

namespace idealgas {

// Left frame: erase strips, axes and the two captions of the current histogram.
// Leaves colour 15, solid fill 0, text font 0 horizontal size 1.
void DrawCurrentFrame(const GasState& gs, Canvas& cv);
// Right frame and captions, then the empty dark grey plotting area with its title.
// Leaves colour 7, solid fill 8, text font 0 horizontal size 1.
void DrawAverageFrame(const GasState& gs, Canvas& cv);
// Blackens the whole chart area, frames and captions included, for the other view.
// Leaves solid fill 0.
void ClearChartArea(Canvas& cv);

// A caption's text and the point it is drawn at.
struct ChartCaption {
  std::string Text;
  int X = 0;
  int Y = 0;
};
// "entspricht <n> Teilchen" (in tx's language), n = Round(230 / scale) particles for the
// full chart height; centred on row 115 at column x, measured with cv's current text style.
ChartCaption ScaleCaption(const Canvas& cv, float scale, int x, const Texts& tx = GermanTexts);
// "je <w> * 10 hoch -21 Joule/Teilchen" (in tx's language), w the bin width in 1e-21 J
// rounded to a tenth; centred on column centre at row 234, measured with cv's current
// text style.
ChartCaption BinWidthCaption(const Canvas& cv, float binsPerJoule, int centre,
                             const Texts& tx = GermanTexts);

// Empties the average histogram and shows the empty right chart.
void ResetAverage(GasState& gs, Canvas& cv);

// exp(ln(x) * 3 / 2), x > 0.
Extended PowerThreeHalves(Extended x);
// All that the Maxwell-Boltzmann curve over a histogram depends on: the set temperature,
// the particles and their molar mass, and the histogram's bin width and scale.
struct TheoryInputs {
  int16_t Temperature = 0;  // K
  int16_t ParticleCount = 0;
  float MolarMass = 0;     // kg/mol
  float BinsPerJoule = 0;  // of the histogram
  float Scale = 0;         // pixels per particle of its bars
};
// The curve the charts draw: over the average histogram's bins and scale (the left
// chart shows the same curve).
inline TheoryInputs ChartTheory(const GasState& gs) {
  return {gs.Temperature, gs.ParticleCount, gs.MolarMass, gs.AverageBinsPerJoule, gs.AverageScale};
}
// Expected bar height in pixels of a bin centred on t bins (E = t / BinsPerJoule) for a
// gas at Temperature following the Maxwell-Boltzmann distribution.
Extended TheoryHeight(const TheoryInputs& in, Extended t);
inline Extended TheoryHeight(const GasState& gs, Extended t) {
  return TheoryHeight(ChartTheory(gs), t);
}
// Screen rows 230 - Round(h) of the curve's 60 points, t = 0.5 .. 59.5 (may lie far off screen).
using TheoryRows = std::array<long, AverageBins>;
TheoryRows TheoryPoints(const TheoryInputs& in);
inline TheoryRows TheoryPoints(const GasState& gs) { return TheoryPoints(ChartTheory(gs)); }

// Axes and captions of the particle energy view.  Leaves colour 15, font 0 horizontal size 1.
void DrawParticleAxes(const GasState& gs, Canvas& cv);

}  // namespace idealgas
