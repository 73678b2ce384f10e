// Where the box view opens: at a whole multiple of its canvas, beside the program's
// window (made smaller where that makes room), below it, or off the display's edge where
// nothing else fits, and never over it.
#include <gtest/gtest.h>

#include "desktop/ViewPlace.h"

using namespace idealgas;

namespace {

bool Overlap(const WindowRect& a, const WindowRect& b, const WindowFrame& f) {
  const int fw = f.Left + f.Right, fh = f.Top + f.Bottom;
  return a.X < b.X + b.W + fw && b.X < a.X + a.W + fw && a.Y < b.Y + b.H + fh &&
         b.Y < a.Y + a.H + fh;
}

TEST(ViewPlace, BesideBelowOrOffTheEdgeNeverOver) {
  const struct Case {
    const char* name;
    WindowRect usable, main;
    WindowFrame frame;
    WindowRect wantMain, wantView;
    bool inside;
  } cases[] = {
      // The program's window at 2 x 640 x 480 leaves 960 beside it: kept.
      {"2240 x 1024",
       {0, 0, 2240, 1024},
       {480, 32, 1280, 960},
       {},
       {0, 32, 1280, 960},
       {1280, 32, 960, 960},
       true},
      // 1280 beside leaves too little: the program's window at 640 x 480, both centred.
      {"1920 x 1080",
       {0, 0, 1920, 1080},
       {320, 60, 1280, 960},
       {},
       {160, 60, 640, 480},
       {800, 60, 960, 960},
       true},
      // Frames and a panel: the usable area below the panel, the frames kept apart.
      {"1920 x 1080, frames",
       {0, 40, 1920, 1040},
       {320, 60, 1280, 960},
       {30, 2, 2, 2},
       {158, 70, 640, 480},
       {802, 70, 960, 960},
       true},
      // The program's window at 4 x keeps its size: the canvas fits beside it once.
      {"3840 x 2160",
       {0, 0, 3840, 2160},
       {640, 120, 2560, 1920},
       {},
       {160, 120, 2560, 1920},
       {2720, 120, 960, 960},
       true},
      // Room for twice the canvas beside the program's window.
      {"4480 x 2160",
       {0, 0, 4480, 2160},
       {0, 0, 640, 480},
       {},
       {960, 0, 640, 480},
       {1600, 0, 1920, 1920},
       true},
      // Below: tall and narrow.
      {"1200 x 1600",
       {0, 0, 1200, 1600},
       {280, 0, 640, 480},
       {},
       {280, 80, 640, 480},
       {120, 560, 960, 960},
       true},
      // No room at all: right of the program's window, cut off at the display's edge.
      {"1366 x 768",
       {0, 0, 1366, 768},
       {363, 144, 640, 480},
       {},
       {0, 0, 640, 480},
       {640, 0, 960, 960},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewPlace p = PlaceView(c.usable, c.main, c.frame, 640, 480, 960, 960);
    const auto same = [](const WindowRect& a, const WindowRect& b) {
      return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
    };
    EXPECT_TRUE(same(p.Main, c.wantMain))
        << p.Main.X << "," << p.Main.Y << " " << p.Main.W << "x" << p.Main.H;
    EXPECT_TRUE(same(p.View, c.wantView))
        << p.View.X << "," << p.View.Y << " " << p.View.W << "x" << p.View.H;
    EXPECT_EQ(p.Inside, c.inside);
    EXPECT_FALSE(Overlap(p.Main, p.View, c.frame));
    EXPECT_EQ(p.View.W % 960, 0);
    EXPECT_EQ(p.Main.W % 640, 0);
  }
}

// Of the view's layouts, standard (960 x 960) before compact (720 x 760,
// boxview/ViewLayout.h), the first that the display has room for; the first where none
// fits.
TEST(ViewPlace, TheFirstLayoutTheDisplayHasRoomFor) {
  const ViewSize layouts[] = {{960, 960}, {720, 760}};
  const struct Case {
    const char* name;
    WindowRect usable, main;
    WindowFrame frame;
    int chosen;
    bool inside;
  } cases[] = {
      {"1920 x 1080", {0, 0, 1920, 1080}, {320, 60, 1280, 960}, {}, 0, true},
      {"1200 x 1600: below", {0, 0, 1200, 1600}, {280, 0, 640, 480}, {}, 0, true},
      {"1366 x 768", {0, 0, 1366, 768}, {363, 144, 640, 480}, {}, 1, true},
      // Too little for either: the standard one, running off the display.
      {"1280 x 800", {0, 0, 1280, 800}, {320, 160, 640, 480}, {}, 0, false},
      {"1366 x 768, frames and a panel",
       {0, 28, 1366, 740},
       {363, 144, 640, 480},
       {30, 2, 2, 2},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int k = ChooseViewSize(c.usable, c.main, c.frame, 640, 480, layouts);
    EXPECT_EQ(k, c.chosen);
    const ViewPlace p = PlaceView(c.usable, c.main, c.frame, 640, 480, layouts[k].W, layouts[k].H);
    EXPECT_EQ(p.Inside, c.inside);
    if (c.chosen == 1) {  // beside the program's window, at the compact layout's own size
      EXPECT_EQ(p.View.X, p.Main.X + p.Main.W);
      EXPECT_EQ(p.View.W, 720);
      EXPECT_EQ(p.View.H, 760);
    }
  }
  EXPECT_EQ(ChooseViewSize({0, 0, 1366, 768}, {0, 0, 640, 480}, {}, 640, 480, {}), 0);
}

}  // namespace
