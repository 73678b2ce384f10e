#include "boxview/BoxView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace idealgas {

namespace {

// Pixels per box edge at the eye's distance: the cube's corners (0.866 box edges from
// its centre) stay 20 pixels inside the box area however it is turned.
constexpr double Focal =
    (BoxArea / 2.0 - 20) * (EyeDistance - 0.8660254037844386) / 0.8660254037844386;

uint32_t Mix(uint32_t a, uint32_t b, double f) {
  auto part = [&](int shift) {
    const double x = double((a >> shift) & 0xFF) * (1 - f) + double((b >> shift) & 0xFF) * f;
    return uint32_t(std::lround(x)) << shift;
  };
  return part(16) | part(8) | part(0);
}

// A molecule as drawn: its place on the canvas and its colour.
struct Disc {
  double X, Y, Depth, Radius;
  uint32_t Colour;
  int Index;
};

}  // namespace

void TurnCamera(Camera& c, double yaw, double pitch) {
  c.Yaw = std::remainder(c.Yaw + yaw, 2 * M_PI);
  c.Pitch = std::clamp(c.Pitch + pitch, -MaxPitch, MaxPitch);
}

namespace {

// The camera's turns as cosines and sines, worked out once for a whole picture.
struct Turns {
  double Cy, Sy, Cp, Sp;
  explicit Turns(const Camera& c)
      : Cy(std::cos(c.Yaw)), Sy(std::sin(c.Yaw)), Cp(std::cos(c.Pitch)), Sp(std::sin(c.Pitch)) {}
};

Projected ProjectTurned(const Turns& r, double x, double y, double z) {
  const double u = x - 0.5, v = y - 0.5, w = z - 0.5;
  const double across = u * r.Cy - v * r.Sy;
  const double along = u * r.Sy + v * r.Cy;
  const double up = w * r.Cp + along * r.Sp;
  const double depth = EyeDistance + along * r.Cp - w * r.Sp;
  const double scale = Focal / depth;
  return {BoxArea / 2.0 + across * scale, BoxArea / 2.0 - up * scale, depth, scale};
}

// EnergyColour with kT (J) given.
uint32_t EnergyColourAt(double e, double kT) {
  static constexpr std::array<uint32_t, 5> Stops = {0x0040FF, 0x00C8FF, 0x00DC00, 0xFFE600,
                                                    0xFF0000};
  const double x = kT > 0 ? std::clamp(e / (ColourScaleKT * kT), 0.0, 1.0) : 0.0;
  const double at = x * (Stops.size() - 1);
  const int k = std::min(int(at), int(Stops.size()) - 2);
  return Mix(Stops[k], Stops[k + 1], at - k);
}

}  // namespace

Projected Project(const Camera& c, double x, double y, double z) {
  return ProjectTurned(Turns(c), x, y, z);
}

uint32_t EnergyColour(double e, double t) { return EnergyColourAt(e, Boltzmann() * t); }

