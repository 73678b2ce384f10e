// idealgas-icon SIZE FILE: paints the program's icon, SIZE x SIZE pixels (16..256),
// with the screen's own canvas and colours, and writes it as a PNG with a transparent
// surround.  Run by the build for each size of the icon theme.
//
// The picture is the program's run screen in small: the averaged energy histogram of
// a relaxed gas in yellow on the grey chart area, the Maxwell-Boltzmann curve in light
// cyan over it, and two molecules flying through the empty upper right of the chart.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "screen/Canvas.h"
#include "desktop/Png.h"

using namespace idealgas;

namespace {

constexpr int Surround = Magenta;  // written as transparent; used nowhere in the picture

// The energy density of the Maxwell-Boltzmann distribution, E in units of kT.
double EnergyDensity(double e) {
  return 2.0 / std::sqrt(std::numbers::pi) * std::sqrt(e) * std::exp(-e);
}

// Fills the pixels whose centres lie inside the circle (centre and radius in pixels).
void Disc(Canvas& cv, double cx, double cy, double r, int colour) {
  cv.SetFillStyle(SolidFill, colour);
  for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y) {
    const double dy = y + 0.5 - cy;
    if (dy * dy > r * r) continue;
    const double half = std::sqrt(r * r - dy * dy);
    const int x1 = int(std::ceil(cx - half - 0.5)), x2 = int(std::floor(cx + half - 0.5));
    if (x1 <= x2) cv.Bar(x1, y, x2, y);
  }
}

// Fills the square of side s from (at, at) with corners rounded to radius r.
void RoundedSquare(Canvas& cv, int at, int s, double r, int colour) {
  cv.SetFillStyle(SolidFill, colour);
  for (int y = 0; y < s; ++y) {
    const double dy = std::fmax(0.0, std::fmax(r - (y + 0.5), (y + 0.5) - (s - r)));
    const int inset = int(std::ceil(r - std::sqrt(r * r - dy * dy) - 0.5));
    cv.Bar(at + inset, at + y, at + s - 1 - inset, at + y);
  }
}

// A molecule: a disc with a highlight towards the upper left and a trail of speed
// lines behind it, to the lower left.
void Molecule(Canvas& cv, double cx, double cy, double r, int colour, int s) {
  cv.SetColor(LightGray);
  const int lines = s >= 64 ? 3 : 2;
  for (int k = 0; k < lines; ++k) {
    const double off = (k - (lines - 1) / 2.0) * r * 0.6;
    const double x0 = cx - 0.6 * r + 0.4 * off, y0 = cy + 0.6 * r + 0.4 * off;
    cv.Line(long(std::lround(x0 - 1.8 * r)), long(std::lround(y0 + 1.0 * r)),
            long(std::lround(x0 - 0.9 * r)), long(std::lround(y0 + 0.5 * r)));
  }
  Disc(cv, cx, cy, r, colour);
  Disc(cv, cx - 0.35 * r, cy - 0.35 * r, std::fmax(0.8, 0.3 * r), White);
}

void PaintIcon(Canvas& cv, int s) {
  cv.SetFillStyle(SolidFill, Surround);
  cv.Bar(0, 0, s - 1, s - 1);
  // A black tile in a light grey rim, one pixel wide per 48 pixels of icon.
  const int rim = s / 48 > 0 ? s / 48 : 1;
  RoundedSquare(cv, 0, s, s * 0.16, LightGray);
  RoundedSquare(cv, rim, s - 2 * rim, s * 0.16 - rim, Black);

  // The chart area.
  const int left = int(std::lround(s * 0.15)), right = int(std::lround(s * 0.85)) - 1;
  const int top = int(std::lround(s * 0.17)), base = int(std::lround(s * 0.83)) - 1;
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(left, top, right, base);

  // Eight bars over the energies 0..4 kT, each the mean density of its bin; the
  // curve's peak (at kT/2) reaches nine tenths of the chart's height.
  const double emax = 4.0, peak = EnergyDensity(0.5);
  const double width = right - left + 1, height = base - top + 1;
  auto row = [&](double f) { return base + 1 - f / peak * 0.9 * height; };
  const int bins = 8, gap = s >= 64 ? s / 64 : 1;
  cv.SetFillStyle(SolidFill, Yellow);
  for (int k = 0; k < bins; ++k) {
    double mean = 0;
    for (int i = 0; i < 100; ++i) mean += EnergyDensity((k + (i + 0.5) / 100) * emax / bins) / 100;
    const int x1 = left + int(std::lround(k * width / bins)) + (k > 0 ? gap : 0);
    const int x2 = left + int(std::lround((k + 1) * width / bins)) - 1;
    const int y = int(std::lround(row(mean)));
    if (y <= base) cv.Bar(x1, y, x2, base);
  }
  cv.SetColor(LightCyan);
  const int thick = s / 48 > 0 ? s / 48 : 1;
  const int steps = s;
  for (int i = 0; i < steps; ++i) {
    const double e1 = emax * i / steps, e2 = emax * (i + 1) / steps;
    const long x1 = std::lround(left + e1 / emax * width),
               x2 = std::lround(left + e2 / emax * width);
    for (int t = 0; t < thick; ++t)
      cv.Line(x1, std::lround(row(EnergyDensity(e1))) - t, x2,
              std::lround(row(EnergyDensity(e2))) - t);
  }

  Molecule(cv, s * 0.70, s * 0.33, s * 0.085, LightRed, s);
  Molecule(cv, s * 0.58, s * 0.53, s * 0.06, LightGreen, s);
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long s = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 3 || *end != '\0' || s < 16 || s > 256) {
    std::fprintf(stderr, "usage: idealgas-icon SIZE FILE  (SIZE 16..256 pixels)\n");
    return 2;
  }
  auto cv = std::make_unique<Canvas>();
  PaintIcon(*cv, int(s));
  std::string error;
  if (!WritePng(*cv, argv[2], error, PngArea{int(s), int(s), Surround})) {
    std::fprintf(stderr, "idealgas-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
