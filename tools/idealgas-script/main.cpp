// idealgas-script: the program itself without a window.  The keys come from a
// script, the screen goes to PNG files.  For tests, worksheets and screenshots.
//
//   idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en] (SCRIPT-FILE | -e 'KEYS')
//
// The script notation is described in platform/ScriptKeyboard.h and the README.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "control/Program.h"
#include "control/Run.h"
#include "measure/Measurements.h"
#include "platform/Fonts.h"
#include "platform/Png.h"
#include "platform/ScriptKeyboard.h"

using namespace idealgas;

namespace {

// Exit statuses.  3 is thrown by the script keyboard as ProgramEnd{3}.
constexpr int Ended = 0, NoFonts = 1, Usage = 2, ScriptUsedUp = 3, PngFailed = 4;

const char* const UsageLine =
    "usage: idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en] (SCRIPT-FILE | -e KEYS)";
const char* const Footer =
    "Exit status:\n"
    "  0 the program was ended (Esc), 1 the fonts cannot be read, 2 a wrong command line or\n"
    "  script, 3 the script was used up while the program waits for a key, 4 a picture\n"
    "  (--png or a png step) could not be written.\n"
    "\n"
    "Environment:\n"
    "  IDEALGAS_LANG  de or en: the language of the screens when --lang is not given";

int Refuse(const std::string& why) {
  std::cerr << "idealgas-script: " << why << "\n" << UsageLine << "\n"
            << "(--help lists the options and the exit statuses)\n";
  return Usage;
}

// One line of name=value pairs in SI units: the interface the README documents.
void PrintStats(const GasFigures& f, const GasState& gs) {
  std::printf("events=%lld time_s=%.9g T_set_K=%d T_kinetic_K=%.9g p_set_Pa=%d p_wall_Pa=%.9g "
              "p_window_Pa=%.9g p_ideal_Pa=%.9g p_cs_Pa=%.9g packing_fraction=%.9g enskog_chi=%.9g "
              "collision_rate_per_s=%.9g collision_rate_theory_per_s=%.9g mean_free_path_m=%.9g "
              "mean_free_path_theory_m=%.9g H=%.9g H_equilibrium=%.9g\n",
              static_cast<long long>(f.Events), f.TimeS, int(gs.Temperature), f.TKineticK,
              int(gs.Pressure), f.PWallPa, f.PWindowPa, f.PIdealPa, f.PCsPa, f.PackingFraction,
              f.Enskog, f.CollisionRate, f.CollisionRateTheory, f.MeanFreePath,
              f.MeanFreePathTheory, f.H, f.HEquilibrium);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The program without a window: the keys come from a script (a file or -e),\n"
               "the screen goes to PNG files.",
               "idealgas-script"};
  app.footer(Footer);
  cli::AddHelpAndVersion(app);
  // Each option takes one value; all values are kept so that a repeat can be refused.
  constexpr auto keepAll = CLI::MultiOptionPolicy::TakeAll;
  auto option = [&](const char* name, const char* type, const char* what) {
    CLI::Option* o = app.add_option(name)->type_name(type)->description(what);
    return o->expected(1)->multi_option_policy(keepAll);
  };
  CLI::Option* seedOpt = option("--seed", "N", "seed of the random generator (default: the clock)");
  CLI::Option* dirOpt = option("--dir", "D", "directory of the slot files (default: .); it must exist");
  CLI::Option* pngOpt = option("--png", "FILE", "write the screen to FILE when the program ends");
  CLI::Option* langOpt = option("--lang", "de|en", cli::LanguageHelp);
  CLI::Option* keysOpt = option("-e", "KEYS", "the script itself, in place of a file");
  CLI::Option* fileOpt = app.add_option("SCRIPT-FILE")->description("file holding the script");
  fileOpt->expected(-1)->multi_option_policy(keepAll);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    app.exit(e);
    return Ended;
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  }
  for (const CLI::Option* o : {seedOpt, dirOpt, pngOpt, langOpt, keysOpt})
    if (o->count() > 1) return Refuse(o->get_name() + " given more than once");
  const size_t scripts = keysOpt->count() + fileOpt->count();
  if (scripts == 0) return Refuse("no script: give a SCRIPT-FILE or -e KEYS");
  if (scripts > 1) return Refuse("give one script: one SCRIPT-FILE or one -e KEYS");

  uint64_t seed = 0;
  if (seedOpt->count()) {
    const std::string& text = seedOpt->results()[0];
    if (ParseWholeNumber(text, std::numeric_limits<uint64_t>::max(), seed) != WholeNumber::Ok)
      return Refuse("--seed needs a whole number from 0 to " +
                    std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" + text + "'");
  } else {
    seed = ClockSeed();
  }
  const std::string dir = dirOpt->count() ? dirOpt->results()[0] : ".";
  Language lang = Language::German;
  std::string problem;
  if (dirOpt->count() && !cli::CheckSlotDir(dir, problem)) return Refuse(problem);
  if (!cli::ChooseLanguage(langOpt->count() ? &langOpt->results()[0] : nullptr, lang, problem))
    return Refuse(problem);
  const std::string finalPng = pngOpt->count() ? pngOpt->results()[0] : "";

  std::string scriptText, scriptName, error;
  if (keysOpt->count()) {
    scriptText = keysOpt->results()[0];
    scriptName = "-e";
  } else {
    scriptName = fileOpt->results()[0];
    if (!ReadScriptFile(scriptName, scriptText, error)) {
      std::cerr << "idealgas-script: " << error << "\n";
      return Usage;
    }
  }
  std::deque<ScriptStep> steps;
  if (!ParseScript(scriptText, steps, error)) {
    std::cerr << "idealgas-script: " << scriptName << ": " << error << "\n";
    return Usage;
  }

  auto fonts = std::make_unique<Fonts>();
  if (!LoadFonts(*fonts, error)) {
    std::cerr << "idealgas-script: " << error << "\n";
    return NoFonts;
  }
  auto gs = std::make_unique<GasState>();
  auto cv = std::make_unique<Canvas>();
  cv->FontData = fonts.get();
  bool pngFailed = false;
  auto writePng = [&](const std::string& file) {
    std::string why;
    if (!WritePng(*cv, file, why)) {
      std::cerr << "idealgas-script: " << why << "\n";
      pngFailed = true;
    }
  };
  const Services* services = nullptr;
  auto printStats = [&] {
    const Run* run = services ? services->CurrentRun : nullptr;
    if (!run) {
      std::cerr << "idealgas-script: stats outside a run: there is no running gas to measure\n";
      return;
    }
    PrintStats(Figures(run->Measure, *gs), *gs);
  };
  ScriptKeyboard kb(std::move(steps), &gs->EventCount, writePng, printStats);
  Services sv{*cv, kb, dir};
  services = &sv;
  sv.Lang = lang;
  int status;
  try {
    status = RunProgram(*gs, sv, seed);
  } catch (const ProgramEnd& end) {
    status = end.Status;
    if (status == ScriptUsedUp)
      std::cerr << "idealgas-script: the script ended while the program waits for a key\n";
  }
  if (!finalPng.empty()) writePng(finalPng);
  // A picture asked for and not written is a failure, however the script ended.
  if (pngFailed) {
    std::cerr << "idealgas-script: a picture could not be written (status " << PngFailed << ")\n";
    return PngFailed;
  }
  return status;
}
