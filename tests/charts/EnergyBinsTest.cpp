#include "charts/EnergyBins.h"

#include <functional>
#include <random>

#include "ChartTestUtil.h"

using namespace idealgas;
using namespace idealgas::charttest;

namespace {

// Two copies of one gas: `ref` drawn and accumulated by the routines that recompute
// everything, `fast` through the cache.  Every velocity change is made to both.
struct Twin {
  std::unique_ptr<GasState> ref, fast;
  std::unique_ptr<EnergyBins> bins = std::make_unique<EnergyBins>();
  TheoryCurve curve;
  std::unique_ptr<Canvas> cvRef = std::make_unique<Canvas>(), cvFast = std::make_unique<Canvas>();

  explicit Twin(int n) : ref(MakeGas(n)), fast(MakeGas(n)) {}

  void Copy(int i) { fast->Particles[i] = ref->Particles[i]; }
  void Set(auto change) {
    change(*ref);
    change(*fast);
  }
  void ExpectSameAverage() const {
    ASSERT_EQ(ref->AverageSamples, fast->AverageSamples);
    ASSERT_EQ(ref->AverageHistogram, fast->AverageHistogram);
  }
  void ExpectSamePixels(const char* what) const {
    ASSERT_TRUE(cvRef->Pixels == cvFast->Pixels) << what;
    ASSERT_EQ(cvRef->Color, cvFast->Color) << what;
    ASSERT_EQ(cvRef->FillColor, cvFast->FillColor) << what;
  }
  void CompareCharts() {
    DrawCurrentHistogram(*ref, *cvRef);
    DrawCurrentHistogram(*fast, *bins, curve, *cvFast);
    ExpectSamePixels("current histogram");
    DrawAverageHistogram(*ref, *cvRef);
    DrawAverageHistogram(*fast, curve, *cvFast);
    ExpectSamePixels("average histogram");
    DrawParticleEnergies(*ref, *cvRef);
    DrawParticleEnergies(*fast, *bins, *cvFast);
    ExpectSamePixels("particle energies");
  }
};

}  // namespace

// Thousands of events of every kind: thermal velocities, energies exactly on and just
// below the bounds of either histogram, beyond the last bin, at rest, and wall events
// (one component negated, which needs no refresh).  After each, the average accumulates
// in both; every so often the charts, the scales and the curve are compared.
// Bins per joule: the defaults, whose bounds lie between floats, and powers of two,
// whose bounds are floats that energies can equal.
class CachedCharts : public testing::TestWithParam<std::pair<float, float>> {};
INSTANTIATE_TEST_SUITE_P(BinsPerJoule, CachedCharts,
                         testing::Values(std::pair{1e21f, 3e21f},
                                         std::pair{0x1p70f, 0x1p72f}));