void DrawBox(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Camera& cam,
             double ahead) {
  // The 12 edges: between corners that differ in one coordinate.
  const Turns turns(cam);
  std::array<Projected, 8> corner;
  for (int k = 0; k < 8; ++k) corner[k] = ProjectTurned(turns, k & 1, (k >> 1) & 1, (k >> 2) & 1);
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(a & bit))
        cv.Line(int(std::lround(corner[a].X)), int(std::lround(corner[a].Y)),
                int(std::lround(corner[a | bit].X)), int(std::lround(corner[a | bit].Y)),
                EdgeColour);

  const int n = gs.ParticleCount;
  const double edge = static_cast<double>(gs.BoxEdge);
  if (n < 1 || !(edge > 0)) return;
  const double mass = double(gs.MolarMass) / static_cast<double>(Avogadro);
  const double diameter = double(gs.Diameter) / edge;  // box edges
  const double kT = Boltzmann() * gs.Temperature;
  auto shownAt = [&](const Particle& p, int k) {
    return std::clamp((double(p.Pos[k]) + double(p.Vel[k]) * ahead) / edge, 0.0, 1.0);
  };
  std::vector<Disc> discs(n);
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[i];
    const Projected q = ProjectTurned(turns, shownAt(p, 0), shownAt(p, 1), shownAt(p, 2));
    const double v2 =
        double(p.Vel[0]) * p.Vel[0] + double(p.Vel[1]) * p.Vel[1] + double(p.Vel[2]) * p.Vel[2];
    discs[i - 1] = {q.X,
                    q.Y,
                    q.Depth,
                    std::clamp(q.Scale * diameter / 2, 2.0, BoxArea / 8.0),
                    EnergyColourAt(0.5 * mass * v2, kT),
                    i};
  }
  // Painter's order: the farthest first.
  std::sort(discs.begin(), discs.end(), [](const Disc& a, const Disc& b) {
    return a.Depth > b.Depth || (a.Depth == b.Depth && a.Index < b.Index);
  });
  const Disc* marked = nullptr;
  for (const Disc& d : discs) {
    if (d.Index == t.Particle) {
      cv.Disc(d.X, d.Y, d.Radius + 2, MarkColour);
      marked = &d;
    }
    cv.Disc(d.X, d.Y, d.Radius, d.Colour);
  }
  // The marked molecule's path: its last events joined up to where it is shown now.
  if (!marked) return;
  int px = 0, py = 0;
  for (int k = 0; k < t.PathCount; ++k) {
    const auto& at = PathPoint(t, k);
    const Projected q = Project(cam, at[0] / edge, at[1] / edge, at[2] / edge);
    const int x = int(std::lround(q.X)), y = int(std::lround(q.Y));
    if (k > 0) cv.Line(px, py, x, y, MarkColour);
    px = x;
    py = y;
  }
  if (t.PathCount > 0)
    cv.Line(px, py, int(std::lround(marked->X)), int(std::lround(marked->Y)), MarkColour);
}

