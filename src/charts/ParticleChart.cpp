// The particle view: one bar per particle, its height the particle's kinetic energy,
// against a line at the mean energy of the gas at its temperature.
#include "charts/ChartPaint.h"

namespace idealgas {

using chartpaint::Round;
using chartpaint::ScreenCoord;
using chartpaint::ScreenRound;

// Widest count that still leaves every particle a bar of at least one pixel.
constexpr int MostParticleBars = 309;

void DrawParticleAxes(const GasState&, Canvas& cv) {
  cv.SetColor(White);
  cv.Line(19, 1, 19, 236);
  cv.Line(14, 231, 639, 231);
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  cv.OutTextXY(17, 115 - int(Round(cv.TextWidth("Energie") / 2.0L)), "Energie");
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  cv.OutTextXY(340 - int(Round(cv.TextWidth("einzelne Teilchen") / 2.0L)), 234,
               "einzelne Teilchen");
}

void chartpaint::PaintParticleEnergies(const GasState& gs, const float* energy, Canvas& cv) {
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(20, 0, 639, 230);
  // Mean kinetic energy m <v^2> / 2 drawn 46 pixels high.
  const float eref = float(Extended(gs.RmsSpeed) * gs.RmsSpeed * 0.5L * gs.MolarMass / Avogadro);
  const float k = float(46.0L / eref);  // pixels per joule
  const int n = gs.ParticleCount;
  const int16_t w = int16_t(n > 0 ? 618 / n : 0);  // pixels per particle slot
  const int16_t o = int16_t((618 - w * n) / 2);
  cv.SetColor(LightGray);
  const int y = ScreenCoord(230 - ScreenRound(Extended(eref) * k));
  cv.Line(20, y, 639, y);
  cv.SetFillStyle(SolidFill, Yellow);
  if (n > MostParticleBars) {
    const char* message = "Keine Ausgabe m\x94glich!";
    cv.OutTextXY(330 - int(Round(cv.TextWidth(message) / 2.0L)), 100, message);
  } else {
    for (int i = 0; i < n; ++i)
      cv.Bar(21 + o + i * w, 230, 19 + o + (i + 1) * w,
             ScreenCoord(230 - ScreenRound(Extended(energy[i + 1]) * k)));
  }
  cv.SetColor(LightGray);
  cv.OutTextXY(22, 2, "Aktuelle Energie der einzelnen Teilchen");
}

}  // namespace idealgas
