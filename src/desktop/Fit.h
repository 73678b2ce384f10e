// Where a window shows its canvas: the rectangle of the window's drawing area that the
// canvas is scaled into, the rest black.  Pure arithmetic, for the windows and their tests.
#pragma once

#include <optional>
#include <string_view>

namespace idealgas {

// A rectangle of a window's drawing area, in its pixels.
struct ShownRect {
  int X, Y, W, H;
  friend bool operator==(const ShownRect&, const ShownRect&) = default;
};

// Where a canvas of cw x ch pixels is shown in a window's drawing area of w x h pixels:
// the largest rectangle of its shape that fits, centred.
ShownRect FitRect(int cw, int ch, int w, int h);

// The canvas's pixel under the point (x, y) of the drawing area (fractions of a pixel
// allowed), the canvas shown in `shown`; false outside it.
bool CanvasPixel(const ShownRect& shown, int cw, int ch, double x, double y, int& px, int& py);

// How the program's 640 x 480 screen is scaled in full screen: by the largest whole
// factor that fits (every canvas pixel a square of screen pixels), or as large as its
// 4:3 shape fits (a display whose height is no whole multiple of 480 filled from top to
// bottom, some canvas pixels one screen pixel wider or taller than others).
enum class ScaleMode { Whole, Fill };

// The mode named "whole" or "fill"; nothing for any other name.
std::optional<ScaleMode> ScaleModeFromName(std::string_view name);

// Where the 640 x 480 screen is shown in a drawing area of w x h pixels: Whole, the
// largest whole factor that fits, centred; Fill, the largest 4:3 rectangle that fits,
// centred.  An area smaller than the screen shows it shrunk to fit in either mode (a
// factor of 1 would cut its edges off).
ShownRect ScreenRect(int w, int h, ScaleMode mode);

}  // namespace idealgas
