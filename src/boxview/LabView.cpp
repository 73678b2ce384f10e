// The parts of the box view under the box: the buttons, what became of the last
// experiment, the plots of temperature and pressure over time and of the p-V plane, and
// the experiments' figures.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>
#include <string>

#include "boxview/Controls.h"
#include "boxview/Drawing.h"
#include "boxview/LabPlots.h"

namespace idealgas {

static_assert(std::tuple_size_v<decltype(BoxTexts::ButtonLabels)> == ViewButtonCount &&
                  std::tuple_size_v<decltype(BoxTexts::ButtonKeys)> == ViewButtonCount,
              "a label and a key for every button");
static_assert(std::tuple_size_v<decltype(BoxTexts::Laws)> == int(LabLaw::Ideal) + 1,
              "a name for every law");

namespace view {

namespace {

constexpr uint32_t ButtonFace = 0x1C2228, ButtonEdge = 0x707880;
constexpr uint32_t ActiveFace = 0x305878, ActiveEdge = 0xFFFFFF;
constexpr uint32_t LawColour = 0x40D0FF;      // the law's curve beside the measured one
constexpr uint32_t AdiabatColour = 0xFF6040;  // the p-V plane's adiabat

int Round(double x) { return int(std::lround(x)); }

int TextWidth(std::string_view s) { return int(s.size()) * Char; }

// Whether a button shows something that goes on: the pause, a piston moving its way,
// thermal walls, a hole open.
bool Active(ViewButton b, const GasState& gs, const PaceShown& pace) {
  const LabState& lab = gs.Lab;
  switch (b) {
    case ViewButton::Pause: return pace.Paused;
    case ViewButton::PistonIn: return lab.PistonSpeed < 0;
    case ViewButton::PistonOut: return lab.PistonSpeed > 0;
    case ViewButton::Walls: return ThermalWallTemperature(gs) > 0;
    case ViewButton::Hole:
      return std::any_of(lab.HoleFraction.begin(), lab.HoleFraction.end(),
                         [](const Extended& a) { return a > 0; });
    default: return false;
  }
}

void DrawButtons(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const PaceShown& pace,
                 const BoxTexts& tx) {
  for (const ButtonPlace& b : ViewButtons(l)) {
    const bool active = Active(b.Button, gs, pace);
    cv.Bar(b.Left, b.Top, b.Right, b.Bottom, active ? ActiveFace : ButtonFace);
    const uint32_t edge = active ? ActiveEdge : ButtonEdge;
    cv.Line(b.Left, b.Top, b.Right, b.Top, edge);
    cv.Line(b.Left, b.Bottom, b.Right, b.Bottom, edge);
    cv.Line(b.Left, b.Top, b.Left, b.Bottom, edge);
    cv.Line(b.Right, b.Top, b.Right, b.Bottom, edge);
    const int k = int(b.Button);
    const std::string_view label =
        b.Button == ViewButton::Pause && pace.Paused ? tx.Resume : tx.ButtonLabels[size_t(k)];
    const std::string_view key = tx.ButtonKeys[size_t(k)];
    const int middle = (b.Left + b.Right + 1) / 2, centre = (b.Top + b.Bottom + 1) / 2;
    cv.Text(middle - TextWidth(label) / 2, centre - 10, label, HeadColour);
    cv.Text(middle - TextWidth(key) / 2, centre + 3, key, TextColour);
  }
}

// A range of values on a plot's axis, widened a little beyond the values taken.
struct Range {
  double Lo = std::numeric_limits<double>::infinity();
  double Hi = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    if (!std::isfinite(v)) return;
    Lo = std::min(Lo, v);
    Hi = std::max(Hi, v);
  }
  bool Empty() const { return !(Lo <= Hi); }
  void Widen() {
    if (Empty()) return;
    const double span = Hi - Lo;
    const double pad = span > 0 ? span * 0.05 : (Lo != 0 ? std::fabs(Lo) * 0.05 : 1);
    Lo -= pad;
    Hi += pad;
  }
};

struct Plot {
  int Left, Top, Right, Bottom;  // the inside of its axes
  Range X, Y;
  double PX(double x) const { return Left + (x - X.Lo) / (X.Hi - X.Lo) * (Right - Left); }
  double PY(double y) const { return Bottom - (y - Y.Lo) / (Y.Hi - Y.Lo) * (Bottom - Top); }
  bool Inside(double px, double py) const {
    return px >= Left - 0.5 && px <= Right + 0.5 && py >= Top - 0.5 && py <= Bottom + 0.5;
  }
};

// A polyline through the points (x, y) given one by one, broken where a value is missing
// or outside the plot.
class Polyline {
 public:
  Polyline(RgbCanvas& cv, const Plot& p, uint32_t colour) : cv_(cv), p_(p), colour_(colour) {}
  void To(double x, double y) {
    const double px = p_.PX(x), py = p_.PY(y);
    if (!std::isfinite(px) || !std::isfinite(py) || !p_.Inside(px, py)) {
      has_ = false;
      return;
    }
    const int ix = Round(px), iy = Round(py);
    if (has_) cv_.Line(x_, y_, ix, iy, colour_);
    x_ = ix;
    y_ = iy;
    has_ = true;
  }

