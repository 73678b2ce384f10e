// A gas whose particles all start at the same speed relaxes by its collisions to the
// Maxwell-Boltzmann distribution: its averaged histogram then follows the theory curve.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "charts/Charts.h"
#include "charts/reference/ReferenceCharts.h"
#include "dynamics/Execution.h"
#include "dynamics/Prediction.h"
#include "TestExtended.h"
#include "TestGas.h"

using namespace idealgas;

namespace {

// A dense oxygen gas at 300 K (mean free path a fifth of the box edge), every particle at
// the rms speed in a random direction.
std::unique_ptr<GasState> FlatStart(int n, uint64_t seed) {
  auto gs = std::make_unique<GasState>();
  test::MakeGas(*gs, n, 9999999, 3.6e-10f, seed);
  return gs;
}

// Runs `events` events; accumulates the average after each while `average`.  Returns the
// number of pair collisions among them.
int RunEvents(GasState& gs, int events, bool average) {
  int collisions = 0;
  Event ev;
  for (int k = 0; k < events; ++k) {
    FindNextEvent(gs, ev);
    EXPECT_GE(ev.EventTime, 0);
    AdvanceParticles(gs, ev.EventTime);
    gs.SimTime = gs.SimTime + ev.EventTime;
    ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
    if (ev.PartnerCode > 0) ++collisions;
    if (average) AccumulateAverage(gs);
  }
  return collisions;
}

// Chi-square of the averaged histogram against the theory curve, in 21 classes: the 20
// bins of the current histogram (three average bins each) and the energies beyond them.
// The curve's height over the middle of an average bin, divided by AverageScale, is the
// mean number of particles the bin should hold.  Energies after one event are those of
// the event before but for the two of a pair collision, and these two stay tied to what
// they were before (only the components along the line of centres change hands).  So the
// averaged sample holds about as many independent energies as there were particles at
// the start of the average plus one for each pair collision: `independent`.
double ChiSquare(const GasState& gs, double independent) {
  double chi2 = 0, expectedSum = 0, observedSum = 0;
  auto add = [&](double observed, double expected) {  // mean particles per accumulation
    const double n = gs.ParticleCount;
    chi2 += independent * std::pow(observed / n - expected / n, 2) / (expected / n);
  };
  for (int c = 0; c < CurrentBins; ++c) {
    double observed = 0, expected = 0;
    for (int b = 3 * c; b < 3 * c + 3; ++b) {
      observed += double(gs.AverageHistogram[b + 1]) / gs.AverageSamples * gs.ParticleCount;
      expected += double(TheoryHeight(gs, b + X(0.5L)) / gs.AverageScale);
    }
    add(observed, expected);
    observedSum += observed;
    expectedSum += expected;
  }
  add(gs.ParticleCount - observedSum, gs.ParticleCount - expectedSum);
  return chi2;
}

}  // namespace

// 21 classes, 20 degrees of freedom: a chi-square above 50 has a chance of 2e-4 for a
// gas in equilibrium.  The start, every particle in one bin, lies far above it; so does
// a theory curve for a temperature 7 % off (checked once by hand: 62).
TEST(Relaxation, AveragedHistogramFollowsTheTheoryCurve) {
  const int n = 100;
  const double bound = 50.0;
  auto gs = FlatStart(n, 4711);
  // The start itself, averaged over its first events: most particles have not met another.
  const int collisionsAtStart = RunEvents(*gs, 20, true);
  const double chi2Start = ChiSquare(*gs, n + collisionsAtStart);
  EXPECT_GT(chi2Start, 10 * bound);

  // Some 25 collisions per particle to relax, then the average over 6000 events.
  RunEvents(*gs, 2000, false);
  gs->AverageHistogram.fill(0);
  gs->AverageSamples = 0;
  const int collisions = RunEvents(*gs, 6000, true);
  EXPECT_GT(collisions, 2500);
  EXPECT_LT(ChiSquare(*gs, n + collisions), bound);
}
