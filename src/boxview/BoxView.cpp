#include "boxview/BoxView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "boxview/Drawing.h"
#include "boxview/ViewLayout.h"

namespace idealgas {

using view::Cat;
using view::Figure;
using view::Mix;
using view::Number;

namespace {

// Pixels per box edge at the eye's distance in a box area `area` pixels square: the
// cube's corners (0.866 box edges from its centre) stay 20 pixels inside it however it
// is turned.
constexpr double FocalOf(int area) {
  return (area / 2.0 - 20) * (EyeDistance - 0.8660254037844386) / 0.8660254037844386;
}

// A molecule as drawn: its place on the canvas and its colour.
struct Disc {
  double X, Y, Depth, Radius;
  uint32_t Colour;
  int Index;
};

}  // namespace

void TurnCamera(Camera& c, double yaw, double pitch) {
  // The remainder keeps the yaw within -pi..pi, so endless turning one way costs no precision: 3.0
  // + 0.5 becomes about -2.78, the same direction.
  c.Yaw = std::remainder(c.Yaw + yaw, 2 * M_PI);
  // MaxPitch lies just below pi/2 (1.571), so the camera never tips over the pole and shows the
  // cube upside down.
  c.Pitch = std::clamp(c.Pitch + pitch, -MaxPitch, MaxPitch);
}

namespace {

// The camera's turns as cosines and sines, worked out once for a whole picture, and the
// box area's half side and focal length.
struct Turns {
  double Cy, Sy, Cp, Sp;
  double Half, Focal;
  Turns(const Camera& c, int area)
      : Cy(std::cos(c.Yaw)),
        Sy(std::sin(c.Yaw)),
        Cp(std::cos(c.Pitch)),
        Sp(std::sin(c.Pitch)),
        Half(area / 2.0),
        Focal(FocalOf(area)) {}
};

Projected ProjectTurned(const Turns& r, double x, double y, double z) {
  const double u = x - 0.5, v = y - 0.5, w = z - 0.5;
  const double across = u * r.Cy - v * r.Sy;
  const double along = u * r.Sy + v * r.Cy;
  const double up = w * r.Cp + along * r.Sp;
  const double depth = EyeDistance + along * r.Cp - w * r.Sp;
  const double scale = r.Focal / depth;
  return {r.Half + across * scale, r.Half - up * scale, depth, scale};
}

// The scales' colours at even steps from rest to ColourScaleKT kT, mixed between.
constexpr std::array<uint32_t, 5> StandardStops = {0x0040FF, 0x00C8FF, 0x00DC00, 0xFFE600,
                                                   0xFF0000};
// One colour every kT / 2, on a path of the CIELAB space from L* 35 to 94, its hue turning
// from blue (285 degrees) to yellow (95 degrees) by way of green, not red, which
// dichromats see as dark: its lightness and its blue-yellow part, which they see, grow all
// the way.
constexpr std::array<uint32_t, 9> SafeStops = {0x244F99, 0x0E6FA5, 0x1188AC, 0x309EAE, 0x4BB4AE,
                                               0x69C9A6, 0x91DB94, 0xC6EA76, 0xFFEFBA};

template <std::size_t N>
uint32_t Along(const std::array<uint32_t, N>& stops, double x) {
  const double at = x * (N - 1);
  const int k = std::min(int(at), int(N) - 2);
  return Mix(stops[size_t(k)], stops[size_t(k) + 1], at - k);
}

// EnergyColour with kT (J) given.
uint32_t EnergyColourAt(double e, double kT, EnergyScale scale) {
  const double x = kT > 0 ? std::clamp(e / (ColourScaleKT * kT), 0.0, 1.0) : 0.0;
  return scale == EnergyScale::Safe ? Along(SafeStops, x) : Along(StandardStops, x);
}

}  // namespace

Projected Project(const Camera& c, double x, double y, double z, int area) {
  return ProjectTurned(Turns(c, area), x, y, z);
}

uint32_t EnergyColour(double e, double t, EnergyScale scale) {
  return EnergyColourAt(e, Boltzmann() * t, scale);
}

uint32_t WallTint(double t, double tGas) {
  if (!(t > 0) || !(tGas > 0)) return EvenWallColour;
  const double r = std::clamp(std::log2(t / tGas), -1.0, 1.0);
  return r < 0 ? Mix(EvenWallColour, ColdWallColour, -r) : Mix(EvenWallColour, WarmWallColour, r);
}

BoxShape ShapeShown(const GasState& gs, double ahead) {
  BoxShape b{static_cast<double>(gs.BoxEdge), static_cast<double>(TopWall(gs))};
  const LabState& lab = gs.Lab;
  if (lab.PistonSpeed != 0 && ahead > 0) {
    const double target = static_cast<double>(lab.PistonTarget);
    const double moved = b.Top + static_cast<double>(lab.PistonSpeed) * ahead;
    b.Top = lab.PistonSpeed > 0 ? std::min(moved, target) : std::max(moved, target);
  }
  return b;
}

namespace {

// A point of the box (m) in the picture's cube, in its edges: the box on the floor of a
// cube of edge max(Edge, Top), centred across.
struct InCube {
  double Edge, Frame;
  explicit InCube(const BoxShape& b) : Edge(b.Edge), Frame(std::max(b.Edge, b.Top)) {}
  bool Drawable() const { return Edge > 0 && Frame > 0; }
  // (Edge = Frame in the cube: x / Edge, as the cube was drawn before it could change.)
  double X(double x) const { return (x + (Frame - Edge) / 2) / Frame; }
  double Z(double z) const { return z / Frame; }
};

Projected ProjectShaped(const Turns& r, const InCube& in, double x, double y, double z) {
  return ProjectTurned(r, in.X(x), in.X(y), in.Z(z));
}

int Round(double x) { return int(std::lround(x)); }

// b over a by a256 / 256, each channel rounded: a whole face's pixels blended quickly.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t a256) {
  const uint32_t keep = 256 - a256;
  const uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * a256 + 0x800080) >> 8 & 0xFF00FF;
  const uint32_t g = ((a & 0x00FF00) * keep + (b & 0x00FF00) * a256 + 0x008000) >> 8 & 0x00FF00;
  return rb | g;
}

