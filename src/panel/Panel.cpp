/*
 * Draws the text panel of the simulation: the key legend, the gas parameters, the running counters
 * and the storage slot. One Legend table drives both DrawLegend, which paints the rows, and
 * LegendEntries, which returns them as strings without drawing. DrawLegend writes without erasing,
 * so it needs a blank panel and comes first; the Show functions then clear single fields and write
 * them anew. Nothing is remembered here between calls, but the canvas keeps the colour, fill style
 * and position last set.
 */
#include "panel/Panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/NumberText.h"
#include "texts/Texts.h"

namespace idealgas {

using namespace panel;

namespace {

// The text is a pointer to member, so that one constant table serves any Texts object. The scale
// rows have an empty key: both readers recognise them by y and take the arrow key's name from the
// Texts in use.
struct LegendRow {
  int y;
  std::string_view key;
  std::string_view Texts::*text;  // none: the "Enter " row, chosen by the view
};

// The command keys and what they do; the arrow keys' names are the table's.
constexpr LegendRow Legend[] = {
    {AverageStartRow, "a", &Texts::AverageStart},
    {AverageStopRow, "o", &Texts::AverageStop},
    {ScaleUpRow, {}, &Texts::ScaleUp},
    {ScaleDownRow, {}, &Texts::ScaleDown},
    {OutputRow, "k", &Texts::OutputOff},
    {TheoryRow, "v", &Texts::TheoryOff},
    {NewParametersRow, "q ", &Texts::NewParameters},
    {EnterRow, "Enter ", nullptr},
    {QuitRow, "Esc", &Texts::Quit},
    {SlotKeysRow, "0-9", &Texts::SlotKeys},
};

void TextAt(Canvas& cv, int x, int y, std::string_view s) {
  cv.MoveTo(x, y);
  cv.OutText(s);
}

// Erases the counter's value field and writes the new value at its left edge.
void ShowCounter(Canvas& cv, const std::string& text, int y, int x2) {
  cv.SetColor(White);
  cv.SetFillStyle(SolidFill, Black);
  // Set before the bar is drawn: the text lands at the field's left edge only while Bar leaves the
  // position alone.
  cv.MoveTo(CounterValueX, y);
  cv.Bar(CounterValueX, y, x2, y + CounterDepth);
  cv.OutText(text);
}

// The description of a key in the legend, erased and written anew in light grey.
void RewriteLegendLine(Canvas& cv, int y, std::string_view text) {
  cv.SetFillStyle(SolidFill, Black);
  cv.SetColor(LightGray);
  cv.Bar(LegendTextX, y, LegendLineRight, y + LegendLineDepth);
  TextAt(cv, LegendTextX, y, text);
}

}  // namespace

// Tries 14 decimals first, then as many as the field has room for, and falls back on the format
// with -1, also used for volume and diameter, when the number is too large or still too long.
std::string SimTimeText(Extended t) {
  if (Fabs(t) < 1e19) {
    std::string text = RealToText(t, 14);  // fits below 999999.5 s
    if (text.size() <= TimeFieldChars) return text;
    // Each decimal fewer is a character fewer, unless the rounding carries into a new
    // digit: then one decimal more goes.
    const int fitting = 14 - int(text.size() - TimeFieldChars);
    // A text 3 characters too long gives fitting = 11, so 11 decimals are tried, then 10. With
    // fitting at 1 or below both bounds are 1, and one decimal is tried once.
    for (int decimals = std::max(fitting, 1); decimals >= std::max(fitting - 1, 1); --decimals)
      if ((text = RealToText(t, decimals)).size() <= TimeFieldChars) return text;
  }
  return RealToText(t, -1);
}

// Names the view that Enter switches to, not the one on screen.
std::string EnterLegendText(bool showParticleEnergies, const Texts& tx) {
  return std::string(showParticleEnergies ? tx.ShowDistribution : tx.ShowParticles);
}

std::vector<LegendEntry> LegendEntries(const Texts& tx) {
  // Drops the key's part of a text up to its first ": ", so "a: b: c" gives "b: c"; a text without
  // one is kept whole.
  const auto does = [](std::string_view text) {
    const size_t colon = text.find(": ");
    return std::string(colon == std::string_view::npos ? text : text.substr(colon + 2));
  };
  const auto trimmed = [](std::string_view key) {
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    return std::string(key);
  };
  std::vector<LegendEntry> entries;
  for (const LegendRow& row : Legend) {
    LegendEntry e;
    e.Key = trimmed(row.y == ScaleUpRow ? tx.UpKey : row.y == ScaleDownRow ? tx.DownKey : row.key);
    if (!row.text) {
      // A key that toggles lists both its texts, since no state is at hand here to choose between
      // them.
      e.Does = {does(tx.ShowParticles), does(tx.ShowDistribution)};
    } else {
      e.Does = {does(tx.*row.text)};
      if (row.text == &Texts::OutputOff) e.Does.push_back(does(tx.OutputOn));
      if (row.text == &Texts::TheoryOff) e.Does.push_back(does(tx.TheoryOn));
    }
    entries.push_back(e);
  }
  return entries;
}

// The output and theory rows get their Off texts whatever the state; ShowOutputLegend and
// ShowTheoryLegend rewrite them.
void DrawLegend(const GasState& gs, Canvas& cv) {
  const Texts& tx = TextsOf(gs.Lang);
  cv.SetColor(LightGray);
  TextAt(cv, LegendKeyX, LegendTitleY, tx.CommandsTitle);
  for (const LegendRow& row : Legend) {
    cv.SetColor(White);
    const std::string_view key = row.y == ScaleUpRow     ? tx.UpKey
                                 : row.y == ScaleDownRow ? tx.DownKey
                                                         : row.key;
    TextAt(cv, LegendKeyX, row.y, key);
    cv.SetColor(LightGray);
    TextAt(cv, LegendTextX, row.y,
           row.text ? std::string(tx.*row.text) : EnterLegendText(gs.ShowParticleEnergies, tx));
  }

  cv.SetColor(LightGray);
  TextAt(cv, LegendKeyX, WallCounterRow, tx.WallCounter);
  TextAt(cv, LegendKeyX, PairCounterRow, tx.PairCounter);
  TextAt(cv, LegendKeyX, TimeCounterRow, tx.TimeCounter);

  // From kilograms to grams per mole, which equals the particle's mass in u: 0.004 gives 4.
  const long massInU = LRint(Extended(gs.MolarMass) * 1000);
  const struct {
    int y;
    std::string_view label;
    std::string value;
  } params[] = {
      {TemperatureRow, tx.ParameterLabels[0], " " + IntToText(gs.Temperature) + " Kelvin"},
      {PressureRow, tx.ParameterLabels[1], " " + IntToText(gs.Pressure) + " Pascal"},
      {VolumeRow, tx.ParameterLabels[2], RealToText(gs.Volume, -1) + " m^3"},
      {GasRow, tx.ParameterLabels[3], " " + gs.GasName},
      {CountRow, tx.ParameterLabels[4], " " + IntToText(gs.ParticleCount)},
      {DiameterRow, tx.ParameterLabels[5], RealToText(gs.Diameter, -1) + " m"},
      {MassRow, tx.ParameterLabels[6], " " + IntToText(int32_t(massInU)) + " u"},
      {SlotRow, tx.ParameterLabels[7], std::string(" ") + gs.SlotChar},
  };
  cv.SetColor(LightGray);
  for (const auto& p : params) TextAt(cv, ParameterLabelX, p.y, p.label);
  cv.SetColor(White);
  for (const auto& p : params) TextAt(cv, ParameterValueX, p.y, p.value);
}

// The row tells what the key will do next, hence the Off text while output is on.
void ShowOutputLegend(Canvas& cv, bool outputOn, const Texts& tx) {
  RewriteLegendLine(cv, OutputRow, outputOn ? tx.OutputOff : tx.OutputOn);
}

void ShowTheoryLegend(Canvas& cv, bool theoryOn, const Texts& tx) {
  RewriteLegendLine(cv, TheoryRow, theoryOn ? tx.TheoryOff : tx.TheoryOn);
}

void ShowEnterLegend(Canvas& cv, bool showParticleEnergies, const Texts& tx) {
  RewriteLegendLine(cv, EnterRow, EnterLegendText(showParticleEnergies, tx));
}

void ShowWallCount(Canvas& cv, int32_t eventCount, int32_t pairCollisions) {
  // Both counters are 32-bit; their difference is taken without overflow.
  const int64_t walls = int64_t(eventCount) - pairCollisions;
  // The value survives the narrowing when pairCollisions lies between 0 and eventCount: 1000
  // events with 400 pair collisions show 600.
  ShowCounter(cv, IntToText(int32_t(walls)), WallCounterRow, CountFieldRight);
}

void ShowPairCount(Canvas& cv, int32_t pairCollisions) {
  ShowCounter(cv, IntToText(pairCollisions), PairCounterRow, CountFieldRight);
}

void ShowTime(Canvas& cv, Extended simTime) {
  ShowCounter(cv, SimTimeText(simTime), TimeCounterRow, TimeFieldRight);
}

void ShowWallCollisions(const GasState& gs, Canvas& cv) {
  ShowWallCount(cv, gs.EventCount, gs.PairCollisions);
}

void ShowPairCollisions(const GasState& gs, Canvas& cv) { ShowPairCount(cv, gs.PairCollisions); }

void ShowSimTime(const GasState& gs, Canvas& cv) { ShowTime(cv, gs.SimTime); }

namespace {

// " " + the slot character in the slot row; a zero character leaves the row blank.
void DrawSlotValue(Canvas& cv, char slotChar) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(SlotValueLeft, SlotRow, SlotValueRight, SlotValueBottom);
  cv.SetColor(White);
  cv.MoveTo(ParameterValueX, SlotRow);
  if (slotChar != 0) cv.OutText(std::string(" ") + slotChar);
}

void EraseSlotMessage(Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(SlotMessageX, SlotMessageY, SlotMessageRight, SlotMessageBottom);
}

}  // namespace

// The new digit stays in the slot row if the store succeeded; otherwise the row goes back to
// slotChar and a message names the digit that failed. Either way an earlier message is erased and
// the colour is left white.
void ShowSlotStore(Canvas& cv, char digit, bool stored, char slotChar, const Texts& tx) {
  DrawSlotValue(cv, digit);
  if (stored) {
    EraseSlotMessage(cv);
    return;
  }
  DrawSlotValue(cv, slotChar);
  EraseSlotMessage(cv);
  cv.SetColor(LightRed);
  cv.OutTextXY(SlotMessageX, SlotMessageY,
               std::string(tx.StoreFailedLead) + digit + std::string(tx.StoreFailedTail));
  cv.SetColor(White);
}

}  // namespace idealgas
