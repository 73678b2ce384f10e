// The charts as first written: every call recomputes the energies, bins and curve from
// the state.  They are the definition of what the charts show, which the cached charts
// of the run loop (charts/EnergyBins.h) must match to the bit and to the pixel.  Only
// tests use them; no program links them.
#pragma once
#include "charts/Charts.h"
#include "model/GasState.h"
#include "screen/Canvas.h"

namespace idealgas {

// The 20-bin histogram of the present particle energies over the left chart, then the
// title, the theory curve while TheoryOn, and a black row 0.  Leaves colour 0, solid fill 9.
void DrawCurrentHistogram(const GasState& gs, Canvas& cv);

// Adds every particle's energy to the 60 average bins (with the overflow guard).
void AccumulateAverage(GasState& gs);
// The mean count per accumulation of each average bin over the right chart, then the
// title, the theory curve while TheoryOn, and a black row 0.  Leaves colour 0, solid fill 14.
void DrawAverageHistogram(const GasState& gs, Canvas& cv);

// The curve over the left (points at x = 22 + 5a) or right chart (x = 342 + 5a). Leave colour 11.
void DrawCurrentTheory(const GasState& gs, Canvas& cv);
void DrawAverageTheory(const GasState& gs, Canvas& cv);

// Background, mean-energy line, one bar per particle (or a message from 310 particles on),
// and the title.  Leaves colour 7, solid fill 14.
void DrawParticleEnergies(const GasState& gs, Canvas& cv);

}  // namespace idealgas