// Fills the convex polygon of n corners, blending `colour` over what is there by
// `alpha` (1: paints it).
void FillConvex(RgbCanvas& cv, const Projected* p, int n, uint32_t colour, double alpha) {
  const uint32_t a = uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
  double top = p[0].Y, bottom = p[0].Y;
  for (int k = 1; k < n; ++k) {
    top = std::min(top, p[k].Y);
    bottom = std::max(bottom, p[k].Y);
  }
  const int y0 = std::max(0, int(std::ceil(top - 0.5))),
            y1 = std::min(cv.Height - 1, int(std::floor(bottom - 0.5)));
  for (int y = y0; y <= y1; ++y) {
    const double at = y + 0.5;
    double left = 1e300, right = -1e300;
    for (int k = 0; k < n; ++k) {
      const Projected& a = p[k];
      const Projected& b = p[(k + 1) % n];
      if ((a.Y <= at && b.Y > at) || (b.Y <= at && a.Y > at)) {
        const double x = a.X + (at - a.Y) / (b.Y - a.Y) * (b.X - a.X);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    const int x0 = std::max(0, int(std::ceil(left - 0.5))),
              x1 = std::min(cv.Width - 1, int(std::floor(right - 0.5)));
    for (int x = x0; x <= x1; ++x) {
      uint32_t& px = cv.Pixels[std::size_t(y) * cv.Width + x];
      px = alpha >= 1 ? colour : Blend(px, colour, a);
    }
  }
}

void Outline(RgbCanvas& cv, const Projected* p, int n, uint32_t colour) {
  for (int k = 0; k < n; ++k)
    cv.Line(Round(p[k].X), Round(p[k].Y), Round(p[(k + 1) % n].X), Round(p[(k + 1) % n].Y), colour);
}

// The four corners of a rectangle in the plane of wall `side` (m): across its two other
// axes from lo to hi each (lo, hi indexed by axis).
std::array<Projected, 4> WallRectangle(const Turns& r, const InCube& in, int side,
                                       const std::array<double, 3>& extent,
                                       const std::array<double, 3>& lo,
                                       const std::array<double, 3>& hi) {
  const int axis = side / 2;
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  std::array<Projected, 4> q{};
  for (int k = 0; k < 4; ++k) {
    std::array<double, 3> at{};
    at[size_t(axis)] = side % 2 ? extent[size_t(axis)] : 0;
    const bool first = k == 1 || k == 2, second = k >= 2;  // round the rectangle
    at[size_t(u)] = first ? hi[size_t(u)] : lo[size_t(u)];
    at[size_t(v)] = second ? hi[size_t(v)] : lo[size_t(v)];
    q[size_t(k)] = ProjectShaped(r, in, at[0], at[1], at[2]);
  }
  return q;
}

// The kinetic temperature of the particles, K (0 without any).
double KineticTemperature(const GasState& gs, double mass) {
  double sum = 0;
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    const auto v = gs.Particles[size_t(i)].Vel;
    sum += double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
  }
  return gs.ParticleCount > 0 ? mass * sum / (3 * Boltzmann() * gs.ParticleCount) : 0;
}

// Whether wall `side` faces the eye: its centre nearer than the box's.
bool FacesEye(const Turns& r, const InCube& in, int side, const std::array<double, 3>& extent) {
  std::array<double, 3> c = {extent[0] / 2, extent[1] / 2, extent[2] / 2};
  const double middle = ProjectShaped(r, in, c[0], c[1], c[2]).Depth;
  c[size_t(side / 2)] = side % 2 ? extent[size_t(side / 2)] : 0;
  return ProjectShaped(r, in, c[0], c[1], c[2]).Depth < middle;
}

// The walls as the experiments made them, those that face the eye (front) or the others:
// thermal ones tinted, holes cut into them.  The far walls are drawn before the molecules,
// a hole in them showing the dark outside; the near ones after them, a tint as of
// coloured glass and a hole as its outline.
void DrawWalls(RgbCanvas& cv, const GasState& gs, const Turns& turns, const InCube& in,
               const BoxShape& shape, double tGas, bool front) {
  const LabState& lab = gs.Lab;
  const std::array<double, 3> extent = {shape.Edge, shape.Edge, shape.Top};
  const std::array<double, 3> zero{};
  for (int side = 0; side < WallSides; ++side) {
    const double t = static_cast<double>(lab.WallTemperature[size_t(side)]);
    const double fraction = static_cast<double>(lab.HoleFraction[size_t(side)]);
    if (!(t > 0) && !(fraction > 0)) continue;
    if (FacesEye(turns, in, side, extent) != front) continue;
    if (t > 0) {
      const auto face = WallRectangle(turns, in, side, extent, zero, extent);
      FillConvex(cv, face.data(), 4, WallTint(t, tGas), 0.22);
    }
    if (!(fraction > 0)) continue;
    // Centred, sqrt(A) of the wall's extent on each of its axes (lab/Walls.h).
    const double root = std::sqrt(std::min(fraction, 1.0));
    std::array<double, 3> lo{}, hi{};
    for (int k = 0; k < 3; ++k) {
      lo[size_t(k)] = extent[size_t(k)] / 2 * (1 - root);
      hi[size_t(k)] = extent[size_t(k)] / 2 * (1 + root);
    }
    auto hole = WallRectangle(turns, in, side, extent, lo, hi);
    if (!front) FillConvex(cv, hole.data(), 4, ViewBackground, 1);
    Outline(cv, hole.data(), 4, HoleColour);
    for (Projected& q : hole) q.X += 1;  // two pixels wide
    Outline(cv, hole.data(), 4, HoleColour);
  }
}

// The 12 edges: between corners that differ in one coordinate; the top wall's in the
// piston's colour once it is one, with its rod up to the picture's cube.
void DrawEdges(RgbCanvas& cv, const GasState& gs, const Turns& turns, const InCube& in,
               const BoxShape& shape) {
  const bool piston = gs.Lab.Shaped;
  std::array<Projected, 8> corner{};
  for (int k = 0; k < 8; ++k)
    corner[size_t(k)] = ProjectShaped(turns, in, (k & 1) * shape.Edge, ((k >> 1) & 1) * shape.Edge,
                                      ((k >> 2) & 1) * shape.Top);
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(a & bit)) {
        const bool top = piston && (a & 4) && bit != 4;
        cv.Line(Round(corner[size_t(a)].X), Round(corner[size_t(a)].Y),
                Round(corner[size_t(a | bit)].X), Round(corner[size_t(a | bit)].Y),
                top ? PistonColour : EdgeColour);
      }
  if (piston && shape.Top < in.Frame) {
    const Projected from = ProjectShaped(turns, in, shape.Edge / 2, shape.Edge / 2, shape.Top);
    const Projected to = ProjectShaped(turns, in, shape.Edge / 2, shape.Edge / 2, in.Frame);
    for (int d = -1; d <= 1; ++d)
      cv.Line(Round(from.X) + d, Round(from.Y), Round(to.X) + d, Round(to.Y), PistonColour);
  }
}

