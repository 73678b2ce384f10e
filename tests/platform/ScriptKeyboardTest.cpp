// The script notation of the headless program: keys, named keys, waits, screenshots.
#include <gtest/gtest.h>

#include "platform/ScriptKeyboard.h"

using namespace idealgas;

namespace {

// The steps as text: keys as their codes, "w N" for waits, "p FILE" for screenshots.
std::string Steps(const std::deque<ScriptStep>& steps) {
  std::string out;
  for (const ScriptStep& s : steps) {
    if (!out.empty()) out += ' ';
    if (s.kind == ScriptStep::Key) out += std::to_string(s.code);
    if (s.kind == ScriptStep::Wait) out += "w " + std::to_string(s.events);
    if (s.kind == ScriptStep::Png) out += "p " + s.file;
  }
  return out;
}

TEST(ParseScript, Notation) {
  struct Case {
    const char* script;
    const char* steps;  // nullptr: a syntax error
  } cases[] = {
      {"ab", "97 98"},
      {"300<Enter>", "51 48 48 13"},
      {"<Up> <F10><Esc>", "0 72 0 68 27"},
      {"< a<b >", "60 97 60 98 62"},
      {"<> x", "60 62 120"},
      {"n # the rest is a comment <Bogus>", "110"},
      {"wait 500 png shot.png k", "w 500 p shot.png 107"},
      {"w a i t", "119 97 105 116"},
      {"<Bogus>", nullptr},
      {"wait", nullptr},
      {"wait -3", nullptr},
      {"wait 12x", nullptr},
      {"png", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::deque<ScriptStep> steps;
    std::string error;
    const bool ok = ParseScript(c.script, steps, error);
    if (c.steps) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(Steps(steps), c.steps);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
  }
}

// Held keys are released by the event counter; a blocking read releases them at once,
// and a script that has run out ends the program.
TEST(ScriptKeyboard, WaitsForTheEventCount) {
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("a wait 10 png x.png b", steps, error));
  int32_t events = 0;
  std::vector<std::string> shots;
  ScriptKeyboard kb(steps, &events, [&](const std::string& f) { shots.push_back(f); });
  ASSERT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), 'a');
  EXPECT_FALSE(kb.KeyPressed());
  events = 10;
  EXPECT_TRUE(kb.KeyPressed());
  EXPECT_EQ(shots, std::vector<std::string>{"x.png"});
  EXPECT_EQ(kb.ReadKey(), 'b');
  EXPECT_THROW(kb.ReadKey(), ProgramEnd);
}

}  // namespace
