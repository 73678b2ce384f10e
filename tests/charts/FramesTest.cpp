/*
 * Paints chart parts onto an in-memory Canvas and reads back pixels, caption positions and pen
 * settings. The pixel tests first flood the canvas with one colour, so both missing paint and
 * paint outside the expected area show up. Each test builds its own gas and canvas. The later
 * tests depend on how the parts combine: the views share one screen area that must be clearable,
 * and each routine hands its drawing state on to whatever draws next.
 */
#include "ChartTestUtil.h"
#include "TestExtended.h"

using namespace idealgas;
using namespace idealgas::charttest;

namespace {

struct Probe {
  int x, y;
  uint8_t colour;
};
// A pixel still in this colour counts as not painted, so a routine that itself painted in Magenta
// would escape these checks.
constexpr uint8_t Untouched = Magenta;

void ExpectProbes(const Canvas& cv, std::initializer_list<Probe> probes) {
  // EXPECT rather than ASSERT, so one run reports each wrong probe with its coordinates.
  for (const Probe& p : probes)
    EXPECT_EQ(cv.At(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

}  // namespace

// Probes sit on both sides of an edge, such as (20, 0) erased and (21, 0) untouched, so a shift of
// one pixel fails. The strip below reaches x = 340 and wipes the foot of the right axis in column
// 339, which is why the right frame has to be drawn after the left one.
TEST(Frames, LeftFrameErasesItsStripsAndDrawsBothAxes) {
  auto gs = MakeGas(100);
  auto cv = FilledCanvas(Untouched);
  DrawCurrentFrame(*gs, *cv);
  ExpectProbes(*cv, {
                        // strip left of the chart, (0, 0)-(20, 241)
                        {0, 0, Black},
                        {20, 0, Black},
                        {0, 229, Black},
                        {18, 1, Black},
                        {21, 0, Untouched},
                        {21, 229, Untouched},
                        {0, 242, Untouched},
                        // strip below, (0, 230)-(340, 241), over the foot of the right chart's axis
                        {21, 230, Black},
                        {340, 241, Black},
                        {341, 230, Untouched},
                        {200, 242, Untouched},
                        {339, 235, Black},
                        // the axes
                        {19, 0, Black},
                        {19, 1, White},
                        {19, 236, White},
                        {19, 237, Black},
                        {13, 231, Black},
                        {14, 231, White},
                        {320, 231, White},
                        {321, 231, Black},
                        // the plotting area belongs to the histogram
                        {21, 1, Untouched},
                        {320, 229, Untouched},
                    });
}

// Column 340 shows the order of painting: row 0 keeps the black of the erased strip, while from
// row 1 down the empty chart's DarkGray lies over it.
TEST(Frames, RightFrameErasesDrawsAxesAndShowsAnEmptyChart) {
  auto gs = MakeGas(100);
  auto cv = FilledCanvas(Untouched);
  DrawAverageFrame(*gs, *cv);
  ExpectProbes(*cv, {
                        {321, 0, Black},       {340, 0, Black},       {320, 100, Untouched},
                        {321, 241, Black},     {320, 241, Untouched}, {639, 241, Black},
                        {639, 242, Untouched}, {341, 0, Untouched},   {339, 0, Black},
                        {339, 1, White},       {339, 236, White},     {339, 237, Black},
                        {333, 231, Black},     {334, 231, White},     {639, 231, White},
                        {340, 1, DarkGray},    {639, 230, DarkGray},  {500, 100, DarkGray},
                        {639, 0, Untouched},
                    });
}

TEST(Frames, ResetAverageEmptiesTheHistogramAndTheChart) {
  auto gs = MakeGas(100);
  gs->AverageHistogram.fill(7);
  gs->AverageSamples = 1000;
  // Yellow is the colour of the average bars, so the chart starts as if covered by them and a
  // pixel that is not repainted is found.
  auto cv = FilledCanvas(Yellow);
  ResetAverage(*gs, *cv);
  EXPECT_EQ(gs->AverageSamples, 0);
  // Bins are numbered from 1; index 0, also filled with 7 above, is not checked.
  for (int k = 1; k <= AverageBins; ++k) EXPECT_EQ(gs->AverageHistogram[k], 0);
  for (int y = 1; y <= 230; ++y)
    for (int x = 340; x < ScreenWidth; ++x) ASSERT_EQ(cv->At(x, y), DarkGray);
}

TEST(Frames, CaptionsTellParticlesPerHeightAndBinWidth) {
  struct Case {
    float scale;
    int x;
    const char* text;
    int y;
  };
  // Default scales (230 / 8 = 28.75 rounds up to 29), and the extremes the scale keys reach.
  const Case cases[] = {
      {8.0f, 17, "entspricht 29 Teilchen", 27},
      {24.0f, 337, "entspricht 10 Teilchen", 27},
      {85.59457397460938f, 17, "entspricht 3 Teilchen", 31},
      {256.78363037109375f, 337, "entspricht 1 Teilchen", 31},
      {0.208672434091568f, 17, "entspricht 1102 Teilchen", 19},
      {0.6260173320770264f, 337, "entspricht 367 Teilchen", 23},
  };
  Canvas cv;
  // With vertical text the caption is centred on 230 rows at 8 pixels a character: "entspricht 29
  // Teilchen" has 22 characters, 176 pixels, so y = (230 - 176) / 2 = 27. A shorter number
  // therefore gives a larger y.
  cv.SetTextStyle(DefaultFont, VertDir, 1);
  for (const Case& c : cases) {
    const ChartCaption cap = ScaleCaption(cv, c.scale, c.x);
    EXPECT_EQ(cap.Text, c.text);
    EXPECT_EQ(cap.X, c.x);
    EXPECT_EQ(cap.Y, c.y) << c.text;
  }
  // Horizontal captions are centred on the x passed in: 35 characters take 280 pixels, so 170 -
  // 140 = 30 and 490 - 140 = 350.
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  const ChartCaption left = BinWidthCaption(cv, 1e21f, 170);
  EXPECT_EQ(left.Text, "je 1.0 * 10 hoch -21 Joule/Teilchen");
  EXPECT_EQ(left.X, 30);
  EXPECT_EQ(left.Y, 234);
  // 30 bins per 1e-20 J: 0.333... shown as 0.3.
  const ChartCaption right = BinWidthCaption(cv, 3e21f, 490);
  EXPECT_EQ(right.Text, "je 0.3 * 10 hoch -21 Joule/Teilchen");
  EXPECT_EQ(right.X, 350);
}

// Whatever either view draws lies within the chart area, so that clearing the area for the
// other view leaves nothing of it behind, and nothing of the panel below is touched.
TEST(Frames, ClearingTheChartAreaRemovesBothViewsAndSparesThePanel) {
  auto gs = MakeGas(100);
  // Theory on, a filled bin and a nonzero sample count give the average chart something to draw;
  // without samples it would stay empty. Bin 5 gets a bar of 30 * 100 / 1000 * 24 = 72 pixels.
  gs->TheoryOn = true;
  gs->AverageHistogram[5] = 30;
  gs->AverageSamples = 1000;
  // Energies from 1e-22 to 1e-20 J spread the particles over the lower half of the current
  // histogram, at 1e21 bins per joule.
  for (int i = 1; i <= 100; ++i) SetEnergyNear(*gs, i, i * X(1e-22L));
  auto cv = FilledCanvas(Untouched);
  // Left before right, because the left frame's lower strip would erase the foot of the right
  // axis.
  DrawCurrentFrame(*gs, *cv);
  DrawAverageFrame(*gs, *cv);
  DrawCurrentHistogram(*gs, *cv);
  DrawAverageHistogram(*gs, *cv);
  DrawParticleAxes(*gs, *cv);
  DrawParticleEnergies(*gs, *cv);
  // Tested before clearing too, so that a view spilling into the panel is told apart from the
  // clearing doing so.
  for (int y = chart::StripBottom + 1; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(cv->At(x, y), Untouched) << x << "," << y;
  ClearChartArea(*cv);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      ASSERT_EQ(cv->At(x, y), y <= chart::StripBottom ? uint8_t(Black) : Untouched)
          << x << "," << y;
}

TEST(Frames, EveryRoutineLeavesTheDrawingStateItsCallersRelyOn) {
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers; they give routines
    // with different parameters one signature and pick the overload without a cache.
    void (*draw)(GasState&, Canvas&);
    // A fill of -1 means the fill colour is not checked.
    int colour, fill;
    // When false, the text style is not checked at all, not even for being preserved.
    bool setsText;  // leaves the 8 x 8 font, horizontal, size 1
  };
  const Case cases[] = {
      {"current frame", [](GasState& g, Canvas& c) { DrawCurrentFrame(g, c); }, White, Black, true},
      {"average frame", [](GasState& g, Canvas& c) { DrawAverageFrame(g, c); }, LightGray, DarkGray,
       true},
      {"reset average", [](GasState& g, Canvas& c) { ResetAverage(g, c); }, LightGray, DarkGray,
       true},
      {"current histogram", [](GasState& g, Canvas& c) { DrawCurrentHistogram(g, c); }, Black,
       LightBlue, false},
      {"average histogram", [](GasState& g, Canvas& c) { DrawAverageHistogram(g, c); }, Black,
       Yellow, false},
      {"current theory", [](GasState& g, Canvas& c) { DrawCurrentTheory(g, c); }, LightCyan, -1,
       false},
      {"average theory", [](GasState& g, Canvas& c) { DrawAverageTheory(g, c); }, LightCyan, -1,
       false},
      {"particle axes", [](GasState& g, Canvas& c) { DrawParticleAxes(g, c); }, White, -1, true},
      {"particle energies", [](GasState& g, Canvas& c) { DrawParticleEnergies(g, c); }, LightGray,
       Yellow, false},
      {"chart area cleared", [](GasState&, Canvas& c) { ClearChartArea(c); }, Brown, Black, false},
  };
  for (const Case& c : cases) {
    // The expected state is the same with the theory curve on or off, so drawing the curve must
    // not change what a histogram leaves behind.
    for (bool theory : {false, true}) {
      // A fresh gas for each run, since ResetAverage empties the histogram and the sample count.
      auto gs = MakeGas(100);
      gs->TheoryOn = theory;
      gs->AverageHistogram[5] = 30;
      gs->AverageSamples = 1000;
      for (int i = 1; i <= 100; ++i) SetEnergyNear(*gs, i, i * X(1e-22L));
      Canvas cv;
      // Start from settings that differ from the expected ones, so a routine that forgets to set
      // its own is caught. Clearing the chart area is the exception: it is expected to leave the
      // colour Brown, which shows that it does not touch the drawing colour.
      cv.SetColor(Brown);
      cv.SetFillStyle(SolidFill, Brown);
      cv.SetTextStyle(TriplexFont, VertDir, 4);
      c.draw(*gs, cv);
      // Names the routine in a failure message, but not whether the theory was on.
      SCOPED_TRACE(c.name);
      EXPECT_EQ(cv.Color, c.colour);
      if (c.fill >= 0) {
        EXPECT_EQ(cv.FillColor, c.fill);
      }
      EXPECT_EQ(cv.FillPattern, SolidFill);
      if (c.setsText) {
        EXPECT_EQ(cv.Font, DefaultFont);
        EXPECT_EQ(cv.Direction, HorizDir);
        EXPECT_EQ(cv.CharSize, 1);
      }
    }
  }
}