TEST_P(CachedCharts, EqualTheRecomputedOnes) {
  const int n = 300;  // small enough for the particle bars to be drawn
  Twin t(n);
  t.Set([](GasState& g) {
    g.CurrentBinsPerJoule = GetParam().first;
    g.AverageBinsPerJoule = GetParam().second;
  });
  std::mt19937 rng(20240611);
  std::normal_distribution<float> thermal(0.0f, t.ref->RmsSpeed / std::sqrt(3.0f));
  std::uniform_int_distribution<int> particle(1, n), kind(0, 7), currentBound(0, CurrentBins),
      averageBound(0, AverageBins), axis(0, 2);
  t.Set([](GasState& g) {
    g.CurrentScale = 1.0f;  // one pixel per particle: every count shows
    g.AverageScale = 3.0f;
    g.TheoryOn = true;
  });
  for (int i = 1; i <= n; ++i) {
    for (float& v : t.ref->Particles[i].Vel) v = thermal(rng);
    t.Copy(i);
  }
  RebuildEnergyBins(*t.fast, *t.bins);

  int onBounds = 0;
  for (int event = 0; event < 4000; ++event) {
    const int a = particle(rng);
    int b = particle(rng);
    if (b == a) b = a % n + 1;
    const int k = kind(rng);
    float (&va)[3] = t.ref->Particles[a].Vel;
    if (k == 0) {  // wall event: no refresh
      va[axis(rng)] *= -1.0f;
      t.Copy(a);
      ASSERT_EQ(ParticleEnergy(*t.fast, a), t.bins->Energy[a]);
    } else {
      if (k <= 2) {  // a pair event
        for (float& v : va) v = thermal(rng);
        for (float& v : t.ref->Particles[b].Vel) v = thermal(rng);
      } else if (k == 3 || k == 4) {  // on or just below a bound
        const Extended bound = k == 3 ? currentBound(rng) / Extended(t.ref->CurrentBinsPerJoule)
                                      : averageBound(rng) / Extended(t.ref->AverageBinsPerJoule);
        float e = bound == 0 ? 0.0f : FloatAtLeast(bound);
        if (e > 0 && rng() % 2) e = std::nextafter(e, 0.0f);
        ASSERT_TRUE(SetEnergyExact(*t.ref, a, e));
        ++onBounds;
      } else if (k == 5) {  // far beyond the last bin
        for (float& v : va) v = 4.0f * thermal(rng);
      } else if (k == 6) {
        for (float& v : va) v = 0.0f;
      } else {  // the same energy in another direction
        std::swap(va[0], va[axis(rng)]);
      }
      t.Copy(a);
      t.Copy(b);
      RefreshEnergyBins(*t.fast, *t.bins, int16_t(a), int16_t(k <= 2 ? b : -1));
    }
    AccumulateAverage(*t.ref);
    AccumulateAverage(*t.fast, *t.bins);
    t.ExpectSameAverage();
    if (event % 97 == 0) t.CompareCharts();
    if (event % 500 == 499) {  // a scale key, and the theory key now and then
      t.Set([&](GasState& g) {
        g.CurrentScale = float(Extended(g.CurrentScale) * 6.0L / 5.0L);
        g.AverageScale = float(Extended(g.AverageScale) * 6.0L / 5.0L);
        g.TheoryOn = event % 1000 != 499;
      });
      t.CompareCharts();
    }
  }
  EXPECT_GT(onBounds, 500);
  // A rebuild from scratch agrees with the cache kept up event by event.
  auto again = std::make_unique<EnergyBins>();
  RebuildEnergyBins(*t.fast, *again);
  EXPECT_EQ(again->CurrentCount, t.bins->CurrentCount);
  EXPECT_EQ(again->AverageCount, t.bins->AverageCount);
  EXPECT_EQ(again->AverageBin, t.bins->AverageBin);
}

// The theory rows change with every input they depend on, and only then.
TEST(EnergyBins, TheoryCurveFollowsItsInputs) {
  auto gs = MakeGas(1000);
  TheoryCurve tc;
  EXPECT_EQ(TheoryPoints(*gs, tc), TheoryPoints(*gs));
  const std::function<void(GasState&)> changes[] = {
      [](GasState& g) { g.Temperature = 200; },
      [](GasState& g) { g.MolarMass = std::nextafter(g.MolarMass, 1.0f); },
      [](GasState& g) { g.AverageBinsPerJoule = 2e21f; },
      [](GasState& g) { g.AverageScale = 10.0f; },
      [](GasState& g) { g.ParticleCount = 2600; },
  };
  for (const auto& change : changes) {
    change(*gs);
    EXPECT_EQ(TheoryPoints(*gs, tc), TheoryPoints(*gs));
  }
}

// Bins per joule that are not a positive finite number leave every energy outside the
// bound tests; the cache says the same.
TEST(EnergyBins, DegenerateBinsPerJouleBinNothing) {
  for (float bpj : {0.0f, -0.0f, -3e21f, INFINITY, NAN}) {
    Twin t(50);
    for (int i = 1; i <= 50; ++i) {
      SetEnergyNear(*t.ref, i, i * 3e-22L);
      t.Copy(i);
    }
    t.Set([&](GasState& g) { g.AverageBinsPerJoule = g.CurrentBinsPerJoule = bpj; });
    RebuildEnergyBins(*t.fast, *t.bins);
    AccumulateAverage(*t.ref);
    AccumulateAverage(*t.fast, *t.bins);
    t.ExpectSameAverage();
    EXPECT_EQ(t.bins->CurrentCount[0], 50) << bpj;
    EXPECT_EQ(t.bins->AverageCount[0], 50) << bpj;
  }
}
