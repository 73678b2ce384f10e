// What each setup screen tells its keyboard it asks (Keyboard::Ask): the kind of answer,
// the question with its menu's lines as the screen shows them, and the answer typed so far,
// told again whenever it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedKeyboard.h"
#include "TestFonts.h"
#include "setup/Setup.h"
#include "texts/Texts.h"

using namespace idealgas;
using idealgas::test::ScriptedKeyboard;

namespace {

class AskedKeyboard : public ScriptedKeyboard {
 public:
  using ScriptedKeyboard::ScriptedKeyboard;
  void Ask(const Question& q) override { Asked.push_back(q); }
  std::vector<Question> Asked;
};

// A menu's question as it is told: the question, then each line of the menu.
template <typename Lines>
std::string Menu(std::string_view question, const Lines& lines) {
  std::string text(question);
  for (std::string_view line : lines) text += '\n' + std::string(line);
  return text;
}

const Texts& De = GermanTexts;
std::string S(std::string_view v) { return std::string(v); }

struct QuestionCase {
  const char* name;
  std::vector<std::string> keys;  // batches, as ScriptedKeyboard takes them
  std::vector<Question> asked;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

const QuestionCase Cases[] = {
    {"WholeSetupWithABackspace",
     {"", "n", "b", "3", "0", "\b", "5", "\r", "2", "\r", "100000\r", "c"},
     {{Answer::Slot, S(De.LoadPrompt), ""},
      {Answer::Gas, Menu(De.GasQuestion, De.GasMenu), ""},
      {Answer::Number, S(De.TemperatureQuestion), ""},
      {Answer::Number, S(De.TemperatureQuestion), "3"},
      {Answer::Number, S(De.TemperatureQuestion), "30"},
      {Answer::Number, S(De.TemperatureQuestion), "3"},
      {Answer::Number, S(De.TemperatureQuestion), "35"},
      {Answer::Number, S(De.CountQuestion), ""},
      {Answer::Number, S(De.CountQuestion), "2"},
      {Answer::Number, S(De.PressureQuestion), ""},
      {Answer::Number, S(De.PressureQuestion), "1"},
      {Answer::Number, S(De.PressureQuestion), "10"},
      {Answer::Number, S(De.PressureQuestion), "100"},
      {Answer::Number, S(De.PressureQuestion), "1000"},
      {Answer::Number, S(De.PressureQuestion), "10000"},
      {Answer::Number, S(De.PressureQuestion), "100000"},
      {Answer::Distribution, Menu(De.DistributionQuestion, De.DistributionMenu), ""}}},
    // A slot that cannot be loaded: the question again with the screen's reason under it.
    // A value out of range: the question again with nothing typed.  A digit beyond the
    // field's width and a Backspace in an empty field change nothing: not told again.
    {"RefusalsAndKeysThatChangeNothing",
     {"", "5", "n", "h", "\b", "0", "\r", "9999", "\r", "1\r", "1\r", "a"},
     {{Answer::Slot, S(De.LoadPrompt), ""},
      {Answer::Slot,
       S(De.LoadPrompt) + '\n' + S(De.SlotLead) +
           "5: " + S(SlotRefusalText(De, SlotRefusal::Missing)),
       ""},
      {Answer::Gas, Menu(De.GasQuestion, De.GasMenu), ""},
      {Answer::Number, S(De.TemperatureQuestion), ""},
      {Answer::Number, S(De.TemperatureQuestion), "0"},
      {Answer::Number, S(De.TemperatureQuestion), ""},
      {Answer::Number, S(De.TemperatureQuestion), "9"},
      {Answer::Number, S(De.TemperatureQuestion), "99"},
      {Answer::Number, S(De.TemperatureQuestion), "999"},
      {Answer::Number, S(De.CountQuestion), ""},
      {Answer::Number, S(De.CountQuestion), "1"},
      {Answer::Number, S(De.PressureQuestion), ""},
      {Answer::Number, S(De.PressureQuestion), "1"},
      {Answer::Distribution, Menu(De.DistributionQuestion, De.DistributionMenu), ""}}},
    // The user-defined gas: its two questions between the menu and the temperature.
    {"UserDefinedGas",
     {"", "n", "a", "4\r", "7\r", "1\r", "1\r", "1\r", "b"},
     {{Answer::Slot, S(De.LoadPrompt), ""},
      {Answer::Gas, Menu(De.GasQuestion, De.GasMenu), ""},
      {Answer::Number, S(De.MassQuestion), ""},
      {Answer::Number, S(De.MassQuestion), "4"},
      {Answer::Number, S(De.DiameterQuestion), ""},
      {Answer::Number, S(De.DiameterQuestion), "7"},
      {Answer::Number, S(De.TemperatureQuestion), ""},
      {Answer::Number, S(De.TemperatureQuestion), "1"},
      {Answer::Number, S(De.CountQuestion), ""},
      {Answer::Number, S(De.CountQuestion), "1"},
      {Answer::Number, S(De.PressureQuestion), ""},
      {Answer::Number, S(De.PressureQuestion), "1"},
      {Answer::Distribution, Menu(De.DistributionQuestion, De.DistributionMenu), ""}}},
};

class SetupQuestions : public testing::TestWithParam<QuestionCase> {};

TEST_P(SetupQuestions, EachScreenTellsWhatItAsksAndWhatIsTyped) {
  const QuestionCase& c = GetParam();
  GasState gs;
  Canvas cv = test::FontCanvas();
  AskedKeyboard kb(c.keys);
  SetupDialog(gs, cv, kb, "/nonexistent/idealgas-slots");
  EXPECT_TRUE(kb.UsedUp());
  ASSERT_EQ(kb.Asked.size(), c.asked.size());
  for (std::size_t k = 0; k < c.asked.size(); ++k) {
    EXPECT_EQ(kb.Asked[k].Keys, c.asked[k].Keys) << k;
    EXPECT_EQ(kb.Asked[k].Text, c.asked[k].Text) << k;
    EXPECT_EQ(kb.Asked[k].Typed, c.asked[k].Typed) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupQuestions, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
