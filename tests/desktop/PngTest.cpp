// Screenshots: a canvas written as PNG reads back to the same palette indices,
// RGB screenshots of the window read too, and foreign images are refused.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "desktop/Png.h"

namespace idealgas {
namespace {

// Private to this process: other test runs may share the temporary directory.
std::string TempPath(const std::string& name) {
  // The name is appended without a separator, so TempDir must already end in one.
  return ::testing::TempDir() + "idealgas_png_" + std::to_string(::getpid()) + "_" + name;
}

// Writes an 8-bit RGB PNG, colour(x, y) as 0xRRGGBB, as a window screenshot would be.
void WriteRgbPng(const std::string& path, int w, int h,
                 const std::function<uint32_t(int, int)>& colour) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT_TRUE returns from this helper only, which is why it must be void; the calling test goes
  // on.
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y);
      // The cast to a byte drops the higher bits: 0x123456 is stored as 0x12, 0x34, 0x56.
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
  // The x * y term keeps rows and columns from repeating simply, so swapped axes or shifted rows
  // would show. At (10, 10) the index is (1 + 2 + 100) % 16 = 7.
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
  // Neighbouring pixels differ and all 16 entries occur, so this also needs every Palette colour
  // to be distinct: two equal ones could not be read back as different indices.
  WriteRgbPng(path, ScreenWidth, ScreenHeight,
              [](int x, int y) { return Palette[(x + 3 * y) % 16]; });
  std::string error;
  ASSERT_TRUE(ReadPng(path, back, error)) << error;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      ASSERT_EQ(back.At(x, y), (x + 3 * y) % 16) << x << "," << y;
  std::remove(path.c_str());
}

TEST(Png, RefusesForeignImagesAndLeavesTheCanvasAlone) {
  static Canvas back;
  // A known fill, compared again after the four failed reads below; a reader that stores anything
  // before refusing would spoil it.
  back.SetFillStyle(SolidFill, Cyan);
  back.Bar(0, 0, 639, 479);
  std::string error;
  const std::string path = TempPath("foreign.png");

  // The one odd pixel lies near the bottom, so 470 good rows come first: storing rows while still
  // checking them would overwrite the cyan.
  WriteRgbPng(path, ScreenWidth, ScreenHeight,
              [](int x, int y) { return x == 5 && y == 470 ? 0x123456u : 0u; });
  EXPECT_FALSE(ReadPng(path, back, error));
  EXPECT_NE(error.find("(5, 470)"), std::string::npos) << error;

  // Every pixel is 0, as in the image above outside its odd pixel, so only the size can be the
  // reason here.
  WriteRgbPng(path, 320, 200, [](int, int) { return 0u; });
  EXPECT_FALSE(ReadPng(path, back, error));
  EXPECT_NE(error.find("320 x 200"), std::string::npos) << error;

  EXPECT_FALSE(ReadPng("/nonexistent/shot.png", back, error));
  EXPECT_FALSE(WritePng(back, "/nonexistent/shot.png", error));
  {
    // Sixteen bytes, longer than the 8-byte PNG signature, so the content is refused and not
    // merely a short file.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a png at all", f);
    std::fclose(f);
  }
  EXPECT_FALSE(ReadPng(path, back, error));
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(back.At(x, y), Cyan);
  std::remove(path.c_str());
}

// Reads any PNG as 8-bit RGBA, 0xRRGGBBAA per pixel, row by row.
std::vector<uint32_t> ReadRgba(const std::string& path, png_uint_32& w, png_uint_32& h) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_TRUE(f);
  // A function returning a value cannot use ASSERT. On this path w and h stay as the caller set
  // them, so its size checks stop it before it indexes the empty result.
  if (!f) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  // Palette entries become RGB and a transparency chunk becomes alpha; the next call supplies 0xff
  // where the image has no alpha. Both must precede png_read_update_info, which makes the rows
  // four bytes per pixel as the buffer below expects.
  png_set_expand(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  w = png_get_image_width(png, info);
  h = png_get_image_height(png, info);
  std::vector<png_byte> row(size_t(w) * 4);
  std::vector<uint32_t> out;
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    // Widening before the shift matters: a byte of 128 or more, promoted to int, would not fit
    // when shifted by 24.
    for (png_uint_32 x = 0; x < w; ++x)
      out.push_back(uint32_t(row[4 * x]) << 24 | uint32_t(row[4 * x + 1]) << 16 |
                    uint32_t(row[4 * x + 2]) << 8 | row[4 * x + 3]);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return out;
}

// The icons: a corner of the canvas, one colour see-through; every other colour
// opaque, whether its index lies below or above the transparent one.
TEST(Png, WritesACornerWithOneTransparentColour) {
  static Canvas cv;
  // Each row of the 48-pixel corner holds every index three times, so Magenta falls on 60 of its
  // 960 pixels.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) cv.Pixels[y][x] = uint8_t((x + 5 * y) % 16);
  const std::string path = TempPath("corner.png");
  std::string error;
  ASSERT_TRUE(WritePng(cv, path, error, PngArea{48, 20, Magenta})) << error;
  png_uint_32 w = 0, h = 0;
  const std::vector<uint32_t> rgba = ReadRgba(path, w, h);
  ASSERT_EQ(w, 48u);
  ASSERT_EQ(h, 20u);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 48; ++x) {
      const int c = (x + 5 * y) % 16;
      const uint32_t want = c == Magenta ? 0u : Palette[c] << 8 | 0xff;
      // Where the pixel is transparent only the alpha byte is compared, since its RGB is free;
      // elsewhere all 32 bits must match, 0x123456 becoming 0x123456ff.
      ASSERT_EQ(rgba[size_t(y) * 48 + x] & (c == Magenta ? 0xffu : ~0u), want) << x << "," << y;
    }
  // Removed before the refused calls, so that a file found at the end could only come from one of
  // them.
  std::remove(path.c_str());

  // Zero width, one past the 640 x 480 screen each way, then colour indices on either side of the
  // accepted range: 16 is one past the last palette entry.
  for (const PngArea bad : {PngArea{0, 10, -1}, PngArea{641, 10, -1}, PngArea{10, 481, -1},
                            PngArea{10, 10, 16}, PngArea{10, 10, -2}}) {
    EXPECT_FALSE(WritePng(cv, path, error, bad)) << bad.Width << " x " << bad.Height;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0);  // nothing written for a wrong area
}

}  // namespace
}  // namespace idealgas
