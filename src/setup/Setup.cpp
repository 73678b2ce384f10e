/*
 * Asks the user for a gas and stores the answers in GasState: either a save slot is loaded, or
 * five questions follow one another. SetUpGas is the outer step, which resets the state, runs
 * SetupDialog and starts the gas if no slot was loaded. Each question discards typeahead, draws
 * itself, tells the keyboard through Ask what it waits for, and reads keys until an answer is
 * valid. The questions draw with the font and colour that SetupDialog sets, and some of them erase
 * what an earlier one left on the screen.
 */
#include "setup/Setup.h"

#include <string>
#include <string_view>

#include "setup/GasCatalogue.h"
#include "setup/StartedGas.h"
#include "texts/Texts.h"
#include "slots/Slots.h"

namespace idealgas {

// The quotient is narrowed to float only once, at the end: 40 u gives 0.04 kg/mol.
float UserMolarMass(int32_t u) { return float(Extended(u) / 1000); }
float UserDiameter(int32_t pm) { return float(Extended(pm) / 1e12); }

namespace {

constexpr int FieldWidth = 120;  // the numeric field spans (X, Y)..(X + 120, Y + 20)
constexpr int FieldHeight = 20;
constexpr int LoadPromptY = 150;
constexpr int LoadMessageY = 200;  // refusal of a slot, below the load prompt
constexpr int LoadMessageHeight = 40;
constexpr int MenuX = 240;  // menu lines at (240, 120 + 20 k)
constexpr int MenuTopY = 120;
constexpr int MenuLineStep = 20;
constexpr int MenuHeadingY = 80;

void DiscardWaitingKeys(Keyboard& kb) { kb.DiscardTypeahead(); }

void Erase(Canvas& cv, int x1, int y1, int x2, int y2) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(x1, y1, x2, y2);
}

void DrawCentred(Canvas& cv, int y, std::string_view text) {
  cv.OutTextXY(CentredX(cv, 320, text), y, text);
}

bool IsDigit(uint8_t key) { return key >= '0' && key <= '9'; }

// Letters a..z as A..Z; every other code as it is.
uint8_t UpperCase(uint8_t key) { return key >= 'a' && key <= 'z' ? uint8_t(key - 'a' + 'A') : key; }

// Decimal value of a text of digits, an empty text being 0; a value above `cap`
// is taken as `cap`, so no field width can overflow.
int64_t DigitsValue(const std::string& digits, int64_t cap) {
  int64_t value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    // Checked after every digit, so value is at most cap before the next multiplication by 10.
    // With cap 1000, "9999" passes 999 and then returns 1000.
    if (value > cap) return cap;
  }
  return value;
}

}  // namespace

// The inner loop edits one line of digits until Enter; the outer one empties the field and starts
// again when the number is outside 1..MaxValue. An empty answer counts as 0 and is therefore
// refused. No message is shown for a refusal, only the cleared field.
int32_t ReadNumber(Canvas& cv, Keyboard& kb, int32_t X, int32_t Y, int32_t MaxValue,
                   int32_t MaxDigits, std::string_view question) {
  DiscardWaitingKeys(kb);
  cv.SetFillStyle(SolidFill, Black);
  for (;;) {
    std::string text;
    cv.Bar(X, Y, X + FieldWidth, Y + FieldHeight);
    uint8_t key;
    kb.Ask({Answer::Number, std::string(question), text});
    do {
      key = kb.ReadKey();
      const std::size_t typed = text.size();
      if (IsDigit(key) && int32_t(text.size()) < MaxDigits)
        text += char(key);
      else if (key == KeyBackspace && !text.empty())
        text.pop_back();
      // The keyboard is told again only when the digits changed, so an ignored key or Enter does
      // not repeat the question.
      if (text.size() != typed) kb.Ask({Answer::Number, std::string(question), text});
      // Clearing before drawing removes the digit that Backspace took away, which the shorter text
      // would not cover.
      cv.Bar(X, Y, X + FieldWidth, Y + FieldHeight);
      cv.OutTextXY(X, Y, text);
    } while (key != KeyEnter);
    // A cap one above MaxValue is enough to tell that a number is too large. The cast comes before
    // the addition, so the sum cannot overflow even for the largest int32_t.
    const int64_t value = DigitsValue(text, int64_t(MaxValue) + 1);
    cv.Bar(X, Y, X + FieldWidth, Y + FieldHeight);
    if (value >= 1 && value <= MaxValue) {
      cv.OutTextXY(X, Y, text);  // stays as typed, leading zeros included
      return int32_t(value);
    }
  }
}

