// The particle view: one bar per particle, its height the particle's kinetic energy,
// against a line at the mean energy of the gas at its temperature.
#include "charts/ChartPaint.h"
#include "texts/Texts.h"

namespace idealgas {

using chartpaint::Round;
using chartpaint::RowAbove;

void DrawParticleAxes(const GasState& gs, Canvas& cv) {
  const Texts& tx = TextsOf(gs.Lang);
  cv.SetColor(White);
  cv.Line(chart::CurrentAxisX, chart::PlotTop, chart::CurrentAxisX, chart::AxisFoot);
  cv.Line(chart::CurrentAxisStart, chart::AxisRow, chart::ParticleRight, chart::AxisRow);
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  cv.OutTextXY(chart::CurrentCaptionX,
               chart::CaptionMiddle - int(Round(Extended(cv.TextWidth(tx.EnergyAxis)) / 2)),
               tx.EnergyAxis);
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  cv.OutTextXY(chart::ParticleCaptionCentre -
                   int(Round(Extended(cv.TextWidth(tx.ParticlesAxis)) / 2)),
               chart::CaptionRow, tx.ParticlesAxis);
}

void chartpaint::PaintParticleEnergies(const GasState& gs, const float* energy, Canvas& cv) {
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(chart::ParticleLeft, chart::TopRow, chart::ParticleRight, chart::Baseline);
  // Mean kinetic energy m <v^2> / 2 drawn 46 pixels high.
  const float eref = float(Extended(gs.RmsSpeed) * gs.RmsSpeed * 0.5 * gs.MolarMass / Avogadro);
  const float k = float(Extended(chart::ParticleMeanHeight) / eref);  // pixels per joule
  const int n = gs.ParticleCount;
  const int16_t w = int16_t(n > 0 ? chart::ParticleBarsWidth / n : 0);  // pixels per particle
  const int16_t o = int16_t((chart::ParticleBarsWidth - w * n) / 2);
  cv.SetColor(LightGray);
  const int y = RowAbove(Extended(eref) * k);
  cv.Line(chart::ParticleLeft, y, chart::ParticleRight, y);
  cv.SetFillStyle(SolidFill, Yellow);
  const Texts& tx = TextsOf(gs.Lang);
  if (n > chartpaint::MostParticleBars) {
    const std::string_view message = tx.NoParticleBars;
    cv.OutTextXY(chart::ParticleMessageCentre - int(Round(Extended(cv.TextWidth(message)) / 2)),
                 chart::ParticleMessageRow, message);
  } else {
    for (int i = 0; i < n; ++i)
      // Bar i fills its slot of w columns but the last, from the baseline up.
      cv.Bar(chart::ParticleBarsX + o + i * w, chart::Baseline,
             chart::ParticleBarsX - 2 + o + (i + 1) * w, RowAbove(Extended(energy[i + 1]) * k));
  }
  cv.SetColor(LightGray);
  cv.OutTextXY(chart::ParticleLeft + chart::TitleIndent, chart::TitleRow, tx.ParticleTitle);
}

}  // namespace idealgas
