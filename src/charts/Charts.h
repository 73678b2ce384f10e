// The upper half of the screen: chart frames, current and averaged energy
// histograms, the Maxwell-Boltzmann curve, and the chart of each particle's energy.
#pragma once
#include "model/GasState.h"
#include "platform/Canvas.h"

namespace idealgas {

void DrawCurrentFrame(const GasState& gs, Canvas& cv);
void DrawAverageFrame(const GasState& gs, Canvas& cv);

void DrawCurrentHistogram(const GasState& gs, Canvas& cv);

// Adds every particle's energy to the 60 average bins (with the overflow guard).
void AccumulateAverage(GasState& gs);
void DrawAverageHistogram(const GasState& gs, Canvas& cv);
void ResetAverage(GasState& gs, Canvas& cv);

// exp(ln(x) * 3 / 2), x > 0.
Extended PowerThreeHalves(Extended x);
void DrawCurrentTheory(const GasState& gs, Canvas& cv);
void DrawAverageTheory(const GasState& gs, Canvas& cv);

void DrawParticleAxes(const GasState& gs, Canvas& cv);
void DrawParticleEnergies(const GasState& gs, Canvas& cv);

}  // namespace idealgas
