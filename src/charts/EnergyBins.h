// Cached variants of the charts for the run loop, which must keep up with some 100 000
// events a second at 2600 particles.  An event changes the velocities of one or two
// particles only, so the energies and bins of all the others are kept from event to
// event instead of being recomputed: a pair event then costs two energies and two bin
// searches, an accumulation 60 additions.  The results are those of the routines in
// Charts.h, to the bit and to the pixel.
#pragma once
#include <array>
#include <cstdint>

#include "charts/Charts.h"

namespace idealgas {

// Every particle's energy and its bin in both histograms, and the particles per bin.
struct EnergyBins {
  int ParticleCount = 0;  // particles 1..ParticleCount are binned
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

// The 60 rows of the theory curve, kept while its inputs stay as they were.
struct TheoryCurve {
  bool Valid = false;
  int16_t Temperature = 0, ParticleCount = 0;
  // MolarMass, AverageBinsPerJoule and AverageScale, bit for bit.
  uint32_t MolarMassBits = 0, BinsPerJouleBits = 0, ScaleBits = 0;
  TheoryRows Rows{};
};

// Bins all particles 1..ParticleCount afresh; call at the start of every run (and after any
// change of ParticleCount, MolarMass or either BinsPerJoule, which only a new run brings).
void RebuildEnergyBins(const GasState& gs, EnergyBins& eb);
// Re-bins particle i (1..ParticleCount) after its velocity changed: after a pair event both
// partners.  A wall event may skip it: negating a component leaves (-v)^2 = v^2 to the bit.
void RefreshEnergyBins(const GasState& gs, EnergyBins& eb, int i);
// Re-bins the particles an event changed: firstIndex, and partnerCode when it is a partner (> 0).
void RefreshEnergyBins(const GasState& gs, EnergyBins& eb, int16_t firstIndex,
                       int16_t partnerCode);
// Bin 1..bins of energy e under bounds bound[0..bins], 0 for none; exactly the bound tests.
int FindEnergyBin(const Extended* bound, int bins, float e);

// AccumulateAverage(gs) for energies binned in eb: guard, AverageSamples += N, counts added.
void AccumulateAverage(GasState& gs, const EnergyBins& eb);
// DrawCurrentHistogram(gs, cv) with the counts of eb and the curve from tc.
void DrawCurrentHistogram(const GasState& gs, const EnergyBins& eb, TheoryCurve& tc,
                          Canvas& cv);
// DrawParticleEnergies(gs, cv) with the energies of eb.
void DrawParticleEnergies(const GasState& gs, const EnergyBins& eb, Canvas& cv);

// TheoryPoints(gs), recomputed only when Temperature, MolarMass, AverageBinsPerJoule,
// AverageScale or ParticleCount differ from the last call with tc.
const TheoryRows& TheoryPoints(const GasState& gs, TheoryCurve& tc);
// DrawCurrentTheory / DrawAverageTheory / DrawAverageHistogram with the curve from tc.
void DrawCurrentTheory(const GasState& gs, TheoryCurve& tc, Canvas& cv);
void DrawAverageTheory(const GasState& gs, TheoryCurve& tc, Canvas& cv);
void DrawAverageHistogram(const GasState& gs, TheoryCurve& tc, Canvas& cv);

}  // namespace idealgas