 private:
  RgbCanvas& cv_;
  const Plot& p_;
  uint32_t colour_;
  bool has_ = false;
  int x_ = 0, y_ = 0;
};

// The frame of a plot at `at`: title, the keys of its curves, its axes.
Plot Frame(RgbCanvas& cv, const PlotPlace& at, std::string_view title) {
  const int left = at.Left, frameTop = at.Top + 24, frameBottom = at.FrameBottom;
  cv.Text(left, at.Top, title, HeadColour);
  const Plot p{left + 1, frameTop, left + at.Width - 1, frameBottom - 1, {}, {}};
  cv.Line(left, frameBottom, left + at.Width, frameBottom, FrameColour);
  cv.Line(left, frameBottom, left, frameTop, FrameColour);
  return p;
}

// The key of a curve in the row under the title of the plot at `at`: a short line in its
// colour and its name; returns the column after it.
int Key(RgbCanvas& cv, const PlotPlace& at, int x, std::string_view name, uint32_t colour) {
  if (name.empty()) return x;
  const int y = at.Top + 12;
  cv.Bar(x, y + 3, x + 11, y + 4, colour);
  cv.Text(x + 15, y, name, colour);
  return x + 15 + TextWidth(name) + 2 * Char;
}

// The values at the ends of the axes: y's inside at the top and bottom left, x's under it.
void Scale(RgbCanvas& cv, const Plot& p, const char* xUnit, const char* yUnit) {
  if (p.X.Empty() || p.Y.Empty()) return;
  cv.Text(p.Left + 3, p.Top, Number(p.Y.Hi, yUnit), TextColour);
  cv.Text(p.Left + 3, p.Bottom - 8, Number(p.Y.Lo, yUnit), TextColour);
  const std::string lo = Number(p.X.Lo, xUnit), hi = Number(p.X.Hi, xUnit);
  const int under = p.Bottom + 1 + 4;  // under the frame's bottom line
  cv.Text(p.Left - 1, under, lo, TextColour);
  cv.Text(p.Right + 1 - TextWidth(hi), under, hi, TextColour);
}

// A quantity of the samples over time, the measured curve and the law's.
void DrawOverTime(RgbCanvas& cv, const LabPlots& lp, const PlotPlace& at, std::string_view title,
                  double LabSample::*measured, double LabSample::*law, std::string_view lawName,
                  const char* unit, const BoxTexts& tx) {
  Plot p = Frame(cv, at, title);
  const int after = Key(cv, at, at.Left, tx.MeasuredCurve, CurveColour);
  Key(cv, at, after, lawName, LawColour);
  if (lp.Count < 1) return;
  for (int k = 0; k < lp.Count; ++k) {
    const LabSample& s = LabSampleAt(lp, k);
    p.X.Take(s.Time);
    p.Y.Take(s.*measured);
    p.Y.Take(s.*law);
  }
  if (p.Y.Empty()) return;
  if (!(p.X.Hi > p.X.Lo)) p.X.Widen();  // time from the first sample to the last
  p.Y.Widen();
  Polyline lawLine(cv, p, LawColour), line(cv, p, CurveColour);
  for (int k = 0; k < lp.Count; ++k) lawLine.To(LabSampleAt(lp, k).Time, LabSampleAt(lp, k).*law);
  for (int k = 0; k < lp.Count; ++k) line.To(LabSampleAt(lp, k).Time, LabSampleAt(lp, k).*measured);
  Scale(cv, p, "s", unit);
}

// The samples in the p-V plane, with the adiabat and the isotherm through the start of
// the piston's journey.
void DrawPV(RgbCanvas& cv, const GasState& gs, const LabPlots& lp, const PlotPlace& at,
            const BoxTexts& tx) {
  Plot p = Frame(cv, at, tx.PVPlotTitle);
  const LabState& lab = gs.Lab;
  const bool journey = lab.JourneyVolume > 0 && lab.JourneyPressure > 0;
  const int x = Key(cv, at, at.Left, tx.MeasuredCurve, CurveColour);
  if (journey)
    Key(cv, at, Key(cv, at, x, tx.Laws[size_t(LabLaw::Adiabat)], AdiabatColour),
        tx.Laws[size_t(LabLaw::Isotherm)], LawColour);
  for (int k = 0; k < lp.Count; ++k) {
    const LabSample& s = LabSampleAt(lp, k);
    if (!std::isfinite(s.P)) continue;
    p.X.Take(s.V);
    p.Y.Take(s.P);
  }
  const double v0 = lab.JourneyVolume, p0 = lab.JourneyPressure;
  auto adiabat = [&](double v) { return p0 * std::pow(v0 / v, 5.0 / 3); };
  auto isotherm = [&](double v) { return p0 * v0 / v; };
  if (journey) {
    p.X.Take(v0);
    p.Y.Take(p0);
  }
  if (p.X.Empty() || p.Y.Empty()) return;
  p.X.Widen();
  if (journey)
    for (double v : {p.X.Lo, p.X.Hi}) {
      p.Y.Take(adiabat(v));
      p.Y.Take(isotherm(v));
    }
  p.Y.Widen();
  if (journey) {
    Polyline a(cv, p, AdiabatColour), i(cv, p, LawColour);
    for (int px = p.Left; px <= p.Right; ++px) {
      const double v = p.X.Lo + (px - p.Left) * (p.X.Hi - p.X.Lo) / (p.Right - p.Left);
      a.To(v, adiabat(v));
      i.To(v, isotherm(v));
    }
  }
  for (int k = 0; k < lp.Count; ++k) {
    const LabSample& s = LabSampleAt(lp, k);
    if (!std::isfinite(s.P)) continue;
    const int px = Round(p.PX(s.V)), py = Round(p.PY(s.P));
    cv.Bar(px - 1, py - 1, px, py, CurveColour);
  }
  if (journey) {
    // The journey's start, named beside it (on its left near the right edge).
    const double sx = p.PX(v0), sy = p.PY(p0);
    cv.Disc(sx, sy, 3, HeadColour);
    const int w = TextWidth(tx.JourneyStart);
    const int tx0 = sx + 6 + w <= p.Right ? Round(sx) + 6 : Round(sx) - 6 - w;
    cv.Text(tx0, std::clamp(Round(sy) - 12, p.Top, p.Bottom - 8), tx.JourneyStart, HeadColour);
  }
  Scale(cv, p, "m^3", "Pa");
}

void DrawLabFigures(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const Measurements& m,
                    const BoxTexts& tx) {
  const auto rows = LabFigureRows(gs, m, tx);
  const int Rows = LabFigureRowCount / l.FigureColumns, top = l.FiguresTop;
  for (int column = 0; column < l.FigureColumns; ++column) {
    const int x = l.FiguresLeft + column * l.FigureStep, measured = x + 14 * Char,
              law = x + l.LawColumn * Char;
    cv.Text(x, top, tx.LabHead, HeadColour);
    cv.Text(measured, top, tx.MeasuredHead, HeadColour);
    cv.Text(law, top, tx.LawHead, HeadColour);
    for (int r = 0; r < Rows; ++r) {
      const LabFigureRow& row = rows[size_t(column) * Rows + size_t(r)];
      const int y = top + 11 * (r + 1);
      cv.Text(x, y, row.Name, TextColour);
      cv.Text(measured, y, row.Measured, TextColour);
      cv.Text(law, y, row.Law, LawColour);
    }
  }
}

// The note of the last experiment: on one line, or broken into the layout's lines.
void DrawNote(RgbCanvas& cv, const ViewLayout& l, const LabNote& note) {
  const uint32_t colour = note.Refused ? NoteRefusedColour : NoteDoneColour;
  if (l.NoteLines <= 1) {
    cv.Text(l.NoteLeft, l.NoteTop, note.Text, colour);
    return;
  }
  int y = l.NoteTop;
  const std::vector<std::string_view> lines = BreakLines(note.Text, l.NoteChars);
  for (size_t k = 0; k < lines.size() && k < size_t(l.NoteLines); ++k, y += 11)
    cv.Text(l.NoteLeft, y, lines[k], colour);
}

}  // namespace

std::vector<std::string_view> BreakLines(std::string_view text, int chars) {
  std::vector<std::string_view> lines;
  const size_t most = size_t(std::max(chars, 1));
  while (text.size() > most) {
    size_t cut = text.rfind(' ', most);
    const bool space = cut != std::string_view::npos && cut > 0;
    if (!space) cut = most;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(space ? cut + 1 : cut);
  }
  lines.push_back(text);
  return lines;
}

void DrawLabParts(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const Measurements& m,
                  const BoxTrack& t, const PaceShown& pace, const BoxTexts& tx,
                  const LabNote& note) {
  cv.Line(0, l.Box, l.Width - 1, l.Box, FrameColour);
  DrawButtons(cv, l, gs, pace, tx);
  if (!note.Text.empty()) DrawNote(cv, l, note);
  const LabLaws laws = LawsOf(gs, Figures(m, gs));
  DrawOverTime(cv, t.Lab, l.Plots[0], tx.TPlotTitle, &LabSample::T, &LabSample::TLaw,
               tx.Laws[size_t(laws.TLaw)], "K", tx);
  DrawOverTime(cv, t.Lab, l.Plots[1], tx.PPlotTitle, &LabSample::P, &LabSample::PLaw,
               tx.Laws[size_t(laws.PLaw)], "Pa", tx);
  DrawPV(cv, gs, t.Lab, l.Plots[2], tx);
  DrawLabFigures(cv, l, gs, m, tx);
}

}  // namespace view

