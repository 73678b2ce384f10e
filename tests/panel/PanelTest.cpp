// The status panel: every legend, label and value text at its pixels and in its
// colour, and nothing else drawn; the counters erase what they showed before; the
// slot row and the message line after a store.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TestFonts.h"
#include "panel/Panel.h"
#include "screen/NumberText.h"
#include "TestExtended.h"

using namespace idealgas;

namespace {

struct Text {
  int x, y;
  std::string s;
  int color;
};

// A screen with exactly the given texts, drawn one by one in the 8 x 8 font.
Canvas Expected(const std::vector<Text>& texts) {
  Canvas cv = test::FontCanvas();
  for (const Text& t : texts) {
    cv.SetColor(t.color);
    cv.OutTextXY(t.x, t.y, t.s);
  }
  return cv;
}

// Where two screens differ, as "x,y" of the first different pixel, or "".
std::string FirstDifference(const Canvas& a, const Canvas& b) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (a.Pixels[y][x] != b.Pixels[y][x])
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.Pixels[y][x]) +
               " vs " + std::to_string(b.Pixels[y][x]);
  return "";
}

GasState Argon() {
  GasState gs;
  gs.Temperature = 300;
  gs.Pressure = 100000;
  gs.Volume = X(4.14e-26L);
  gs.GasName = "Argon";
  gs.ParticleCount = 10;
  gs.Diameter = 2e-10f;
  gs.MolarMass = 0.0395f;  // a float just above 0.0395: shows 40
  gs.SlotChar = '?';
  return gs;
}

std::vector<Text> Legend(const char* enterText, const char* slot) {
  return {
      {2, 315, "Befehle:", 7},
      {2, 330, "a", 15},
      {55, 330, ": Durchschnittsberechnung starten", 7},
      {2, 340, "o", 15},
      {55, 340, ": Durchschnittsberechnug stoppen", 7},
      {2, 360, "hoch ", 15},
      {55, 360, ": Skalierungsfaktor vergr\224\341ern", 7},
      {2, 370, "runter ", 15},
      {55, 370, ": Skalierungsfaktor verkleinern", 7},
      {2, 380, "k", 15},
      {55, 380, ": keine Ergebnisausgabe", 7},
      {2, 390, "v", 15},
      {55, 390, ": kein Theorievergleich", 7},
      {2, 410, "q ", 15},
      {55, 410, ": neue Parameter bestimmen", 7},
      {2, 420, "Enter ", 15},
      {55, 420, enterText, 7},
      {2, 430, "Esc", 15},
      {55, 430, ": das Programm beenden", 7},
      {2, 450, "0-9", 15},
      {55, 450, ": in den Speicherpl\x84tzen 0-9 speichern", 7},
      {2, 270, "Stoesse mit der Wand        :", 7},
      {2, 280, "Stoesse mit anderen Teilchen:", 7},
      {2, 290, "Berechnete Zeit (in sek.)   :", 7},
      {410, 270, "Temperatur  :", 7},
      {510, 270, " 300 Kelvin", 15},
      {410, 290, "Druck       :", 7},
      {510, 290, " 100000 Pascal", 15},
      {410, 310, "Volumen     :", 7},
      {510, 310, " 4.1E-0026 m^3", 15},
      {410, 330, "Gas         :", 7},
      {510, 330, " Argon", 15},
      {410, 350, "Anzahl      :", 7},
      {510, 350, " 10", 15},
      {410, 370, "Durchmesser :", 7},
      {510, 370, " 2.0E-0010 m", 15},
      {410, 390, "Masse       :", 7},
      {510, 390, " 40 u", 15},
      {410, 420, "Speicher    :", 7},
      {510, 420, slot, 15},
  };
}

