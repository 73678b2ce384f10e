#include "panel/Panel.h"

#include <cmath>
#include <string>

#include "platform/NumberText.h"

namespace idealgas {

namespace {

struct LegendRow {
  int y;
  const char* key;
  const char* text;
};

// The command keys and what they do; the "Enter " row is chosen by the view.
constexpr LegendRow Legend[] = {
    {330, "a", ": Durchschnittsberechnung starten"},
    {340, "o", ": Durchschnittsberechnug stoppen"},
    {360, "hoch ", ": Skalierungsfaktor vergr\x94\xe1" "ern"},
    {370, "runter ", ": Skalierungsfaktor verkleinern"},
    {380, "k", ": keine Ergebnisausgabe"},
    {390, "v", ": kein Theorievergleich"},
    {410, "q ", ": neue Parameter bestimmen"},
    {420, "Enter ", nullptr},
    {430, "Esc", ": das Programm beenden"},
    {450, "0-9", ": in den Speicherpl\x84tzen 0-9 speichern"},
};

void TextAt(Canvas& cv, int x, int y, std::string_view s) {
  cv.MoveTo(x, y);
  cv.OutText(s);
}

// The value fields of the counters, from x 240 on: a count of up to 10 digits (to 319),
// the time up to 21 characters (to 407, clear of the parameter labels from 410 on).  The
// erase bars cover the widest text, so no glyph of an earlier, longer value stays behind;
// right of the narrower strips of earlier days nothing else is ever drawn.
constexpr int CountFieldRight = 319;
constexpr int TimeFieldRight = 407;
constexpr size_t TimeFieldChars = 21;

// Erases the counter's value field and writes the new value at its left edge.
void ShowCounter(Canvas& cv, const std::string& text, int y, int x2) {
  cv.SetColor(White);
  cv.SetFillStyle(SolidFill, Black);
  cv.MoveTo(240, y);
  cv.Bar(240, y, x2, y + 6);
  cv.OutText(text);
}

}  // namespace

std::string SimTimeText(Extended t) {
  if (std::fabs(t) < 1e19L)
    for (int decimals = 14; decimals >= 1; --decimals) {
      std::string text = RealToText(t, decimals);
      if (text.size() <= TimeFieldChars) return text;  // 14 decimals below 999999.5 s
    }
  return RealToText(t, -1);
}

const char* EnterLegendText(bool showParticleEnergies) {
  return showParticleEnergies ? ": Energieverteilung zeigen"
                              : ": Energie der einzelnen Teilchen zeigen";
}

void DrawLegend(const GasState& gs, Canvas& cv) {
  cv.SetColor(LightGray);
  TextAt(cv, 2, 315, "Befehle:");
  for (const LegendRow& row : Legend) {
    cv.SetColor(White);
    TextAt(cv, 2, row.y, row.key);
    cv.SetColor(LightGray);
    TextAt(cv, 55, row.y, row.text ? row.text : EnterLegendText(gs.ShowParticleEnergies));
  }

  cv.SetColor(LightGray);
  TextAt(cv, 2, 270, "Stoesse mit der Wand        :");
  TextAt(cv, 2, 280, "Stoesse mit anderen Teilchen:");
  TextAt(cv, 2, 290, "Berechnete Zeit (in sek.)   :");

  const long massInU = std::lrint(Extended(gs.MolarMass) * 1000);
  const struct {
    int y;
    const char* label;
    std::string value;
  } params[] = {
      {270, "Temperatur  :", " " + IntToText(gs.Temperature) + " Kelvin"},
      {290, "Druck       :", " " + IntToText(gs.Pressure) + " Pascal"},
      {310, "Volumen     :", RealToText(gs.Volume, -1) + " m^3"},
      {330, "Gas         :", " " + gs.GasName},
      {350, "Anzahl      :", " " + IntToText(gs.ParticleCount)},
      {370, "Durchmesser :", RealToText(gs.Diameter, -1) + " m"},
      {390, "Masse       :", " " + IntToText(int32_t(massInU)) + " u"},
      {420, "Speicher    :", std::string(" ") + gs.SlotChar},
  };
  cv.SetColor(LightGray);
  for (const auto& p : params) TextAt(cv, 410, p.y, p.label);
  cv.SetColor(White);
  for (const auto& p : params) TextAt(cv, 510, p.y, p.value);
}

void ShowWallCollisions(const GasState& gs, Canvas& cv) {
  // Both counters are 32-bit; their difference is taken without overflow.
  const int64_t walls = int64_t(gs.EventCount) - gs.PairCollisions;
  ShowCounter(cv, IntToText(int32_t(walls)), 270, CountFieldRight);
}

void ShowPairCollisions(const GasState& gs, Canvas& cv) {
  ShowCounter(cv, IntToText(gs.PairCollisions), 280, CountFieldRight);
}

void ShowSimTime(const GasState& gs, Canvas& cv) {
  ShowCounter(cv, SimTimeText(gs.SimTime), 290, TimeFieldRight);
}

}  // namespace idealgas
