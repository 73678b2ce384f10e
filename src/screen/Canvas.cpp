#include "screen/Canvas.h"

#include <algorithm>
#include <cmath>

#include "numeric/WideDivision.h"
#include "screen/Fonts.h"

namespace idealgas {

const std::array<uint32_t, 16> Palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// Wide enough for products of any two long coordinates.
using Wide = wide::I128;

Wide FloorDiv(Wide n, Wide d) { return wide::FloorDiv(n, d); }  // d > 0
Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }
Wide Abs(Wide v) { return v < 0 ? -v : v; }

// The pixels of a Bresenham walk along its major axis: step i = 0..a moves the
// major coordinate by one and the minor coordinate to floor((2 b i + a) / (2 a)),
// a = |major delta| >= b = |minor delta|.  (This is exactly the walk in which the
// error term decides both axes each step: on the major axis it always steps, and
// the minor axis steps when the error has reached half a pixel.)  Only the steps
// whose pixel lies within [majLo, majHi] x [minLo, minHi] are visited; the first
// of them is found by division, not by walking.
template <class Plot>
void ClippedWalk(Wide maj0, Wide min0, int sMaj, int sMin, Wide a, Wide b, Wide majLo, Wide majHi,
                 Wide minLo, Wide minHi, Plot plot) {
  // Step range allowed by the major axis: maj0 + sMaj * i in [majLo, majHi].
  Wide iLo = sMaj > 0 ? majLo - maj0 : maj0 - majHi;
  Wide iHi = sMaj > 0 ? majHi - maj0 : maj0 - majLo;
  // Minor offsets allowed: min0 + sMin * j in [minLo, minHi].
  Wide jLo = sMin > 0 ? minLo - min0 : min0 - minHi;
  Wide jHi = sMin > 0 ? minHi - min0 : min0 - minLo;
  iLo = std::max<Wide>(iLo, 0);
  iHi = std::min<Wide>(iHi, a);
  if (b == 0) {
    if (jLo > 0 || jHi < 0) return;
  } else {
    // j(i) >= jLo  <=>  2 b i + a >= 2 a jLo;  j(i) <= jHi  <=>  2 b i + a < 2 a (jHi + 1).
    iLo = std::max(iLo, CeilDiv(2 * a * jLo - a, 2 * b));
    iHi = std::min(iHi, FloorDiv(2 * a * (jHi + 1) - a - 1, 2 * b));
  }
  if (iLo > iHi) return;
  Wide twoA = 2 * a, twoB = 2 * b;
  Wide num = twoB * iLo + a;
  Wide j = a == 0 ? 0 : FloorDiv(num, twoA);
  Wide r = a == 0 ? 0 : num - twoA * j;
  for (Wide i = iLo; i <= iHi; ++i) {
    plot(maj0 + sMaj * i, min0 + sMin * j);
    r += twoB;
    if (r >= twoA) {
      r -= twoA;
      ++j;
    }
  }
}

// Rounds a length in quarter font units at the scale num/den to pixels, halves up.
int StrokePixels(long q, StrokeScale s) {
  Wide n = Wide(2) * q * s.Num + StrokeSub * s.Den;
  return int(FloorDiv(n, Wide(2) * StrokeSub * s.Den));
}

bool UsesStroke(const Canvas& cv) {
  return cv.Font == TriplexFont && cv.FontData && cv.FontData->StrokeLoaded;
}

int BitmapSize(const Canvas& cv) { return std::clamp(cv.CharSize, 1, 10); }

}  // namespace

