// idealgas-script: the program itself without a window.  The keys come from a
// script, the screen goes to PNG files.  For tests, worksheets and screenshots.
//
//   idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en]
//                   [--trace FILE [--every K]] (SCRIPT-FILE | -e 'KEYS')
//
// The script notation is described in headless/ScriptKeyboard.h and the README.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "Tables.h"
#include "control/Program.h"
#include "control/Run.h"
#include "measure/Measurements.h"
#include "screen/Fonts.h"
#include "desktop/Png.h"
#include "headless/ScriptKeyboard.h"
#include "slots/Slots.h"

using namespace idealgas;

namespace {

// Exit statuses.  3 is thrown by the script keyboard as ProgramEnd{3}.
constexpr int Ended = 0, NoFonts = 1, Usage = 2, ScriptUsedUp = 3, WriteFailed = 4;

// The trace's rows every so many events unless --every says otherwise.
constexpr uint64_t DefaultTraceEvery = 1000;

const char* const UsageLine =
    "usage: idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en]\n"
    "                       [--trace FILE [--every K]] (SCRIPT-FILE | -e KEYS)";
const char* const Footer =
    "Exit status:\n"
    "  0 the program was ended (Esc), 1 the fonts cannot be read, 2 a wrong command line or\n"
    "  script, 3 the script was used up while the program waits for a key, 4 a file asked\n"
    "  for (--png, --trace, a png or a csv step) could not be written.\n"
    "\n"
    "Environment:\n"
    "  IDEALGAS_LANG  de or en: the language of the screens when --lang is not given";

int Refuse(const std::string& why) {
  std::cerr << "idealgas-script: " << why << "\n"
            << UsageLine << "\n"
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

// Writes text to the file `name`, replacing it; false and the reason in `why` if not all of
// it reached the file.
bool WriteTextFile(const std::string& name, const std::string& text, std::string& why) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    why = "cannot create " + name + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    why = "cannot write " + name + ": " + std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

// The trace: a header, then a row of the run's figures every `every` events measured.
// The first failing write ends it; Finish says whether every row reached the file.
struct Trace {
  std::string Name;
  std::FILE* File = nullptr;
  uint64_t Every = DefaultTraceEvery;
  std::string Failure;  // why the trace is incomplete; empty: all is well so far

  bool Open(const std::string& name) {
    Name = name;
    File = std::fopen(name.c_str(), "wb");
    if (!File) {
      Failure = "cannot create " + name + ": " + std::strerror(errno);
      return false;
    }
    Write(TraceHeader());
    return true;
  }
  void Write(const std::string& text) {
    if (!File || !Failure.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), File) != text.size())
      Failure = "cannot write " + Name + ": " + std::strerror(errno);
  }
  void AfterEvent(const Run& run, const GasState& gs) {
    if (run.Measure.Events % int64_t(Every) == 0) Write(TraceRow(Figures(run.Measure, gs)));
  }
  // Flushes and closes the file; false and Failure set when a row was lost.
  bool Finish() {
    if (!File) return Failure.empty();
    if (std::fflush(File) != 0 && Failure.empty())
      Failure = "cannot write " + Name + ": " + std::strerror(errno);
    if (std::fclose(File) != 0 && Failure.empty())
      Failure = "cannot write " + Name + ": " + std::strerror(errno);
    File = nullptr;
    return Failure.empty();
  }
};

}  // namespace