namespace {

// The panel beside the box: from column PanelLeft to the canvas's right edge.
constexpr int PanelLeft = BoxArea + 8;
constexpr int PanelRight = ViewWidth - 8;
constexpr int Char = 8;  // pixels per character of the 8 x 8 font
constexpr uint32_t FrameColour = 0x606060;
constexpr uint32_t BarColour = 0x3070C0;
constexpr uint32_t CurveColour = 0xFFE600;
constexpr uint32_t HeadColour = 0xFFFFFF;

// A number in 4 significant digits and its unit, for the view's texts only.
std::string Number(double x, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4g %s", x, unit);
  return text;
}

// A set value, a whole number as typed in the setup.
std::string Whole(long x, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %s", x, unit);
  return text;
}

std::string Cat(std::string_view a, const std::string& b) { return std::string(a) + b; }

void DrawColourScale(RgbCanvas& cv, const GasState& gs, const BoxTexts& tx, int top) {
  cv.Text(PanelLeft, top, tx.EnergyTitle, HeadColour);
  const int left = PanelLeft, width = 320, barTop = top + 12, barBottom = top + 21;
  const double kT = Boltzmann() * gs.Temperature;
  for (int x = 0; x < width; ++x)
    cv.Bar(left + x, barTop, left + x, barBottom,
           EnergyColour(ColourScaleKT * kT * x / (width - 1), gs.Temperature));
  for (int k = 0; k <= int(ColourScaleKT); ++k) {
    const int x = left + k * (width - 1) / int(ColourScaleKT);
    cv.Line(x, barBottom + 1, x, barBottom + 3, TextColour);
    const std::string label = k == int(ColourScaleKT) ? std::to_string(k) + " kT"
                                                      : std::to_string(k);
    cv.Text(std::min(x - Char / 2, PanelRight - int(label.size()) * Char), barBottom + 5, label,
            TextColour);
  }
  cv.Text(PanelLeft, barBottom + 16,
          Cat(tx.KTLead, Number(kT, "J") + ", T = " + Number(gs.Temperature, "K")), TextColour);
}

void DrawSpeedHistogram(RgbCanvas& cv, const GasState& gs, const Measurements& m,
                        const BoxTexts& tx, int top, int bottom) {
  cv.Text(PanelLeft, top, tx.SpeedTitle, HeadColour);
  const int left = PanelLeft + 8, base = bottom - 20, height = base - (top + 14);
  const int bin = 8;  // pixels per speed bin
  cv.Line(left - 1, base, left + SpeedBins * bin, base, FrameColour);
  cv.Line(left - 1, base, left - 1, top + 14, FrameColour);
  const int n = gs.ParticleCount;
  if (n < 1 || !(m.BinWidth > 0)) return;
  std::array<double, SpeedBins> expected{};
  double top_count = 1;
  for (int b = 0; b < SpeedBins; ++b) {
    expected[b] =
        n * MaxwellSpeedProbability(b * m.BinWidth, (b + 1) * m.BinWidth, gs.Temperature, m.Mass);
    top_count = std::max({top_count, expected[b], double(m.SpeedCounts[b])});
  }
  const double perCount = height / top_count;
  for (int b = 0; b < SpeedBins; ++b)
    if (m.SpeedCounts[b] > 0)
      cv.Bar(left + b * bin, base - 1 - int(std::lround(m.SpeedCounts[b] * perCount)),
             left + b * bin + bin - 2, base - 1, BarColour);
  int px = 0, py = 0;
  for (int b = 0; b < SpeedBins; ++b) {
    const int x = left + b * bin + bin / 2, y = base - 1 - int(std::lround(expected[b] * perCount));
    if (b > 0) cv.Line(px, py, x, y, CurveColour);
    px = x;
    py = y;
  }
  cv.Text(left, base + 4, "0", TextColour);
  const std::string last = Number(SpeedBins * m.BinWidth, "m/s");
  cv.Text(left + SpeedBins * bin - int(last.size()) * Char, base + 4, last, TextColour);
  cv.Text(left + 2 * Char, base + 4, tx.SpeedAxis, TextColour);
  const int key = PanelRight - 7 * Char;  // "Maxwell" at the right end of the title line
  cv.Bar(key - 12, top + 2, key - 5, top + 5, CurveColour);
  cv.Text(key, top, "Maxwell", CurveColour);
}

// A figure in 4 significant digits and its unit, or the view's word for no value.
std::string Figure(double x, const char* unit, const BoxTexts& tx) {
  return std::isnan(x) ? std::string(tx.NotAvailable) : Number(x, unit);
}

void DrawFigures(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTexts& tx,
                 int top) {
  const int measured = PanelLeft + 16 * Char, set = measured + 14 * Char;
  cv.Text(measured, top, tx.MeasuredHead, HeadColour);
  cv.Text(set, top, tx.SetHead, HeadColour);
  int y = top + 12;
  for (const FigureRow& r : FigureRows(gs, m, tx)) {
    cv.Text(PanelLeft, y, r.Name, TextColour);
    cv.Text(measured, y, r.Measured, TextColour);
    cv.Text(set, y, r.Set, TextColour);
    y += 11;
  }
}

void DrawHPlot(RgbCanvas& cv, const BoxTrack& t, const BoxTexts& tx, int top, int bottom) {
  cv.Text(PanelLeft, top, tx.HTitle, HeadColour);
  const int left = PanelLeft, right = PanelRight, high = top + 12, low = bottom;
  cv.Line(left, low, right, low, FrameColour);
  cv.Line(left, low, left, high, FrameColour);
  if (t.HCount < 2) return;
  double hMin = t.H[HIndex(t, 0)], hMax = hMin;
  for (int k = 0; k < t.HCount; ++k) {
    hMin = std::min(hMin, t.H[HIndex(t, k)]);
    hMax = std::max(hMax, t.H[HIndex(t, k)]);
  }
  const double t0 = t.HTime[HIndex(t, 0)], t1 = t.HTime[HIndex(t, t.HCount - 1)];
  const double span = std::max(hMax - hMin, 1e-9), time = t1 > t0 ? t1 - t0 : 1;
  int px = 0, py = 0;
  for (int k = 0; k < t.HCount; ++k) {
    const int i = HIndex(t, k);
    const int x = left + 1 + int(std::lround((t.HTime[i] - t0) / time * (right - left - 2)));
    const int y = low - 1 - int(std::lround((t.H[i] - hMin) / span * (low - high - 2)));
    if (k > 0) cv.Line(px, py, x, y, CurveColour);
    px = x;
    py = y;
  }
  cv.Text(right - 16 * Char, high, Number(hMax, ""), TextColour);
  cv.Text(right - 16 * Char, low - 9, Number(hMin, ""), TextColour);
}

void DrawPace(RgbCanvas& cv, const GasState& gs, const PaceShown& pace, const BoxTexts& tx,
              int top) {
  std::string line;
  if (pace.Paused)
    line = std::string(tx.Paused);
  else if (pace.Pace >= FullSpeed)
    line = std::string(tx.FullSpeed);
  else
    line = Cat(tx.SlowMotion, Number(PaceRate(gs, pace.Pace), "s"));
  cv.Text(PanelLeft, top, line, HeadColour);
  if (pace.Pace < FullSpeed)
    cv.Text(PanelLeft, top + 11, Cat(tx.Crossing, Number(1 / CrossingsPerSecond(pace.Pace), "s")),
            TextColour);
  cv.Text(PanelLeft, top + 22,
          Cat(tx.Events, std::to_string(gs.EventCount) +
                             ",  t = " + Number(static_cast<double>(gs.SimTime), "s")),
          TextColour);
}

}  // namespace