void Canvas::ClearDevice() {
  Touch(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  for (auto& row : Pixels) row.fill(Black);
  CurX = CurY = 0;
}

void Canvas::SetColor(int c) { Color = c & 15; }

void Canvas::SetFillStyle(int pattern, int c) {
  FillPattern = pattern;
  FillColor = c & 15;
}

void Canvas::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  y2 = std::min(y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  Touch(x1, y1, x2, y2);
  // The empty pattern fills with the background; every other pattern counts as solid.
  uint8_t c = FillPattern == 0 ? uint8_t(Black) : uint8_t(FillColor);
  for (int y = y1; y <= y2; ++y) std::fill(Pixels[y].begin() + x1, Pixels[y].begin() + x2 + 1, c);
}

void Canvas::Line(long x1, long y1, long x2, long y2) {
  Touch(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  Wide a = Abs(Wide(x2) - x1), b = Abs(Wide(y2) - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  uint8_t c = uint8_t(Color);
  if (a >= b) {
    ClippedWalk(x1, y1, sx, sy, a, b, 0, ScreenWidth - 1, 0, ScreenHeight - 1,
                [&](Wide x, Wide y) { Pixels[size_t(y)][size_t(x)] = c; });
  } else {
    ClippedWalk(y1, x1, sy, sx, b, a, 0, ScreenHeight - 1, 0, ScreenWidth - 1,
                [&](Wide y, Wide x) { Pixels[size_t(y)][size_t(x)] = c; });
  }
}

void Canvas::MoveTo(int x, int y) {
  CurX = x;
  CurY = y;
}

void Canvas::OutTextXY(int x, int y, std::string_view text) {
  if (!FontData) return;
  const int w = TextWidth(text);
  {
    // Bounds for the watches: the bitmap font's cells exactly, the stroke font's
    // generously (its strokes may reach beyond a glyph's advance).
    const long cell = UsesStroke(*this) ? 0 : long(BitmapFont::Size) * BitmapSize(*this);
    const long reach = UsesStroke(*this) ? 40L * CharSize : 0;
    const long along = w, across = UsesStroke(*this) ? 0 : cell;
    if (Direction == VertDir)
      Touch(x - across - reach, y - reach, x + reach, y + along + reach);
    else
      Touch(x - reach, y - reach, x + along + reach, y + across + reach);
  }
  const bool vertical = Direction == VertDir;
  const uint8_t c = uint8_t(Color);

  if (UsesStroke(*this)) {
    const StrokeFont& f = FontData->Stroke;
    const StrokeScale s = StrokeScaleFor(CharSize);
    const int cap = StrokePixels(f.Baseline - f.Top, s);
    // Offsets from the text's top left in the horizontal layout, turned a quarter
    // turn for vertical text: the first character at the bottom, glyph tops to the left.
    auto toScreen = [&](long pen, StrokePoint p, long& sx, long& sy) {
      long dx = StrokePixels(pen + p.X, s), dy = StrokePixels(p.Y - f.Top, s);
      sx = vertical ? x - cap + dy : x + dx;
      sy = vertical ? y + w - 1 - dx : y + dy;
    };
    long pen = 0;  // quarter units from the text's left edge to this glyph's left bound
    for (unsigned char ch : text) {
      const StrokeGlyph& g = f.Glyphs[ch];
      for (auto& stroke : g.Strokes) {
        long ax, ay, bx, by;
        toScreen(pen - g.Left, stroke[0], ax, ay);
        if (stroke.size() == 1) Line(ax, ay, ax, ay);
        for (size_t k = 1; k < stroke.size(); ++k) {
          toScreen(pen - g.Left, stroke[k], bx, by);
          Line(ax, ay, bx, by);
          ax = bx;
          ay = by;
        }
      }
      pen += g.Right - g.Left;
    }
    return;
  }

  const BitmapFont& f = FontData->Bitmap;
  const int n = BitmapSize(*this);
  const int cell = BitmapFont::Size * n;
  auto put = [&](long dx, long dy) {
    long sx = vertical ? x - (cell - 1) + dy : x + dx;
    long sy = vertical ? y + w - 1 - dx : y + dy;
    if (sx >= 0 && sx < ScreenWidth && sy >= 0 && sy < ScreenHeight) Pixels[sy][sx] = c;
  };
  long left = 0;
  for (unsigned char ch : text) {
    if (f.Present[ch]) {
      const auto& rows = f.Glyphs[ch];
      for (int r = 0; r < BitmapFont::Size; ++r)
        for (int col = 0; col < BitmapFont::Size; ++col)
          if (rows[r] & (0x80 >> col))
            for (int v = 0; v < n; ++v)
              for (int u = 0; u < n; ++u) put(left + col * n + u, r * n + v);
    }
    left += cell;
  }
}

void Canvas::OutText(std::string_view text) {
  OutTextXY(CurX, CurY, text);
  if (Direction == HorizDir) CurX += TextWidth(text);
}

void Canvas::SetTextStyle(int font, int direction, int size) {
  Direction = direction == VertDir ? VertDir : HorizDir;
  if (font == TriplexFont && FontData && FontData->StrokeLoaded) {
    Font = TriplexFont;
    CharSize = std::clamp(size, 1, 10);
  } else if (font == DefaultFont) {
    Font = DefaultFont;
    CharSize = std::clamp(size, 1, 10);
  } else {
    // A stroke font that is not there: the 8 x 8 font at its own size stands in.
    Font = DefaultFont;
    CharSize = 1;
  }
}

int Canvas::TextWidth(std::string_view text) const {
  if (UsesStroke(*this)) {
    const StrokeFont& f = FontData->Stroke;
    long units = 0;
    for (unsigned char ch : text) units += f.Glyphs[ch].Right - f.Glyphs[ch].Left;
    return StrokePixels(units, StrokeScaleFor(CharSize));
  }
  return int(text.size()) * BitmapFont::Size * BitmapSize(*this);
}

int CentredX(const Canvas& cv, int m, std::string_view text) {
  return m - int(std::nearbyint(cv.TextWidth(text) / 2.0));
}

}  // namespace idealgas
