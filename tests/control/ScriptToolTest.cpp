// The headless program as users and worksheets call it: exit statuses, messages,
// the final screenshot and the slot directory.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "Scenario.h"
#include "desktop/Png.h"

namespace fs = std::filesystem;

namespace {

using idealgas::testing::Outcome;
using idealgas::testing::RunCommand;

Outcome RunTool(const std::string& arguments) {
  return idealgas::testing::RunScriptTool(arguments);
}

// The tool's command line, for a shell.
std::string ToolCommand(const std::string& arguments) {
  return std::string(IDEALGAS_EMULATOR) + " " + IDEALGAS_SCRIPT + " " + arguments;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the setup with no slot, gas b, 300 K, 10 particles, 100000 Pa and distribution A. The
// blank at the end separates the keys a test appends.
const std::string Oxygen10 = "n b 300<Enter> 10<Enter> 100000<Enter> A ";

TEST(ScriptTool, ExitStatusesAndMessages) {
  const struct {
    const char* name;
    std::string arguments;
    int status;
    const char* says;  // part of the output, or ""
  } cases[] = {
      {"Esc during a run", "--seed 3 -e '" + Oxygen10 + "wait 50 <Esc>'", 0, ""},
      {"script used up at a question", "-e 'n b'", 3, "script ended while the program waits"},
      {"unknown key name", "-e '<Bogus>'", 2, "unknown key <Bogus>"},
      {"seed not a number", "--seed x -e n", 2, "usage"},
      {"no script at all", "--seed 1", 2, "usage"},
      {"script file missing", "/nonexistent/script.txt", 2, "cannot read"},
      {"wait never reached", "-e 'wait 2147483648'", 2, "largest event count, 2147483647"},
      {"wait beyond 64 bits", "-e 'wait 99999999999999999999'", 2, "largest event count"},
      {"heat too strong", "-e 'n\nheat 200'", 2, "line 2: heat 200 is outside 0 < F <= 100"},
      {"heat by nothing", "-e 'heat 0'", 2, "heat 0 is outside"},
      {"until in another notation", "-e 'until 1e-9'", 2, "until needs a decimal number"},
      {"heat outside a run", "--seed 3 -e 'heat 2 n b'", 6, "heat 2 outside a run"},
      {"negative seed", "--seed -1 -e n", 2, "--seed needs a whole number"},
      {"seed beyond 64 bits", "--seed 18446744073709551616 -e n", 2, "--seed needs a whole number"},
      {"second -e", "-e n -e b", 2, "-e given more than once"},
      {"-e and a script file", "-e n script.txt", 2, "give one script"},
      {"two script files", "a.txt b.txt", 2, "give one script"},
      {"endless script file", "/dev/zero", 2, "longer than 1 MiB"},
      {"directory as the script", ".", 2, "is a directory"},
      {"--png into no directory",
       "--seed 3 --png /nonexistent/last.png -e '" + Oxygen10 + "wait 50 <Esc>'", 4,
       "cannot create /nonexistent/last.png"},
      {"png step into no directory", "-e 'png /nonexistent/step.png n b'", 4,
       "cannot create /nonexistent/step.png"},
      {"stats before any run", "-e 'stats n b'", 3, "stats outside a run"},
      {"byte order mark before the script", "-e \"$(printf '\\357\\273\\277stats n b')\"", 3,
       "stats outside a run"},
      {"csv before any run", "-e 'csv /nonexistent/t.csv n b'", 3, "csv outside a run"},
      {"csv step into no directory",
       "--seed 3 -e '" + Oxygen10 + "wait 50 csv /nonexistent/t.csv <Esc>'", 4,
       "cannot create /nonexistent/t-current.csv"},
      {"--every without --trace", "--every 10 -e n", 2, "--every needs --trace FILE"},
      {"--every 0", "--trace /nonexistent/t.csv --every 0 -e n", 2, "--every needs a whole number"},
      {"--every not a number", "--trace /nonexistent/t.csv --every 1k -e n", 2,
       "--every needs a whole number from 1 to 2147483647, not '1k'"},
      {"--trace into no directory", "--trace /nonexistent/t.csv -e n", 4,
       "cannot create /nonexistent/t.csv"},
      {"--trace onto a full disk",
       "--seed 3 --trace /dev/full --every 1 -e '" + Oxygen10 + "wait 5000 <Esc>'", 4,
       "cannot write /dev/full: No space left on device"},
      {"help", "--help", 0, "Exit status"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunTool(c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
}

// --png writes the last screen, --dir holds the slot files.
TEST(ScriptTool, WritesTheLastScreenAndStoresSlotsInItsDirectory) {
  const fs::path dir = idealgas::testing::FreshDir();
  const fs::path png = dir / "last.png";
  const Outcome o = RunTool("--seed 3 --dir " + dir.string() + " --png " + png.string() + " -e '" +
                            Oxygen10 + "wait 20 7 wait 40 <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(fs::file_size(dir / "save7.dat"), 62976u);
  idealgas::Canvas shot;
  std::string error;
  ASSERT_TRUE(idealgas::ReadPng(png.string(), shot, error)) << error;
  int chartArea = 0;  // dark grey pixels of the two charts' areas
  for (int y = 0; y < 240; ++y)
    for (uint8_t p : shot.Pixels[size_t(y)]) chartArea += p == idealgas::DarkGray;
  EXPECT_GT(chartArea, 20000) << "the run's charts are on the last screen";
}

// A stats step prints one line of name=value pairs, in SI units, of the running gas.
TEST(ScriptTool, StatsPrintsTheMeasurementsOfTheRunningGas) {
  const fs::path trace = idealgas::testing::FreshDir() / "trace.csv";
  const Outcome o = RunTool("--seed 3 --trace " + trace.string() + " --every 2000 -e '" + Oxygen10 +
                            "wait 2000 stats <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  std::map<std::string, double> value;
  std::map<std::string, std::string> said;  // the values as printed
  std::istringstream line(o.output.substr(0, o.output.find('\n')));
  for (std::string pair; line >> pair;) {
    const size_t eq = pair.find('=');
    ASSERT_NE(eq, std::string::npos) << pair;
    said[pair.substr(0, eq)] = pair.substr(eq + 1);
    if (pair.substr(eq + 1) != "n/a") value[pair.substr(0, eq)] = std::stod(pair.substr(eq + 1));
  }
  for (const char* name : {"events", "time_s", "T_kinetic_K", "p_wall_Pa", "p_ideal_Pa", "p_cs_Pa",
                           "collision_rate_per_s", "collision_rate_theory_per_s",
                           "mean_free_path_m", "mean_free_path_theory_m", "H", "H_equilibrium"})
    EXPECT_EQ(value.count(name), 1u) << name << " missing in: " << o.output;
  // The step runs when the wait is released, once the 2000th event is counted and drawn:
  // the moment of the trace's row of that event, to the last digit.
  EXPECT_EQ(value["events"], 2000);
  std::istringstream rows(Contents(trace));
  std::string header, row;
  ASSERT_TRUE(std::getline(rows, header) && std::getline(rows, row));
  std::istringstream names(header), cells(row);
  for (std::string name, cell; std::getline(names, name, ',') && std::getline(cells, cell, ',');)
    EXPECT_EQ(said[name], cell) << name;
  EXPECT_GT(value["time_s"], 0);
  EXPECT_NEAR(value["T_kinetic_K"], 300, 0.01);  // start A: every particle at the rms speed
  EXPECT_NEAR(value["p_ideal_Pa"], 100000, 1);   // the box is made for 100000 Pa at 300 K
  EXPECT_GT(value["p_wall_Pa"], 0);
  EXPECT_GT(value["collision_rate_theory_per_s"], 0);
}

// A figure that has no value is "n/a" in the stats line, with its name kept: the hard
// spheres' theory beyond the fluid's freezing point (ethanol at 9999999 Pa: packing
// fraction 1.26, where the formulas turn negative), the free path before any pair
// collision (a single molecule never has one), the laws of experiments that never ran;
// every other figure a number.
TEST(ScriptTool, StatsSaysNotAvailableForFiguresWithoutAValue) {
  const std::vector<std::string> lab = {"T_adiabat_K", "p_adiabat_Pa", "p_isotherm_Pa",
                                        "effusion_rate_per_s", "escape_rate_per_s"};
  std::vector<std::string> theory = {"p_cs_Pa", "enskog_chi", "collision_rate_theory_per_s",
                                     "mean_free_path_theory_m"};
  theory.insert(theory.end(), lab.begin(), lab.end());
  std::vector<std::string> single = lab;
  single.push_back("mean_free_path_m");
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> none;
  } cases[] = {
      {"dilute oxygen", Oxygen10 + "wait 2000 stats <Esc>", lab},
      {"dense ethanol", "n q 300<Enter> 100<Enter> 9999999<Enter> A wait 500 stats <Esc>", theory},
      {"one molecule", "n b 300<Enter> 1<Enter> 100000<Enter> A wait 10 stats <Esc>", single},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunTool("--seed 3 -e '" + c.script + "'");
    ASSERT_EQ(o.status, 0) << o.output;
    std::istringstream line(o.output.substr(0, o.output.find('\n')));
    size_t pairs = 0;
    for (std::string pair; line >> pair; ++pairs) {
      const size_t eq = pair.find('=');
      ASSERT_NE(eq, std::string::npos) << pair;
      const std::string name = pair.substr(0, eq), value = pair.substr(eq + 1);
      const bool none = std::find(c.none.begin(), c.none.end(), name) != c.none.end();
      if (none) {
        EXPECT_EQ(value, "n/a") << name;
      } else {
        size_t used = 0;
        EXPECT_NO_THROW(std::stod(value, &used)) << pair;
        EXPECT_EQ(used, value.size()) << pair;
        EXPECT_EQ(value.find("nan"), std::string::npos) << pair;
      }
    }
    EXPECT_EQ(pairs, 34u) << o.output;
  }
}

}  // namespace

namespace {

// The first line of an outcome's output.
std::string FirstLine(const Outcome& o) { return o.output.substr(0, o.output.find('\n')); }

}  // namespace

// A stats line that cannot be written (a full device, a closed standard output) is
// reported like any file that could not be written.
TEST(ScriptTool, StatsIntoAStandardOutputThatCannotBeWritten) {
  const struct {
    const char* name;
    const char* redirection;
    const char* says;
  } cases[] = {
      {"full device", ">/dev/full", "cannot write the standard output: No space left on device"},
      {"closed", ">&-", "cannot write the standard output: Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In a subshell, so that only the standard output goes where the case says.
    const Outcome o =
        RunCommand("(" + ToolCommand("--seed 3 -e '" + Oxygen10 + "wait 50 stats <Esc>' ") +
                   c.redirection + ")");
    EXPECT_EQ(o.status, 4) << o.output;
    EXPECT_EQ(FirstLine(o), std::string("idealgas-script: ") + c.says) << o.output;
  }
}

// A slot that could not be stored ends the script with status 5 and says which.
TEST(ScriptTool, AFailedSlotStoreIsReported) {
  const fs::path dir = idealgas::testing::FreshDir();
  fs::create_directory(dir / "save5.dat");  // no file can take a directory's place
  const Outcome o =
      RunTool("--seed 3 --dir " + dir.string() + " -e '" + Oxygen10 + "wait 20 5 wait 30 6 <Esc>'");
  EXPECT_EQ(o.status, 5) << o.output;
  EXPECT_NE(o.output.find("idealgas-script: slot 5 not stored"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("slot 6"), std::string::npos) << o.output;
  EXPECT_EQ(fs::file_size(dir / "save6.dat"), 62976u);
}

// png, csv and --png replace their files whole: a write that fails midway (here at a limit
// on the size of files written, as a full disk would) leaves the old file as it was, no
// temporary file beside it, and says why.
TEST(ScriptTool, FilesThatCannotBeWrittenInFullAreLeftAsTheyWere) {
  const fs::path dir = idealgas::testing::FreshDir();
  const std::vector<std::string> files = {"step.png", "last.png", "t-average.csv"};
  for (const std::string& f : files) std::ofstream(dir / f) << "the old " << f << "\n";
  // A limit of 2 blocks (at most 2 KiB) lets the small tables through, not a screen; the
  // signal the limit sends is ignored, so that the write fails instead.
  const Outcome o =
      RunCommand("cd " + dir.string() + " && sh -c \"trap '' XFSZ; ulimit -f 2; exec " +
                 ToolCommand("--seed 3 --png last.png -e '" + Oxygen10 +
                             "wait 50 png step.png csv t.csv <Esc>'") +
                 "\"");
  EXPECT_EQ(o.status, 4) << o.output;
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Contents(dir / f), "the old " + f + "\n");
    EXPECT_NE(o.output.find("cannot write " + f + ": File too large"), std::string::npos)
        << o.output;
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// SIGTERM or SIGINT stops a traced run after the event it is at: the trace ends in a
// whole row, and the status is 128 plus the signal's number.
TEST(ScriptTool, ASignalEndsTheTraceInAWholeRow) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const fs::path trace = idealgas::testing::FreshDir() / "trace.csv";
    const std::string command =
        "exec " + ToolCommand("--seed 3 --every 1 --trace " + trace.string() + " -e '" + Oxygen10 +
                              "wait 2147483647 <Esc>' >/dev/null 2>&1");
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    // Started with both signals' default actions, whatever this process was given.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);
    // Until some hundred rows are in the file (or the tool ended, which it must not).
    int status = 0;
    std::error_code ec;
    while (fs::file_size(trace, ec) < 50000 || ec) {
      if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the tool ended by itself";
      ::usleep(10000);
    }
    ASSERT_EQ(::kill(pid, signal), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    const std::string text = Contents(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last row is cut";
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    size_t rows = 0;
    for (; std::getline(lines, line); ++rows) {
      std::istringstream cells(line);
      size_t n = 0;
      for (std::string cell; std::getline(cells, cell, ','); ++n) {
        if (cell.empty()) continue;  // a figure without a value yet (no time has passed)
        size_t used = 0;
        std::stod(cell, &used);
        ASSERT_EQ(used, cell.size()) << "row " << rows + 1 << ": " << line;
      }
      ASSERT_EQ(n, 13u) << "row " << rows + 1 << ": " << line;
    }
    EXPECT_GT(rows, 100u);
  }
}

// A store that fails says why on standard error; the run goes on, and the status says so.
TEST(ScriptTool, SaysWhyAStoreFailed) {
  const fs::path dir = idealgas::testing::FreshDir();
  { std::ofstream(dir / "save7.dat") << "reference run"; }
  fs::permissions(dir / "save7.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Outcome o =
      RunTool("--seed 3 --dir " + dir.string() + " -e '" + Oxygen10 + "wait 20 7 wait 40 <Esc>'");
  EXPECT_EQ(o.status, 5) << o.output;
  EXPECT_NE(o.output.find("idealgas-script: slot 7 not stored: the slot file is write-protected (" +
                          (dir / "save7.dat").string() + ")"),
            std::string::npos)
      << o.output;
  EXPECT_EQ(fs::file_size(dir / "save7.dat"), 13u);
}

namespace {

// until waits for the simulated time; heat multiplies the kinetic temperature, the
// measuring begins afresh with it and heat_in_J counts the energy let in.
TEST(ScriptTool, UntilAndHeat) {
  const Outcome o =
      RunTool("--seed 3 -e '" + Oxygen10 + "until 0.000000002 stats heat 2 wait 3000 stats <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  auto figure = [&](size_t line, const std::string& name) {
    size_t at = 0;
    for (size_t k = 0; k < line; ++k) at = o.output.find('\n', at) + 1;
    const size_t start = o.output.find(" " + name + "=", at) + name.size() + 2;
    return std::stod(o.output.substr(start, o.output.find_first_of(" \n", start) - start));
  };
  EXPECT_GE(figure(0, "time_s"), 2e-9);
  EXPECT_EQ(figure(0, "heat_in_J"), 0.0);
  EXPECT_NEAR(figure(1, "T_kinetic_K") / figure(0, "T_kinetic_K"), 2.0, 1e-5);
  // 3/2 N k (T after - T before), N = 10.
  const double k = 8.3143 / 6.02245e23;
  EXPECT_NEAR(figure(1, "heat_in_J"), 15 * k * figure(0, "T_kinetic_K"),
              1e-4 * figure(1, "heat_in_J"));
  EXPECT_EQ(figure(1, "N"), 10.0);
  EXPECT_EQ(figure(1, "escaped"), 0.0);
  EXPECT_EQ(figure(1, "box_x_m"), figure(1, "box_z_m"));
}

}  // namespace
