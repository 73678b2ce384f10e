// A canvas of any size in true colour, for the views beside the program's screen
// (the box view).  Pixels are 0xRRGGBB; nothing here knows about windows or files:
// a backend presents the pixels, a PNG writer saves them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace idealgas {

struct Fonts;  // screen/Fonts.h

struct RgbCanvas {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;     // Width * Height, row by row from the top
  const Fonts* FontData = nullptr;  // null: text is not painted

  // A canvas of w x h pixels, all black.
  void Resize(int w, int h);
  uint32_t At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
  void Clear(uint32_t colour);
  // Fills the rectangle, both corners included, given in either order; clipped.
  void Bar(int x1, int y1, int x2, int y2, uint32_t colour);
  // A 1-pixel line, end points included; clipped.
  void Line(int x1, int y1, int x2, int y2, uint32_t colour);
  // A filled disc of radius r pixels about (cx, cy); clipped.
  void Disc(double cx, double cy, double r, uint32_t colour);
  // Code page 437 text in the 8 x 8 font, its top left corner at (x, y), scaled by
  // `size` (1: 8 x 8 pixels per character); only glyph pixels are painted.
  void Text(int x, int y, std::string_view text, uint32_t colour, int size = 1);
};

}  // namespace idealgas
