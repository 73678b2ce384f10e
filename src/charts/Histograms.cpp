// The current (20 bins) and the averaged (60 bins) energy histograms.
#include "charts/ChartPaint.h"
#include "texts/Texts.h"

namespace idealgas {

using chartpaint::UsedParticles;

// The first row of a bar that reaches from the baseline (row 230) up: capped at row 1
// from 229 pixels on, so that it never reaches row 0; NoBar for an empty bin.
int chartpaint::CurrentBarTop(const GasState& gs, int32_t n) {
  const Extended h = Extended(n) * gs.CurrentScale;  // pixels
  if (h >= Extended(chart::TallestBar)) return chart::PlotTop;
  return n != 0 ? chartpaint::RowAbove(h) : NoBar;
}

int chartpaint::AverageBarTop(const GasState& gs, int32_t n) {
  return AverageBarTop(gs, n, gs.AverageSamples);
}

int chartpaint::AverageBarTop(const GasState& gs, int32_t n, int32_t samples) {
  if (n == 0) return NoBar;  // also keeps AverageSamples = 0 from being divided by
  // Mean particles in the bin per accumulation, times pixels per particle.
  const Extended h = Extended(n) * gs.AverageScale / samples * gs.ParticleCount;
  return h >= Extended(chart::TallestBar) ? chart::PlotTop : chartpaint::RowAbove(h);
}

namespace {

// Where a histogram lies on the screen.
struct HistogramLayout {
  int left, right;  // the area, rows PlotTop..Baseline
  int step, width;  // bar k (0-based) covers left + step k .. + width - 1
  uint8_t barColour;
  int titleX;
  std::string_view Texts::*title;
  int bars;
};

constexpr HistogramLayout CurrentLayout{
    chart::CurrentLeft,     chart::CurrentRight, chart::CurrentBarStep,
    chart::CurrentBarWidth, LightBlue,           chart::CurrentLeft + chart::TitleIndent,
    &Texts::CurrentTitle,   CurrentBins};
constexpr HistogramLayout AverageLayout{chart::AverageLeft,
                                        chart::AverageRight,
                                        chart::AverageBarStep,
                                        chart::AverageBarWidth,
                                        Yellow,
                                        chart::AverageLeft + chart::TitleIndent,
                                        &Texts::AverageTitle,
                                        AverageBins};

void PaintBar(const HistogramLayout& l, int k, int top, Canvas& cv) {
  const int x = l.left + l.step * k;
  if (top != chartpaint::NoBar) cv.Bar(x, chart::Baseline, x + l.width - 1, top);
}

// Title, curve and the black row 0 over the bars: the same pixels however often drawn.
void PaintOverlay(const HistogramLayout& l, const TheoryRows* theory, bool theoryOn,
                  const Texts& tx, Canvas& cv) {
  cv.SetColor(LightGray);
  cv.OutTextXY(l.titleX, chart::TitleRow, tx.*l.title);
  if (theoryOn && theory) chartpaint::PaintTheory(*theory, l.left, cv);
  cv.SetColor(Black);
  // Removes the curve where it was clipped onto the top row.
  cv.Line(l.left, chart::TopRow, l.right, chart::TopRow);
}

// Area, bars with the given tops, title, curve, black row 0.
void PaintHistogram(const HistogramLayout& l, const int* top, const TheoryRows* theory,
                    bool theoryOn, const Texts& tx, Canvas& cv) {
  cv.SetFillStyle(SolidFill, DarkGray);
  cv.Bar(l.left, chart::PlotTop, l.right, chart::Baseline);
  cv.SetFillStyle(SolidFill, l.barColour);
  for (int k = 0; k < l.bars; ++k) PaintBar(l, k, top[k], cv);
  PaintOverlay(l, theory, theoryOn, tx, cv);
}

// The same picture as PaintHistogram, painting only the bars whose top moved, when
// nobody else drew in the chart since the last paint recorded in `last` and the curve
// is the same: the bars' columns are rebuilt from the area colour up, and the overlay,
// which covers bars and gaps alike, is drawn again on top.
void RepaintHistogram(const HistogramLayout& l, const int* top, const TheoryRows* theory,
                      bool theoryOn, const Texts& tx, chartpaint::PaintedHistogram& last, int watch,
                      Canvas& cv) {
  CanvasWatch& w = cv.Watches[size_t(watch)];
  if (w.X1 != l.left || w.Y1 != chart::TopRow || w.X2 != l.right || w.Y2 != chart::Baseline) {
    w = CanvasWatch{l.left, chart::TopRow, l.right, chart::Baseline, 0};
    last.Screen = nullptr;
  }
  const bool showCurve = theoryOn && theory;
  const bool same = last.Screen == &cv && last.Touches == w.Touches &&
                    last.CurveShown == showCurve && (!showCurve || last.Curve == *theory);
  if (!same) {
    PaintHistogram(l, top, theory, theoryOn, tx, cv);
  } else {
    bool changed = false;
    for (int k = 0; k < l.bars; ++k) {
      if (top[k] == last.Top[size_t(k)]) continue;
      const int x = l.left + l.step * k;
      cv.SetFillStyle(SolidFill, DarkGray);
      cv.Bar(x, chart::PlotTop, x + l.width - 1, chart::Baseline);
      cv.SetFillStyle(SolidFill, l.barColour);
      PaintBar(l, k, top[k], cv);
      changed = true;
    }
    cv.SetFillStyle(SolidFill, l.barColour);
    if (changed) PaintOverlay(l, theory, theoryOn, tx, cv);
    cv.SetColor(Black);
  }
  last.Screen = &cv;
  last.Touches = w.Touches;
  last.CurveShown = showCurve;
  if (showCurve) last.Curve = *theory;
  std::copy(top, top + l.bars, last.Top.begin());
}

}  // namespace

void chartpaint::PaintCurrentHistogram(const GasState& gs, const int32_t* count,
                                       const TheoryRows* theory, Canvas& cv) {
  int top[CurrentBins];
  for (int j = 0; j < CurrentBins; ++j) top[j] = CurrentBarTop(gs, count[j + 1]);
  PaintHistogram(CurrentLayout, top, theory, gs.TheoryOn, TextsOf(gs.Lang), cv);
}

void chartpaint::PaintAverageHistogram(const GasState& gs, const TheoryRows* theory, Canvas& cv) {
  int top[AverageBins];
  for (int i = 0; i < AverageBins; ++i) top[i] = AverageBarTop(gs, gs.AverageHistogram[i + 1]);
  PaintHistogram(AverageLayout, top, theory, gs.TheoryOn, TextsOf(gs.Lang), cv);
}

void chartpaint::RepaintCurrentHistogram(const GasState& gs, const int32_t* count,
                                         const TheoryRows* theory, PaintedHistogram& last,
                                         Canvas& cv) {
  int top[CurrentBins];
  for (int j = 0; j < CurrentBins; ++j) top[j] = CurrentBarTop(gs, count[j + 1]);
  RepaintHistogram(CurrentLayout, top, theory, gs.TheoryOn, TextsOf(gs.Lang), last, 0, cv);
}

void chartpaint::RepaintAverageHistogram(const GasState& gs, const TheoryRows* theory,
                                         PaintedHistogram& last, Canvas& cv) {
  RepaintAverageHistogram(gs, gs.AverageHistogram.data(), gs.AverageSamples, theory, last, cv);
}

void chartpaint::RepaintAverageHistogram(const GasState& gs, const int32_t* histogram,
                                         int32_t samples, const TheoryRows* theory,
                                         PaintedHistogram& last, Canvas& cv) {
  int top[AverageBins];
  for (int i = 0; i < AverageBins; ++i) top[i] = AverageBarTop(gs, histogram[i + 1], samples);
  RepaintHistogram(AverageLayout, top, theory, gs.TheoryOn, TextsOf(gs.Lang), last, 1, cv);
}

void ResetAverage(GasState& gs, Canvas& cv) {
  gs.AverageHistogram.fill(0);
  gs.AverageSamples = 0;
  DrawAverageFrame(gs, cv);
}

}  // namespace idealgas
