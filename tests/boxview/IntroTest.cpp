// The box view before the first run, in every language: its texts on the canvas, none
// running off its right edge, and the run's first picture the same as without it.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "TestFonts.h"
#include "TestGas.h"
#include "boxview/BoxView.h"
#include "boxview/Intro.h"
#include "measure/Measurements.h"

using namespace idealgas;

namespace {

TEST(BoxViewIntro, EveryLanguageFitsAndTheRunsPictureReplacesIt) {
  auto gs = std::make_unique<GasState>();
  test::MakeGas(*gs, 20, 100000, 3.6e-10f, 7);
  Measurements m;
  StartMeasuring(m, *gs);
  BoxTrack t;
  StartTrack(t, *gs, m);
  for (const Texts* tx : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts}) {
    SCOPED_TRACE(tx->Box.IntroTitle);
    RgbCanvas cv;
    cv.FontData = &test::TestFonts();
    DrawBoxViewIntro(cv, *tx);
    ASSERT_EQ(cv.Width, ViewWidth);
    ASSERT_EQ(cv.Height, ViewHeight);
    // Every text is drawn, the longest ends before the right margin of 32 pixels.
    int lit = 0;
    for (int y = 0; y < cv.Height; ++y)
      for (int x = 0; x < cv.Width; ++x)
        if (cv.At(x, y) != ViewBackground) {
          ++lit;
          EXPECT_LT(x, ViewWidth - 32) << "text runs off at row " << y;
          if (x >= ViewWidth - 32) return;
        }
    EXPECT_GT(lit, 5000);
    // The run's picture drawn over it is the picture of a view that never showed it.
    RgbCanvas fresh;
    fresh.FontData = cv.FontData;
    DrawBoxView(fresh, *gs, m, t, Camera{}, PaceShown{}, 0, *tx);
    DrawBoxView(cv, *gs, m, t, Camera{}, PaceShown{}, 0, *tx);
    EXPECT_EQ(cv.Pixels, fresh.Pixels);
  }
}

}  // namespace
