// Screenshots: a canvas written as PNG reads back to the same palette indices,
// RGB screenshots of the window read too, and foreign images are refused.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/Png.h"

namespace idealgas {
namespace {

// Private to this process: other test runs may share the temporary directory.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "idealgas_png_" + std::to_string(::getpid()) + "_" + name;
}

// Writes an 8-bit RGB PNG, colour(x, y) as 0xRRGGBB, as a window screenshot would be.
void WriteRgbPng(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A fatal gtest assertion returns from the enclosing function, so this helper has to return
  // void.
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One buffer of three bytes per pixel serves for the whole image, refilled before each row is
  // written.
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y);
      // The cast keeps the low eight bits, so 0x123456 is stored as 0x12, 0x34, 0x56.
      row[3 * x] = png_byte(c >> 16);
      row[3 * x + 1] = png_byte(c >> 8);
      row[3 * x + 2] = png_byte(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST(Png, CanvasRoundTripsThroughAFile) {
  static Canvas cv, back;
  // The pattern runs through all sixteen indices and is not symmetric in x and y, so swapped axes
  // would show; (8, 5) gives (1 + 1 + 40) % 16 = 10.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) cv.Pixels[y][x] = uint8_t((x / 7 + y / 5 + x * y) % 16);
  const std::string path = TempPath("roundtrip.png");
  std::string error;
  ASSERT_TRUE(WritePng(cv, path, error)) << error;
  ASSERT_TRUE(ReadPng(path, back, error)) << error;
  EXPECT_EQ(back.Pixels, cv.Pixels);
  std::remove(path.c_str());
}

TEST(Png, ReadsRgbScreenshotsInTheScreenColours) {
  static Canvas back;
  const std::string path = TempPath("rgb.png");
  // Each pixel takes the colour of a known index, which the read must find again: (5, 4) gives 17
  // % 16 = 1.
  WriteRgbPng(path, ScreenWidth, ScreenHeight, [](int x, int y) { return Palette[(x + 3 * y) % 16]; });
  std::string error;
  ASSERT_TRUE(ReadPng(path, back, error)) << error;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(back.At(x, y), (x + 3 * y) % 16) << x << "," << y;
  std::remove(path.c_str());
}

TEST(Png, RefusesForeignImagesAndLeavesTheCanvasAlone) {
  static Canvas back;
  // A full Cyan canvas makes stray writes visible, since the refused images below are almost
  // wholly black.
  back.SetFillStyle(SolidFill, Cyan);
  back.Bar(0, 0, 639, 479);
  std::string error;
  const std::string path = TempPath("foreign.png");

  // The one odd pixel lies near the bottom, after 470 good rows, so a reader that filled the
  // canvas row by row would already have overwritten it.
  WriteRgbPng(path, ScreenWidth, ScreenHeight, [](int x, int y) { return x == 5 && y == 470 ? 0x123456u : 0u; });
  EXPECT_FALSE(ReadPng(path, back, error));
  EXPECT_NE(error.find("(5, 470)"), std::string::npos) << error;

  WriteRgbPng(path, 320, 200, [](int, int) { return 0u; });
  EXPECT_FALSE(ReadPng(path, back, error));
  EXPECT_NE(error.find("320 x 200"), std::string::npos) << error;

  EXPECT_FALSE(ReadPng("/nonexistent/shot.png", back, error));
  EXPECT_FALSE(WritePng(back, "/nonexistent/shot.png", error));
  {
    // Opening with "wb" truncates the 320 x 200 image, leaving only text without a PNG signature.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a png at all", f);
    std::fclose(f);
  }
  EXPECT_FALSE(ReadPng(path, back, error));
  // One check after all four refused reads is enough, as nothing repaints the canvas between them.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(back.At(x, y), Cyan);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace idealgas
