// The keys that answer each screen (AnswerKeys, which the page offers as its on-screen
// keys) against the screens themselves: every key a screen acts on is in its table (a
// letter in either case) and every key of the table is one it acts on.  A setup screen acts
// on a key when it returns or its picture changes; a run, when anything it shows or keeps
// differs from the same run without the key.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "headless/ScriptKeyboard.h"
#include "setup/ScriptedKeyboard.h"
#include "setup/Setup.h"

using namespace idealgas;
using namespace idealgas::testing;
using idealgas::test::ScriptedKeyboard;

namespace {

// The codes a key in the script notation types (two for an extended key).
std::string CodesOf(std::string_view key) {
  std::deque<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(std::string(key), steps, error)) << key << ": " << error;
  std::string codes;
  for (const ScriptStep& s : steps) codes += char(s.code);
  return codes;
}

// The keys of the table as the codes they type, a letter in both cases.
std::set<std::string> TableCodes(Answer a) {
  std::set<std::string> codes;
  for (std::string_view key : AnswerKeys(a)) {
    const std::string c = CodesOf(key);
    codes.insert(c);
    if (c.size() == 1 && std::isalpha(uint8_t(c[0]))) {
      codes.insert(std::string(1, char(std::toupper(uint8_t(c[0])))));
      codes.insert(std::string(1, char(std::tolower(uint8_t(c[0])))));
    }
  }
  return codes;
}

using Screen = std::function<void(GasState&, Canvas&, Keyboard&)>;

// Whether `screen` acts on the codes `key`, typed after `before`: it returns, or the
// picture changed after the key was read.
bool Acts(const Screen& screen, const std::string& before, const std::string& key) {
  GasState gs;
  Canvas cv = test::FontCanvas();
  ScriptedKeyboard kb({"", before, key});
  std::optional<Canvas> atKey;
  kb.OnRead = [&](uint8_t) {
    if (kb.UsedUp()) atKey = cv;
  };
  try {
    screen(gs, cv, kb);
    return true;
  } catch (const std::runtime_error&) {  // it waits for more keys
  }
  return atKey && atKey->Pixels != cv.Pixels;
}

const char* const NoSlots = "/nonexistent/idealgas-slots";

struct SetupScreen {
  const char* name;
  Answer answer;
  Screen screen;
  std::string before;  // typed first: a digit in the number field, for Backspace to take
};

TEST(AnswerKeys, EachSetupScreenActsOnTheKeysOfItsTableAndOnNoOther) {
  const SetupScreen screens[] = {
      {"load prompt", Answer::Slot,
       [](GasState& gs, Canvas& cv, Keyboard& kb) { AskLoadSlot(gs, cv, kb, NoSlots); }, ""},
      {"gas menu", Answer::Gas, ChooseGas, ""},
      {"number field", Answer::Number,
       [](GasState&, Canvas& cv, Keyboard& kb) { ReadNumber(cv, kb, 480, 250, 2600, 4); }, "1"},
      {"distribution menu", Answer::Distribution, ChooseDistribution, ""},
  };
  for (const SetupScreen& s : screens) {
    const std::set<std::string> table = TableCodes(s.answer);
    ASSERT_FALSE(table.empty()) << s.name;
    for (const std::string& codes : table) EXPECT_EQ(codes.size(), 1u) << s.name;
    // Every single code; the extended keys' second codes are among them.
    for (int code = 1; code < 256; ++code) {
      const std::string key(1, char(code));
      EXPECT_EQ(Acts(s.screen, s.before, key), table.count(key) == 1)
          << s.name << ", code " << code;
    }
  }
}

// What a run shows and keeps after `keys`, typed in a run of 100 oxygen molecules that
// averages from its start.
struct RunSeen {
  ScenarioResult r;
  std::string What() const {
    const GasState& gs = *r.gs;
    return std::to_string(r.status) + " " + std::to_string(gs.EventCount) + " " +
           std::to_string(gs.AveragingOn) + std::to_string(gs.AverageSamples) +
           std::to_string(gs.OutputOn) + std::to_string(gs.TheoryOn) +
           std::to_string(gs.ShowParticleEnergies) + std::to_string(gs.CurrentScale) +
           std::to_string(int(gs.SlotChar)) + std::to_string(gs.QuitProgram);
  }
};
RunSeen RunWith(const std::string& key) {
  return {RunScenario(SetupKeys('B', 300, 100, 9999999, 'A') + "a wait 20 " + key +
                      " wait 40 png s <Esc>")};
}
bool SameRun(const RunSeen& a, const RunSeen& b) {
  if (a.What() != b.What() || a.r.shots.size() != b.r.shots.size()) return false;
  for (const auto& [name, shot] : a.r.shots) {
    const auto other = b.r.shots.find(name);
    if (other == b.r.shots.end() || other->second.Pixels != shot.Pixels) return false;
  }
  return true;
}

TEST(AnswerKeys, ARunActsOnTheKeysOfItsTableAndOnNoOther) {
  const std::set<std::string> table = TableCodes(Answer::Run);
  const RunSeen without = RunWith("");
  // The printable characters ('#' begins a comment in the notation, a blank is <Space>),
  // the keys of the notation that type no character, and every extended key.
  std::vector<std::string> keys = {"<Space>", "<Enter>", "<Esc>",  "<Backspace>", "<Tab>",
                                   "<Up>",    "<Down>",  "<Left>", "<Right>",     "<Home>",
                                   "<End>",   "<PgUp>",  "<PgDn>", "<Ins>",       "<Del>"};
  for (int n = 1; n <= 10; ++n) keys.push_back("<F" + std::to_string(n) + ">");
  for (char c = '!'; c <= '~'; ++c)
    if (c != '#') keys.emplace_back(1, c);
  std::set<std::string> offered;  // the table's keys met among them
  for (const std::string& key : keys) {
    const bool inTable = table.count(CodesOf(key)) == 1;
    if (inTable) offered.insert(CodesOf(key));
    EXPECT_EQ(!SameRun(RunWith(key), without), inTable) << key;
  }
  EXPECT_EQ(offered, table);
}

}  // namespace
