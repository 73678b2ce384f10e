#include "ChartTestUtil.h"

#include <vector>
#include "TestExtended.h"

using namespace idealgas;
using namespace idealgas::charttest;

namespace {

// Particles numbered from `first`, `count` of them in the middle of current bin `bin`.
int FillCurrentBin(GasState& gs, int first, int bin, int count) {
  for (int i = 0; i < count; ++i)
    SetEnergyNear(gs, first + i, (bin - X(0.5L)) / gs.CurrentBinsPerJoule);
  return first + count;
}

// Bins (1..20) whose bar is standing on row 230 of the left chart.
std::vector<int> CurrentBarBins(const Canvas& cv) {
  std::vector<int> bins;
  for (int j = 0; j < CurrentBins; ++j)
    if (cv.At(20 + 15 * j, 230) == LightBlue) bins.push_back(j + 1);
  return bins;
}

}  // namespace

TEST(CurrentHistogram, BarHeightsRoundHalvesToEvenAndCapAtRowOne) {
  struct Bin {
    int bin, count, top;  // top -1: no bar
  };
  // 20.5 pixels per particle: 20.5 -> 20, 61.5 -> 62, 225.5 -> 226, 246 >= 229 -> full.
  const Bin bins[] = {{1, 1, 210}, {2, 3, 168}, {3, 0, -1},  {4, 11, 4},
                      {5, 12, 1},  {19, 0, -1}, {20, 2, 189}};
  auto gs = MakeGas(29);
  gs->CurrentScale = 20.5f;
  int next = 1;
  for (const Bin& b : bins) next = FillCurrentBin(*gs, next, b.bin, b.count);
  ASSERT_EQ(next, 30);
  auto cv = FilledCanvas(Magenta);
  DrawCurrentHistogram(*gs, *cv);
  for (const Bin& b : bins) {
    const int x = 20 + 15 * (b.bin - 1);
    for (int dx = 0; dx < 14; ++dx) EXPECT_EQ(BarTop(*cv, x + dx, LightBlue), b.top) << b.bin;
    EXPECT_EQ(cv->At(x + 14, 230), DarkGray) << "gap after bin " << b.bin;
    if (b.top > 1) {
      EXPECT_EQ(cv->At(x, b.top - 1), DarkGray);
    }
  }
  for (int x = 20; x <= 320; ++x) EXPECT_EQ(cv->At(x, 0), Black);
  EXPECT_EQ(cv->At(19, 0), Magenta);
  EXPECT_EQ(cv->At(321, 0), Magenta);
  EXPECT_EQ(cv->At(20, 231), Magenta);
}

TEST(CurrentHistogram, ExactlyTwoHundredTwentyNinePixelsIsFullHeight) {
  auto gs = MakeGas(2);
  gs->CurrentScale = 114.5f;  // two particles: h = 229.0 exactly
  FillCurrentBin(*gs, 1, 7, 2);
  auto cv = FilledCanvas(Magenta);
  DrawCurrentHistogram(*gs, *cv);
  EXPECT_EQ(BarTop(*cv, 20 + 15 * 6, LightBlue), 1);
  EXPECT_EQ(CurrentBarBins(*cv), std::vector<int>{7});
}

// A particle exactly on a bound j / bpj belongs to bin j + 1; the float just below it to
// bin j.  Bounds are divided out in extended precision: with 1e21 bins per joule they are
// not floats, with 2^70 they are, and the energy then equals the bound exactly.
TEST(CurrentHistogram, BoundsAreLowerInclusiveInExtendedPrecision) {
  for (float bpj : {1e21f, 1180591620717411303424.0f /* 2^70 */}) {
    for (int j = 0; j <= CurrentBins; ++j) {
      auto gs = MakeGas(1);
      gs->CurrentBinsPerJoule = bpj;
      const Extended bound = Extended(j) / bpj;
      const float at = FloatAtLeast(bound);
      if (bpj != 1e21f) {
        ASSERT_EQ(Extended(at), bound);
      }
      ASSERT_TRUE(SetEnergyExact(*gs, 1, at));
      auto cv = std::make_unique<Canvas>();
      DrawCurrentHistogram(*gs, *cv);
      EXPECT_EQ(CurrentBarBins(*cv), j < CurrentBins ? std::vector<int>{j + 1} : std::vector<int>{})
          << "at bound " << j << ", bpj " << bpj;
      if (j == 0) continue;
      ASSERT_TRUE(SetEnergyExact(*gs, 1, std::nextafter(at, 0.0f)));
      DrawCurrentHistogram(*gs, *cv);
      EXPECT_EQ(CurrentBarBins(*cv), std::vector<int>{j}) << "below bound " << j;
    }
  }
}

