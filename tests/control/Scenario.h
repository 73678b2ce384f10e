// Runs the whole program in this process, as idealgas-script does: keys from a
// script (its until and experiment steps taken as there), the screen kept in memory.
// Scenario tests inspect the state and pixels.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GasState.h"
#include "model/Language.h"
#include "screen/Canvas.h"

namespace idealgas::testing {

struct ScenarioResult {
  std::unique_ptr<GasState> gs;
  std::unique_ptr<Canvas> cv;           // the screen at the end
  std::map<std::string, Canvas> shots;  // the screen at each "png NAME" step
  int status = -1;                      // 0: Esc; 3: script used up while waiting
  std::vector<std::string> labRefused;  // the experiment steps refused (or outside a run)
};

// A fresh empty directory for slot files, removed at the end of the test program.
std::filesystem::path FreshDir();

// keepSlot: the program's hook after a slot file was stored (empty as on the desktop);
// lang: the language of the screens.
ScenarioResult RunScenario(const std::string& script, uint64_t seed = 7,
                           const std::filesystem::path& dir = FreshDir(),
                           std::function<bool(char)> keepSlot = {},
                           Language lang = Language::German);

// Keys that answer the setup: no slot, gas, temperature, count, pressure, distribution.
std::string SetupKeys(char gas, int temperature, int count, int pressure, char distribution);

}  // namespace idealgas::testing
