/*
 * Holds the wording the program shows, once in German and once in English, as two constant tables
 * with the same fields. TextsOf picks a table by language, and the caller reads its fields
 * directly. Texts that surround a value are stored as a lead and a tail, with the joining spaces
 * inside the strings. The German table has a second job: SlotReasonText looks up a reason by its
 * German wording and uses the position found to read the other table, so the SlotReasons lists
 * must stay in the same order.
 */
#include "platform/Texts.h"

namespace idealgas {

// Umlauts and sharp s are single bytes of the DOS code page (\x81 is u umlaut, \x84 a umlaut, \x94
// o umlaut, \xe1 sharp s), not UTF-8. A hex escape swallows every hex digit after it, so a literal
// is split where the next letter is one: "dr\x81" "cken" would otherwise read \x81c, too large for
// a char. "ung\x81ltig" needs no split, as l is no hex digit. The designated initializers must
// follow the order in which the fields are declared, and a field left out would compile and stay
// at its default.
const Texts GermanTexts = {
    .Title = "Boltzmann-Maxwell-Verteilung",
    .LoadPrompt = "Wollen sie einen abgespeicherten Stand laden: (0-9/n)",
    .SlotLead = "Speicherplatz ",
    .GasQuestion = "Welches Gas wollen Sie simulieren? (A-R dr\x81" "cken)",
    .GasMenu = {"A. Benutzerdefiniert", "B. Sauerstoff", "C. Fluor", "D. Chlor", "E. Brom",
                "F. Iod", "G. Helium", "H. Neon", "I. Argon", "J. Krypton", "K. Xenon",
                "L. Radon", "M. Wassergas", "N. Kohlenstoffdioxyd", "O. Salzs\x84ure ( HCl )",
                "P. Butan", "Q. Ethanol", "R. Ethin"},
    .GasNames = {"Benutzerdef.", "Sauerstoff", "Fluor", "Chlor", "Brom", "Iod", "Helium",
                 "Neon", "Argon", "Krypton", "Xenon", "Radon", "Wassergas", "Kohlendioxyd",
                 "Salzs\x84ure", "Butan", "Ethanol", "Ethin"},
    .MassQuestion = "Welche Masse soll ein Molek\x81l haben? (in u) :",
    .DiameterQuestion = "Wie gro\xe1 ist der Durchmesser? (in pico Meter) :",
    .TemperatureQuestion = "Welche Temperatur soll das Gas haben (in Kelvin) :",
    .CountQuestion = "Wieviel Teilchen ? (bis 2600) :",
    .PressureQuestion = "Welchen Druck soll das Gas haben (in Pascal) :",
    .DistributionQuestion = "Welche Ausgangsverteilung soll das Gas haben? (A-C dr\x81" "cken)",
    .DistributionMenu = {"A. Funktion 0. Grades", "B. Funktion 1. Grades", "C. Funktion 2. Grades"},
    .SlotReasons = {"Teilchenzahl ung\x81ltig", "Temperatur ung\x81ltig", "Druck ung\x81ltig",
                    "Durchmesser ung\x81ltig", "Masse ung\x81ltig", "Geschwindigkeit ung\x81ltig",
                    "Volumen ung\x81ltig", "Kantenl\x84nge ung\x81ltig", "Zeit ung\x81ltig",
                    "Teilchenort ung\x81ltig", "Teilchengeschwindigkeit ung\x81ltig",
                    "Sto\xe1z\x84hler ung\x81ltig", "Durchschnitt ung\x81ltig", "Ma\xe1stab ung\x81ltig",
                    "Klassenbreite ung\x81ltig", "Datei zu kurz", "Datei fehlt", "Datei nicht lesbar"},

    .CommandsTitle = "Befehle:",
    .UpKey = "hoch ",
    .DownKey = "runter ",
    .AverageStart = ": Durchschnittsberechnung starten",
    .AverageStop = ": Durchschnittsberechnug stoppen",
    .ScaleUp = ": Skalierungsfaktor vergr\x94\xe1" "ern",
    .ScaleDown = ": Skalierungsfaktor verkleinern",
    .OutputOff = ": keine Ergebnisausgabe",
    .OutputOn = ": Ergebnisausgabe",
    .TheoryOff = ": kein Theorievergleich",
    .TheoryOn = ": Theorievergleich",
    .NewParameters = ": neue Parameter bestimmen",
    .ShowDistribution = ": Energieverteilung zeigen",
    .ShowParticles = ": Energie der einzelnen Teilchen zeigen",
    .Quit = ": das Programm beenden",
    .SlotKeys = ": in den Speicherpl\x84tzen 0-9 speichern",
    .WallCounter = "Stoesse mit der Wand        :",
    .PairCounter = "Stoesse mit anderen Teilchen:",
    .TimeCounter = "Berechnete Zeit (in sek.)   :",
    .ParameterLabels = {"Temperatur  :", "Druck       :", "Volumen     :", "Gas         :",
                        "Anzahl      :", "Durchmesser :", "Masse       :", "Speicher    :"},
    .StoreFailedLead = "Speichern in Platz ",
    .StoreFailedTail = " fehlgeschlagen",

    .ScaleLead = "entspricht ",
    .ScaleTail = " Teilchen",
    .BinLead = "je ",
    .BinTail = " * 10 hoch -21 Joule/Teilchen",
    .CurrentTitle = "Aktuelle Energieverteilung",
    .AverageTitle = "Durchschnittliche Energieverteilung",
    .ParticleTitle = "Aktuelle Energie der einzelnen Teilchen",
    .EnergyAxis = "Energie",
    .ParticlesAxis = "einzelne Teilchen",
    .NoParticleBars = "Keine Ausgabe m\x94glich!",
};

// Entry for entry parallel to the German table: GasMenu and GasNames run from A to R in the same
// order, and SlotReasons[k] must mean the same in both. The padding before the colons is part of
// the layout: the three counter labels are 29 characters long and the parameter labels 13, in both
// languages, so a new wording should keep these lengths. The 2600 in CountQuestion is plain text
// and does not follow a changed limit by itself.
const Texts EnglishTexts = {
    .Title = "Boltzmann-Maxwell distribution",
    .LoadPrompt = "Do you want to load a saved state: (0-9/n)",
    .SlotLead = "Slot ",
    .GasQuestion = "Which gas do you want to simulate? (press A-R)",
    .GasMenu = {"A. User-defined", "B. Oxygen", "C. Fluorine", "D. Chlorine", "E. Bromine",
                "F. Iodine", "G. Helium", "H. Neon", "I. Argon", "J. Krypton", "K. Xenon",
                "L. Radon", "M. Water vapour", "N. Carbon dioxide", "O. Hydrochloric acid ( HCl )",
                "P. Butane", "Q. Ethanol", "R. Ethyne"},
    .GasNames = {"User-defined", "Oxygen", "Fluorine", "Chlorine", "Bromine", "Iodine", "Helium",
                 "Neon", "Argon", "Krypton", "Xenon", "Radon", "Water vapour", "Carbon dioxide",
                 "Hydrochl. acid", "Butane", "Ethanol", "Ethyne"},
    .MassQuestion = "What mass should a molecule have? (in u) :",
    .DiameterQuestion = "How large is the diameter? (in picometres) :",
    .TemperatureQuestion = "What temperature should the gas have (in kelvin) :",
    .CountQuestion = "How many particles ? (up to 2600) :",
    .PressureQuestion = "What pressure should the gas have (in pascal) :",
    .DistributionQuestion = "Which initial distribution should the gas have? (press A-C)",
    .DistributionMenu = {"A. Function of degree 0", "B. Function of degree 1",
                         "C. Function of degree 2"},
    .SlotReasons = {"particle count invalid", "temperature invalid", "pressure invalid",
                    "diameter invalid", "mass invalid", "speed invalid", "volume invalid",
                    "edge length invalid", "time invalid", "particle position invalid",
                    "particle velocity invalid", "collision counters invalid", "average invalid",
                    "scale invalid", "bin width invalid", "file too short", "file missing",
                    "file not readable"},

    .CommandsTitle = "Commands:",
    .UpKey = "up ",
    .DownKey = "down ",
    .AverageStart = ": start averaging",
    .AverageStop = ": stop averaging",
    .ScaleUp = ": increase the scale factor",
    .ScaleDown = ": decrease the scale factor",
    .OutputOff = ": no output of results",
    .OutputOn = ": output of results",
    .TheoryOff = ": no comparison with theory",
    .TheoryOn = ": comparison with theory",
    .NewParameters = ": choose new parameters",
    .ShowDistribution = ": show the energy distribution",
    .ShowParticles = ": show the energy of each particle",
    .Quit = ": quit the program",
    .SlotKeys = ": store in the slots 0-9",
    .WallCounter = "Collisions with the wall    :",
    .PairCounter = "Collisions between particles:",
    .TimeCounter = "Simulated time (in s)       :",
    .ParameterLabels = {"Temperature :", "Pressure    :", "Volume      :", "Gas         :",
                        "Number      :", "Diameter    :", "Mass        :", "Slot        :"},
    .StoreFailedLead = "Storing in slot ",
    .StoreFailedTail = " failed",

    .ScaleLead = "equals ",
    .ScaleTail = " particles",
    .BinLead = "per ",
    .BinTail = " * 10^-21 joule/particle",
    .CurrentTitle = "Current energy distribution",
    .AverageTitle = "Average energy distribution",
    .ParticleTitle = "Current energy of each particle",
    .EnergyAxis = "Energy",
    .ParticlesAxis = "each particle",
    .NoParticleBars = "No output possible!",
};

// Returns a reference to one of the two tables, not a copy; they live at namespace scope, so it
// stays valid until the program ends.
const Texts& TextsOf(Language lang) {
  // Without a default label, compilers that check switches over enums can warn when a new language
  // has no case here.
  switch (lang) {
    case Language::English: return EnglishTexts;
    case Language::German: break;
  }
  // Reached for German and also for a value outside the enumerators, so the function returns a
  // table in every case.
  return GermanTexts;
}

// Translates a reason given in German into the language of tx. The match is exact, byte for byte,
// code page characters included: "Datei fehlt" is found at index 16, which gives "file missing"
// with the English table. With the German table the result reads the same as the input. Rewording
// an entry of the German SlotReasons therefore also changes the key that callers have to pass.
std::string_view SlotReasonText(const Texts& tx, std::string_view reason) {
  for (std::size_t k = 0; k < SlotReasonCount; ++k)
    if (GermanTexts.SlotReasons[k] == reason) return tx.SlotReasons[k];
  // An unknown reason comes back untranslated rather than being lost. This view still points at
  // the caller's characters, so they must outlive its use.
  return reason;
}

}  // namespace idealgas