std::array<FigureRow, FigureRowCount> FigureRows(const GasState& gs, const Measurements& m,
                                                 const BoxTexts& tx) {
  const GasFigures f = Figures(m, gs);
  return {{
      {tx.PressureRun, Figure(f.PWallPa, "Pa", tx), Whole(long(gs.Pressure), "Pa")},
      {tx.PressureWindow, Figure(f.PWindowPa, "Pa", tx), Figure(f.PCsPa, "Pa", tx)},
      {tx.Temperature, Figure(f.TKineticK, "K", tx), Whole(long(gs.Temperature), "K")},
      {tx.CollisionRate, Figure(f.CollisionRate, "/s", tx),
       Figure(f.CollisionRateTheory, "/s", tx)},
      {tx.FreePath, Figure(f.MeanFreePath, "m", tx), Figure(f.MeanFreePathTheory, "m", tx)},
      {tx.HName, Figure(f.H, "", tx), Figure(f.HEquilibrium, "", tx)},
  }};
}

void DrawBoxView(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTrack& t,
                 const Camera& cam, const PaceShown& pace, double ahead, const Texts& tx) {
  if (cv.Width != ViewWidth || cv.Height != ViewHeight) cv.Resize(ViewWidth, ViewHeight);
  cv.Clear(ViewBackground);
  DrawBox(cv, gs, t, cam, ahead);
  const BoxTexts& bx = tx.Box;
  cv.Text(8, 8, bx.Title, HeadColour);
  cv.Disc(12, BoxArea - 12, 4, MarkColour);
  cv.Text(22, BoxArea - 16, bx.Marked, TextColour);
  cv.Line(BoxArea, 0, BoxArea, ViewHeight - 1, FrameColour);
  DrawColourScale(cv, gs, bx, 8);
  DrawSpeedHistogram(cv, gs, m, bx, 70, 220);
  DrawFigures(cv, gs, m, bx, 228);
  DrawHPlot(cv, t, bx, 308, 400);
  DrawPace(cv, gs, pace, bx, 412);
  for (int k = 0; k < int(bx.Keys.size()); ++k)
    cv.Text(PanelLeft, 500 + 12 * k, bx.Keys[k], TextColour);
}

}  // namespace idealgas
