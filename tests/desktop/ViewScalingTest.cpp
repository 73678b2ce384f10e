// The box view's window: where its canvas is shown in the window, and which of its pixels
// a click or a touch lands on, the scaling undone.
#include <gtest/gtest.h>

#include "desktop/SdlViewWindow.h"

using namespace idealgas;

namespace {

TEST(ViewScaling, TheCanvasFitsTheWindowAtItsAspectCentred) {
  struct Row {
    int w, h;  // the window's drawing area
    ShownRect shown;
  } rows[] = {
      {960, 960, {0, 0, 960, 960}},     // its own size
      {480, 480, {0, 0, 480, 480}},     // half
      {1200, 960, {120, 0, 960, 960}},  // wider: black left and right
      {960, 1000, {0, 20, 960, 960}},   // taller: black above and below
      {641, 480, {80, 0, 480, 480}},
  };
  for (const Row& r : rows) {
    const ShownRect s = FitRect(960, 960, r.w, r.h);
    EXPECT_EQ(s.X, r.shown.X) << r.w << "x" << r.h;
    EXPECT_EQ(s.Y, r.shown.Y) << r.w << "x" << r.h;
    EXPECT_EQ(s.W, r.shown.W) << r.w << "x" << r.h;
    EXPECT_EQ(s.H, r.shown.H) << r.w << "x" << r.h;
  }
}

TEST(ViewScaling, AClickLandsOnTheCanvasPixelUnderIt) {
  struct Row {
    ShownRect shown;
    double x, y;  // in the drawing area
    bool on;
    int px, py;
  } rows[] = {
      {{0, 0, 960, 960}, 130, 630, true, 130, 630},      // at its own size
      {{0, 0, 960, 960}, 130.9, 630.2, true, 130, 630},  // within the pixel
      {{0, 0, 480, 480}, 65, 315, true, 130, 630},       // half as large
      {{0, 0, 480, 480}, 65.6, 315.6, true, 131, 631},
      {{120, 0, 960, 960}, 250, 630, true, 130, 630},  // letterboxed
      {{120, 0, 960, 960}, 119, 630, false, 0, 0},     // on the black beside it
      {{120, 0, 960, 960}, 1080, 630, false, 0, 0},    // just past its right edge
      {{0, 20, 960, 960}, 959, 979, true, 959, 959},   // its last pixel
      {{0, 20, 960, 960}, 500, 10, false, 0, 0},
      {{0, 0, 0, 0}, 0, 0, false, 0, 0},  // not shown at all
  };
  for (const Row& r : rows) {
    int px = -1, py = -1;
    EXPECT_EQ(CanvasPixel(r.shown, 960, 960, r.x, r.y, px, py), r.on) << r.x << "," << r.y;
    if (r.on) {
      EXPECT_EQ(px, r.px) << r.x << "," << r.y;
      EXPECT_EQ(py, r.py) << r.x << "," << r.y;
    }
  }
}

}  // namespace
