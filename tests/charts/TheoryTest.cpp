#include "ChartTestUtil.h"
#include "TestExtended.h"

using namespace idealgas;
using namespace idealgas::charttest;

TEST(Theory, WorkedPointsAtRoomTemperatureForAnyGas) {
  for (float molarMass : {0.004f, 0.028f, 0.1313f}) {
    auto gs = MakeGas(100, 300, molarMass);
    EXPECT_NEAR(double(TheoryHeight(*gs, X(0.5L))), 42.0, 0.05);
    EXPECT_NEAR(double(TheoryHeight(*gs, X(6.5L))), 93.4, 0.05);
    EXPECT_NEAR(double(TheoryHeight(*gs, X(59.5L))), 3.97, 0.005);
    const TheoryRows y = TheoryPoints(*gs);
    EXPECT_EQ(y[0], 188);
    EXPECT_EQ(y[6], 137);
    EXPECT_EQ(y[59], 226);
    EXPECT_EQ(*std::min_element(y.begin(), y.end()), 137);  // the seventh is the highest

    gs->ParticleCount = 1000;  // ten times higher: the first 34 points are above the chart
    const TheoryRows y10 = TheoryPoints(*gs);
    for (int a = 0; a < 34; ++a) EXPECT_LT(y10[a], 1) << a;
    EXPECT_GE(y10[34], 1);
  }
}

TEST(Theory, ColdGasPeaksFarAboveTheChart) {
  auto gs = MakeGas(2600, 8);
  const double h[] = {57724, 4888, 309, 17.9, 0.99};
  for (int a = 0; a < 5; ++a)
    EXPECT_NEAR(double(TheoryHeight(*gs, a + X(0.5L))) / h[a], 1.0, 0.003) << a;
  const TheoryRows y = TheoryPoints(*gs);
  EXPECT_EQ(y[3], 212);
  EXPECT_EQ(y[4], 229);
  for (int a = 5; a < AverageBins; ++a) EXPECT_EQ(y[a], 230);
}

TEST(Theory, PowerThreeHalves) {
  EXPECT_NEAR(double(PowerThreeHalves(X(4.0L))), 8.0, 1e-15);
  EXPECT_NEAR(double(PowerThreeHalves(X(1e-6L))), 1e-9, 1e-24);
}

// Both curves share their rows; the right one lies 320 pixels further right.  The
// visible points sit on x = base + 2 + 5a.
TEST(Theory, LeftAndRightCurvesMatchPointForPoint) {
  auto gs = MakeGas(1000);
  const TheoryRows y = TheoryPoints(*gs);
  auto cv = std::make_unique<Canvas>();
  DrawCurrentTheory(*gs, *cv);
  DrawAverageTheory(*gs, *cv);
  for (int row = 0; row < ScreenHeight; ++row)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(cv->At(x, row), cv->At(x + 320, row)) << x << "," << row;
  int visible = 0;
  for (int a = 0; a < AverageBins; ++a) {
    if (y[a] < 0) continue;
    ++visible;
    EXPECT_EQ(cv->At(22 + 5 * a, int(y[a])), LightCyan) << a;
  }
  EXPECT_EQ(visible, 60 - 34);  // the first 34 points lie above the screen
}

// The curve leaves through the top of the chart; row 0 is blackened after it.
TEST(Theory, RowZeroIsBlackAfterEitherHistogramWithTheCurveOn) {
  auto gs = MakeGas(1000);
  gs->TheoryOn = true;
  gs->AverageSamples = 1000;
  gs->AverageHistogram[10] = 100;
  auto cv = FilledCanvas(Magenta);
  DrawCurrentHistogram(*gs, *cv);
  DrawAverageHistogram(*gs, *cv);
  for (int x = 20; x < ScreenWidth; ++x)
    EXPECT_EQ(cv->At(x, 0), x <= 320 || x >= 340 ? Black : Magenta) << x;
  const TheoryRows y = TheoryPoints(*gs);
  EXPECT_EQ(cv->At(22 + 5 * 59, int(y[59])), LightCyan);
  EXPECT_EQ(cv->At(342 + 5 * 59, int(y[59])), LightCyan);
  // The segment from the 34th point (above the screen) to the 35th enters through row 1.
  bool entersTop = false;
  for (int x = 22 + 5 * 33; x <= 22 + 5 * 34; ++x) entersTop |= cv->At(x, 1) == LightCyan;
  EXPECT_TRUE(entersTop);
}

TEST(Theory, ScreenRoundingIsTheRoundingWhereDefinedAndSaturatesBeyond) {
  struct Case {
    Extended v;
    long long want;
  } cases[] = {
      {X(0.5L), 0},
      {X(1.5L), 2},
      {X(2.5L), 2},
      {X(-2.5L), -2},
      {X(229.49L), 229},
      {X(0x1p62L) - 1, (1LL << 62) - 1},
      {X(0x1p62L), 1LL << 62},
      {X(1e30L), 1LL << 62},
      {X(-1e30L), -(1LL << 62)},
      {X(HUGE_VALL), 1LL << 62},
      {X(-HUGE_VALL), -(1LL << 62)},
      {NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(chartpaint::ScreenRound(c.v), c.want) << double(c.v);

  // A curve so high that 230 - Round(h) overflowed: its rows saturate, and the screen
  // shows a line leaving the chart through its top as for any curve above the chart.
  auto gs = MakeGas(2600, 1);
  gs->AverageScale = 1e30f;
  const TheoryRows y = TheoryPoints(*gs);
  EXPECT_EQ(y[0], 230 - (1LL << 62));
  auto cv = FilledCanvas(Black);
  chartpaint::PaintTheory(y, 340, *cv);
  int cyan = 0;
  for (int r = 0; r <= 230; ++r)
    for (int x = 340; x < ScreenWidth; ++x) cyan += cv->At(x, r) == LightCyan;
  EXPECT_GT(cyan, 230) << "a line from a point far above down into the chart";
}

// The curve from its inputs alone: with bins fine enough, the expected bar heights of all
// bins add up to the particles times the pixels per particle, whatever the temperature
// and the molar mass (which cancels).  Some 41 bins per kT, 2000 bins in all; the sum's
// midpoint rule is off by 2.6e-4 of the total.
TEST(Theory, HeightsOverFineBinsAddUpToTheParticles) {
  const TheoryInputs cases[] = {
      {.Temperature = 300,
       .ParticleCount = 1000,
       .MolarMass = 0.028f,
       .BinsPerJoule = 1e22f,
       .Scale = 1},
      {.Temperature = 10,
       .ParticleCount = 2600,
       .MolarMass = 0.004f,
       .BinsPerJoule = 3e23f,
       .Scale = 1},
      {.Temperature = 999,
       .ParticleCount = 1,
       .MolarMass = 0.1313f,
       .BinsPerJoule = 3e21f,
       .Scale = 24},
  };
  for (const TheoryInputs& in : cases) {
    double sum = 0;
    for (int bin = 0; bin < 2000; ++bin) sum += double(TheoryHeight(in, bin + X(0.5L)));
    EXPECT_NEAR(sum / (in.ParticleCount * double(in.Scale)), 1.0, 1e-3) << in.Temperature;
  }
}
