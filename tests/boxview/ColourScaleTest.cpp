// The box view's colour scales as viewers without red-green vision see them: each colour
// of the scale simulated for deuteranopia and protanopia (Machado, Oliveira and Fernandes
// 2009, severity 1.0, a matrix on linear RGB), then compared in CIELAB by CIEDE2000.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "boxview/BoxView.h"
#include "measure/Measurements.h"

using namespace idealgas;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
  const char* Name;
  Matrix M;
};
constexpr Vision Visions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
};

struct Lab {
  double L, A, B;
};

double Linear(uint32_t c8) {
  const double c = c8 / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour 0xRRGGBB as `v` sees it, in CIELAB (D65 white).
Lab Seen(uint32_t rgb, const Vision& v) {
  const std::array<double, 3> in = {Linear(rgb >> 16 & 0xFF), Linear(rgb >> 8 & 0xFF),
                                    Linear(rgb & 0xFF)};
  std::array<double, 3> c{};
  for (int i = 0; i < 3; ++i)
    c[size_t(i)] = std::clamp(v.M[size_t(i)][0] * in[0] + v.M[size_t(i)][1] * in[1] +
                                  v.M[size_t(i)][2] * in[2],
                              0.0, 1.0);
  const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double rad) { return rad * 180 / M_PI; }
double Radians(double deg) { return deg * M_PI / 180; }

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double DeltaE2000(const Lab& p, const Lab& q) {
  const double c7 = std::pow((std::hypot(p.A, p.B) + std::hypot(q.A, q.B)) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.A, a2 = (1 + g) * q.A;
  const double c1 = std::hypot(a1, p.B), c2 = std::hypot(a2, q.B);
  const auto hue = [](double b, double a) {
    return a == 0 && b == 0 ? 0.0 : std::fmod(Degrees(std::atan2(b, a)) + 360, 360);
  };
  const double h1 = hue(p.B, a1), h2 = hue(q.B, a2);
  double dh = 0;
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = q.L - p.L, dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
  const double lMean = (p.L + q.L) / 2, cMean = (c1 + c2) / 2;
  double hMean = h1 + h2;
  if (c1 * c2 != 0)
    hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
            : h1 + h2 < 360          ? (h1 + h2 + 360) / 2
                                     : (h1 + h2 - 360) / 2;
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  const double turn = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cm7 = std::pow(cMean, 7);
  const double rc = 2 * std::sqrt(cm7 / (cm7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cMean, sh = 1 + 0.015 * cMean * t;
  const double rt = -std::sin(Radians(2 * turn)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

// The scale's colours from rest to 4 kT in steps of kT / 2 (the scale's marks are every kT).
constexpr int Steps = 8;
std::array<Lab, Steps + 1> ScaleSeen(EnergyScale scale, const Vision& v) {
  const double t = 300, kT = Boltzmann() * t;
  std::array<Lab, Steps + 1> seen{};
  for (int k = 0; k <= Steps; ++k)
    seen[size_t(k)] = Seen(EnergyColour(ColourScaleKT * kT * k / Steps, t, scale), v);
  return seen;
}

// The smallest difference between successive steps.
double ClosestSteps(EnergyScale scale, const Vision& v) {
  const auto seen = ScaleSeen(scale, v);
  double closest = 1e9;
  for (int k = 0; k < Steps; ++k)
    closest = std::min(closest, DeltaE2000(seen[size_t(k)], seen[size_t(k) + 1]));
  return closest;
}

}  // namespace

TEST(ColourScale, TheDifferenceMeasureIsCiede2000) {
  // Pairs of Sharma, Wu and Dalal's table of test data (2005), to four decimals.
  const struct {
    Lab p, q;
    double dE;
  } cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},  // hues 180 degrees apart: either side
      {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
  };
  for (const auto& c : cases) EXPECT_NEAR(DeltaE2000(c.p, c.q), c.dE, 5e-5);
  // White and black as the conversion has them.
  EXPECT_NEAR(Seen(0xFFFFFF, Visions[0]).L, 100, 1e-3);
  EXPECT_NEAR(Seen(0x000000, Visions[1]).L, 0, 1e-9);
}

// How far apart successive steps must be: as far as the standard scale's closest steps
// (green at 2 kT and its mix with yellow at 2.5 kT, CIEDE2000 7.0) are for normal vision,
// which the view has asked of its viewers from the start.  That is some three times the
// difference two large patches side by side need to be told apart (about 2.3), as small
// discs seen apart among others need.  The safe scale keeps to it for normal vision and
// both kinds of red-green blindness; the standard scale falls short of it for both (3.9 for
// deuteranopia, 2.1 for protanopia), its green, yellow and red seen alike.
TEST(ColourScale, TheSafeScaleStaysApartWithoutRedGreenVision) {
  const double apart = ClosestSteps(EnergyScale::Standard, Visions[0]);
  EXPECT_NEAR(apart, 7.0, 0.05);
  for (const Vision& v : Visions) {
    SCOPED_TRACE(v.Name);
    EXPECT_GE(ClosestSteps(EnergyScale::Safe, v), apart);
    if (&v != &Visions[0]) {
      EXPECT_LT(ClosestSteps(EnergyScale::Standard, v), apart);
    }
    // Lighter at every step, as a dichromat reads the scale's order.
    const auto seen = ScaleSeen(EnergyScale::Safe, v);
    for (int k = 0; k < Steps; ++k) EXPECT_LT(seen[size_t(k)].L, seen[size_t(k) + 1].L) << k;
  }
}

// The safe scale runs from its dark blue at rest to its pale yellow at 4 kT and beyond
// (the scale beside the box and the molecules drawn alike).
TEST(ColourScale, TheSafeScaleRunsFromDarkBlueToPaleYellow) {
  const double kT = Boltzmann() * 300;
  EXPECT_EQ(EnergyColour(-kT, 300, EnergyScale::Safe), 0x244F99u);
  EXPECT_EQ(EnergyColour(0, 300, EnergyScale::Safe), 0x244F99u);
  EXPECT_EQ(EnergyColour(4 * kT, 300, EnergyScale::Safe), 0xFFEFBAu);
  EXPECT_EQ(EnergyColour(100 * kT, 300, EnergyScale::Safe), 0xFFEFBAu);
  EXPECT_EQ(OtherScale(OtherScale(EnergyScale::Safe)), EnergyScale::Safe);
  EXPECT_EQ(OtherScale(EnergyScale::Standard), EnergyScale::Safe);
}
