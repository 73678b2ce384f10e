// The run loop repaints a histogram only where its bars moved.  That must give the
// picture of a full paint after any sequence of events, scale and theory changes,
// and whatever else was drawn into the chart meanwhile.
#include <gtest/gtest.h>

#include <random>

#include "ChartTestUtil.h"
#include "TestFonts.h"
#include "charts/EnergyBins.h"

using namespace idealgas;
using namespace idealgas::charttest;

TEST(Repaint, GivesThePictureOfAFullPaint) {
  auto ref = MakeGas(300), fast = MakeGas(300);
  auto cache = std::make_unique<ChartCache>();
  Canvas cvRef = test::FontCanvas(), cvFast = test::FontCanvas();
  std::mt19937 rng(99);
  std::normal_distribution<float> speed(0, 480);
  for (int i = 1; i <= 300; ++i)
    for (int k = 0; k < 3; ++k) ref->Particles[i].Vel[k] = fast->Particles[i].Vel[k] = speed(rng);
  ref->AveragingOn = fast->AveragingOn = true;
  RebuildEnergyBins(*fast, cache->Bins);

  for (int event = 1; event <= 600; ++event) {
    // A pair collision: two particles with new velocities.
    for (int i : {int(rng() % 300) + 1, int(rng() % 300) + 1}) {
      for (int k = 0; k < 3; ++k) ref->Particles[i].Vel[k] = fast->Particles[i].Vel[k] = speed(rng);
      RefreshEnergyBins(*fast, cache->Bins, int16_t(i), 0);
    }
    AccumulateAverage(*ref);
    AccumulateAverage(*fast, *cache);
    if (event % 97 == 0) {  // what the keys change
      for (GasState* gs : {ref.get(), fast.get()}) {
        gs->TheoryOn = !gs->TheoryOn;
        gs->CurrentScale *= 0.75f;
        gs->AverageScale *= 1.25f;
      }
    }
    if (event % 61 == 0) {  // something else drawn across both charts
      for (Canvas* cv : {&cvRef, &cvFast}) {
        cv->SetFillStyle(SolidFill, White);
        cv->Bar(100, 100, 400, 110);
        cv->SetColor(LightRed);
        cv->Line(0, 239, 639, 0);
      }
    }
    DrawCurrentHistogram(*ref, cvRef);
    DrawCurrentHistogram(*fast, *cache, cvFast);
    DrawAverageHistogram(*ref, cvRef);
    DrawAverageHistogram(*fast, *cache, cvFast);
    ASSERT_TRUE(cvRef.Pixels == cvFast.Pixels) << "event " << event;
    ASSERT_EQ(cvRef.Color, cvFast.Color);
    ASSERT_EQ(cvRef.FillColor, cvFast.FillColor);
  }
}