// An exception that nothing here handles (out of memory, say) ends the program through
// std::terminate, with its message: the end wanted for it.
// NOLINTNEXTLINE(bugprone-exception-escape)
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
  CLI::Option* dirOpt =
      option("--dir", "D", "directory of the slot files (default: .); it must exist");
  CLI::Option* pngOpt = option("--png", "FILE", "write the screen to FILE when the program ends");
  CLI::Option* langOpt = option("--lang", "de|en", cli::LanguageHelp);
  CLI::Option* keysOpt = option("-e", "KEYS", "the script itself, in place of a file");
  CLI::Option* traceOpt =
      option("--trace", "FILE", "write the measurements to FILE (CSV), a row every K events");
  CLI::Option* everyOpt = option("--every", "K", "the trace's rows every K events (default: 1000)");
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
  for (const CLI::Option* o : {seedOpt, dirOpt, pngOpt, langOpt, keysOpt, traceOpt, everyOpt})
    if (o->count() > 1) return Refuse(o->get_name() + " given more than once");
  const size_t scripts = keysOpt->count() + fileOpt->count();
  if (scripts == 0) return Refuse("no script: give a SCRIPT-FILE or -e KEYS");
  if (scripts > 1) return Refuse("give one script: one SCRIPT-FILE or one -e KEYS");

  uint64_t seed = 0;
  std::string problem;
  if (!cli::ChooseSeed(seedOpt->count() ? &seedOpt->results()[0] : nullptr, seed, problem))
    return Refuse(problem);
  const std::string dir = dirOpt->count() ? dirOpt->results()[0] : ".";
  Language lang = Language::German;
  if (dirOpt->count() && !cli::CheckSlotDir(dir, problem)) return Refuse(problem);
  if (!cli::ChooseLanguage(langOpt->count() ? &langOpt->results()[0] : nullptr, lang, problem))
    return Refuse(problem);
  const std::string finalPng = pngOpt->count() ? pngOpt->results()[0] : "";
  Trace trace;
  if (everyOpt->count()) {
    const std::string& text = everyOpt->results()[0];
    if (!traceOpt->count()) return Refuse("--every needs --trace FILE: it sets the trace's rows");
    const uint64_t most = uint64_t(MaxWaitEvents);
    if (ParseWholeNumber(text, most, trace.Every) != WholeNumber::Ok || trace.Every == 0)
      return Refuse("--every needs a whole number from 1 to " + std::to_string(most) + ", not '" +
                    text + "'");
  }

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
  if (traceOpt->count() && !trace.Open(traceOpt->results()[0])) {
    std::cerr << "idealgas-script: " << trace.Failure << "\n";
    return WriteFailed;
  }
  auto gs = std::make_unique<GasState>();
  auto cv = std::make_unique<Canvas>();
  cv->FontData = fonts.get();
  bool writeFailed = false;
  auto writePng = [&](const std::string& file) {
    std::string why;
    if (!WritePng(*cv, file, why)) {
      std::cerr << "idealgas-script: " << why << "\n";
      writeFailed = true;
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
  auto writeCsv = [&](const std::string& file) {
    const Run* run = services ? services->CurrentRun : nullptr;
    if (!run) {
      std::cerr << "idealgas-script: csv outside a run: there is no running gas to write\n";
      return;
    }
    const GasTables tables = MakeTables(*run, *gs);
    const std::vector<std::string> names = TableFiles(file);
    const Table* parts[] = {&tables.Current, &tables.Average, &tables.Speeds, &tables.Particles};
    for (size_t i = 0; i < names.size(); ++i) {
      std::string why;
      if (!WriteTextFile(names[i], CsvText(*parts[i]), why)) {
        std::cerr << "idealgas-script: " << why << "\n";
        writeFailed = true;
      }
    }
  };
  ScriptKeyboard kb(std::move(steps), &gs->EventCount, writePng, printStats, writeCsv);
  Services sv{*cv, kb, dir};
  services = &sv;
  sv.Lang = lang;
  sv.SlotStored = [](const SlotStore& store) {
    if (!store.Stored) std::cerr << "idealgas-script: " << StoreFailureText(store) << "\n";
  };
  if (trace.File)
    sv.EventDone = [&trace](const Run& run, const GasState& g) { trace.AfterEvent(run, g); };
  int status;
  try {
    status = RunProgram(*gs, sv, seed);
  } catch (const ProgramEnd& end) {
    status = end.Status;
    if (status == ScriptUsedUp)
      std::cerr << "idealgas-script: the script ended while the program waits for a key\n";
  }
  if (!finalPng.empty()) writePng(finalPng);
  if (!trace.Finish()) {
    std::cerr << "idealgas-script: " << trace.Failure << "\n";
    writeFailed = true;
  }
  // A file asked for and not written in full is a failure, however the script ended.
  if (writeFailed) {
    std::cerr << "idealgas-script: a file asked for could not be written (status " << WriteFailed
              << ")\n";
    return WriteFailed;
  }
  return status;
}
