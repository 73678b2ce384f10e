// The current (20 bins) and the averaged (60 bins) energy histograms.
#include "charts/ChartPaint.h"

namespace idealgas {

using chartpaint::Round;
using chartpaint::ScreenCoord;
using chartpaint::UsedParticles;

void chartpaint::PaintCurrentHistogram(const GasState& gs, const int32_t* count,
                                       const TheoryRows* theory, Canvas& cv) {
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(20, 1, 320, 230);
  cv.SetFillStyle(SolidFill, LightBlue);
  for (int j = 0; j < CurrentBins; ++j) {
    const int32_t n = count[j + 1];
    const Extended h = Extended(n) * gs.CurrentScale;  // pixels
    const int x = 20 + 15 * j;
    // From 229 on the bar is capped at row 1, so it never reaches row 0.
    if (h >= 229.0L)
      cv.Bar(x, 230, x + 13, 1);
    else if (n != 0)
      cv.Bar(x, 230, x + 13, ScreenCoord(230 - Round(h)));
  }
  cv.SetColor(LightGray);
  cv.OutTextXY(22, 2, "Aktuelle Energieverteilung");
  if (gs.TheoryOn && theory) PaintTheory(*theory, 20, cv);
  cv.SetColor(Black);
  cv.Line(20, 0, 320, 0);  // removes the curve where it was clipped onto the top row
}

void chartpaint::PaintAverageHistogram(const GasState& gs, const TheoryRows* theory, Canvas& cv) {
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(340, 1, 639, 230);
  cv.SetFillStyle(SolidFill, Yellow);
  for (int i = 0; i < AverageBins; ++i) {
    const int32_t n = gs.AverageHistogram[i + 1];
    if (n == 0) continue;  // also keeps AverageSamples = 0 from being divided by
    // Mean particles in the bin per accumulation, times pixels per particle.
    const Extended h = Extended(n) * gs.AverageScale / gs.AverageSamples * gs.ParticleCount;
    const int x = 340 + 5 * i;
    if (h >= 229.0L)
      cv.Bar(x, 230, x + 3, 1);
    else
      cv.Bar(x, 230, x + 3, ScreenCoord(230 - Round(h)));
  }
  cv.SetColor(LightGray);
  cv.OutTextXY(342, 2, "Durchschnittliche Energieverteilung");
  if (gs.TheoryOn && theory) PaintTheory(*theory, 340, cv);
  cv.SetColor(Black);
  cv.Line(340, 0, 639, 0);
}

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

void ResetAverage(GasState& gs, Canvas& cv) {
  gs.AverageHistogram.fill(0);
  gs.AverageSamples = 0;
  DrawAverageFrame(gs, cv);
}

}  // namespace idealgas
