// The fixed parts of the two distribution charts: erase strips, axes, scale captions.
#include "charts/ChartPaint.h"
#include "platform/NumberText.h"

namespace idealgas {

using chartpaint::Round;

ChartCaption ScaleCaption(const Canvas& cv, float scale, int x) {
  // How many particles in one bin fill the 230 rows of the plotting area.
  const int32_t n = int32_t(Round(230.0L / scale));
  ChartCaption c;
  c.Text = "entspricht " + IntToText(n) + " Teilchen";
  c.X = x;
  c.Y = 115 - int(Round(cv.TextWidth(c.Text) / 2.0L));
  return c;
}

ChartCaption BinWidthCaption(const Canvas& cv, float binsPerJoule, int centre) {
  // Bins per 1e-20 J first, so the width shown is ten over a whole number.
  const int16_t q = int16_t(Round(Extended(binsPerJoule) / 1e20L));
  const int32_t d = int32_t(Round(1.0L / q * 100.0L));
  ChartCaption c;
  c.Text = "je " + RealToText(d / 10.0L, 1) + " * 10 hoch -21 Joule/Teilchen";
  c.X = centre - int(Round(cv.TextWidth(c.Text) / 2.0L));
  c.Y = 234;
  return c;
}

// Both captions of one chart, in white as the axes; leaves the horizontal 8 x 8 font.
static void DrawCaptions(float scale, float binsPerJoule, int x, int centre, Canvas& cv) {
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  const ChartCaption v = ScaleCaption(cv, scale, x);
  cv.OutTextXY(v.X, v.Y, v.Text);
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  const ChartCaption h = BinWidthCaption(cv, binsPerJoule, centre);
  cv.OutTextXY(h.X, h.Y, h.Text);
}

void DrawCurrentFrame(const GasState& gs, Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(0, 0, 20, 241);
  cv.Bar(0, 230, 340, 241);  // also wipes the foot of the right axis: right frame comes after
  cv.SetColor(White);
  cv.Line(19, 1, 19, 236);
  cv.Line(14, 231, 320, 231);
  DrawCaptions(gs.CurrentScale, gs.CurrentBinsPerJoule, 17, 170, cv);
}

void DrawAverageFrame(const GasState& gs, Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(321, 0, 340, 241);
  cv.Bar(321, 230, 639, 241);
  cv.SetColor(White);
  cv.Line(339, 1, 339, 236);
  cv.Line(334, 231, ScreenWidth - 1, 231);
  DrawCaptions(gs.AverageScale, gs.AverageBinsPerJoule, 337, 490, cv);
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(340, 1, 639, 230);
  cv.SetColor(LightGray);
  cv.OutTextXY(342, 2, "Durchschnittliche Energieverteilung");
}

}  // namespace idealgas
