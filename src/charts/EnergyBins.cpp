#include "charts/EnergyBins.h"

#include "charts/ChartPaint.h"

namespace idealgas {

// For a positive finite BinsPerJoule the bounds strictly increase and the search finds the
// one bin whose tests hold.  For any other value (0, negative, infinite, NaN) either
// bound[0] <= e or e < bound[bins] fails for every e, as do all the bound tests.
int FindEnergyBin(const Extended* bound, int bins, float e) {
  if (!(bound[0] <= e) || !(e < bound[bins])) return 0;  // NaN energies fail too
  int lo = 0, hi = bins;                                 // bound[lo] <= e < bound[hi]
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (bound[mid] <= e ? lo : hi) = mid;
  }
  return lo + 1;
}

// j / bpj for j = 0..bins, the very divisions of the bound tests.
template <size_t N>
static void DivideBounds(float binsPerJoule, std::array<Extended, N>& bound) {
  for (size_t j = 0; j < N; ++j) bound[j] = Extended(j) / binsPerJoule;
}

static void BinParticle(const GasState& gs, EnergyBins& eb, int i) {
  const float e = ParticleEnergy(gs, i);
  eb.Energy[i] = e;
  eb.CurrentBin[i] = uint8_t(FindEnergyBin(eb.CurrentBound.data(), CurrentBins, e));
  eb.AverageBin[i] = uint8_t(FindEnergyBin(eb.AverageBound.data(), AverageBins, e));
  ++eb.CurrentCount[eb.CurrentBin[i]];
  ++eb.AverageCount[eb.AverageBin[i]];
}

void RebuildEnergyBins(const GasState& gs, EnergyBins& eb) {
  eb.Gas = &gs;
  eb.ParticleCount = gs.ParticleCount;
  eb.MolarMassBits = std::bit_cast<uint32_t>(gs.MolarMass);
  eb.CurrentBinsPerJouleBits = std::bit_cast<uint32_t>(gs.CurrentBinsPerJoule);
  eb.AverageBinsPerJouleBits = std::bit_cast<uint32_t>(gs.AverageBinsPerJoule);
  eb.Binned = chartpaint::UsedParticles(gs);
  DivideBounds(gs.CurrentBinsPerJoule, eb.CurrentBound);
  DivideBounds(gs.AverageBinsPerJoule, eb.AverageBound);
  eb.CurrentCount.fill(0);
  eb.AverageCount.fill(0);
  for (int i = 1; i <= eb.Binned; ++i) BinParticle(gs, eb, i);
}

static void RefreshParticle(const GasState& gs, EnergyBins& eb, int i) {
  if (i < 1 || i > eb.Binned) return;
  --eb.CurrentCount[eb.CurrentBin[i]];
  --eb.AverageCount[eb.AverageBin[i]];
  BinParticle(gs, eb, i);
}

void RefreshEnergyBins(const GasState& gs, EnergyBins& eb, int16_t firstIndex,
                       int16_t partnerCode) {
  if (!EnergyBinsFit(gs, eb)) {
    RebuildEnergyBins(gs, eb);  // bins every particle, the changed ones too
    return;
  }
  // A wall event leaves (-v)^2 = v^2 to the bit; its particle is re-binned all the same.
  RefreshParticle(gs, eb, firstIndex);
  if (partnerCode > 0) RefreshParticle(gs, eb, partnerCode);
}

void AccumulateAverage(GasState& gs, ChartCache& cc) {
  if (!chartpaint::AverageHasRoom(gs)) return;
  EnsureEnergyBins(gs, cc.Bins);
  gs.AverageSamples += gs.ParticleCount;
  for (int k = 1; k <= AverageBins; ++k) gs.AverageHistogram[k] += cc.Bins.AverageCount[k];
}

void DrawCurrentHistogram(const GasState& gs, ChartCache& cc, Canvas& cv) {
  EnsureEnergyBins(gs, cc.Bins);
  DrawCurrentHistogram(gs, cc, cc.Bins.CurrentCount.data(), cv);
}

void DrawCurrentHistogram(const GasState& gs, ChartCache& cc, const int32_t* count, Canvas& cv) {
  const TheoryRows* rows = gs.TheoryOn ? &TheoryPoints(gs, cc.Curve) : nullptr;
  chartpaint::RepaintCurrentHistogram(gs, count, rows, cc.CurrentPainted, cv);
}

void DrawAverageHistogram(const GasState& gs, ChartCache& cc, Canvas& cv) {
  DrawAverageHistogram(gs, cc, gs.AverageHistogram.data(), gs.AverageSamples, cv);
}

void DrawAverageHistogram(const GasState& gs, ChartCache& cc, const int32_t* histogram,
                          int32_t samples, Canvas& cv) {
  const TheoryRows* rows = gs.TheoryOn ? &TheoryPoints(gs, cc.Curve) : nullptr;
  chartpaint::RepaintAverageHistogram(gs, histogram, samples, rows, cc.AveragePainted, cv);
}

void DrawParticleEnergies(const GasState& gs, ChartCache& cc, Canvas& cv) {
  EnsureEnergyBins(gs, cc.Bins);
  DrawParticleEnergies(gs, cc.Bins.Energy.data(), cv);
}

void DrawParticleEnergies(const GasState& gs, const float* energy, Canvas& cv) {
  chartpaint::PaintParticleEnergies(gs, energy, cv);
}

const TheoryRows& TheoryPoints(const GasState& gs, TheoryCurve& tc) {
  const TheoryInputs in = ChartTheory(gs);
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  if (!tc.Valid || tc.For.Temperature != in.Temperature ||
      tc.For.ParticleCount != in.ParticleCount || bits(tc.For.MolarMass) != bits(in.MolarMass) ||
      bits(tc.For.BinsPerJoule) != bits(in.BinsPerJoule) || bits(tc.For.Scale) != bits(in.Scale)) {
    tc.Rows = TheoryPoints(in);
    tc.Valid = true;
    tc.For = in;
  }
  return tc.Rows;
}

}  // namespace idealgas
