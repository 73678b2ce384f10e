// The words of a refused slot: every refusal the slot reading gives is said in every
// language, in words of its own, on one line of the setup's screen, and in German as the
// screens have always said it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "TestFonts.h"
#include "model/GasState.h"
#include "setup/Setup.h"
#include "slots/SlotRefusal.h"
#include "texts/Texts.h"

namespace idealgas {
namespace {

TEST(SlotRefusalTexts, EveryRefusalHasItsOwnWordsInEveryLanguageThatFitTheScreen) {
  Canvas cv = test::FontCanvas();
  cv.SetTextStyle(TriplexFont, HorizDir, 1);  // as the setup centres the message
  for (Language lang : Languages) {
    SCOPED_TRACE(std::string(LanguageCode(lang)));
    const Texts& tx = TextsOf(lang);
    std::set<std::string_view> said;
    for (std::size_t k = 1; k <= SlotRefusalCount; ++k) {
      const std::string_view words = SlotRefusalText(tx, SlotRefusal(k));
      EXPECT_FALSE(words.empty()) << k;
      said.insert(words);
      const std::string line = std::string(tx.SlotLead) + "9: " + std::string(words);
      EXPECT_LE(cv.TextWidth(line), ScreenWidth) << line;
    }
    EXPECT_EQ(said.size(), SlotRefusalCount);
    EXPECT_TRUE(SlotRefusalText(tx, SlotRefusal::None).empty());
  }
  EXPECT_EQ(&TextsOf(GasState{}.Lang), &GermanTexts);  // a state no one set speaks German
}

// Code page 437: \x81 is u umlaut, \x84 a umlaut, \x94 o umlaut, \xe1 sharp s.
TEST(SlotRefusalTexts, GermanWordsAreTheScreensOwn) {
  const struct {
    SlotRefusal why;
    std::string_view words;
  } cases[] = {
      {SlotRefusal::ParticleCount, "Teilchenzahl ung\x81ltig"},
      {SlotRefusal::Temperature, "Temperatur ung\x81ltig"},
      {SlotRefusal::Pressure, "Druck ung\x81ltig"},
      {SlotRefusal::Diameter, "Durchmesser ung\x81ltig"},
      {SlotRefusal::Mass, "Masse ung\x81ltig"},
      {SlotRefusal::Speed, "Geschwindigkeit ung\x81ltig"},
      {SlotRefusal::Volume, "Volumen ung\x81ltig"},
      {SlotRefusal::BoxEdge, "Kantenl\x84nge ung\x81ltig"},
      {SlotRefusal::Time, "Zeit ung\x81ltig"},
      {SlotRefusal::ParticlePosition, "Teilchenort ung\x81ltig"},
      {SlotRefusal::ParticleVelocity, "Teilchengeschwindigkeit ung\x81ltig"},
      {SlotRefusal::Counters, "Sto\xe1z\x84hler ung\x81ltig"},
      {SlotRefusal::Average, "Durchschnitt ung\x81ltig"},
      {SlotRefusal::Scale, "Ma\xe1stab ung\x81ltig"},
      {SlotRefusal::BinWidth, "Klassenbreite ung\x81ltig"},
      {SlotRefusal::TooShort, "Datei zu kurz"},
      {SlotRefusal::Missing, "Datei fehlt"},
      {SlotRefusal::Unreadable, "Datei nicht lesbar"},
      {SlotRefusal::LabMagic, "keine Labordatei"},
      {SlotRefusal::LabVersion, "Version unbekannt"},
      {SlotRefusal::LabLength, "Dateil\x84nge falsch"},
      {SlotRefusal::LabChecksum, "Pr\x81"
                                 "fsumme falsch"},
      {SlotRefusal::BoxHeight, "Kastenh\x94he ung\x81ltig"},
      {SlotRefusal::Piston, "Kolben ung\x81ltig"},
      {SlotRefusal::WallTemperature, "Wandtemperatur ung\x81ltig"},
      {SlotRefusal::Hole, "Loch ung\x81ltig"},
      {SlotRefusal::LabCounters, "Versuchsz\x84hler ung\x81ltig"},
      {SlotRefusal::LabRandom, "Zufallsgenerator ung\x81ltig"},
  };
  static_assert(std::size(cases) == SlotRefusalCount);
  for (const auto& c : cases) EXPECT_EQ(SlotRefusalText(GermanTexts, c.why), c.words) << int(c.why);
}

}  // namespace
}  // namespace idealgas
