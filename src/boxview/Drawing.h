// What the box view's parts share in drawing (BoxView.cpp, LabView.cpp): colours mixed,
// numbers as the view writes them, the panel's places.  For the picture only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "boxview/BoxView.h"
#include "boxview/Pace.h"
#include "boxview/ViewLayout.h"
#include "texts/Texts.h"

namespace idealgas::view {

// The panel beside the box in the standard layout: from column PanelLeft to the canvas's
// right edge (ViewLayout::PanelLeft, PanelRight in every layout).
constexpr int PanelLeft = BoxArea + 8;
constexpr int PanelRight = ViewWidth - 8;
constexpr int Char = 8;  // pixels per character of the 8 x 8 font
constexpr uint32_t FrameColour = 0x606060;
constexpr uint32_t BarColour = 0x3070C0;
constexpr uint32_t CurveColour = 0xFFE600;
constexpr uint32_t HeadColour = 0xFFFFFF;

// a and b mixed, f of b.
inline uint32_t Mix(uint32_t a, uint32_t b, double f) {
  auto part = [&](int shift) {
    const double x = double((a >> shift) & 0xFF) * (1 - f) + double((b >> shift) & 0xFF) * f;
    return uint32_t(std::lround(x)) << shift;
  };
  return part(16) | part(8) | part(0);
}

// A number in 4 significant digits and its unit, for the view's texts only.
inline std::string Number(double x, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4g %s", x, unit);
  return text;
}

// A figure in 4 significant digits and its unit, or the view's word for no value.
inline std::string Figure(double x, const char* unit, const BoxTexts& tx) {
  return std::isnan(x) ? std::string(tx.NotAvailable) : Number(x, unit);
}

inline std::string Cat(std::string_view a, const std::string& b) { return std::string(a) + b; }

// A text broken into lines of at most `chars` characters, at spaces where a line has one
// (the spaces at a break dropped), else inside a word.
std::vector<std::string_view> BreakLines(std::string_view text, int chars);

// The parts under the box (LabView.cpp): the buttons (the pacing's beside the box too),
// what became of the last experiment, the plots and the experiments' figures.
void DrawLabParts(RgbCanvas& cv, const ViewLayout& layout, const GasState& gs,
                  const Measurements& m, const BoxTrack& t, const PaceShown& pace,
                  const BoxTexts& tx, const LabNote& note);

}  // namespace idealgas::view
