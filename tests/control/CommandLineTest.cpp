// The three programs' command lines: --help, --version, the language, the slot
// directory, and the status and message of every wrong command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "ScriptExitStatus.h"
#include "ScriptTables.h"
#include "headless/ScriptKeyboard.h"
#include "panel/Panel.h"
#include "texts/Texts.h"
#include "Scenario.h"

namespace fs = std::filesystem;

namespace {

using idealgas::testing::Outcome;
using idealgas::testing::RunCommand;

// Runs `program arguments` under `env` (assignments for env(1), or ""), without a display.
Outcome RunProgram(const std::string& env, const std::string& program,
                   const std::string& arguments) {
  return RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u IDEALGAS_LANG " +
      env + " " + IDEALGAS_EMULATOR + " " + program + " " + arguments + " </dev/null");
}

// These paths go into a shell command line unquoted, so a space in one would split it into two
// words.
const std::string Window = IDEALGAS_WINDOW, Script = IDEALGAS_SCRIPT, Bench = IDEALGAS_BENCH;

TEST(CommandLine, HelpAndVersionOfEveryProgram) {
  for (const std::string& program : {Window, Script, Bench}) {
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    const Outcome help = RunProgram("", program, "--help");
    EXPECT_EQ(help.status, 0) << help.output;
    for (const std::string& says :
         {"Usage: " + name, std::string("--version"), std::string("Exit status:")})
      EXPECT_NE(help.output.find(says), std::string::npos) << says << "\n" << help.output;
    const Outcome version = RunProgram("", program, "--version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, name + " " + IDEALGAS_VERSION + "\n");
    const Outcome bogus = RunProgram("", program, "--bogus");
    EXPECT_EQ(bogus.status, 2) << bogus.output;
    EXPECT_NE(bogus.output.find("--bogus"), std::string::npos) << bogus.output;
  }
}

// A short run of ten oxygen molecules, ended with Esc (status 0).
// Every option --help names is in the manual page made from it (a cross build has none).
TEST(CommandLine, ManualPagesNameEveryOption) {
  if (std::string(IDEALGAS_MAN_DIR).empty()) GTEST_SKIP() << "no manual pages in a cross build";
  for (const std::string& program : {Window, Script, Bench}) {
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(fs::path(IDEALGAS_MAN_DIR) / (name + ".1"));
    ASSERT_TRUE(in) << "no manual page " << name << ".1";
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(page.find(".TH " +
                        [&] {
                          std::string upper;
                          for (char c : name)
                            upper += char(std::toupper(static_cast<unsigned char>(c)));
                          return upper;
                        }() +
                        " \"1\""),
              std::string::npos)
        << page.substr(0, 300);
    const std::string help = RunProgram("", program, "--help").output;
    int options = 0;
    for (size_t at = help.find("\n  --"); at != std::string::npos;
         at = help.find("\n  --", at + 1)) {
      const size_t end = help.find_first_of(" \n", at + 3);
      std::string escaped;  // as groff writes it: every - as \-
      for (char c : help.substr(at + 3, end - at - 3))
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(page.find("\\fB" + escaped + "\\fR"), std::string::npos) << escaped;
      ++options;
    }
    EXPECT_GE(options, 2) << help;  // --version and one of the program's own at least
  }
}

// The page as man shows it, as plain text on one line: every run of blanks and line ends
// one blank, no hyphenation, no line broken.
std::string RenderedPage(const std::string& name) {
  const Outcome o = RunCommand("groff -man -Tutf8 -rHY=0 -rLL=2000n -P-cbou " +
                               (fs::path(IDEALGAS_MAN_DIR) / (name + ".1")).string() + " 2>&1");
  std::string flat;
  for (char c : o.output)
    if (!std::isspace(static_cast<unsigned char>(c)) || (!flat.empty() && flat.back() != ' '))
      flat += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  return flat;
}

// A text of the tables in code page 437 up to its first character beyond ASCII: the part
// that reads the same in the page.
std::string AsciiPart(std::string_view text) {
  std::string part;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) break;
    part += c;
  }
  return part;
}