void SetupDialog(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir) {
  cv.ClearDevice();
  cv.SetTextStyle(TriplexFont, HorizDir, 4);
  cv.SetColor(White);
  DrawCentred(cv, 0, TextsOf(gs.Lang).Title);
  cv.SetTextStyle(TriplexFont, HorizDir, 1);
  gs.StateLoaded = false;
  if (AskLoadSlot(gs, cv, kb, slotDir)) {
    gs.StateLoaded = true;
  } else {
    // The order matters for the screen: ChooseGas leaves the area clear, the three number
    // questions then stand together at rows 150, 250 and 350, and ChooseDistribution erases them
    // before it draws its menu.
    ChooseGas(gs, cv, kb);
    AskTemperature(gs, cv, kb);
    AskParticleCount(gs, cv, kb);
    AskPressure(gs, cv, kb);
    ChooseDistribution(gs, cv, kb);
  }
  cv.ClearDevice();
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
}

void SetUpGas(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir,
              RandomGenerator& rng) {
  // The reset has to come before the dialog, because a loaded slot's values would otherwise be
  // overwritten with the defaults. rng is drawn from only for a new gas.
  ResetState(gs);
  SetupDialog(gs, cv, kb, slotDir);
  if (!gs.StateLoaded) StartGas(gs, rng);
}

// Returns true once a slot is loaded and false on n or N. Other keys are ignored, and a refused
// slot leaves the prompt waiting for another choice.
bool AskLoadSlot(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir) {
  DiscardWaitingKeys(kb);
  const Texts& tx = TextsOf(gs.Lang);
  DrawCentred(cv, LoadPromptY, tx.LoadPrompt);
  kb.Ask({Answer::Slot, std::string(tx.LoadPrompt), {}});
  bool loaded = false;
  for (;;) {
    const uint8_t key = kb.ReadKey();
    if (key == 'n' || key == 'N') break;
    if (!IsDigit(key)) continue;
    const SlotRefusal why = LoadSlot(gs, char(key), slotDir);
    if (why == SlotRefusal::None) {
      loaded = true;
      break;
    }
    // The slot cannot be used: say why and let the user choose again.
    Erase(cv, 0, LoadMessageY, ScreenWidth, LoadMessageY + LoadMessageHeight - 1);
    const std::string refusal =
        std::string(tx.SlotLead) + char(key) + ": " + std::string(SlotRefusalText(tx, why));
    DrawCentred(cv, LoadMessageY, refusal);
    // The prompt is sent along with the refusal, so the keyboard's copy of the question matches
    // both texts on the screen.
    kb.Ask({Answer::Slot, std::string(tx.LoadPrompt) + '\n' + refusal, {}});
  }
  // The two erasures together clear rows 150 to 239, the prompt and any refusal below it.
  Erase(cv, 0, LoadPromptY, ScreenWidth, LoadMessageY);
  Erase(cv, 0, LoadMessageY, ScreenWidth, LoadMessageY + LoadMessageHeight - 1);
  return loaded;
}

std::string_view SlotRefusalText(const Texts& tx, SlotRefusal why) {
  // The tables hold one text per refusal, in the order of the refusals after None.
  static_assert(SlotReasonCount == SlotRefusalCount);
  if (why == SlotRefusal::None) return {};
  return tx.SlotReasons[std::size_t(why) - 1];
}

