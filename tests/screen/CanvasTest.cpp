// Canvas geometry: filled bars and clipped lines, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <utility>

#include "screen/Canvas.h"

namespace idealgas {
namespace {

using PixelSet = std::set<std::pair<long, long>>;

// The plain Bresenham walk, every step taken, keeping the pixels on the screen.
PixelSet ReferenceLine(long x1, long y1, long x2, long y2) {
  PixelSet on;
  long dx = std::labs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  long dy = -std::labs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    if (x1 >= 0 && x1 < ScreenWidth && y1 >= 0 && y1 < ScreenHeight) on.insert({x1, y1});
    if (x1 == x2 && y1 == y2) break;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  return on;
}

PixelSet Painted(const Canvas& cv, uint8_t colour) {
  PixelSet on;
  for (long y = 0; y < ScreenHeight; ++y)
    for (long x = 0; x < ScreenWidth; ++x)
      if (cv.At(int(x), int(y)) == colour) on.insert({x, y});
  return on;
}

struct LineCase {
  long X1, Y1, X2, Y2;
};

// Draws the line on a black canvas and compares the painted pixels inside the
// line's bounding box (every pixel the walk can reach) with the reference walk.
void ExpectLineMatchesWalk(const LineCase& c) {
  static Canvas cv;
  cv.SetColor(Yellow);
  cv.Line(c.X1, c.Y1, c.X2, c.Y2);
  long left = std::max(0L, std::min(c.X1, c.X2)), right = std::min(639L, std::max(c.X1, c.X2));
  long top = std::max(0L, std::min(c.Y1, c.Y2)), bottom = std::min(479L, std::max(c.Y1, c.Y2));
  PixelSet painted;
  for (long y = top; y <= bottom; ++y)
    for (long x = left; x <= right; ++x)
      if (cv.Pixels[y][x] != Black) {
        painted.insert({x, y});
        cv.Pixels[y][x] = Black;
      }
  EXPECT_EQ(painted, ReferenceLine(c.X1, c.Y1, c.X2, c.Y2))
      << "line (" << c.X1 << ", " << c.Y1 << ") - (" << c.X2 << ", " << c.Y2 << ")";
}

TEST(CanvasLine, ShowsExactlyTheOnScreenPixelsOfTheWholeWalk) {
  const LineCase cases[] = {
      // all octants from the middle, both ways round (ties break by direction)
      {320, 240, 400, 250},
      {320, 240, 330, 400},
      {320, 240, 310, 400},
      {320, 240, 200, 250},
      {320, 240, 200, 230},
      {320, 240, 310, 100},
      {320, 240, 330, 100},
      {320, 240, 400, 230},
      {400, 250, 320, 240},
      {330, 400, 320, 240},
      {310, 100, 320, 240},
      {200, 230, 320, 240},
      {320, 240, 420, 290},
      {320, 240, 370, 340},
      {320, 240, 220, 190},
      {320, 240, 420, 340},
      // horizontal, vertical, single points, the screen edges
      {5, 7, 600, 7},
      {9, 470, 9, 3},
      {100, 100, 100, 100},
      {-1, 5, -1, 5},
      {639, 479, 639, 479},
      {-100, 479, 700, 479},
      {0, -100, 0, 600},
      {639, 600, 639, -100},
      {-50, 0, 700, 0},
      // far end points, as the theory curve draws them
      {100, 300, 639, -60000},
      {639, -60000, 100, 300},
      {0, 479, 60000, -60000},
      {-60000, 100, 60000, 200},
      {320, 240, -1000000, 3},
      {-3, -70000, 5, 70000},
      {-70000, 480, 70000, -1},
      {641, -20000, -17, 30000},
      // wholly off the screen, or only grazing a corner
      {-10, -10, -100, 500},
      {700, 0, 800, 479},
      {-5, 5, 5, -5},
      {-6, 5, 5, -6},
      {634, 485, 645, 474},
      {-200, -1, 900, -1},
      {-1, -1, 640, 480},
      {640, -1, -1, 480},
  };
  for (const auto& c : cases) ExpectLineMatchesWalk(c);

  // Short and long lines through each corner, ends on and beside the screen: the
  // walk enters and leaves by every edge, often exactly at a half-pixel tie.
  const long corners[4][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
  const long steps[][2] = {{1, 2}, {2, 1}, {1, 3}, {3, -1}, {-2, 5}, {4, -2}, {1, 1}, {-1, 2}};
  for (auto& corner : corners)
    for (long dx = -3; dx <= 3; ++dx)
      for (long dy = -3; dy <= 3; ++dy) {
        long x = corner[0] + dx, y = corner[1] + dy;
        for (auto& s : steps)
          for (long m : {1L, 2L, 3L, 1000L, -1000L, 20000L})
            ExpectLineMatchesWalk({x, y, x + m * s[0], y + m * s[1]});
      }

  // Lines with ends in and around the screen, at every slope.
  std::mt19937 random(1234);
  std::uniform_int_distribution<long> x(-1500, 2100), y(-1200, 1700);
  for (int k = 0; k < 400; ++k) ExpectLineMatchesWalk({x(random), y(random), x(random), y(random)});
}

TEST(CanvasLine, CoordinatesAtTheLimitsOfLongDoNotOverflow) {
  static Canvas cv;
  cv.ClearDevice();
  cv.SetColor(White);
  cv.Line(0, 0, LONG_MAX, LONG_MAX);
  cv.Line(LONG_MIN, 5, LONG_MAX, 5);
  PixelSet expected;
  for (long i = 0; i < ScreenHeight; ++i) expected.insert({i, i});
  for (long x = 0; x < ScreenWidth; ++x) expected.insert({x, 5});
  EXPECT_EQ(Painted(cv, White), expected);
}

TEST(CanvasBar, FillsBothCornersInEitherOrderClipped) {
  static Canvas cv;
  struct Case {
    int X1, Y1, X2, Y2;
    int Left, Top, Right, Bottom;  // expected filled rectangle; Left > Right: none
  } cases[] = {
      {10, 20, 30, 25, 10, 20, 30, 25},
      {30, 25, 10, 20, 10, 20, 30, 25},
      {30, 20, 10, 25, 10, 20, 30, 25},
      {7, 7, 7, 7, 7, 7, 7, 7},
      {0, 150, 640, 200, 0, 150, 639, 200},
      {-20, -5, 5, 3, 0, 0, 5, 3},
      {600, 470, 700, 900, 600, 470, 639, 479},
      {640, 0, 700, 10, 1, 0, 0, 0},
      {-9, -9, -1, 300, 1, 0, 0, 0},
      {100, 480, 200, 500, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    cv.ClearDevice();
    cv.SetFillStyle(SolidFill, LightCyan);
    cv.Bar(c.X1, c.Y1, c.X2, c.Y2);
    PixelSet expected;
    for (long y = c.Top; y <= c.Bottom && c.Left <= c.Right; ++y)
      for (long x = c.Left; x <= c.Right; ++x) expected.insert({x, y});
    EXPECT_EQ(Painted(cv, LightCyan), expected)
        << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
  }
}

TEST(Canvas, StartsAndClearsToTheDefaults) {
  static Canvas cv;
  EXPECT_EQ(cv.Color, White);
  EXPECT_EQ(cv.FillPattern, SolidFill);
  EXPECT_EQ(cv.FillColor, White);
  EXPECT_EQ(cv.Font, DefaultFont);
  EXPECT_EQ(cv.Direction, HorizDir);
  EXPECT_EQ(cv.CharSize, 1);

  cv.SetFillStyle(SolidFill, Yellow);
  cv.Bar(0, 0, 639, 479);
  cv.MoveTo(100, 200);
  cv.ClearDevice();
  EXPECT_EQ(Painted(cv, Black).size(), size_t(ScreenWidth * ScreenHeight));
  EXPECT_EQ(cv.CurX, 0);
  EXPECT_EQ(cv.CurY, 0);
}

}  // namespace
}  // namespace idealgas
