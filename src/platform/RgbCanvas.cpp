/*
 * Holds a picture of 32-bit colours as one row-major array, which Resize allocates and Clear and
 * Bar fill.
 */
#include "platform/RgbCanvas.h"

#include <algorithm>

namespace idealgas {

void RgbCanvas::Resize(int w, int h) {
  // Negative sizes become 0. With Height 0, Bar clips y2 to -1 and its loop does not run.
  Width = std::max(w, 0);
  Height = std::max(h, 0);
  Pixels.assign(std::size_t(Width) * Height, 0);
}

void RgbCanvas::Clear(uint32_t colour) { std::fill(Pixels.begin(), Pixels.end(), colour); }

void RgbCanvas::Bar(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width - 1);
  y2 = std::min(y2, Height - 1);
  for (int y = y1; y <= y2; ++y)
    std::fill_n(Pixels.begin() + std::size_t(y) * Width + x1, std::max(x2 - x1 + 1, 0), colour);
}

}  // namespace idealgas