// The pages teach what the program's tables say: the keys of the panel's legend and of
// the box view, every script step and named key, every exit status and every column of
// the stats line, the csv tables and the trace, and the sections written for them.
TEST(CommandLine, ManualPagesTeachTheKeysStepsAndColumns) {
  if (std::string(IDEALGAS_MAN_DIR).empty()) GTEST_SKIP() << "no manual pages in a cross build";
  const std::string window = RenderedPage("idealgas"), script = RenderedPage("idealgas-script");
  const idealgas::Texts& en = idealgas::EnglishTexts;
  std::vector<std::pair<const std::string*, std::string>> wanted;
  for (const char* section : {"KEYS OF A RUN", "THE BOX VIEW", "THE SETUP", "EXAMPLES"})
    wanted.emplace_back(&window, section);
  for (const idealgas::LegendEntry& e : idealgas::LegendEntries(en)) {
    wanted.emplace_back(&window, e.Key);
    for (const std::string& d : e.Does) wanted.emplace_back(&window, d);
  }
  for (std::string_view k : en.Box.Keys) wanted.emplace_back(&window, AsciiPart(k));
  for (std::string_view k : en.Box.LabKeys) wanted.emplace_back(&window, AsciiPart(k));
  for (size_t b = 0; b < en.Box.ButtonKeys.size(); ++b)
    wanted.emplace_back(&window, std::string(en.Box.ButtonKeys[b]) + " " +
                                     AsciiPart(en.Box.ButtonLabels[b]));
  for (const char* section : {"SCRIPT NOTATION", "EXIT STATUS", "STATS LINE", "CSV TABLES",
                              "TRACE COLUMNS", "WHEN THE STEPS ARE TAKEN", "EXAMPLES"})
    wanted.emplace_back(&script, section);
  for (const idealgas::ScriptWord& w : idealgas::ScriptWords()) {
    wanted.emplace_back(&script, w.Usage);
    wanted.emplace_back(&script, w.Meaning);
  }
  for (const std::string& k : idealgas::ScriptKeyNames())
    wanted.emplace_back(&script, "<" + k + ">");
  for (const auto& e : idealgas::script::ExitStatuses)
    wanted.emplace_back(&script, std::string(e.Status) + " " + e.Meaning);
  std::vector<std::string> columns = idealgas::StatsNames();
  for (const std::string& c : idealgas::TraceColumns()) columns.push_back(c);
  for (const idealgas::TableColumns& t : idealgas::CsvColumns()) {
    wanted.emplace_back(&script, std::string("FILE") + t.File);
    for (const std::string& c : t.Columns) columns.push_back(c);
  }
  for (const std::string& c : columns)
    for (const idealgas::ColumnMeaning& m : idealgas::ColumnMeanings())
      if (c == m.Name) wanted.emplace_back(&script, c + " " + m.Meaning);
  EXPECT_GT(wanted.size(), 200U);
  for (const auto& [page, text] : wanted)
    EXPECT_NE(page->find(text), std::string::npos)
        << "not in the " << (page == &window ? "idealgas" : "idealgas-script") << " page: " << text;
}

// The single quotes keep the shell from taking <Enter> and <Esc> as redirections.
const std::string EscAtOnce = "--seed 1 -e 'n b 300<Enter> 10<Enter> 100000<Enter> A wait 5 <Esc>'";

