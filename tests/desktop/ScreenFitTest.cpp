// The program's screen in a drawing area: where it is shown at each scale mode, and the
// modes' names as the command line gives them.
#include <gtest/gtest.h>

#include "desktop/Fit.h"

using namespace idealgas;

namespace {

TEST(ScreenFit, WholeAndFillOnEveryKindOfDisplay) {
  struct Row {
    int w, h;  // the drawing area
    ScaleMode mode;
    ShownRect shown;
  } rows[] = {
      // A projector's 1366 x 768: no whole factor fills the height.
      {1366, 768, ScaleMode::Fill, {171, 0, 1024, 768}},
      {1366, 768, ScaleMode::Whole, {363, 144, 640, 480}},
      // 16:10: 800 * 4 / 3 = 1066.67, the width rounded down.
      {1280, 800, ScaleMode::Fill, {107, 0, 1066, 800}},
      {1280, 800, ScaleMode::Whole, {320, 160, 640, 480}},
      {1920, 1080, ScaleMode::Fill, {240, 0, 1440, 1080}},
      {1920, 1080, ScaleMode::Whole, {320, 60, 1280, 960}},
      // Exact multiples: both modes alike.
      {640, 480, ScaleMode::Fill, {0, 0, 640, 480}},
      {640, 480, ScaleMode::Whole, {0, 0, 640, 480}},
      {1280, 960, ScaleMode::Fill, {0, 0, 1280, 960}},
      {1280, 960, ScaleMode::Whole, {0, 0, 1280, 960}},
      {1920, 1440, ScaleMode::Whole, {0, 0, 1920, 1440}},
      // Taller than 4:3: black above and below.
      {1280, 1024, ScaleMode::Fill, {0, 32, 1280, 960}},
      {1280, 1024, ScaleMode::Whole, {0, 32, 1280, 960}},
      {1000, 1000, ScaleMode::Fill, {0, 125, 1000, 750}},
      {1000, 1000, ScaleMode::Whole, {180, 260, 640, 480}},
      // Just short of twice the screen: a whole factor of 1.
      {1279, 959, ScaleMode::Whole, {319, 239, 640, 480}},
      {1279, 959, ScaleMode::Fill, {0, 0, 1278, 959}},
      {641, 481, ScaleMode::Whole, {0, 0, 640, 480}},
      // Smaller than the screen: shrunk to fit in either mode.
      {320, 240, ScaleMode::Whole, {0, 0, 320, 240}},
      {320, 240, ScaleMode::Fill, {0, 0, 320, 240}},
      {800, 400, ScaleMode::Whole, {133, 0, 533, 400}},
      {600, 600, ScaleMode::Fill, {0, 75, 600, 450}},
      {1, 1, ScaleMode::Whole, {0, 0, 1, 0}},
      {0, 0, ScaleMode::Fill, {0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    const ShownRect s = ScreenRect(r.w, r.h, r.mode);
    const ShownRect& e = r.shown;
    EXPECT_EQ(s, e) << r.w << "x" << r.h << (r.mode == ScaleMode::Fill ? " fill" : " whole") << ": "
                    << s.W << "x" << s.H << " at " << s.X << "," << s.Y << ", not " << e.W << "x"
                    << e.H << " at " << e.X << "," << e.Y;
    // Always wholly inside, and at the screen's shape to within a pixel.
    EXPECT_TRUE(s.X >= 0 && s.Y >= 0 && s.X + s.W <= r.w && s.Y + s.H <= r.h) << r.w << "x" << r.h;
    EXPECT_LE(std::abs(s.W * 3 - s.H * 4), 4) << r.w << "x" << r.h;
  }
}

TEST(ScreenFit, TheModesByName) {
  const struct {
    const char* name;
    std::optional<ScaleMode> mode;
  } rows[] = {
      {"fill", ScaleMode::Fill}, {"whole", ScaleMode::Whole}, {"", std::nullopt},
      {"Fill", std::nullopt},    {"whole ", std::nullopt},    {"integer", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(ScaleModeFromName(r.name), r.mode) << "'" << r.name << "'";
}

}  // namespace