void ChooseGas(GasState& gs, Canvas& cv, Keyboard& kb) {
  DiscardWaitingKeys(kb);
  const Texts& tx = TextsOf(gs.Lang);
  DrawCentred(cv, MenuHeadingY, tx.GasQuestion);
  Question menu{Answer::Gas, std::string(tx.GasQuestion), {}};
  for (int k = 0; k < int(GasCatalogue.size()); ++k) {
    cv.OutTextXY(MenuX, MenuTopY + MenuLineStep * k, tx.GasMenu[k]);
    menu.Text += '\n' + std::string(tx.GasMenu[k]);
  }
  kb.Ask(menu);
  // A molar mass of 0 keeps the loop below running. Every way out sets a positive one: entries
  // B..R are above 0, and a typed mass is at least 1 u.
  gs.MolarMass = 0;  // no gas chosen yet
  while (gs.MolarMass == 0) {
    const uint8_t key = UpperCase(kb.ReadKey());
    // A is kept out of this branch because its catalogue entry holds only zeros. For 'i',
    // UpperCase gives 'I' and entry 8: 0.03995 kg/mol and 4.2e-10 m.
    if (key > 'A' && key <= 'R') {
      const CatalogueGas& gas = GasCatalogue[key - 'A'];
      gs.MolarMass = gas.MolarMass;
      gs.Diameter = gas.Diameter;
      gs.GasName = tx.GasNames[key - 'A'];
    } else if (key == 'A') {
      Erase(cv, 40, 50, 600, 480);
      cv.OutTextXY(0, 150, tx.MassQuestion);
      const int32_t mass = ReadNumber(cv, kb, 480, 150, 999, 3, tx.MassQuestion);  // u
      gs.MolarMass = UserMolarMass(mass);
      cv.OutTextXY(0, 250, tx.DiameterQuestion);
      const int32_t diameter = ReadNumber(cv, kb, 480, 250, 9999, 4, tx.DiameterQuestion);  // pm
      gs.Diameter = UserDiameter(diameter);
      // Starts at column 0, where the two questions begin; the erasure after the loop starts at 40
      // and would leave their first letters.
      Erase(cv, 0, 50, 640, 480);
      gs.GasName = tx.GasNames[0];
    }
  }
  Erase(cv, 40, 50, 600, 480);
}

void AskTemperature(GasState& gs, Canvas& cv, Keyboard& kb) {
  const std::string_view question = TextsOf(gs.Lang).TemperatureQuestion;
  cv.OutTextXY(0, 150, question);
  gs.Temperature = int16_t(ReadNumber(cv, kb, 480, 150, 999, 3, question));
}

void AskParticleCount(GasState& gs, Canvas& cv, Keyboard& kb) {
  const std::string_view question = TextsOf(gs.Lang).CountQuestion;
  cv.OutTextXY(0, 250, question);
  // Four digits make at most 9999, so the narrowing to int16_t loses nothing.
  gs.ParticleCount = int16_t(ReadNumber(cv, kb, 480, 250, MaxParticles, 4, question));
}

void AskPressure(GasState& gs, Canvas& cv, Keyboard& kb) {
  const std::string_view question = TextsOf(gs.Lang).PressureQuestion;
  cv.OutTextXY(0, 350, question);
  // Up to seven digits are allowed, too many for int16_t, so the value is stored without
  // narrowing.
  gs.Pressure = ReadNumber(cv, kb, 480, 350, 9999999, 7, question);
}

void ChooseDistribution(GasState& gs, Canvas& cv, Keyboard& kb) {
  Erase(cv, 0, 50, 600, 480);
  DiscardWaitingKeys(kb);
  const Texts& tx = TextsOf(gs.Lang);
  DrawCentred(cv, MenuHeadingY, tx.DistributionQuestion);
  Question menu{Answer::Distribution, std::string(tx.DistributionQuestion), {}};
  for (int k = 0; k < 3; ++k) {
    cv.OutTextXY(MenuX, MenuTopY + MenuLineStep * k, tx.DistributionMenu[k]);
    menu.Text += '\n' + std::string(tx.DistributionMenu[k]);
  }
  kb.Ask(menu);
  uint8_t key;
  do key = UpperCase(kb.ReadKey());
  while (key < 'A' || key > 'C');
  // SetDistribution compares with capital letters only, hence the upper-cased key.
  SetDistribution(gs, char(key));
}

}  // namespace idealgas