TEST(DrawLegend, EveryTextAtItsPlace) {
  struct Case {
    const char* name;
    bool particleView;
    char slot;
    const char* enterText;
    const char* slotText;
  } cases[] = {
      {"fresh gas", false, '?', ": Energie der einzelnen Teilchen zeigen", " ?"},
      {"loaded in the particle view", true, '7', ": Energieverteilung zeigen", " 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GasState gs = Argon();
    gs.ShowParticleEnergies = c.particleView;
    gs.SlotChar = c.slot;
    Canvas cv = test::FontCanvas();
    DrawLegend(gs, cv);
    EXPECT_EQ(FirstDifference(cv, Expected(Legend(c.enterText, c.slotText))), "");
    EXPECT_EQ(cv.Font, DefaultFont);
    EXPECT_EQ(cv.CharSize, 1);
  }
}

// The lines of the keys that switch something: a press writes the other text over the
// line the legend showed, and the next press gives back exactly the legend (the erase
// covers the longer text and reaches nothing else).
TEST(DrawLegend, SwitchedLinesRewrittenInPlace) {
  struct Case {
    const char* name;
    void (*show)(Canvas&, bool, const Texts&);
    int y;
    bool asDrawn;                      // the state DrawLegend's text is for
    std::string_view Texts::*pressed;  // the line after one press
  } cases[] = {
      {"k", ShowOutputLegend, 380, true, &Texts::OutputOn},
      {"v", ShowTheoryLegend, 390, true, &Texts::TheoryOn},
      {"Enter", ShowEnterLegend, 420, false, &Texts::ShowDistribution},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GasState gs = Argon();
    Canvas legend = test::FontCanvas();
    DrawLegend(gs, legend);
    Canvas cv = legend;
    c.show(cv, !c.asDrawn, GermanTexts);
    std::vector<Text> texts = Legend(": Energie der einzelnen Teilchen zeigen", " ?");
    for (Text& t : texts)
      if (t.x == 55 && t.y == c.y) t.s = std::string(GermanTexts.*c.pressed);
    EXPECT_EQ(FirstDifference(cv, Expected(texts)), "");
    c.show(cv, c.asDrawn, GermanTexts);
    EXPECT_EQ(FirstDifference(cv, legend), "");
  }
}

TEST(Counters, ErasedAndRedrawnInWhite) {
  GasState gs = Argon();
  gs.EventCount = 1234567;
  gs.PairCollisions = 4567;
  gs.SimTime = X(0.5L);
  Canvas cv = test::FontCanvas();
  // Left-overs of longer, earlier values, which the erase bars must remove.
  cv.SetColor(14);
  cv.OutTextXY(240, 270, "88888888");
  cv.OutTextXY(240, 280, "88888888");
  cv.OutTextXY(240, 290, "88888888888888888");
  ShowWallCollisions(gs, cv);
  ShowPairCollisions(gs, cv);
  ShowSimTime(gs, cv);
  const std::string time = "0.50000000000000";  // 16 characters, inside the erased 139 pixels
  ASSERT_EQ(time.size(), 16u);
  Canvas want = Expected({{240, 270, "1230000", 15}, {240, 280, "4567", 15}, {240, 290, time, 15}});
  // The erased strips end at x 310 and 378; a 17th glyph of the old time stays right of them.
  for (int y = 290; y < 298; ++y)
    for (int x = 379; x < ScreenWidth; ++x) want.Pixels[y][x] = cv.Pixels[y][x];
  for (int y = 277; y < 280; ++y)
    for (int x = 240; x < 304; ++x) want.Pixels[y][x] = cv.Pixels[y][x];
  for (int y = 287; y < 290; ++y)
    for (int x = 240; x < 304; ++x) want.Pixels[y][x] = cv.Pixels[y][x];
  for (int y = 297; y < 298; ++y)
    for (int x = 240; x < 379; ++x) want.Pixels[y][x] = cv.Pixels[y][x];
  EXPECT_EQ(FirstDifference(cv, want), "");
}

TEST(Counters, LongestValuesStayInTheirFields) {
  // The largest counts (10 digits) and the widest times (21 characters) are erased whole
  // by the next value; a time too long for its field loses decimals, and from 10^19 s on
  // it is shown in the scientific form.
  EXPECT_EQ(SimTimeText(X(0.5L)), "0.50000000000000");
  EXPECT_EQ(SimTimeText(X(99999.25L)), "99999.25000000000000");
  EXPECT_EQ(SimTimeText(X(99999.25L)), RealToText(X(99999.25L), 14));
  EXPECT_EQ(SimTimeText(X(123456.75L)), "123456.75000000000000");
  EXPECT_EQ(SimTimeText(X(1234567.75L)), "1234567.7500000000000");
  EXPECT_EQ(SimTimeText(X(1e18L)), "1000000000000000000.0");
  EXPECT_EQ(SimTimeText(X(1e19L)), " 1.0E+0019");
  EXPECT_EQ(SimTimeText(X(1e300L)), " 1.0E+0300");

  GasState gs = Argon();
  gs.EventCount = 2147483647;
  gs.PairCollisions = 1999999999;
  gs.SimTime = X(99999.25L);
  Canvas cv = test::FontCanvas();
  ShowWallCollisions(gs, cv);
  ShowPairCollisions(gs, cv);
  ShowSimTime(gs, cv);
  gs.EventCount = 7;
  gs.PairCollisions = 3;
  gs.SimTime = X(0.25L);
  ShowWallCollisions(gs, cv);
  ShowPairCollisions(gs, cv);
  ShowSimTime(gs, cv);
  EXPECT_EQ(FirstDifference(cv, Expected({{240, 270, "4", 15},
                                          {240, 280, "3", 15},
                                          {240, 290, "0.25000000000000", 15}})),
            "");
}

// Colours found inside a rectangle, corners included.
std::set<int> ColoursIn(const Canvas& cv, int x1, int y1, int x2, int y2) {
  std::set<int> found;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) found.insert(cv.At(x, y));
  return found;
}

