/*
 * Draws bars and lines as palette indices into rows of pixels and keeps the state that later calls
 * read. SetColor feeds Line, SetFillStyle feeds Bar, and SetTextStyle feeds TextWidth, which in
 * turn moves the position in OutText. Both colour setters keep the low four bits, the index range
 * of Palette.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace idealgas {

const std::array<uint32_t, 16> Palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void Canvas::ClearDevice() {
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
  for (int y = y1; y <= y2; ++y)
    std::fill(Pixels[y].begin() + x1, Pixels[y].begin() + x2 + 1, uint8_t(FillColor));
}

void Canvas::Line(long x1, long y1, long x2, long y2) {
  // Placeholder walk; the platform layer replaces it with a clipped one.
  long dx = std::labs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  long dy = -std::labs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // dy is held negative, so err starts at the difference of the two lengths. From (0,0) to (4,2)
  // it starts at 2 and the walk visits (1,1), (2,1), (3,2), (4,2).
  long err = dx + dy;
  for (;;) {
    if (x1 >= 0 && x1 < ScreenWidth && y1 >= 0 && y1 < ScreenHeight)
      Pixels[y1][x1] = uint8_t(Color);
    if (x1 == x2 && y1 == y2) break;
    // Taken once before either update, so both tests see the same error and one pass can step
    // diagonally.
    long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

void Canvas::MoveTo(int x, int y) {
  CurX = x;
  CurY = y;
}

void Canvas::OutTextXY(int, int, std::string_view) {
  // Placeholder: glyphs are painted once the fonts are in.
}

void Canvas::OutText(std::string_view text) {
  OutTextXY(CurX, CurY, text);
  // Vertical text leaves the position where it was.
  if (Direction == HorizDir) CurX += TextWidth(text);
}

void Canvas::SetTextStyle(int font, int direction, int size) {
  Font = font;
  Direction = direction;
  CharSize = size;
}

int Canvas::TextWidth(std::string_view text) const { return int(text.size()) * 8 * CharSize; }

int CentredX(const Canvas& cv, int m, std::string_view text) {
  return m - int(std::nearbyint(cv.TextWidth(text) / 2.0));
}

}  // namespace idealgas
