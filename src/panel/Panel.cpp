#include "panel/Panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/NumberText.h"

namespace idealgas {

using namespace panel;

namespace {

struct LegendRow {
  int y;
  const char* key;
  const char* text;
};

// The command keys and what they do; the "Enter " row is chosen by the view.
constexpr LegendRow Legend[] = {
    {AverageStartRow, "a", ": Durchschnittsberechnung starten"},
    {AverageStopRow, "o", ": Durchschnittsberechnug stoppen"},
    {ScaleUpRow, "hoch ", ": Skalierungsfaktor vergr\x94\xe1" "ern"},
    {ScaleDownRow, "runter ", ": Skalierungsfaktor verkleinern"},
    {OutputRow, "k", ": keine Ergebnisausgabe"},
    {TheoryRow, "v", ": kein Theorievergleich"},
    {NewParametersRow, "q ", ": neue Parameter bestimmen"},
    {EnterRow, "Enter ", nullptr},
    {QuitRow, "Esc", ": das Programm beenden"},
    {SlotKeysRow, "0-9", ": in den Speicherpl\x84tzen 0-9 speichern"},
};

void TextAt(Canvas& cv, int x, int y, std::string_view s) {
  cv.MoveTo(x, y);
  cv.OutText(s);
}

// Erases the counter's value field and writes the new value at its left edge.
void ShowCounter(Canvas& cv, const std::string& text, int y, int x2) {
  cv.SetColor(White);
  cv.SetFillStyle(SolidFill, Black);
  cv.MoveTo(CounterValueX, y);
  cv.Bar(CounterValueX, y, x2, y + CounterDepth);
  cv.OutText(text);
}

}  // namespace

std::string SimTimeText(Extended t) {
  if (Fabs(t) < 1e19) {
    std::string text = RealToText(t, 14);  // fits below 999999.5 s
    if (text.size() <= TimeFieldChars) return text;
    // Each decimal fewer is a character fewer, unless the rounding carries into a new
    // digit: then one decimal more goes.
    const int fitting = 14 - int(text.size() - TimeFieldChars);
    for (int decimals = std::max(fitting, 1); decimals >= std::max(fitting - 1, 1); --decimals)
      if ((text = RealToText(t, decimals)).size() <= TimeFieldChars) return text;
  }
  return RealToText(t, -1);
}

const char* EnterLegendText(bool showParticleEnergies) {
  return showParticleEnergies ? ": Energieverteilung zeigen"
                              : ": Energie der einzelnen Teilchen zeigen";
}

void DrawLegend(const GasState& gs, Canvas& cv) {
  cv.SetColor(LightGray);
  TextAt(cv, LegendKeyX, LegendTitleY, "Befehle:");
  for (const LegendRow& row : Legend) {
    cv.SetColor(White);
    TextAt(cv, LegendKeyX, row.y, row.key);
    cv.SetColor(LightGray);
    TextAt(cv, LegendTextX, row.y,
           row.text ? row.text : EnterLegendText(gs.ShowParticleEnergies));
  }

  cv.SetColor(LightGray);
  TextAt(cv, LegendKeyX, WallCounterRow, "Stoesse mit der Wand        :");
  TextAt(cv, LegendKeyX, PairCounterRow, "Stoesse mit anderen Teilchen:");
  TextAt(cv, LegendKeyX, TimeCounterRow, "Berechnete Zeit (in sek.)   :");

  const long massInU = LRint(Extended(gs.MolarMass) * 1000);
  const struct {
    int y;
    const char* label;
    std::string value;
  } params[] = {
      {TemperatureRow, "Temperatur  :", " " + IntToText(gs.Temperature) + " Kelvin"},
      {PressureRow, "Druck       :", " " + IntToText(gs.Pressure) + " Pascal"},
      {VolumeRow, "Volumen     :", RealToText(gs.Volume, -1) + " m^3"},
      {GasRow, "Gas         :", " " + gs.GasName},
      {CountRow, "Anzahl      :", " " + IntToText(gs.ParticleCount)},
      {DiameterRow, "Durchmesser :", RealToText(gs.Diameter, -1) + " m"},
      {MassRow, "Masse       :", " " + IntToText(int32_t(massInU)) + " u"},
      {SlotRow, "Speicher    :", std::string(" ") + gs.SlotChar},
  };
  cv.SetColor(LightGray);
  for (const auto& p : params) TextAt(cv, ParameterLabelX, p.y, p.label);
  cv.SetColor(White);
  for (const auto& p : params) TextAt(cv, ParameterValueX, p.y, p.value);
}

void ShowWallCollisions(const GasState& gs, Canvas& cv) {
  // Both counters are 32-bit; their difference is taken without overflow.
  const int64_t walls = int64_t(gs.EventCount) - gs.PairCollisions;
  ShowCounter(cv, IntToText(int32_t(walls)), WallCounterRow, CountFieldRight);
}

void ShowPairCollisions(const GasState& gs, Canvas& cv) {
  ShowCounter(cv, IntToText(gs.PairCollisions), PairCounterRow, CountFieldRight);
}

void ShowSimTime(const GasState& gs, Canvas& cv) {
  ShowCounter(cv, SimTimeText(gs.SimTime), TimeCounterRow, TimeFieldRight);
}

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

void ShowSlotStore(Canvas& cv, char digit, bool stored, char slotChar) {
  DrawSlotValue(cv, digit);
  if (stored) {
    EraseSlotMessage(cv);
    return;
  }
  DrawSlotValue(cv, slotChar);
  EraseSlotMessage(cv);
  cv.SetColor(LightRed);
  cv.OutTextXY(SlotMessageX, SlotMessageY,
               std::string("Speichern in Platz ") + digit + " fehlgeschlagen");
  cv.SetColor(White);
}

}  // namespace idealgas
