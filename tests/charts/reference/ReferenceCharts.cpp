// The recomputing charts: the same painting steps as the cached ones (charts/ChartPaint.h),
// fed with counts and energies worked out afresh from the state.
#include "charts/reference/ReferenceCharts.h"

#include <array>
#include <cstdint>

#include "charts/ChartPaint.h"

namespace idealgas {

using chartpaint::UsedParticles;

// Bin j + 1 holds j / bpj <= e < (j + 1) / bpj; every bin is tested, each bound divided
// out in extended precision.
template <int Bins>
static void CountBins(const GasState& gs, float binsPerJoule, int32_t* count) {
  const int n = UsedParticles(gs);
  std::array<float, MaxParticles + 1> energy;
  for (int i = 1; i <= n; ++i) energy[i] = ParticleEnergy(gs, i);
  for (int i = 1; i <= n; ++i)
    for (int j = 0; j < Bins; ++j)
      if (Extended(j) / binsPerJoule <= energy[i] && Extended(j + 1) / binsPerJoule > energy[i])
        ++count[j + 1];
}

void DrawCurrentHistogram(const GasState& gs, Canvas& cv) {
  std::array<int32_t, CurrentBins + 1> count{};
  CountBins<CurrentBins>(gs, gs.CurrentBinsPerJoule, count.data());
  TheoryRows rows{};
  if (gs.TheoryOn) rows = TheoryPoints(gs);
  chartpaint::PaintCurrentHistogram(gs, count.data(), &rows, cv);
}

void AccumulateAverage(GasState& gs) {
  if (!chartpaint::AverageHasRoom(gs)) return;
  gs.AverageSamples += gs.ParticleCount;
  CountBins<AverageBins>(gs, gs.AverageBinsPerJoule, gs.AverageHistogram.data());
}

void DrawAverageHistogram(const GasState& gs, Canvas& cv) {
  TheoryRows rows{};
  if (gs.TheoryOn) rows = TheoryPoints(gs);
  chartpaint::PaintAverageHistogram(gs, &rows, cv);
}

void DrawCurrentTheory(const GasState& gs, Canvas& cv) {
  chartpaint::PaintTheory(TheoryPoints(gs), 20, cv);
}

void DrawAverageTheory(const GasState& gs, Canvas& cv) {
  chartpaint::PaintTheory(TheoryPoints(gs), 340, cv);
}

void DrawParticleEnergies(const GasState& gs, Canvas& cv) {
  std::array<float, MaxParticles + 1> energy;
  for (int i = 1; i <= chartpaint::UsedParticles(gs); ++i) energy[i] = ParticleEnergy(gs, i);
  chartpaint::PaintParticleEnergies(gs, energy.data(), cv);
}

}  // namespace idealgas