TEST(AverageHistogram, BoundsAreLowerInclusiveAndHighEnergiesCountOnlyAsSamples) {
  auto gs = MakeGas(2 * AverageBins + 1);
  int i = 1;
  for (int j = 0; j <= AverageBins; ++j) {  // at each bound, and just below it
    const float at = FloatAtLeast(Extended(j) / gs->AverageBinsPerJoule);
    ASSERT_TRUE(SetEnergyExact(*gs, i++, at));
    if (j > 0) {
      ASSERT_TRUE(SetEnergyExact(*gs, i++, std::nextafter(at, 0.0f)));
    }
  }
  ASSERT_EQ(i - 1, gs->ParticleCount);
  AccumulateAverage(*gs);
  AccumulateAverage(*gs);
  EXPECT_EQ(gs->AverageSamples, 2 * gs->ParticleCount);
  // Bin 1 has the particle at rest and the one below bound 1; bins 2..60 two each;
  // the one at bound 60 is in none.
  for (int k = 1; k <= AverageBins; ++k) EXPECT_EQ(gs->AverageHistogram[k], 4) << k;
}

TEST(AverageHistogram, GuardStopsOneAccumulationBeforeTheBound) {
  struct Case {
    int32_t samplesBefore, samplesAfter, countsAdded;
  };
  const int n = 100;
  const Case cases[] = {
      {2147483600 - n - 1, 2147483599, n},
      {2147483600 - n, 2147483600 - n, 0},
      {2147483599, 2147483599, 0},
  };
  for (const Case& c : cases) {
    auto gs = MakeGas(n);
    for (int i = 1; i <= n; ++i) SetEnergyNear(*gs, i, i * X(1e-22L));
    gs->AverageSamples = c.samplesBefore;
    AccumulateAverage(*gs);
    EXPECT_EQ(gs->AverageSamples, c.samplesAfter);
    int sum = 0;
    for (int k = 1; k <= AverageBins; ++k) sum += gs->AverageHistogram[k];
    EXPECT_EQ(sum, c.countsAdded);
  }
}

TEST(AverageHistogram, BarsShowTheMeanCountPerAccumulation) {
  struct Bin {
    int bin, count, top;
  };
  // 10 particles, 100 samples, 25 pixels per particle: h = 2.5 n.
  // 2.5 -> 2, 7.5 -> 8, 227.5 -> 228, 230 -> full; empty bins draw nothing.
  const Bin bins[] = {{1, 1, 228}, {2, 3, 222}, {3, 0, -1}, {30, 91, 2}, {59, 92, 1}, {60, 100, 1}};
  auto gs = MakeGas(10);
  gs->AverageScale = 25.0f;
  gs->AverageSamples = 100;
  for (const Bin& b : bins) gs->AverageHistogram[b.bin] = b.count;
  auto cv = FilledCanvas(Magenta);
  DrawAverageHistogram(*gs, *cv);
  for (const Bin& b : bins) {
    const int x = 340 + 5 * (b.bin - 1);
    for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(BarTop(*cv, x + dx, Yellow), b.top) << b.bin;
    EXPECT_EQ(cv->At(x + 4, 230), DarkGray) << "gap after bin " << b.bin;
  }
  for (int x = 340; x <= 639; ++x) EXPECT_EQ(cv->At(x, 0), Black);
  EXPECT_EQ(cv->At(339, 0), Magenta);
}

TEST(AverageHistogram, NoSamplesYetShowsAnEmptyChart) {
  auto gs = MakeGas(10);
  gs->TheoryOn = false;
  auto cv = FilledCanvas(Magenta);
  DrawAverageHistogram(*gs, *cv);
  for (int y = 1; y <= 230; ++y)
    for (int x = 340; x < ScreenWidth; ++x) ASSERT_EQ(cv->At(x, y), DarkGray);
}
