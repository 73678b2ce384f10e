#include "charts/EnergyBins.h"

#include <functional>
#include <random>

#include "ChartTestUtil.h"
#include "TestExtended.h"

using namespace idealgas;
using namespace idealgas::charttest;

namespace {

// Two copies of one gas: `ref` drawn and accumulated by the routines that recompute
// everything, `fast` through the cache.  Every change is made to both.
struct Twin {
  std::unique_ptr<GasState> ref, fast;
  std::unique_ptr<ChartCache> cache = std::make_unique<ChartCache>();
  std::unique_ptr<Canvas> cvRef = std::make_unique<Canvas>(), cvFast = std::make_unique<Canvas>();

  explicit Twin(int n) : ref(MakeGas(n)), fast(MakeGas(n)) {}

  void Copy(int i) { fast->Particles[i] = ref->Particles[i]; }
  void Set(auto change) {
    change(*ref);
    change(*fast);
  }
  void Accumulate() {
    AccumulateAverage(*ref);
    AccumulateAverage(*fast, *cache);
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
    DrawCurrentHistogram(*fast, *cache, *cvFast);
    ExpectSamePixels("current histogram");
    DrawAverageHistogram(*ref, *cvRef);
    DrawAverageHistogram(*fast, *cache, *cvFast);
    ExpectSamePixels("average histogram");
    DrawParticleEnergies(*ref, *cvRef);
    DrawParticleEnergies(*fast, *cache, *cvFast);
    ExpectSamePixels("particle energies");
  }
};

}  // namespace

// Thousands of events of every kind: thermal velocities, energies exactly on and just
// below the bounds of either histogram, beyond the last bin, at rest, and wall events
// (one component negated).  After each, the average accumulates in both, while averaging
// is on; every so often the charts are compared, and every 250 events something a key
// or a loaded slot would change: a scale, the theory curve, averaging off and on, or
// both bins-per-joule values, which the cache must notice by itself.
// Bins per joule: the defaults, whose bounds lie between floats, and powers of two,
// whose bounds are floats that energies can equal.
class CachedCharts : public testing::TestWithParam<std::pair<float, float>> {};
INSTANTIATE_TEST_SUITE_P(BinsPerJoule, CachedCharts,
                         testing::Values(std::pair{1e21f, 3e21f}, std::pair{0x1p70f, 0x1p72f}),
                         [](const auto& info) {
                           return info.param.first == 1e21f ? "Defaults" : "PowersOfTwo";
                         });

