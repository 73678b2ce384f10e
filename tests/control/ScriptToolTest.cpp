// The headless program as users and worksheets call it: exit statuses, messages,
// the final screenshot and the slot directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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
  const Outcome o = RunTool("--seed 3 -e '" + Oxygen10 + "wait 2000 stats <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  std::map<std::string, double> value;
  std::istringstream line(o.output.substr(0, o.output.find('\n')));
  for (std::string pair; line >> pair;) {
    const size_t eq = pair.find('=');
    ASSERT_NE(eq, std::string::npos) << pair;
    value[pair.substr(0, eq)] = std::stod(pair.substr(eq + 1));
  }
  for (const char* name : {"events", "time_s", "T_kinetic_K", "p_wall_Pa", "p_ideal_Pa", "p_cs_Pa",
                           "collision_rate_per_s", "collision_rate_theory_per_s",
                           "mean_free_path_m", "mean_free_path_theory_m", "H", "H_equilibrium"})
    EXPECT_EQ(value.count(name), 1u) << name << " missing in: " << o.output;
  // The step runs when the wait is released: the 2000th event counted, the next carried out.
  EXPECT_GE(value["events"], 2000);
  EXPECT_LE(value["events"], 2001);
  EXPECT_GT(value["time_s"], 0);
  EXPECT_NEAR(value["T_kinetic_K"], 300, 0.01);  // start A: every particle at the rms speed
  EXPECT_NEAR(value["p_ideal_Pa"], 100000, 1);   // the box is made for 100000 Pa at 300 K
  EXPECT_GT(value["p_wall_Pa"], 0);
  EXPECT_GT(value["collision_rate_theory_per_s"], 0);
}

}  // namespace

// A store that fails says why on standard error; the run goes on and the status stays.
TEST(ScriptTool, SaysWhyAStoreFailed) {
  const fs::path dir = idealgas::testing::FreshDir();
  { std::ofstream(dir / "save7.dat") << "reference run"; }
  fs::permissions(dir / "save7.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Outcome o =
      RunTool("--seed 3 --dir " + dir.string() + " -e '" + Oxygen10 + "wait 20 7 wait 40 <Esc>'");
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("idealgas-script: slot 7 not stored: the slot file is write-protected (" +
                          (dir / "save7.dat").string() + ")"),
            std::string::npos)
      << o.output;
  EXPECT_EQ(fs::file_size(dir / "save7.dat"), 13u);
}
