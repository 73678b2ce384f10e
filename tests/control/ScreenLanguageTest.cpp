// The screens in each language: every text of a table fits its field in letters its font
// has, and the English, French and Spanish screens, drawn by the whole program, show each
// text whole inside its field and differ from the German screens of the same run nowhere
// else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "charts/ChartLayout.h"
#include "charts/Charts.h"
#include "panel/PanelLayout.h"
#include "setup/Setup.h"
#include "slots/SaveRecord.h"
#include "texts/Texts.h"

namespace idealgas {
namespace {

using testing::RunScenario;

struct Table {
  const char* name;
  const Texts* tx;
};
const Table Tables[] = {{"German", &GermanTexts},
                        {"English", &EnglishTexts},
                        {"French", &FrenchTexts},
                        {"Spanish", &SpanishTexts}};

// Measures on a throwaway canvas. The width depends on font and size, so the style has to be set
// before TextWidth is asked.
int StrokeWidth(int size, std::string_view text) {
  Canvas cv = test::FontCanvas();
  cv.SetTextStyle(TriplexFont, HorizDir, size);
  return cv.TextWidth(text);
}
// The tables hold one byte per letter, in code page 437, so the byte count times 8 is the width in
// pixels: 11 letters take 88.
int Chars8(std::string_view text) { return int(text.size()) * 8; }  // the 8 x 8 font

TEST(ScreenTexts, EveryTextOfEveryTableFitsItsField) {
  for (const Table& t : Tables) {
    SCOPED_TRACE(t.name);
    const Texts& tx = *t.tx;
    // The setup: centred texts within the screen, questions left of the number field,
    // menu lines right of column 240.
    EXPECT_LE(StrokeWidth(4, tx.Title), ScreenWidth);
    // These are centred, so they may use the whole width. The questions below start at column 0
    // and have to end before column 480, where the number is typed.
    for (std::string_view s : {tx.LoadPrompt, tx.GasQuestion, tx.DistributionQuestion})
      EXPECT_LE(StrokeWidth(1, s), ScreenWidth) << s;
    // The refusals of a slot behind tx.SlotLead are checked with the texts (tests/texts).
    for (std::string_view s : {tx.MassQuestion, tx.DiameterQuestion, tx.TemperatureQuestion,
                               tx.CountQuestion, tx.PressureQuestion})
      EXPECT_LT(StrokeWidth(1, s), 480) << s;
    for (std::string_view s : tx.GasMenu) EXPECT_LE(240 + StrokeWidth(1, s), ScreenWidth) << s;
    for (std::string_view s : tx.DistributionMenu)
      EXPECT_LE(240 + StrokeWidth(1, s), ScreenWidth) << s;
    // The 8 added here is the blank drawn in front of the name. A name of 10 letters therefore
    // needs 88 pixels from ParameterValueX on.
    for (std::string_view s : tx.GasNames)  // " " + name from column 510
      EXPECT_LE(panel::ParameterValueX + Chars8(s) + 8, ScreenWidth) << s;

    // The panel.
    const int legendWidth = panel::LegendLineRight - panel::LegendTextX + 1;
    // LegendLineRight is itself a usable column, hence the + 1 in legendWidth. Both wordings of a
    // line that toggles are listed, since either can be on the screen.
    for (std::string_view s :
         {tx.AverageStart, tx.AverageStop, tx.ScaleUp, tx.ScaleDown, tx.OutputOff, tx.OutputOn,
          tx.TheoryOff, tx.TheoryOn, tx.NewParameters, tx.ShowDistribution, tx.ShowParticles,
          tx.Quit, tx.SlotKeys})
      EXPECT_LE(Chars8(s), legendWidth) << s;
    // Only the letters before the final blank must end left of the text column, so 8 is taken off.
    // A key of two letters and a blank is 24 wide but counts as 16.
    for (std::string_view key : {tx.UpKey, tx.DownKey}) {  // the blank behind may reach on
      ASSERT_EQ(key.back(), ' ');
      EXPECT_LE(panel::LegendKeyX + Chars8(key) - 8, panel::LegendTextX) << key;
    }
    // The title has no text beside it, so it may run on from the key column across the text
    // column, up to the legend's right edge.
    EXPECT_LE(panel::LegendKeyX + Chars8(tx.CommandsTitle), panel::LegendLineRight);
    for (std::string_view s : {tx.WallCounter, tx.PairCounter, tx.TimeCounter})
      EXPECT_LE(panel::LegendKeyX + Chars8(s), panel::CounterValueX) << s;
    for (std::string_view s : tx.ParameterLabels)  // the value begins with a blank
      EXPECT_LE(panel::ParameterLabelX + Chars8(s), panel::ParameterValueX + 8) << s;
    // The message is put together as on the screen, lead, slot digit, tail. Every digit is 8 wide,
    // so the 9 stands for all ten slots. SlotMessageRight is the last column allowed, so the first
    // free one may be SlotMessageRight + 1.
    EXPECT_LE(panel::SlotMessageX +
                  Chars8(std::string(tx.StoreFailedLead) + "9" + std::string(tx.StoreFailedTail)),
              panel::SlotMessageRight + 1);

    // The charts: titles inside the plotting areas, captions no wider than the German
    // ones, whose places they take.
    const int leftArea = chart::CurrentRight - chart::CurrentLeft + 1;
    const int rightArea = chart::AverageRight - chart::AverageLeft + 1;
    EXPECT_LE(chart::TitleIndent + Chars8(tx.CurrentTitle), leftArea);
    EXPECT_LE(chart::TitleIndent + Chars8(tx.AverageTitle), rightArea);
    // The particle view is one chart across the place of both, so its title is measured against
    // the two areas together.
    EXPECT_LE(chart::TitleIndent + Chars8(tx.ParticleTitle), leftArea + rightArea);
    for (std::string_view s : {tx.EnergyAxis, tx.ParticlesAxis, tx.NoParticleBars})
      EXPECT_LE(Chars8(s), leftArea) << s;
    const Canvas cv = test::FontCanvas();
    // In the 8 x 8 font the text with more letters is the wider one, so comparing lengths is
    // enough. The call without a table gives the German caption that sets the limit.
    for (float scale : {1.0f, 8.0f, 1e-7f}) {
      const ChartCaption here = ScaleCaption(cv, scale, 17, tx);
      EXPECT_LE(here.Text.size(), ScaleCaption(cv, scale, 17).Text.size()) << here.Text;
    }
    // This caption is centred on column 170, so a long one grows to both sides. That is why the
    // left edge is checked against 0 as well as the right one against the chart.
    for (float bpj : {1e20f, 3e21f, 3e24f}) {
      const ChartCaption here = BinWidthCaption(cv, bpj, 170, tx);
      EXPECT_GE(here.X, 0) << here.Text;
      EXPECT_LE(here.X + Chars8(here.Text), chart::CurrentRight + 1) << here.Text;
    }
  }
}

// Every letter of a table is one its font draws: the stroke font's beyond ASCII are few
// (a missing one draws as a blank), the 8 x 8 font has all of code page 437.
TEST(ScreenTexts, EveryLetterOfEveryTableIsInItsFont) {
  const Fonts& fonts = test::TestFonts();
  // The code must be an unsigned char: letters beyond ASCII are above 127 and would be negative
  // indexes in a signed char. The blank is let through because it rightly has no strokes.
  auto strokeHas = [&](unsigned char c) {
    return c == ' ' || !fonts.Stroke.Glyphs[c].Strokes.empty();
  };
  // A glyph whose rows are all zero would draw nothing, so one row with a bit set is taken as
  // proof that the letter exists.
  auto bitmapHas = [&](unsigned char c) {
    const auto& g = fonts.Bitmap.Glyphs[c];
    return c == ' ' || std::any_of(g.begin(), g.end(), [](uint8_t row) { return row != 0; });
  };
  for (const Table& t : Tables) {
    SCOPED_TRACE(t.name);
    const Texts& tx = *t.tx;
    // Both lists are written out by hand, one per font. A text added to the tables is checked here
    // only after it is entered in the list of the font that draws it.
    std::vector<std::string_view> stroke = {tx.Title,
                                            tx.LoadPrompt,
                                            tx.SlotLead,
                                            tx.GasQuestion,
                                            tx.MassQuestion,
                                            tx.DiameterQuestion,
                                            tx.TemperatureQuestion,
                                            tx.CountQuestion,
                                            tx.PressureQuestion,
                                            tx.DistributionQuestion};
    stroke.insert(stroke.end(), tx.GasMenu.begin(), tx.GasMenu.end());
    stroke.insert(stroke.end(), tx.DistributionMenu.begin(), tx.DistributionMenu.end());
    stroke.insert(stroke.end(), tx.SlotReasons.begin(), tx.SlotReasons.end());
    // Each letter is tested on its own, so a failure names the text and the code of the letter
    // that has no glyph.
    for (std::string_view s : stroke)
      for (unsigned char c : s) EXPECT_TRUE(strokeHas(c)) << s << ": code " << int(c);
    const BoxTexts& b = tx.Box;
    std::vector<std::string_view> bitmap = {tx.CommandsTitle,
                                            tx.UpKey,
                                            tx.DownKey,
                                            tx.AverageStart,
                                            tx.AverageStop,
                                            tx.ScaleUp,
                                            tx.ScaleDown,
                                            tx.OutputOff,
                                            tx.OutputOn,
                                            tx.TheoryOff,
                                            tx.TheoryOn,
                                            tx.NewParameters,
                                            tx.ShowDistribution,
                                            tx.ShowParticles,
                                            tx.Quit,
                                            tx.SlotKeys,
                                            tx.WallCounter,
                                            tx.PairCounter,
                                            tx.TimeCounter,
                                            tx.StoreFailedLead,
                                            tx.StoreFailedTail,
                                            tx.ScaleLead,
                                            tx.ScaleTail,
                                            tx.BinLead,
                                            tx.BinTail,
                                            tx.CurrentTitle,
                                            tx.AverageTitle,
                                            tx.ParticleTitle,
                                            tx.EnergyAxis,
                                            tx.ParticlesAxis,
                                            tx.NoParticleBars,
                                            b.Title,
                                            b.EnergyTitle,
                                            b.KTLead,
                                            b.SpeedTitle,
                                            b.SpeedAxis,
                                            b.MaxwellCurve,
                                            b.MeasuredHead,
                                            b.SetHead,
                                            b.PressureRun,
                                            b.PressureWindow,
                                            b.Temperature,
                                            b.CollisionRate,
                                            b.FreePath,
                                            b.HName,
                                            b.NotAvailable,
                                            b.HTitle,
                                            b.Paused,
                                            b.FullSpeed,
                                            b.SlowMotion,
                                            b.Crossing,
                                            b.Events,
                                            b.Marked,
                                            b.Resume,
                                            b.TPlotTitle,
                                            b.PPlotTitle,
                                            b.PVPlotTitle,
                                            b.MeasuredCurve,
                                            b.JourneyStart,
                                            b.LabHead,
                                            b.LawHead,
                                            b.StartVolume,
                                            b.Pumped,
                                            b.Refused};
    // The arrays of the table are appended whole, so an entry added to one of them is checked
    // without a change here.
    bitmap.insert(bitmap.end(), tx.GasNames.begin(), tx.GasNames.end());
    bitmap.insert(bitmap.end(), tx.ParameterLabels.begin(), tx.ParameterLabels.end());
    bitmap.insert(bitmap.end(), b.Keys.begin(), b.Keys.end());
    bitmap.insert(bitmap.end(), b.LabKeys.begin(), b.LabKeys.end());
    bitmap.insert(bitmap.end(), b.ButtonLabels.begin(), b.ButtonLabels.end());
    bitmap.insert(bitmap.end(), b.ButtonKeys.begin(), b.ButtonKeys.end());
    bitmap.insert(bitmap.end(), b.Laws.begin(), b.Laws.end());
    bitmap.insert(bitmap.end(), b.LabNames.begin(), b.LabNames.end());
    bitmap.insert(bitmap.end(), b.LabRefusals.begin(), b.LabRefusals.end());
    for (std::string_view s : bitmap)
      for (unsigned char c : s) EXPECT_TRUE(bitmapHas(c)) << s << ": code " << int(c);
  }
}

// One text as a screen draws it, and the field (inclusive) it must stay inside.
struct Placed {
  int x, y;
  int font, dir, size;
  int colour;
  // Holds its own copy, since some texts are joined from parts and the joined string is gone once
  // the entry has been made.
  std::string text;
  int x1, y1, x2, y2;
};

// Draws the text by itself on an otherwise empty canvas, so every pixel that is not Black belongs
// to the text. ExpectInPlace uses this as the mask to look for in the shot.
Canvas Alone(const Placed& p) {
  Canvas cv = test::FontCanvas();
  cv.SetTextStyle(p.font, p.dir, p.size);
  cv.SetColor(p.colour);
  cv.OutTextXY(p.x, p.y, p.text);
  return cv;
}

// The text is whole inside its field (it would not have been cut at the screen's edge
// either) and every pixel of it shows in the shot in its colour.
void ExpectInPlace(const Canvas& shot, const Placed& p) {
  SCOPED_TRACE(p.text);
  const Canvas a = Alone(p);
  // The extremes start outside the screen on the wrong side, so the first pixel found replaces
  // them. If none is found maxX stays -1, which the assertion below catches before the bounds are
  // compared.
  int minX = ScreenWidth, minY = ScreenHeight, maxX = -1, maxY = -1, missing = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      if (a.At(x, y) == Black) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Adds 1 for each pixel of the text that has another colour in the shot, be it cut off,
      // painted over or never drawn.
      missing += shot.At(x, y) != p.colour;
    }
  ASSERT_GE(maxX, 0) << "nothing drawn";
  EXPECT_GE(minX, p.x1);
  EXPECT_LE(maxX, p.x2);
  EXPECT_GE(minY, p.y1);
  EXPECT_LE(maxY, p.y2);
  // The canvas ends at the screen's edge, so a text running past it leaves no pixel out there to
  // find. The measured width shows it: from x 0 in a field ending at column 479, a width of 480
  // passes and 481 fails. Vertical texts are left out because their length runs along y.
  if (p.dir == HorizDir) {
    Canvas m = test::FontCanvas();
    m.SetTextStyle(p.font, p.dir, p.size);
    EXPECT_LE(p.x + m.TextWidth(p.text), p.x2 + 1);
  }
  EXPECT_EQ(missing, 0) << "pixels of the text not on the screen";
}

// Where the two shots differ, some field of `texts` holds the pixel.
void ExpectSameOutside(const Canvas& a, const Canvas& b, const std::vector<Placed>& texts) {
  int outside = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      const bool inField = std::any_of(texts.begin(), texts.end(), [&](const Placed& p) {
        return x >= p.x1 && x <= p.x2 && y >= p.y1 && y <= p.y2;
      });
      // The count goes up only for pixels outside all fields, because && stops at the first false.
      // The position is stored when the count was still 0, so the message names the topmost
      // differing pixel.
      if (!inField && outside++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(outside, 0) << "first at (" << firstX << ", " << firstY << ")";
}

Placed Stroke(int size, int x, int y, std::string_view text, int x1, int y1, int x2, int y2) {
  return {x, y, TriplexFont, HorizDir, size, White, std::string(text), x1, y1, x2, y2};
}
// The start column depends on the length of the text, so the German one begins elsewhere on the
// same line. The field therefore spans the whole width, from y down to y2.
Placed Centred(int size, int y, std::string_view text, int y2) {
  Canvas cv = test::FontCanvas();
  cv.SetTextStyle(TriplexFont, HorizDir, size);
  return Stroke(size, CentredX(cv, 320, text), y, text, 0, y, ScreenWidth - 1, y2);
}
// The field is the text's own 8 rows and begins at its first column. Where the start moves with
// the length of the text, the caller has to widen x1 afterwards.
Placed Small(int x, int y, int colour, std::string_view text, int x2) {
  return {x, y, DefaultFont, HorizDir, 1, colour, std::string(text), x, y, x2, y + 7};
}

// The texts of the setup's screens, by the name of the shot.
std::vector<Placed> SetupTexts(const std::string& shot, const Texts& tx) {
  std::vector<Placed> t{Centred(4, 0, tx.Title, 79)};
  auto question = [&](int y, std::string_view s) {
    t.push_back(Stroke(1, 0, y, s, 0, y, 479, y + 39));
  };
  auto menu = [&](int k, std::string_view s) {
    t.push_back(Stroke(1, 240, 120 + 20 * k, s, 240, 120 + 20 * k, ScreenWidth - 1, 139 + 20 * k));
  };
  // The prompt is still shown above the reason. The digit is the key the script pressed before the
  // shot, and must match the slot PrepareSlots spoiled in that way.
  auto reason = [&](char digit, SlotRefusal why) {
    t.push_back(Centred(1, 150, tx.LoadPrompt, 199));
    t.push_back(Centred(
        1, 200, std::string(tx.SlotLead) + digit + ": " + std::string(SlotRefusalText(tx, why)),
        239));
  };
  if (shot == "load") t.push_back(Centred(1, 150, tx.LoadPrompt, 199));
  if (shot == "missing") reason('7', SlotRefusal::Missing);
  if (shot == "unreadable") reason('3', SlotRefusal::Unreadable);
  if (shot == "short") reason('2', SlotRefusal::TooShort);
  if (shot == "invalid") reason('1', SlotRefusal::ParticleCount);
  if (shot == "gas") {
    t.push_back(Centred(1, 80, tx.GasQuestion, 119));
    for (int k = 0; k < int(CatalogueSize); ++k) menu(k, tx.GasMenu[size_t(k)]);
  }
  if (shot == "mass" || shot == "diameter") question(150, tx.MassQuestion);
  if (shot == "diameter") question(250, tx.DiameterQuestion);
  // Three questions at rows 150, 250 and 350, each shot showing one more: count has the first two,
  // pressure all three.
  if (shot == "temperature" || shot == "count" || shot == "pressure")
    question(150, tx.TemperatureQuestion);
  if (shot == "count" || shot == "pressure") question(250, tx.CountQuestion);
  if (shot == "pressure") question(350, tx.PressureQuestion);
  if (shot == "distribution") {
    t.push_back(Centred(1, 80, tx.DistributionQuestion, 119));
    for (int k = 0; k < 3; ++k) menu(k, tx.DistributionMenu[size_t(k)]);
  }
  return t;
}

// The texts of the run screen: the panel, and the charts of the view shown.
std::vector<Placed> RunTexts(const std::string& shot, const Texts& tx, const std::string& gas) {
  using namespace panel;
  // The keys k and v are pressed just before the shot toggled, and both settings last through the
  // particle view. The shot nobars belongs to the next gas, where output and theory are off again.
  const bool toggled = shot == "toggled" || shot == "particles" || shot == "failed";
  const bool particles = shot == "particles" || shot == "failed" || shot == "nobars";
  std::vector<Placed> t{
      Small(LegendKeyX, LegendTitleY, LightGray, tx.CommandsTitle, LegendLineRight)};
  const struct {
    int y;
    std::string_view key, text;
  } legend[] = {
      {AverageStartRow, "a", tx.AverageStart},
      {AverageStopRow, "o", tx.AverageStop},
      {ScaleUpRow, tx.UpKey, tx.ScaleUp},
      {ScaleDownRow, tx.DownKey, tx.ScaleDown},
      {OutputRow, "k", toggled ? tx.OutputOn : tx.OutputOff},
      {TheoryRow, "v", toggled ? tx.TheoryOn : tx.TheoryOff},
      {NewParametersRow, "q ", tx.NewParameters},
      {EnterRow, "Enter ", particles ? tx.ShowDistribution : tx.ShowParticles},
      {QuitRow, "Esc", tx.Quit},
      {SlotKeysRow, "0-9", tx.SlotKeys},
  };
  // The key's field ends one column before the text's, so a key that is too long fails instead of
  // running into its text.
  for (const auto& row : legend) {
    t.push_back(Small(LegendKeyX, row.y, White, row.key, LegendTextX - 1));
    t.push_back(Small(LegendTextX, row.y, LightGray, row.text, LegendLineRight));
  }
  for (auto [y, s] : {std::pair{WallCounterRow, tx.WallCounter},
                      {PairCounterRow, tx.PairCounter},
                      {TimeCounterRow, tx.TimeCounter}})
    t.push_back(Small(LegendKeyX, y, LightGray, s, CounterValueX - 1));
  // The rows must stand in the order of tx.ParameterLabels, as the loop pairs the two by index.
  const int rows[] = {TemperatureRow, PressureRow, VolumeRow, GasRow,
                      CountRow,       DiameterRow, MassRow,   SlotRow};
  // A value begins with a blank, so a label may use those 8 columns as well, up to ParameterValueX
  // + 7.
  for (int k = 0; k < 8; ++k)
    t.push_back(Small(ParameterLabelX, rows[k], LightGray, tx.ParameterLabels[size_t(k)],
                      ParameterValueX + 7));
  t.push_back(Small(ParameterValueX, GasRow, White, " " + gas, ScreenWidth - 1));
  // The 5 is the slot key the script presses before this shot, where the refuse hook makes the
  // store fail.
  if (shot == "failed")
    t.push_back(Small(SlotMessageX, SlotMessageY, LightRed,
                      std::string(tx.StoreFailedLead) + "5" + std::string(tx.StoreFailedTail),
                      SlotMessageRight));

  using namespace chart;
  const Canvas cv = test::FontCanvas();
  // A vertical caption may use the full height of the plotting area, but only the strip of columns
  // beside its axis.
  auto vertical = [&](int x, int y, std::string_view s, int x1, int x2) {
    t.push_back({x, y, DefaultFont, VertDir, 1, White, std::string(s), x1, PlotTop, x2, Baseline});
  };
  // A caption's first column depends on its length, so the field is widened to the x1 given.
  // Otherwise the start of a longer German caption would count as a difference outside.
  auto caption = [&](const ChartCaption& c, int x1, int x2) {
    t.push_back(Small(c.X, c.Y, White, c.Text, x2));
    t.back().x1 = x1;
  };
  if (!particles) {
    // The scale captions are vertical, and ScaleCaption places them by the canvas it is given, so
    // that canvas has the vertical style set.
    Canvas v = cv;
    v.SetTextStyle(DefaultFont, VertDir, 1);
    // The scales and the bin widths below must be the ones the run really shows, because
    // ExpectInPlace looks for the digits too. The script presses no scale key, so one set serves
    // all shots of this view. A change to the gas in the script may call for new figures.
    const ChartCaption left = ScaleCaption(v, 8.0f, CurrentCaptionX, tx);
    const ChartCaption right = ScaleCaption(v, 24.0f, AverageCaptionX, tx);
    vertical(left.X, left.Y, left.Text, 0, CurrentAxisX - 1);
    vertical(right.X, right.Y, right.Text, AverageStripLeft, AverageAxisX - 1);
    caption(BinWidthCaption(cv, 1e21f, CurrentCaptionCentre, tx), 0, CurrentRight);
    caption(BinWidthCaption(cv, 3e21f, AverageCaptionCentre, tx), AverageStripLeft,
            ScreenWidth - 1);
    t.push_back(Small(CurrentLeft + TitleIndent, TitleRow, LightGray, tx.CurrentTitle,
                      CurrentRight));
    t.push_back(Small(AverageLeft + TitleIndent, TitleRow, LightGray, tx.AverageTitle,
                      AverageRight));
    // Reaches back to the two titles just added, so nothing may be added between them and this
    // line.
    t[t.size() - 2].x1 = CurrentLeft, t.back().x1 = AverageLeft;
  } else {
    Canvas v = cv;
    v.SetTextStyle(DefaultFont, VertDir, 1);
    // The caption is centred by starting half its length before the middle: 15 letters are 120
    // long and start 60 before CaptionMiddle.
    vertical(CurrentCaptionX, CaptionMiddle - int(LLRint(Extended(v.TextWidth(tx.EnergyAxis)) / 2)),
             tx.EnergyAxis, 0, CurrentAxisX - 1);
    t.push_back(
        Small(ParticleCaptionCentre - int(LLRint(Extended(cv.TextWidth(tx.ParticlesAxis)) / 2)),
              CaptionRow, White, tx.ParticlesAxis, ParticleRight));
    // Small set x1 to the start of this text. The German one is centred too and may start further
    // left, so the field is opened to the chart's edge.
    t.back().x1 = ParticleLeft;
    t.push_back(Small(ParticleLeft + TitleIndent, TitleRow, LightGray, tx.ParticleTitle,
                      ParticleRight));
    t.back().x1 = ParticleLeft;
    // Drawn instead of the bars when the gas has too many particles, as with the 2000 of the
    // script's second gas.
    if (shot == "nobars") {
      const std::string_view m = tx.NoParticleBars;
      t.push_back(Small(ParticleMessageCentre - int(LLRint(Extended(cv.TextWidth(m)) / 2)),
                        ParticleMessageRow, LightGray, m, ParticleRight));
      t.back().x1 = ParticleLeft;
    }
  }
  return t;
}

// Slots 1..3 that cannot be loaded: a record of zeros, a short file, a directory.
void PrepareSlots(const std::filesystem::path& dir) {
  // The record has the full size, so it gets past the check of the length and is refused for its
  // particle count of zero. The five bytes of slot 2 already fail that check.
  std::ofstream(dir / "save1.dat", std::ios::binary) << std::string(SaveRecordSize, '\0');
  std::ofstream(dir / "save2.dat", std::ios::binary) << "short";
  // A directory exists but cannot be read as a file, which gives Unreadable and not Missing. Slot
  // 7 is never made, so that one is the missing slot.
  std::filesystem::create_directory(dir / "save3.dat");
}

// The screens of every other language beside the German ones of the same run.
TEST(ScreenLanguage, EveryScreenShowsItsTextsInTheirFieldsAndDiffersNowhereElse) {
  // One run through every screen: the refused slots, the user-defined gas, the run
  // with averaging, toggled output and theory, the particle view, a store that fails,
  // and a gas of too many particles for the particle view.
  const std::string script =
      "png load 7 png missing 3 png unreadable 2 png short 1 png invalid n png gas "
      "A png mass 32 <Enter> png diameter 300 <Enter> png temperature 300 <Enter> png count "
      "100 <Enter> png pressure 100000 <Enter> png distribution A wait 2000 png run "
      "a wait 4000 png average k v png toggled <Enter> wait 5000 png particles 5 png failed "
      "q wait 999999 n G 300 <Enter> 2000 <Enter> 100000 <Enter> A wait 10 <Enter> png nobars <Esc>";
  const char* const setupShots[] = {"load",        "missing", "unreadable", "short",
                                    "invalid",     "gas",     "mass",       "diameter",
                                    "temperature", "count",   "pressure",   "distribution"};
  const char* const runShots[] = {"run", "average", "toggled", "particles", "failed"};
  // As the keepSlot hook this answers false for every slot, so the store of slot 5 is reported as
  // failed without any fault of the disk.
  const auto refuse = [](char) { return false; };
  // Each run has a directory of its own with the same spoiled slots, so no run meets a file that
  // another one wrote.
  const auto dirDe = testing::FreshDir();
  PrepareSlots(dirDe);
  // The German run is the reference for all three others. Script, seed and hook are the same, so
  // the language is the one thing that can change the pixels.
  const testing::ScenarioResult de = RunScenario(script, 7, dirDe, refuse, Language::German);
  ASSERT_EQ(de.status, 0);
  // Shows that the script got as far as its second gas. If the keys slipped out of step, the
  // comparisons below would be of the wrong screens.
  EXPECT_EQ(de.gs->GasName, "Helium");
  // The gas key counts from A, so G is entry 6 of GasNames. The first gas is chosen with A and is
  // entry 0.
  const std::size_t helium = 'G' - 'A';
  for (Language lang : {Language::English, Language::French, Language::Spanish}) {
    const Texts& tx = TextsOf(lang);
    SCOPED_TRACE(std::string(LanguageCode(lang)));
    const auto dir = testing::FreshDir();
    PrepareSlots(dir);
    const testing::ScenarioResult other = RunScenario(script, 7, dir, refuse, lang);
    ASSERT_EQ(other.status, 0);
    // 12 setup shots, 5 run shots and nobars make 18. A shot is stored under its name, so a step
    // that was not reached, or a name used twice, gives fewer.
    ASSERT_EQ(other.shots.size(), std::size(setupShots) + std::size(runShots) + 1);

    for (const char* shot : setupShots) {
      SCOPED_TRACE(shot);
      for (const Placed& p : SetupTexts(shot, tx)) ExpectInPlace(other.shots.at(shot), p);
      // Both checks are needed: the one above proves that the translated texts are there, this one
      // that nothing else on the screen moved.
      ExpectSameOutside(other.shots.at(shot), de.shots.at(shot), SetupTexts(shot, tx));
    }
    for (const char* shot : runShots) {
      SCOPED_TRACE(shot);
      const std::vector<Placed> texts = RunTexts(shot, tx, std::string(tx.GasNames[0]));
      for (const Placed& p : texts) ExpectInPlace(other.shots.at(shot), p);
      ExpectSameOutside(other.shots.at(shot), de.shots.at(shot), texts);
    }
    {
      SCOPED_TRACE("nobars");
      // Handled apart from the other run shots because the gas has changed, and with it the name
      // expected in the panel.
      const std::vector<Placed> texts = RunTexts("nobars", tx, std::string(tx.GasNames[helium]));
      for (const Placed& p : texts) ExpectInPlace(other.shots.at("nobars"), p);
      ExpectSameOutside(other.shots.at("nobars"), de.shots.at("nobars"), texts);
    }
    // The name is kept in the state in the language of the run, not only translated when it is
    // drawn.
    EXPECT_EQ(other.gs->GasName, tx.GasNames[helium]);
  }
}

}  // namespace
}  // namespace idealgas