TEST_P(CachedCharts, EqualTheRecomputedOnes) {
  const int n = 300;  // small enough for the particle bars to be drawn
  Twin t(n);
  t.Set([](GasState& g) {
    g.CurrentBinsPerJoule = GetParam().first;
    g.AverageBinsPerJoule = GetParam().second;
    g.CurrentScale = 1.0f;  // one pixel per particle: every count shows
    g.AverageScale = 3.0f;
    g.TheoryOn = true;
  });
  std::mt19937 rng(20240611);
  std::normal_distribution<float> thermal(0.0f, t.ref->RmsSpeed / std::sqrt(3.0f));
  std::uniform_int_distribution<int> particle(1, n), kind(0, 7), currentBound(0, CurrentBins),
      averageBound(0, AverageBins), axis(0, 2);
  for (int i = 1; i <= n; ++i) {
    for (float& v : t.ref->Particles[i].Vel) v = thermal(rng);
    t.Copy(i);
  }
  RebuildEnergyBins(*t.fast, t.cache->Bins);

  bool averaging = true;
  int onBounds = 0;
  for (int event = 0; event < 6000; ++event) {
    const int a = particle(rng);
    int b = particle(rng);
    if (b == a) b = a % n + 1;
    const int k = kind(rng);
    const auto va = t.ref->Particles[a].Vel;
    int16_t partner = int16_t(-1 - axis(rng));  // a wall, unless a pair below
    if (k == 0) {
      va[-1 - partner] *= -1.0f;
    } else if (k <= 2) {
      for (float& v : va) v = thermal(rng);
      for (float& v : t.ref->Particles[b].Vel) v = thermal(rng);
      partner = int16_t(b);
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
    RefreshEnergyBins(*t.fast, t.cache->Bins, int16_t(a), partner);
    if (averaging) t.Accumulate();
    if (event % 97 == 0) t.CompareCharts();
    if (event % 250 == 249) {
      switch (event / 250 % 6) {
        case 0:
        case 3:  // a scale key
          t.Set([&](GasState& g) {
            g.CurrentScale = float(Extended(g.CurrentScale) * X(6.0L) / X(5.0L));
            g.AverageScale = float(Extended(g.AverageScale) * X(6.0L) / X(5.0L));
          });
          break;
        case 1: t.Set([](GasState& g) { g.TheoryOn = !g.TheoryOn; }); break;
        case 2:
        case 5:  // bins of another width, and back after two changes
          t.Set([&](GasState& g) {
            g.CurrentBinsPerJoule = float(Extended(g.CurrentBinsPerJoule) * X(5.0L) / X(6.0L));
            g.AverageBinsPerJoule = float(Extended(g.AverageBinsPerJoule) * X(5.0L) / X(6.0L));
          });
          break;
        case 4:  // averaging off, or on afresh
          averaging = !averaging;
          t.Set([](GasState& g) {
            g.AverageHistogram.fill(0);
            g.AverageSamples = 0;
          });
          break;
      }
      t.CompareCharts();
    }
  }
  EXPECT_GT(onBounds, 1000);
  // A rebuild from scratch agrees with the cache kept up event by event.
  auto again = std::make_unique<EnergyBins>();
  RebuildEnergyBins(*t.fast, *again);
  EXPECT_EQ(again->Energy, t.cache->Bins.Energy);
  EXPECT_EQ(again->CurrentCount, t.cache->Bins.CurrentCount);
  EXPECT_EQ(again->AverageCount, t.cache->Bins.AverageCount);
  EXPECT_EQ(again->AverageBin, t.cache->Bins.AverageBin);
}

// A change of one unit in the last place of a bins-per-joule value moves an energy that
// lay exactly on a bound into the bin below; so does the other gas a cache meets, or a
// changed particle count or molar mass.  The cache rebuilds itself at the next call.
TEST(EnergyBins, CacheNoticesWhatItWasNotBuiltFor) {
  Twin t(40);
  t.Set([](GasState& g) {
    g.CurrentBinsPerJoule = 0x1p70f;  // bounds j / 2^70 are floats
    g.AverageBinsPerJoule = 0x1p72f;
    g.CurrentScale = 1.0f;
    g.AverageScale = 3.0f;
  });
  for (int i = 1; i <= 40; ++i) {
    ASSERT_TRUE(SetEnergyExact(*t.ref, i, 0x1p-70f * float(i % CurrentBins)));  // on bounds
    t.Copy(i);
  }
  t.CompareCharts();
  t.Accumulate();
  const std::function<void(GasState&)> changes[] = {
      [](GasState& g) { g.CurrentBinsPerJoule = std::nextafter(g.CurrentBinsPerJoule, 0.0f); },
      [](GasState& g) { g.AverageBinsPerJoule = std::nextafter(g.AverageBinsPerJoule, 0.0f); },
      [](GasState& g) { g.MolarMass = std::nextafter(g.MolarMass, 1.0f); },
      [](GasState& g) { g.ParticleCount = 30; },
      [](GasState& g) { g.ParticleCount = 40; },
  };
  for (const auto& change : changes) {
    t.Set(change);
    const auto before = t.cache->Bins.CurrentCount;
    t.Accumulate();
    t.CompareCharts();
    if (&change == &changes[0]) {
      EXPECT_NE(t.cache->Bins.CurrentCount, before);
    }
  }
  // The same cache handed another gas, alike in everything but its velocities.
  auto other = MakeGas(40);
  other->CurrentBinsPerJoule = t.fast->CurrentBinsPerJoule;
  other->AverageBinsPerJoule = t.fast->AverageBinsPerJoule;
  other->MolarMass = t.fast->MolarMass;
  auto cvRef = std::make_unique<Canvas>(), cvFast = std::make_unique<Canvas>();
  DrawCurrentHistogram(*other, *cvRef);
  DrawCurrentHistogram(*other, *t.cache, *cvFast);
  EXPECT_TRUE(cvRef->Pixels == cvFast->Pixels);
  EXPECT_EQ(t.cache->Bins.CurrentCount[1], 40);  // all at rest
}

// The theory rows follow every input they depend on (the molar mass cancels in them).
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
    const TheoryRows before = tc.Rows;
    change(*gs);
    EXPECT_EQ(TheoryPoints(*gs, tc), TheoryPoints(*gs));
    if (&change != &changes[1]) {
      EXPECT_NE(tc.Rows, before);
    }
  }
}

// Bins per joule that are not a positive finite number leave every energy outside the
// bound tests; the cache says the same.
TEST(EnergyBins, DegenerateBinsPerJouleBinNothing) {
  for (float bpj : {0.0f, -0.0f, -3e21f, INFINITY, NAN}) {
    Twin t(50);
    for (int i = 1; i <= 50; ++i) {
      SetEnergyNear(*t.ref, i, i * X(3e-22L));
      t.Copy(i);
    }
    t.Set([&](GasState& g) { g.AverageBinsPerJoule = g.CurrentBinsPerJoule = bpj; });
    t.Accumulate();
    EXPECT_EQ(t.cache->Bins.CurrentCount[0], 50) << bpj;
    EXPECT_EQ(t.cache->Bins.AverageCount[0], 50) << bpj;
  }
}