void DrawMolecules(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Turns& turns,
                   const InCube& in, const BoxShape& shape, double mass, double ahead,
                   EnergyScale scale) {
  const int n = gs.ParticleCount;
  if (n < 1) return;
  const double diameter = double(gs.Diameter) / in.Frame;  // the picture cube's edges
  const double kT = Boltzmann() * gs.Temperature;
  const std::array<double, 3> extent = {shape.Edge, shape.Edge, shape.Top};
  auto shownAt = [&](const Particle& p, int k) {
    return std::clamp(double(p.Pos[k]) + double(p.Vel[k]) * ahead, 0.0, extent[size_t(k)]);
  };
  std::vector<Disc> discs(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[size_t(i)];
    const Projected q = ProjectShaped(turns, in, shownAt(p, 0), shownAt(p, 1), shownAt(p, 2));
    const double v2 =
        double(p.Vel[0]) * p.Vel[0] + double(p.Vel[1]) * p.Vel[1] + double(p.Vel[2]) * p.Vel[2];
    discs[size_t(i - 1)] = {q.X,
                            q.Y,
                            q.Depth,
                            std::clamp(q.Scale * diameter / 2, 2.0, turns.Half / 4),
                            EnergyColourAt(0.5 * mass * v2, kT, scale),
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
    const Projected q = ProjectShaped(turns, in, at[0], at[1], at[2]);
    const int x = Round(q.X), y = Round(q.Y);
    if (k > 0) cv.Line(px, py, x, y, MarkColour);
    px = x;
    py = y;
  }
  if (t.PathCount > 0) cv.Line(px, py, Round(marked->X), Round(marked->Y), MarkColour);
}

}  // namespace