TEST(CommandLine, LanguageFromTheOptionElseTheEnvironment) {
  const struct {
    const char* name;
    std::string env, program, arguments;
    int status;
    const char* says;
  } cases[] = {
      {"--lang en", "", Script, "--lang en " + EscAtOnce, 0, ""},
      {"--lang de", "", Script, "--lang de " + EscAtOnce, 0, ""},
      {"--lang fr", "", Script, "--lang fr " + EscAtOnce, 0, ""},
      {"--lang es", "", Script, "--lang es " + EscAtOnce, 0, ""},
      {"IDEALGAS_LANG=es", "IDEALGAS_LANG=es", Script, EscAtOnce, 0, ""},
      {"IDEALGAS_LANG=en", "IDEALGAS_LANG=en", Script, EscAtOnce, 0, ""},
      {"IDEALGAS_LANG empty: unset", "IDEALGAS_LANG=", Script, EscAtOnce, 0, ""},
      {"the option wins over a bad variable", "IDEALGAS_LANG=xx", Script, "--lang en " + EscAtOnce,
       0, ""},
      {"bad --lang", "IDEALGAS_LANG=en", Script, "--lang it " + EscAtOnce, 2, "--lang 'it'"},
      {"bad IDEALGAS_LANG", "IDEALGAS_LANG=EN", Script, EscAtOnce, 2, "IDEALGAS_LANG 'EN'"},
      {"--lang twice", "", Script, "--lang en --lang de " + EscAtOnce, 2, "more than once"},
      {"window: bad --lang", "", Window, "--lang english", 2, "--lang 'english'"},
      {"window: bad IDEALGAS_LANG", "IDEALGAS_LANG=FR", Window, "", 2, "IDEALGAS_LANG 'FR'"},
      {"window: --lang without a value", "", Window, "--lang", 2, "--lang"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunProgram(c.env, c.program, c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
}

// The window program makes its data directory before it looks for a display, so that
// without one it still shows where the slots would go; a directory it cannot use is a
// wrong command line.
TEST(CommandLine, SlotDirectories) {
  const fs::path fresh = idealgas::testing::FreshDir();
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // program runs. The cases use it as a path where no directory can be made.
  std::ofstream(fresh / "file") << "x";
  // Nothing here creates "data": the program has to make it and the idealgas directory below it.
  const std::string xdg = "XDG_DATA_HOME=" + (fresh / "data").string();
  const struct {
    const char* name;
    std::string env, program, arguments;
    int status;  // 1: no display, so the directory was accepted
    const char* says;
  } cases[] = {
      {"--data-dir made", xdg, Window, "--data-dir", 1, "Graphics not initialized"},
      {"--data-dir from HOME", "-u XDG_DATA_HOME HOME=" + (fresh / "home").string(), Window,
       "--data-dir", 1, "Graphics not initialized"},
      {"--data-dir under a file", "XDG_DATA_HOME=" + (fresh / "file").string(), Window,
       "--data-dir", 2, "cannot create the data directory"},
      {"--data-dir without HOME", "-u XDG_DATA_HOME -u HOME", Window, "--data-dir", 2,
       "neither XDG_DATA_HOME nor HOME"},
      {"--dir", "", Window, "--dir " + fresh.string(), 1, "Graphics not initialized"},
      {"--dir missing", "", Window, "--dir " + (fresh / "none").string(), 2, "no such directory"},
      {"--dir a file", "", Window, "--dir " + (fresh / "file").string(), 2, "not a directory"},
      {"--dir and --data-dir", xdg, Window, "--dir . --data-dir", 2, "not both"},
      {"script: --dir missing", "", Script, "--dir " + (fresh / "none").string() + " " + EscAtOnce,
       2, "no such directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunProgram(c.env, c.program, c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
  // Status 1 alone does not prove that anything was created, so the directories of the first two
  // cases are looked up on disk. This has to follow the loop that runs them.
  for (const fs::path& dir : {fresh / "data" / "idealgas", fresh / "home/.local/share/idealgas"}) {
    // Zeroed, so that after a failed stat the mode reads as no directory rather than as leftover
    // memory.
    struct stat st {};
    EXPECT_EQ(::stat(dir.c_str(), &st), 0) << dir;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << dir;
  }
}

// The full screen's scale (fill or whole), the box view's colour scale (standard or
// safe) and its layout (auto, standard or compact), taken before the window is looked for (without a display a good value ends with
// status 1, as the window cannot open).
TEST(CommandLine, FullScreenScaleAndViewColours) {
  const struct {
    const char* name;
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"fill", "--scale fill", 1, "Graphics not initialized"},
      {"whole", "--scale whole", 1, "Graphics not initialized"},
      {"another name", "--scale integer", 2, "--scale 'integer': the scale is fill or whole"},
      {"capitals", "--scale Fill", 2, "--scale 'Fill'"},
      {"without a value", "--scale", 2, "--scale"},
      {"twice", "--scale fill --scale whole", 2, "--scale"},
      {"standard colours", "--box --colours standard", 1, "Graphics not initialized"},
      {"safe colours", "--colours safe", 1, "Graphics not initialized"},
      {"other colours", "--colours viridis", 2,
       "--colours 'viridis': the colour scale is standard or safe"},
      {"colours in capitals", "--colours Safe", 2, "--colours 'Safe'"},
      {"colours without a value", "--colours", 2, "--colours"},
      {"compact layout", "--box --box-layout compact", 1, "Graphics not initialized"},
      {"auto layout", "--box-layout auto", 1, "Graphics not initialized"},
      {"other layout", "--box-layout small", 2,
       "--box-layout 'small': the box view's layout is auto, standard or compact"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunProgram("", Window, c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
}

// The bench's measurements keep their forms; their values are numbers, unchecked.
TEST(CommandLine, BenchOptions) {
  const struct {
    const char* name;
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"--rate", "--rate 10 100000 0.01", 0, "native "},
      {"--rate short of values", "--rate 10 100000", 2, "--rate"},
      {"--rate COUNT not a number", "--rate ten 100000 1", 2, "COUNT is a whole number"},
      {"--rate too many particles", "--rate 2601 100000 1", 2, "COUNT is a whole number"},
      {"--rate PRESSURE 0", "--rate 10 0 1", 2, "PRESSURE is a whole number"},
      {"--rate SECONDS 0", "--rate 10 100000 0", 2, "SECONDS is a number above 0"},
      {"--pruned without PRESSURE", "--pruned butane 100", 2, "give COUNT and PRESSURE"},
      {"--pruned bad EPOCH", "--pruned 100 100000 x", 2, "EPOCH"},
      {"--pruned bad OCCUPANCY", "--pruned 100 100000 64 -1", 2, "OCCUPANCY"},
      {"--lab", "--lab 10 100000 0.01", 0, "lab at 10 particles, 100000 Pa: "},
      {"--lab short of values", "--lab 10 100000", 2, "--lab"},
      {"--lab SECONDS not a number", "--lab 10 100000 x", 2, "SECONDS is a number above 0"},
      {"two measurements", "--quick --rate 10 100000 1", 2, "give one of"},
      {"--lab beside --rate", "--lab 10 100000 1 --rate 10 100000 1", 2, "give one of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunProgram("", Bench, c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
}

}  // namespace
