// The script notation of the headless program: keys, named keys, waits, screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "headless/ScriptKeyboard.h"

using namespace idealgas;

namespace {

// The steps as text: keys as their codes, "w N" for waits, "p FILE" for screenshots,
// "s" for stats, "c FILE" for tables, "u S" for untils (S as a double, %.17g) and "l STEP"
// for the experiments, as LabCommandText spells them.
std::string Steps(const std::deque<ScriptStep>& steps) {
  std::string out;
  for (const ScriptStep& s : steps) {
    if (!out.empty()) out += ' ';
    if (s.kind == ScriptStep::Key) out += std::to_string(s.code);
    if (s.kind == ScriptStep::Wait) out += "w " + std::to_string(s.events);
    if (s.kind == ScriptStep::Png) out += "p " + s.file;
    if (s.kind == ScriptStep::Stats) out += "s";
    if (s.kind == ScriptStep::Csv) out += "c " + s.file;
    if (s.kind == ScriptStep::Until) {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", double(s.number));
      out += "u " + std::string(number);
    }
    if (s.kind == ScriptStep::Lab) out += "l " + LabCommandText(s.lab);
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
      {"stats k stats", "s 107 s"},
      {"s t a t s", "115 116 97 116 115"},
      {"csv run.csv k", "c run.csv 107"},
      {"c s v", "99 115 118"},
      {"csv", nullptr},
      {"<Bogus>", nullptr},
      {"wait", nullptr},
      {"wait -3", nullptr},
      {"wait 12x", nullptr},
      {"wait 2147483647", "w 2147483647"},        // where the event counter stops
      {"wait 2147483648", nullptr},               // never reached: would wait forever
      {"wait 99999999999999999999999", nullptr},  // beyond 64 bits
      {"wait +5", nullptr},
      {"png", nullptr},
      {"until 1.5 k", "u 1.5 107"},
      {"until 0 until .25 until 3.", "u 0 u 0.25 u 3"},
      {"until 0.000000001", "u 1.0000000000000001e-09"},
      {"u n t i l", "117 110 116 105 108"},
      {"until", nullptr},
      {"until -1", nullptr},
      {"until 1e-9", nullptr},
      {"until 1.2.3", nullptr},
      {"until .", nullptr},
      {"until 12345678901234567890", nullptr},  // 20 significant digits
      {"heat 2 k heat 0.5", "l heat 2 107 l heat 0.5"},
      {"heat 100", "l heat 100"},  // the largest factor
      {"heat 0.001", "l heat 0.001"},
      {"h e a t", "104 101 97 116"},
      {"heat", nullptr},
      {"heat 0", nullptr},
      {"heat 0.000", nullptr},
      {"heat 100.0000001", nullptr},
      {"heat -2", nullptr},
      {"heat 2x", nullptr},
      {"wall x0 300 wall z1 off", "l wall x0 300 l wall z1 off"},
      {"wall y1 100000", "l wall y1 100000"},
      {"wall x2 300", nullptr},
      {"wall x0 0", nullptr},
      {"wall x0 100001", nullptr},
      {"wall x0", nullptr},
      {"piston 0.5 20 piston 5 1", "l piston 0.5 20 l piston 5 1"},
      {"piston 0.2 100000", "l piston 0.2 100000"},
      {"piston 0.19 20", nullptr},
      {"piston 5.01 20", nullptr},
      {"piston 1 0", nullptr},
      {"piston 1", nullptr},
      {"hole z0 0.01 hole z0 0", "l hole z0 0.01 l hole z0 0"},
      {"hole x1 1", "l hole x1 1"},
      {"hole x1 1.5", nullptr},
      {"hole q 0.1", nullptr},
      {"pump 10 300", "l pump 10 300"},
      {"pump 2600 1", "l pump 2600 1"},
      {"pump 0 300", nullptr},
      {"pump 2601 300", nullptr},
      {"pump 1.5 300", nullptr},
      {"pump 10 0", nullptr},
      {"p u m p", "112 117 109 112"},
      // A UTF-8 byte order mark, as editors on Windows begin a file, is no key; only the
      // first one counts as such.
      {"\xEF\xBB\xBFwait 5 n", "w 5 110"},
      {"\xEF\xBB\xBF# a comment\nstats", "s"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBFn", "239 187 191 110"},
      {"n \xEF\xBB\xBF", "110 239 187 191"},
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

// Script files: up to the limit in full; longer ones, endless ones, directories and
// missing files are refused with the reason.
// The table of the manual page names every step and every key the parser takes: each
// word with values for its arguments is one step, no key, and alone it is no characters
// but a step that misses its arguments (or takes none); each named key is a key.
TEST(ParseScript, TheManualsTablesAreTheNotation) {
  const std::map<std::string, std::string> values = {
      {"N", "10"},  {"S", "0.5"}, {"FILE", "out.png"}, {"F", "2"},  {"SIDE", "x0"},
      {"T", "600"}, {"H", "0.5"}, {"U", "20"},         {"A", "0.1"}};
  std::set<std::string> words;
  for (const ScriptWord& w : ScriptWords()) {
    SCOPED_TRACE(w.Usage);
    std::istringstream usage(w.Usage);
    std::string word, arg, script;
    usage >> word;
    words.insert(word);
    script = word;
    while (usage >> arg) script += " " + (values.count(arg) ? values.at(arg) : arg);
    std::deque<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(script, steps, error)) << script << ": " << error;
    ASSERT_EQ(steps.size(), 1U) << Steps(steps);
    EXPECT_NE(steps.front().kind, ScriptStep::Key);
    steps.clear();
    const bool alone = ParseScript(word, steps, error);
    EXPECT_TRUE(!alone || (steps.size() == 1 && steps.front().kind != ScriptStep::Key))
        << Steps(steps);
  }
  for (const char* lab : {"heat", "wall", "piston", "hole", "pump"}) {
    EXPECT_GE(LabWordCount(lab), 0) << lab;
    EXPECT_EQ(words.count(lab), 1U) << lab << " missing from the table";
  }
  const std::vector<std::string> keys = ScriptKeyNames();
  EXPECT_EQ(keys.size(), 25U);  // Enter Esc Backspace Tab Space, ten moving keys, F1..F10
  for (const std::string& name : keys) {
    std::deque<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript("<" + name + ">", steps, error)) << name << ": " << error;
    EXPECT_EQ(steps.size(), steps.front().code ? 1U : 2U) << name;
  }
}

TEST(ReadScriptFile, SizeLimitAndWhatIsNoFile) {
  const std::string base = ::testing::TempDir() + "idealgas_script_" + std::to_string(getpid());
  const std::string full = base + "_full.txt", over = base + "_over.txt";
  std::ofstream(full) << std::string(MaxScriptBytes - 1, ' ') << 'n';
  std::ofstream(over) << std::string(MaxScriptBytes, ' ') << 'n';
  const struct {
    std::string path;
    const char* says;  // nullptr: read in full
  } cases[] = {
      {full, nullptr},
      {over, "longer than 1 MiB"},
      {"/dev/zero", "longer than 1 MiB"},
      {::testing::TempDir(), "is a directory"},
      {base + "_missing.txt", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "old", error;
    const bool ok = ReadScriptFile(c.path, text, error);
    if (!c.says) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(text.size(), MaxScriptBytes);
      EXPECT_EQ(text.back(), 'n');
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
  std::remove(full.c_str());
  std::remove(over.c_str());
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

// until holds the keys after it back until the simulated time reaches its seconds; heat
// is taken at the moments the reading steps are, with its factor.
TEST(ScriptKeyboard, UntilWaitsForTheClockAndHeatIsTakenWhereStatsIs) {
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("a until 0.5 heat 1.5 b", steps, error));
  int32_t events = 0;
  Extended clock = 0;
  std::vector<double> heats;
  ScriptKeyboard kb(steps, &events, [](const std::string&) {});
  kb.SetClock(&clock);
  kb.SetLab([&](const LabCommand& cmd) { heats.push_back(double(cmd.A)); });
  kb.Reached(RunMoment::Started);
  ASSERT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), 'a');
  clock = Extended(0.25);
  EXPECT_FALSE(kb.KeyPressed());
  clock = Extended(0.5);
  // In the middle of a pass the heat waits for the pass's end, as a stats step does.
  EXPECT_FALSE(kb.KeyPressed());
  EXPECT_TRUE(heats.empty());
  kb.Reached(RunMoment::EventShown);
  EXPECT_EQ(heats, std::vector<double>{1.5});
  ASSERT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), 'b');
}

}  // namespace
