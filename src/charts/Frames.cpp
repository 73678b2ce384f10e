// The fixed parts of the two distribution charts: erase strips, axes, scale captions.
#include "charts/ChartPaint.h"
#include "screen/NumberText.h"
#include "texts/Texts.h"

namespace idealgas {

using chartpaint::Round;

ChartCaption ScaleCaption(const Canvas& cv, float scale, int x, const Texts& tx) {
  // How many particles in one bin fill the 230 rows of the plotting area.
  const int32_t n = int32_t(Round(Extended(chart::Baseline) / scale));
  ChartCaption c;
  c.Text = std::string(tx.ScaleLead) + IntToText(n) + std::string(tx.ScaleTail);
  c.X = x;
  c.Y = chart::CaptionMiddle - int(Round(Extended(cv.TextWidth(c.Text)) / 2));
  return c;
}

ChartCaption BinWidthCaption(const Canvas& cv, float binsPerJoule, int centre, const Texts& tx) {
  // Bins per 1e-20 J first, so the width shown is ten over a whole number.
  const int16_t q = int16_t(Round(Extended(binsPerJoule) / 1e20));
  const int32_t d = int32_t(Round(Extended(1) / q * 100));
  ChartCaption c;
  c.Text = std::string(tx.BinLead) + RealToText(Extended(d) / 10, 1) + std::string(tx.BinTail);
  c.X = centre - int(Round(Extended(cv.TextWidth(c.Text)) / 2));
  c.Y = chart::CaptionRow;
  return c;
}

// Both captions of one chart, in white as the axes; leaves the horizontal 8 x 8 font.
static void DrawCaptions(float scale, float binsPerJoule, int x, int centre, const Texts& tx,
                         Canvas& cv) {
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  const ChartCaption v = ScaleCaption(cv, scale, x, tx);
  cv.OutTextXY(v.X, v.Y, v.Text);
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  const ChartCaption h = BinWidthCaption(cv, binsPerJoule, centre, tx);
  cv.OutTextXY(h.X, h.Y, h.Text);
}

void DrawCurrentFrame(const GasState& gs, Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(0, chart::TopRow, chart::CurrentLeft, chart::StripBottom);
  // Also wipes the foot of the right axis: the right frame comes after.
  cv.Bar(0, chart::Baseline, chart::AverageLeft, chart::StripBottom);
  cv.SetColor(White);
  cv.Line(chart::CurrentAxisX, chart::PlotTop, chart::CurrentAxisX, chart::AxisFoot);
  cv.Line(chart::CurrentAxisStart, chart::AxisRow, chart::CurrentRight, chart::AxisRow);
  DrawCaptions(gs.CurrentScale, gs.CurrentBinsPerJoule, chart::CurrentCaptionX,
               chart::CurrentCaptionCentre, TextsOf(gs.Lang), cv);
}

void DrawAverageFrame(const GasState& gs, Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(chart::AverageStripLeft, chart::TopRow, chart::AverageLeft, chart::StripBottom);
  cv.Bar(chart::AverageStripLeft, chart::Baseline, chart::AverageRight, chart::StripBottom);
  cv.SetColor(White);
  cv.Line(chart::AverageAxisX, chart::PlotTop, chart::AverageAxisX, chart::AxisFoot);
  cv.Line(chart::AverageAxisStart, chart::AxisRow, ScreenWidth - 1, chart::AxisRow);
  DrawCaptions(gs.AverageScale, gs.AverageBinsPerJoule, chart::AverageCaptionX,
               chart::AverageCaptionCentre, TextsOf(gs.Lang), cv);
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(chart::AverageLeft, chart::PlotTop, chart::AverageRight, chart::Baseline);
  cv.SetColor(LightGray);
  cv.OutTextXY(chart::AverageLeft + chart::TitleIndent, chart::TitleRow,
               TextsOf(gs.Lang).AverageTitle);
}

void ClearChartArea(Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(chart::AreaLeft, chart::TopRow, chart::AreaRight, chart::StripBottom);
}

}  // namespace idealgas
