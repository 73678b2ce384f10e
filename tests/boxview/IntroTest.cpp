// The box view before the first run, in every language and both layouts: its texts on
// the canvas, none running off its edges, and the run's first picture the same as
// without it.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "TestFonts.h"
#include "TestGas.h"
#include "boxview/BoxView.h"
#include "boxview/Intro.h"
#include "boxview/ViewLayout.h"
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
  for (const ViewLayout& l : {StandardViewLayout(), CompactViewLayout()})
    for (const Texts* tx : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts}) {
      SCOPED_TRACE(tx->Box.IntroTitle);
      SCOPED_TRACE(l.Width);
      RgbCanvas cv;
      cv.FontData = &test::TestFonts();
      DrawBoxViewIntro(cv, l, *tx);
      ASSERT_EQ(cv.Width, l.Width);
      ASSERT_EQ(cv.Height, l.Height);
      // Every text is drawn, the longest ends before the right margin of 32 pixels, the
      // last above the bottom margin.
      int lit = 0;
      for (int y = 0; y < cv.Height; ++y)
        for (int x = 0; x < cv.Width; ++x)
          if (cv.At(x, y) != ViewBackground) {
            ++lit;
            EXPECT_LT(x, l.Width - 32) << "text runs off at row " << y;
            EXPECT_LT(y, l.Height - 32) << "text runs off at column " << x;
            if (x >= l.Width - 32 || y >= l.Height - 32) return;
          }
      EXPECT_GT(lit, 5000);
      // The run's picture drawn over it is the picture of a view that never showed it.
      RgbCanvas fresh;
      fresh.FontData = cv.FontData;
      DrawBoxView(fresh, l, *gs, m, t, Camera{}, PaceShown{}, 0, *tx);
      DrawBoxView(cv, l, *gs, m, t, Camera{}, PaceShown{}, 0, *tx);
      EXPECT_EQ(cv.Pixels, fresh.Pixels);
    }
}

}  // namespace
