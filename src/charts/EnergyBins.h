// Cached variants of the charts for the run loop, which must keep up with some 100 000
// events a second at 2600 particles.  An event changes the velocities of one or two
// particles only, so the energies and bins of all the others are kept from event to
// event instead of being recomputed: a pair event then costs two energies and two bin
// searches, an accumulation 60 additions, and the theory curve is evaluated once while
// its inputs stay.  The results are those of the recomputing definitions (the tests'
// reference charts), to the bit and to the pixel.
//
// The cache knows what it was built for (the gas, ParticleCount, MolarMass and both
// bins-per-joule values, bit for bit) and rebuilds itself on every call that finds one of
// them changed.  Velocities it cannot check so cheaply: whoever changes one reports it
// with RefreshEnergyBins, and a run starts with RebuildEnergyBins.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "charts/ChartPaint.h"
#include "charts/Charts.h"

namespace idealgas {

// Every particle's energy and its bin in both histograms, and the particles per bin.
struct EnergyBins {
  // What the bins were built for; Gas == nullptr: never built.
  const GasState* Gas = nullptr;
  int16_t ParticleCount = 0;
  uint32_t MolarMassBits = 0, CurrentBinsPerJouleBits = 0, AverageBinsPerJouleBits = 0;

  int Binned = 0;  // particles 1..Binned are binned (ParticleCount within 0..MaxParticles)
  // Bin k holds Bound[k-1] <= E < Bound[k], Bound[j] = j / BinsPerJoule in extended
  // precision, divided once per rebuild as the bound tests divide them.
  std::array<Extended, CurrentBins + 1> CurrentBound{};
  std::array<Extended, AverageBins + 1> AverageBound{};
  std::array<float, MaxParticles + 1> Energy{};         // J, ParticleEnergy(i)
  std::array<uint8_t, MaxParticles + 1> CurrentBin{};   // 1..20, 0 = in no bin
  std::array<uint8_t, MaxParticles + 1> AverageBin{};   // 1..60, 0 = in no bin
  std::array<int32_t, CurrentBins + 1> CurrentCount{};  // particles in bin k; [0] in none
  std::array<int32_t, AverageBins + 1> AverageCount{};  // particles in bin k; [0] in none
};

// The 60 rows of the theory curve, kept while its inputs stay as they were, bit for bit.
struct TheoryCurve {
  bool Valid = false;
  TheoryInputs For;  // what Rows were evaluated for
  TheoryRows Rows{};
};

// What the run loop keeps for the charts during one run.
struct ChartCache {
  EnergyBins Bins;
  TheoryCurve Curve;
  // The histograms as last painted: a pair event then repaints only the bars it moved.
  chartpaint::PaintedHistogram CurrentPainted, AveragePainted;
};

// True when eb was built for gs as it is now (velocities aside).  A handful of compares.
inline bool EnergyBinsFit(const GasState& gs, const EnergyBins& eb) {
  return eb.Gas == &gs && eb.ParticleCount == gs.ParticleCount &&
         eb.MolarMassBits == std::bit_cast<uint32_t>(gs.MolarMass) &&
         eb.CurrentBinsPerJouleBits == std::bit_cast<uint32_t>(gs.CurrentBinsPerJoule) &&
         eb.AverageBinsPerJouleBits == std::bit_cast<uint32_t>(gs.AverageBinsPerJoule);
}
// Bins all particles 1..ParticleCount afresh; the start of every run calls it.
void RebuildEnergyBins(const GasState& gs, EnergyBins& eb);
// RebuildEnergyBins unless the bins fit gs.
inline void EnsureEnergyBins(const GasState& gs, EnergyBins& eb) {
  if (!EnergyBinsFit(gs, eb)) RebuildEnergyBins(gs, eb);
}
// Re-bins the particles an event changed: firstIndex, and partnerCode when it is a
// partner (> 0).  Call after every ResolveEvent.
void RefreshEnergyBins(const GasState& gs, EnergyBins& eb, int16_t firstIndex, int16_t partnerCode);
// Bin 1..bins of energy e under bounds bound[0..bins], 0 for none; exactly the bound tests.
int FindEnergyBin(const Extended* bound, int bins, float e);

// Adds every particle to its average bin from the cached bins: the overflow guard,
// AverageSamples += N, the counts added.
void AccumulateAverage(GasState& gs, ChartCache& cc);
// The 20-bin histogram of the present energies over the left chart from the cached counts
// and curve, then the title, the curve while TheoryOn, a black row 0.  Leaves colour 0,
// solid fill 9.
void DrawCurrentHistogram(const GasState& gs, ChartCache& cc, Canvas& cv);
// The mean count per accumulation of each average bin over the right chart, then the
// title, the cached curve while TheoryOn, a black row 0.  Leaves colour 0, solid fill 14.
void DrawAverageHistogram(const GasState& gs, ChartCache& cc, Canvas& cv);
// The particle view from the cached energies: background, mean-energy line, one bar per
// particle (or a message from 310 particles on), the title.  Leaves colour 7, solid fill 14.
void DrawParticleEnergies(const GasState& gs, ChartCache& cc, Canvas& cv);
// The same three pictures from counts and energies kept aside when the bins were as
// they are no longer (the run's owed picture): count[1..20] of the current bins,
// histogram[1..60] over `samples` accumulations, energy[1..] of the particles (read up to
// chartpaint::MostParticleBars).  The rest (scales, theory, the gas) comes from gs.
void DrawCurrentHistogram(const GasState& gs, ChartCache& cc, const int32_t* count, Canvas& cv);
void DrawAverageHistogram(const GasState& gs, ChartCache& cc, const int32_t* histogram,
                          int32_t samples, Canvas& cv);
void DrawParticleEnergies(const GasState& gs, const float* energy, Canvas& cv);

// TheoryPoints(gs), recomputed only when the curve's inputs (ChartTheory(gs)) differ from
// the last call with tc.
const TheoryRows& TheoryPoints(const GasState& gs, TheoryCurve& tc);

}  // namespace idealgas