std::array<LabFigureRow, LabFigureRowCount> LabFigureRows(const GasState& gs, const Measurements& m,
                                                          const BoxTexts& tx) {
  const GasFigures f = Figures(m, gs);
  const LabLaws laws = LawsOf(gs, f);
  const LabState& lab = gs.Lab;
  using view::Cat;
  using view::Figure;
  using view::Number;
  const auto law = [&](double x, const char* unit, std::string_view name) {
    return std::isnan(x) ? std::string() : Number(x, unit) + " (" + std::string(name) + ")";
  };
  const double nkv = f.VolumeM3 > 0 ? gs.ParticleCount * Boltzmann() / f.VolumeM3 : NotAvailable;
  return {{
      {tx.LabNames[0], Figure(f.VolumeM3, "m^3", tx),
       lab.JourneyVolume > 0 ? Cat(tx.StartVolume, Number(lab.JourneyVolume, "m^3")) : ""},
      {tx.LabNames[1], Figure(f.TKineticK, "K", tx),
       laws.TLaw == LabLaw::None ? "" : law(laws.T, "K", tx.Laws[size_t(laws.TLaw)])},
      {tx.LabNames[2], Figure(f.POverTPaPerK, "Pa/K", tx), law(nkv, "Pa/K", "N k / V")},
      {tx.LabNames[3], std::to_string(gs.ParticleCount),
       lab.Pumped > 0 ? Cat(tx.Pumped, std::to_string(lab.Pumped)) : ""},
      {tx.LabNames[4], Number(f.HeatInJ, "J"), ""},
      {tx.LabNames[5], Number(f.WallHeatJ, "J"), ""},
      {tx.LabNames[6], std::to_string(lab.Escaped), ""},
      {tx.LabNames[7], Figure(f.EscapeRatePerS, "/s", tx),
       law(f.EffusionRatePerS, "/s", "n <v> A / 4")},
  }};
}

}  // namespace idealgas
