/*
 * Fits a canvas into a drawing area in integer pixels, and maps a point of that area back to the
 * canvas pixel under it.
 */
#include "desktop/Fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "screen/Canvas.h"

namespace idealgas {

ShownRect FitRect(int cw, int ch, int w, int h) {
  if (cw <= 0 || ch <= 0) return {0, 0, w, h};
  // Compares w/cw with h/ch by cross products, 64 bits wide against overflow. 640 x 480 in 1920 x
  // 1080: 921600 > 691200, so the height limits and the result is {240, 0, 1440, 1080}.
  if (int64_t(w) * ch <= int64_t(h) * cw) {
    int dh = int(int64_t(w) * ch / cw);
    return {0, (h - dh) / 2, w, dh};
  }
  int dw = int(int64_t(h) * cw / ch);
  return {(w - dw) / 2, 0, dw, h};
}

bool CanvasPixel(const ShownRect& shown, int cw, int ch, double x, double y, int& px, int& py) {
  if (shown.W <= 0 || shown.H <= 0) return false;
  // Floor, since a cast would turn -0.5 into pixel 0.
  const double cx = std::floor((x - shown.X) * cw / shown.W);
  const double cy = std::floor((y - shown.Y) * ch / shown.H);
  if (!(cx >= 0 && cx < cw && cy >= 0 && cy < ch)) return false;
  px = int(cx);
  py = int(cy);
  return true;
}

std::optional<ScaleMode> ScaleModeFromName(std::string_view name) {
  if (name == "whole") return ScaleMode::Whole;
  if (name == "fill") return ScaleMode::Fill;
  return std::nullopt;
}

ShownRect ScreenRect(int w, int h, ScaleMode mode) {
  if (mode == ScaleMode::Fill || w < ScreenWidth || h < ScreenHeight)
    return FitRect(ScreenWidth, ScreenHeight, w, h);
  // 1920 x 1080 gives min(3, 2) = 2.
  const int s = std::min(w / ScreenWidth, h / ScreenHeight);
  return {(w - ScreenWidth * s) / 2, (h - ScreenHeight * s) / 2, ScreenWidth * s, ScreenHeight * s};
}

}  // namespace idealgas
