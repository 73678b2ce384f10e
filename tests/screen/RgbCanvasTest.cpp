// The true-colour canvas of the box view: lines, discs and text, clipped at its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "TestFonts.h"
#include "desktop/Png.h"
#include "screen/RgbCanvas.h"

using namespace idealgas;

namespace {
long Painted(const RgbCanvas& cv, uint32_t colour) {
  return std::count(cv.Pixels.begin(), cv.Pixels.end(), colour);
}
}  // namespace

TEST(RgbCanvas, LinesIncludeTheirEndsAndAreClippedHoweverFarOut) {
  RgbCanvas cv;
  cv.Resize(40, 30);
  cv.Line(3, 4, 3, 4, 0xFF);
  EXPECT_EQ(Painted(cv, 0xFF), 1);
  cv.Line(2, 2, 12, 7, 0xAA);  // a shallow slope: one pixel per column
  EXPECT_EQ(Painted(cv, 0xAA), 11);
  EXPECT_EQ(cv.At(2, 2), 0xAAu);
  EXPECT_EQ(cv.At(12, 7), 0xAAu);
  cv.Clear(0);
  cv.Line(-2000000000, 10, 2000000000, 10, 0x11);  // across the whole canvas
  EXPECT_EQ(Painted(cv, 0x11), 40);
  cv.Line(-50, -50, -10, 100, 0x22);  // wholly outside
  EXPECT_EQ(Painted(cv, 0x22), 0);
}

TEST(RgbCanvas, DiscsCoverThePixelsWithinTheirRadiusClipped) {
  RgbCanvas cv;
  cv.Resize(40, 30);
  cv.Disc(10, 10, 0, 0x01);
  EXPECT_EQ(Painted(cv, 0x01), 1);
  cv.Disc(20, 15, 2, 0x02);  // |dx|,|dy| <= 2 with dx^2 + dy^2 <= 4: 13 pixels
  EXPECT_EQ(Painted(cv, 0x02), 13);
  cv.Disc(0, 0, 3, 0x03);  // a quarter and its two half axes inside
  EXPECT_EQ(Painted(cv, 0x03), 11);
  cv.Disc(1e300, -1e300, 5, 0x04);
  cv.Disc(5, 5, -1, 0x04);
  EXPECT_EQ(Painted(cv, 0x04), 0);
}

TEST(RgbCanvas, TextPaintsOnlyGlyphPixelsScaled) {
  RgbCanvas cv;
  cv.FontData = &test::TestFonts();
  cv.Resize(64, 32);
  cv.Text(0, 0, "\xdb", 0x7, 2);  // the full block: 16 x 16 pixels at size 2
  EXPECT_EQ(Painted(cv, 0x7), 16 * 16);
  cv.Text(60, 0, "\xdb\xdb", 0x8);  // clipped at the right edge
  EXPECT_EQ(Painted(cv, 0x8), 4 * 8);
}

TEST(RgbCanvas, WritesAPngOrSaysWhyNot) {
  RgbCanvas cv;
  std::string error;
  EXPECT_FALSE(WritePng(cv, "/nonexistent/none.png", error));
  EXPECT_FALSE(error.empty());
  cv.Resize(7, 5);
  cv.Bar(1, 1, 3, 3, 0x123456);
  const auto path = std::filesystem::temp_directory_path() /
                    ("idealgas-rgb-test-" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(WritePng(cv, path.string(), error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 8u);
  std::filesystem::remove(path);
  error.clear();
  EXPECT_FALSE(WritePng(cv, "/nonexistent/dir/view.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/view.png"), std::string::npos);
}
