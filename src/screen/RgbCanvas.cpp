/*
 * Paints bars, lines, discs and bitmap text into one array of 0xRRGGBB words, where pixel (x, y)
 * lies at y * Width + x. Resize sets Width, Height and the array's length together, and the
 * painters rely on the three agreeing. Shapes are cut to the canvas before their pixels are
 * written; Text gets this by painting through Bar.
 */
#include "screen/RgbCanvas.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "screen/Fonts.h"

namespace idealgas {

void RgbCanvas::Resize(int w, int h) {
  Width = std::max(w, 0);
  Height = std::max(h, 0);
  Pixels.assign(std::size_t(Width) * Height, 0);
}

void RgbCanvas::Clear(uint32_t colour) {
  // Black (the usual background) by the library's memset, many times quicker than a loop
  // of words where the compiler does not vectorise one.
  if (colour == 0)
    std::memset(Pixels.data(), 0, Pixels.size() * sizeof(uint32_t));
  else
    std::fill(Pixels.begin(), Pixels.end(), colour);
}

void RgbCanvas::Bar(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // The corners must be in order before this clipping. A bar wholly above or below leaves y1 > y2,
  // and no row is painted.
  x2 = std::min(x2, Width - 1);
  y2 = std::min(y2, Height - 1);
  for (int y = y1; y <= y2; ++y)
    std::fill_n(Pixels.begin() + std::size_t(y) * Width + x1, std::max(x2 - x1 + 1, 0), colour);
}

void RgbCanvas::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  // Clipped first (Liang-Barsky on the canvas rectangle), then stepped pixel by pixel
  // (Bresenham) between the rounded clipped ends.
  double t0 = 0, t1 = 1;
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  // p < 0 is an edge the line enters by, which raises t0; p > 0 one it leaves by, which lowers t1.
  // From (-5, 0) to (5, 0), the left edge has p = -10, q = -5, so t0 = 0.5 and the line starts at
  // x = 0.
  auto edge = [&](double p, double q) {  // keep the part where p t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    return t0 <= t1;
  };
  if (!edge(-dx, x1) || !edge(dx, Width - 1.0 - x1) || !edge(-dy, y1) ||
      !edge(dy, Height - 1.0 - y1))
    return;
  long ax = std::lround(x1 + t0 * dx), ay = std::lround(y1 + t0 * dy);
  const long bx = std::lround(x1 + t1 * dx), by = std::lround(y1 + t1 * dy);
  const long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const long ex = std::labs(bx - ax), ey = -std::labs(by - ay);
  // ey is negative. From (0, 0) to (4, 2), ex = 4, ey = -2 and err = 2, which paints (0,0), (1,1),
  // (2,1), (3,2), (4,2).
  long err = ex + ey;
  for (;;) {
    if (ax >= 0 && ax < Width && ay >= 0 && ay < Height)
      Pixels[std::size_t(ay) * Width + ax] = colour;
    if (ax == bx && ay == by) break;
    const long e2 = 2 * err;
    if (e2 >= ey) {
      err += ey;
      ax += sx;
    }
    if (e2 <= ex) {
      err += ex;
      ay += sy;
    }
  }
}

void RgbCanvas::Disc(double cx, double cy, double r, uint32_t colour) {
  // Written as !(r >= 0) so that a NaN radius is refused too.
  if (!(r >= 0) || !std::isfinite(cx) || !std::isfinite(cy)) return;
  // The pixels whose centres (integer coordinates) lie within r of (cx, cy).
  const int top = int(std::clamp(std::ceil(cy - r), 0.0, double(Height)));
  // The limits -1 here and Height for top make the range empty for a disc off the canvas. Clamping
  // comes before the conversion because a double outside int's range has no defined int value.
  const int bottom = int(std::clamp(std::floor(cy + r), -1.0, Height - 1.0));
  for (int y = top; y <= bottom; ++y) {
    // With r = 2.5 about (10, 10), row 12 has half = sqrt(6.25 - 4) = 1.5 and fills columns 9 to
    // 11.
    const double half = std::sqrt(std::max(r * r - (y - cy) * (y - cy), 0.0));
    const int left = int(std::clamp(std::ceil(cx - half), 0.0, double(Width)));
    const int right = int(std::clamp(std::floor(cx + half), -1.0, Width - 1.0));
    if (left <= right)
      std::fill_n(Pixels.begin() + std::size_t(y) * Width + left, right - left + 1, colour);
  }
}

void RgbCanvas::Text(int x, int y, std::string_view text, uint32_t colour, int size) {
  if (!FontData || size < 1) return;
  const BitmapFont& f = FontData->Bitmap;
  const int cell = BitmapFont::Size * size;
  for (std::size_t c = 0; c < text.size(); ++c) {
    const auto ch = static_cast<unsigned char>(text[c]);
    // A character without a glyph still takes up its cell, since left is worked out from the index
    // c.
    if (!f.Present[ch]) continue;
    const long left = x + long(c) * cell;
    for (int row = 0; row < BitmapFont::Size; ++row)
      for (int col = 0; col < BitmapFont::Size; ++col)
        if (f.Glyphs[ch][row] & (0x80 >> col))
          Bar(int(left + col * size), y + row * size, int(left + col * size + size - 1),
              y + row * size + size - 1, colour);
  }
}

}  // namespace idealgas
