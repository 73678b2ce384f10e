/*
 * Encodes canvases as PNG through libpng, and decodes a PNG back to palette indices. Both writers
 * collect the encoded bytes in a string and hand it to ReplaceFile only once libpng has finished,
 * so an encoding error never touches the file. The reader has libpng convert the picture to RGB
 * rows, then looks each pixel up in Palette. An error inside libpng comes back through OnError to
 * the setjmp of the function at work, which frees the libpng structs and reports the kept message.
 */
#include "desktop/Png.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "desktop/FileReplace.h"

namespace idealgas {

namespace {

// Closes the file on each way out of ReadPng, so the error returns need not do it.
struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

// libpng writes into memory; the file is replaced with the whole of it at the end.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the string that the writer registered with png_set_write_fn.
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
void FlushNothing(png_structp) {}

// libpng reports errors by longjmp; the message is kept for the caller.
void OnError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  // libpng requires that its error handler does not return.
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const Canvas& cv, const std::string& path, std::string& error) {
  return WritePng(cv, path, error, PngArea{});
}

bool WritePng(const Canvas& cv, const std::string& path, std::string& error, const PngArea& area) {
  // Checked before any work: the rows are read straight from cv.Pixels, and Transparent indexes
  // the 16 entries of alpha below.
  if (area.Width < 1 || area.Width > ScreenWidth || area.Height < 1 || area.Height > ScreenHeight ||
      area.Transparent < -1 || area.Transparent > 15) {
    error = "no such part of the screen for " + path;
    return false;
  }
  std::string bytes, pngError;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failures, as it stays null when png could not be made.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory writing " + path;
    return false;
  }
  png_color colours[16];
  for (int k = 0; k < 16; ++k) {
    // A palette entry is 0xRRGGBB, and each cast keeps the low byte: 0x55AAFF >> 8 is 0x55AA,
    // which gives green 0xAA.
    colours[k].red = png_byte(Palette[k] >> 16);
    colours[k].green = png_byte(Palette[k] >> 8);
    colours[k].blue = png_byte(Palette[k]);
  }
  // A libpng error after this point resumes here with a nonzero value. The strings are made
  // earlier, so the jump passes over no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": " + pngError;
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(area.Width), png_uint_32(area.Height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_byte alpha[16];
  if (area.Transparent >= 0) {  // opaque up to the transparent colour, which ends the table
    // With Transparent 3 the table is 255, 255, 255, 0. PNG takes colours past its end as opaque,
    // so four entries are enough.
    for (int k = 0; k < area.Transparent; ++k) alpha[k] = 255;
    alpha[area.Transparent] = 0;
    png_set_tRNS(png, info, alpha, area.Transparent + 1, nullptr);
  }
  png_write_info(png, info);
  // A canvas row holds one index per byte, as 8-bit palette rows do; libpng takes only the first
  // Width of them.
  for (int y = 0; y < area.Height; ++y) png_write_row(png, cv.Pixels[y].data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return ReplaceFile(path, bytes, error);
}

bool WritePng(const RgbCanvas& cv, const std::string& path, std::string& error) {
  if (cv.Width < 1 || cv.Height < 1) {
    error = "nothing to write to " + path + ": the view has no pixels";
    return false;
  }
  std::string bytes, pngError;
  // One row of three bytes per pixel, used again for each line and allocated before setjmp so that
  // a jump cannot skip its release.
  std::vector<png_byte> row(size_t(cv.Width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory writing " + path;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": " + pngError;
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(cv.Width), png_uint_32(cv.Height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < cv.Height; ++y) {
    for (int x = 0; x < cv.Width; ++x) {
      const uint32_t c = cv.At(x, y);
      // Split by shifts, so the order red, green, blue in the file does not depend on the
      // machine's byte order.
      row[3 * size_t(x)] = png_byte(c >> 16);
      row[3 * size_t(x) + 1] = png_byte(c >> 8);
      row[3 * size_t(x) + 2] = png_byte(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return ReplaceFile(path, bytes, error);
}

bool ReadPng(const std::string& path, Canvas& out, std::string& error) {
  File file;
  file.f = std::fopen(path.c_str(), "rb");
  if (!file.f) {
    error = "cannot open " + path;
    return false;
  }
  std::string pngError;
  // The buffers have the fixed screen size, which is why the picture's size is checked before any
  // row is read.
  std::vector<png_byte> rgb(size_t(ScreenWidth) * ScreenHeight * 3);
  std::vector<png_bytep> rows(ScreenHeight);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory reading " + path;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "cannot read " + path + ": " + pngError;
    return false;
  }
  png_init_io(png, file.f);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width != png_uint_32(ScreenWidth) || height != png_uint_32(ScreenHeight)) {
    png_destroy_read_struct(&png, &info, nullptr);
    error =
        path + " is " + std::to_string(width) + " x " + std::to_string(height) + ", not 640 x 480";
    return false;
  }
  // Whatever the file's colour type: 8-bit RGB rows.
  png_set_expand(png);
  // Expanding turns palette and low-depth grey pixels into 8-bit ones and a transparent colour
  // into an alpha channel, which strip_alpha then drops. A pixel written as transparent thus reads
  // back as its own colour.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Must follow the conversions: it makes png_get_rowbytes report the converted row.
  png_read_update_info(png, info);
  // Each row pointer below has room for just 1920 bytes, so a longer row would run into the next
  // one or past the buffer.
  if (png_get_rowbytes(png, info) != size_t(ScreenWidth) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": unexpected row layout";
    return false;
  }
  for (int y = 0; y < ScreenHeight; ++y) rows[y] = &rgb[size_t(y) * ScreenWidth * 3];
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels fails too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  // Collected apart from out, so that a foreign colour found late leaves the canvas unchanged.
  std::vector<uint8_t> indices(size_t(ScreenWidth) * ScreenHeight);
  for (size_t k = 0; k < indices.size(); ++k) {
    uint32_t c = uint32_t(rgb[3 * k]) << 16 | uint32_t(rgb[3 * k + 1]) << 8 | rgb[3 * k + 2];
    int index = -1;
    for (int i = 0; i < 16; ++i)
      if (Palette[i] == c) index = i;
    if (index < 0) {
      char where[96];
      // The position comes from the running index: k = 1290 is pixel (10, 2).
      std::snprintf(where, sizeof where, ": pixel (%d, %d) has colour %06X, not a screen colour",
                    int(k % ScreenWidth), int(k / ScreenWidth), unsigned(c));
      error = path + where;
      return false;
    }
    indices[k] = uint8_t(index);
  }
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) out.Pixels[y][x] = indices[size_t(y) * ScreenWidth + x];
  return true;
}

}  // namespace idealgas