void Fill(Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
  cv.SetFillStyle(SolidFill, colour);
  cv.Bar(x1, y1, x2, y2);
}

// After a store the slot row names the slot that holds the run: the new one, or after a
// failure the one before (none: blank), with the message in light red from its column,
// ending before the screen edge.  A store that works takes an earlier message away.
// Nothing else in the panel is touched.
TEST(SlotRow, ShowsTheStoreAndOnlyThere) {
  struct Case {
    const char* name;
    bool stored;
    char slotChar;      // the slot that holds the run after the store
    const char* shown;  // the slot row's text from x 510
  } cases[] = {
      {"stored", true, '5', " 5"},
      {"failed, the run in slot 2", false, '2', " 2"},
      {"failed, the run in no slot yet", false, '?', " ?"},
      {"failed before any reset", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv = test::FontCanvas();
    Fill(cv, 0, 0, 639, 479, Magenta);
    const Canvas before = cv;
    ShowSlotStore(cv, '5', c.stored, c.slotChar);

    // The slot row: erased, then its text in white from (510, 420).
    EXPECT_FALSE(ColoursIn(cv, 511, 420, 540, 430).contains(Magenta));
    EXPECT_EQ(cv.CurX, 510 + cv.TextWidth(c.shown));
    EXPECT_EQ(cv.CurY, 420);
    Canvas row = test::FontCanvas();
    row.SetColor(White);
    row.OutTextXY(510, 420, c.shown);
    for (int y = 420; y <= 430; ++y)
      for (int x = 511; x <= 540; ++x) ASSERT_EQ(cv.At(x, y), row.At(x, y)) << x << "," << y;
    EXPECT_EQ(cv.Color, White);

    // The message line: erased; the failure written in light red, wholly on the screen.
    const std::set<int> message = ColoursIn(cv, panel::SlotMessageX, panel::SlotMessageY,
                                            panel::SlotMessageRight, panel::SlotMessageBottom);
    EXPECT_FALSE(message.contains(Magenta));
    if (c.stored) {
      EXPECT_EQ(message, std::set<int>{Black});
    } else {
      int rightmost = 0;
      for (int y = panel::SlotMessageY; y <= panel::SlotMessageBottom; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
          if (cv.At(x, y) == LightRed) rightmost = std::max(rightmost, x);
      EXPECT_GT(rightmost, panel::SlotMessageX + 200) << "the message is drawn";
      EXPECT_LT(rightmost, ScreenWidth - 1) << "the message must end before the screen edge";
      Canvas text = test::FontCanvas();
      text.SetColor(LightRed);
      text.OutTextXY(356, 460, "Speichern in Platz 5 fehlgeschlagen");
      for (int y = 460; y <= 467; ++y)
        for (int x = 356; x < ScreenWidth; ++x)
          ASSERT_EQ(cv.At(x, y), text.At(x, y)) << x << "," << y;
    }

    // Nothing else touched.
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool slotRow = x >= 511 && x <= 540 && y >= 420 && y <= 430;
        const bool messageLine = x >= 356 && y >= 460 && y <= 467;
        if (!slotRow && !messageLine) {
          ASSERT_EQ(cv.At(x, y), before.At(x, y)) << x << "," << y;
        }
      }
  }
}

}  // namespace
