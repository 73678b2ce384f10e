/*
 * Runs a script of keys through RunProgram without a display or a real keyboard: the screen is a
 * Canvas in memory, the keys come from a ScriptKeyboard, and slot files go to the given directory.
 * FreshDir makes such directories and SetupKeys writes the keys that start a gas. RunScenario
 * hands back the final state and screen, the named shots and the exit status.
 */
#include "Scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "control/Program.h"
#include "control/Run.h"
#include "screen/Fonts.h"
#include "headless/ScriptKeyboard.h"
#include "TestFonts.h"

namespace idealgas::testing {

std::filesystem::path FreshDir() {
  // Every directory handed out goes when the test program ends.
  static struct Made {
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      std::error_code ignored;
      // The error_code overload keeps a failed removal from throwing out of a destructor.
      for (const auto& d : dirs) std::filesystem::remove_all(d, ignored);
    }
  } made;
  // The process id keeps test programs that run side by side apart, the count keeps the
  // directories of one apart: the third of process 812 is idealgas-test-812-3.
  auto dir = std::filesystem::temp_directory_path() / ("idealgas-test-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(made.dirs.size() + 1));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  made.dirs.push_back(dir);
  return dir;
}

ScenarioResult RunScenario(const std::string& script, uint64_t seed,
                           const std::filesystem::path& dir, std::function<bool(char)> keepSlot,
                           Language lang) {
  ScenarioResult r;
  r.gs = std::make_unique<GasState>();
  r.cv = std::make_unique<Canvas>();
  r.cv->FontData = &test::TestFonts();
  std::deque<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(script, steps, error)) << error;
  // The keyboard gets pointers to EventCount and SimTime, so the state must exist before it and
  // outlive it.
  ScriptKeyboard kb(std::move(steps), &r.gs->EventCount, [&](const std::string& name) {
    r.cv->Settle();  // as a png step writes the screen
    r.shots[name] = *r.cv;
  });
  Services sv{*r.cv, kb, dir, std::move(keepSlot), lang};
  kb.SetClock(&r.gs->SimTime);
  // The experiment steps through the run's owner, as idealgas-script takes them.
  kb.SetLab([&](const LabCommand& cmd) {
    const LabRefusal why = sv.CurrentRun ? RunExperiment(*sv.CurrentRun, *r.gs, cmd)
                                         : LabRefusal::NoGas;
    if (why != LabRefusal::None) r.labRefused.push_back(LabCommandText(cmd));
  });
  try {
    r.status = RunProgram(*r.gs, sv, seed);
  } catch (const ProgramEnd& end) {
    r.status = end.Status;
  }
  return r;
}

std::string SetupKeys(char gas, int temperature, int count, int pressure, char distribution) {
  return std::string("n ") + gas + " " + std::to_string(temperature) + " <Enter> " +
         std::to_string(count) + " <Enter> " + std::to_string(pressure) + " <Enter> " +
         distribution + " ";
}

}  // namespace idealgas::testing
