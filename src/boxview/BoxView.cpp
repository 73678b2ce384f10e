#include "boxview/BoxView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace idealgas {

namespace {

// Pixels per box edge at the eye's distance: the cube's corners (0.866 box edges from
// its centre) stay 20 pixels inside the box area however it is turned.
constexpr double Focal = (BoxArea / 2.0 - 20) * (EyeDistance - 0.8660254037844386) /
                         0.8660254037844386;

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

Projected Project(const Camera& c, double x, double y, double z) {
  const double u = x - 0.5, v = y - 0.5, w = z - 0.5;
  const double cy = std::cos(c.Yaw), sy = std::sin(c.Yaw);
  const double cp = std::cos(c.Pitch), sp = std::sin(c.Pitch);
  const double across = u * cy - v * sy;
  const double along = u * sy + v * cy;
  const double up = w * cp + along * sp;
  const double depth = EyeDistance + along * cp - w * sp;
  const double scale = Focal / depth;
  return {BoxArea / 2.0 + across * scale, BoxArea / 2.0 - up * scale, depth, scale};
}

uint32_t EnergyColour(double e, double t) {
  static constexpr std::array<uint32_t, 5> Stops = {0x0040FF, 0x00C8FF, 0x00DC00, 0xFFE600,
                                                    0xFF0000};
  const double kT = Boltzmann() * t;
  const double x = kT > 0 ? std::clamp(e / (ColourScaleKT * kT), 0.0, 1.0) : 0.0;
  const double at = x * (Stops.size() - 1);
  const int k = std::min(int(at), int(Stops.size()) - 2);
  return Mix(Stops[k], Stops[k + 1], at - k);
}

void DrawBox(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Camera& cam,
             double ahead) {
  // The 12 edges: between corners that differ in one coordinate.
  std::array<Projected, 8> corner;
  for (int k = 0; k < 8; ++k) corner[k] = Project(cam, k & 1, (k >> 1) & 1, (k >> 2) & 1);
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
  auto shownAt = [&](const Particle& p, int k) {
    return std::clamp((double(p.Pos[k]) + double(p.Vel[k]) * ahead) / edge, 0.0, 1.0);
  };
  std::vector<Disc> discs(n);
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[i];
    const Projected q = Project(cam, shownAt(p, 0), shownAt(p, 1), shownAt(p, 2));
    const double v2 = double(p.Vel[0]) * p.Vel[0] + double(p.Vel[1]) * p.Vel[1] +
                      double(p.Vel[2]) * p.Vel[2];
    discs[i - 1] = {q.X, q.Y, q.Depth, std::clamp(q.Scale * diameter / 2, 2.0, BoxArea / 8.0),
                    EnergyColour(0.5 * mass * v2, gs.Temperature), i};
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

void DrawBoxView(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTrack& t,
                 const Camera& cam, const PaceShown& pace, double ahead, const Texts& tx) {
  (void)m;
  (void)pace;
  (void)tx;
  if (cv.Width != ViewWidth || cv.Height != ViewHeight) cv.Resize(ViewWidth, ViewHeight);
  cv.Clear(ViewBackground);
  DrawBox(cv, gs, t, cam, ahead);
}

}  // namespace idealgas