void DrawBox(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Camera& cam, double ahead,
             EnergyScale scale, int area) {
  const Turns turns(cam, area);
  const BoxShape shape = ShapeShown(gs, ahead);
  const InCube in(shape);
  if (!in.Drawable()) return;
  const double mass = double(gs.MolarMass) / static_cast<double>(Avogadro);
  const double tGas = KineticTemperature(gs, mass);
  DrawWalls(cv, gs, turns, in, shape, tGas, false);
  DrawEdges(cv, gs, turns, in, shape);
  DrawMolecules(cv, gs, t, turns, in, shape, mass, ahead, scale);
  DrawWalls(cv, gs, turns, in, shape, tGas, true);
}

Projected ProjectInBox(const Camera& c, const BoxShape& b, double x, double y, double z, int area) {
  return ProjectShaped(Turns(c, area), InCube(b), x, y, z);
}

namespace {

using view::BarColour;
using view::Char;
using view::CurveColour;
using view::FrameColour;
using view::HeadColour;

// A set value, a whole number as typed in the setup.
std::string Whole(long x, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %s", x, unit);
  return text;
}

void DrawColourScale(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const BoxTexts& tx,
                     EnergyScale scale) {
  const int top = l.ScaleTop;
  cv.Text(l.PanelLeft, top, tx.EnergyTitle, HeadColour);
  const int left = l.PanelLeft, width = 320, barTop = top + 12, barBottom = top + 21;
  const double kT = Boltzmann() * gs.Temperature;
  for (int x = 0; x < width; ++x)
    cv.Bar(left + x, barTop, left + x, barBottom,
           EnergyColour(ColourScaleKT * kT * x / (width - 1), gs.Temperature, scale));
  for (int k = 0; k <= int(ColourScaleKT); ++k) {
    const int x = left + k * (width - 1) / int(ColourScaleKT);
    cv.Line(x, barBottom + 1, x, barBottom + 3, TextColour);
    const std::string label = k == int(ColourScaleKT) ? std::to_string(k) + " kT"
                                                      : std::to_string(k);
    cv.Text(std::min(x - Char / 2, l.PanelRight - int(label.size()) * Char), barBottom + 5, label,
            TextColour);
  }
  cv.Text(l.PanelLeft, barBottom + 16,
          Cat(tx.KTLead, Number(kT, "J") + ", T = " + Number(gs.Temperature, "K")), TextColour);
}

void DrawSpeedHistogram(RgbCanvas& cv, const ViewLayout& l, const GasState& gs,
                        const Measurements& m, const BoxTexts& tx) {
  const int top = l.SpeedTop, bottom = l.SpeedBottom;
  cv.Text(l.PanelLeft, top, tx.SpeedTitle, HeadColour);
  const int left = l.PanelLeft + 8, base = bottom - 20, height = base - (top + 14);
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
  const int key = l.PanelRight - 7 * Char;  // "Maxwell" at the right end of the title line
  cv.Bar(key - 12, top + 2, key - 5, top + 5, CurveColour);
  cv.Text(key, top, "Maxwell", CurveColour);
}

void DrawFigures(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const Measurements& m,
                 const BoxTexts& tx) {
  const int top = l.TableTop;
  const int measured = l.PanelLeft + 16 * Char, set = measured + 14 * Char;
  cv.Text(measured, top, tx.MeasuredHead, HeadColour);
  cv.Text(set, top, tx.SetHead, HeadColour);
  int y = top + 12;
  for (const FigureRow& r : FigureRows(gs, m, tx)) {
    cv.Text(l.PanelLeft, y, r.Name, TextColour);
    cv.Text(measured, y, r.Measured, TextColour);
    cv.Text(set, y, r.Set, TextColour);
    y += 11;
  }
}

void DrawHPlot(RgbCanvas& cv, const ViewLayout& l, const BoxTrack& t, const BoxTexts& tx) {
  cv.Text(l.HLeft, l.HTop, tx.HTitle, HeadColour);
  const int left = l.HLeft, right = l.HRight, high = l.HTop + 12, low = l.HBottom;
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

void DrawPace(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const PaceShown& pace,
              const BoxTexts& tx) {
  const int top = l.PaceTop;
  std::string line;
  if (pace.Paused)
    line = std::string(tx.Paused);
  else if (pace.Pace >= FullSpeed)
    line = std::string(tx.FullSpeed);
  else
    line = Cat(tx.SlowMotion, Number(PaceRate(gs, pace.Pace), "s"));
  cv.Text(l.PanelLeft, top, line, HeadColour);
  if (pace.Pace < FullSpeed)
    cv.Text(l.PanelLeft, top + 11, Cat(tx.Crossing, Number(1 / CrossingsPerSecond(pace.Pace), "s")),
            TextColour);
  cv.Text(l.PanelLeft, top + 22,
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

void DrawBoxView(RgbCanvas& cv, const ViewLayout& l, const GasState& gs, const Measurements& m,
                 const BoxTrack& t, const Camera& cam, const PaceShown& pace, double ahead,
                 const Texts& tx, const LabNote& note, EnergyScale scale) {
  if (cv.Width != l.Width || cv.Height != l.Height) cv.Resize(l.Width, l.Height);
  cv.Clear(ViewBackground);
  DrawBox(cv, gs, t, cam, ahead, scale, l.Box);
  const BoxTexts& bx = tx.Box;
  cv.Text(8, 8, bx.Title, HeadColour);
  cv.Disc(12, l.Box - 12, 4, MarkColour);
  cv.Text(22, l.Box - 16, bx.Marked, TextColour);
  cv.Line(l.Box, 0, l.Box, l.Box - 1, FrameColour);
  DrawColourScale(cv, l, gs, bx, scale);
  DrawSpeedHistogram(cv, l, gs, m, bx);
  DrawFigures(cv, l, gs, m, bx);
  DrawHPlot(cv, l, t, bx);
  DrawPace(cv, l, gs, pace, bx);
  int y = l.KeysTop;
  for (std::string_view line : bx.Keys) {
    cv.Text(l.KeysLeft, y, line, TextColour);
    y += 12;
  }
  for (std::string_view line : bx.LabKeys) {
    cv.Text(l.KeysLeft, y, line, TextColour);
    y += 12;
  }
  view::DrawLabParts(cv, l, gs, m, t, pace, bx, note);
}

void DrawBoxView(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTrack& t,
                 const Camera& cam, const PaceShown& pace, double ahead, const Texts& tx,
                 const LabNote& note, EnergyScale scale) {
  DrawBoxView(cv, StandardViewLayout(), gs, m, t, cam, pace, ahead, tx, note, scale);
}

}  // namespace idealgas
