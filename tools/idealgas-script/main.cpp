// idealgas-script: the program itself without a window.  The keys come from a
// script, the screen goes to PNG files.  For tests, worksheets and screenshots.
//
//   idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en|fr|es]
//                   [--trace FILE [--every K]] (SCRIPT-FILE | -e 'KEYS')
//
// The script notation is described in headless/ScriptKeyboard.h and the README.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "ScriptExitStatus.h"
#include "ScriptTables.h"
#include "control/Program.h"
#include "control/Run.h"
#include "measure/Measurements.h"
#include "screen/Fonts.h"
#include "desktop/FileReplace.h"
#include "desktop/Png.h"
#include "headless/ScriptKeyboard.h"
#include "slots/Slots.h"

using namespace idealgas;

namespace {

using namespace script;

// The trace's rows every so many events unless --every says otherwise.
constexpr uint64_t DefaultTraceEvery = 1000;

const char* const UsageLine =
    "usage: idealgas-script [--seed N] [--dir D] [--png FILE] [--lang de|en|fr|es]\n"
    "                       [--trace FILE [--every K]] (SCRIPT-FILE | -e KEYS)";
// The exit statuses (ScriptExitStatus.h) and the environment, as --help ends.
std::string Footer() {
  // Each status with its meaning, the words wrapped at 88 columns under its start.
  constexpr size_t Width = 88, Indent = 7;
  std::string text = "Exit status:";
  for (const ExitStatus& e : ExitStatuses) {
    std::string line = std::string("  ") + e.Status + ":";
    line.resize(std::max(line.size() + 1, Indent), ' ');
    std::istringstream words(e.Meaning);
    bool first = true;
    for (std::string word; words >> word; first = false) {
      if (!first && line.size() + 1 + word.size() > Width) {
        text += "\n" + line;
        line = std::string(Indent, ' ') + word;
      } else {
        line += (first ? "" : " ") + word;
      }
    }
    text += "\n" + line;
  }
  return text +
         "\n\n"
         "Environment:\n"
         "  IDEALGAS_LANG  de, en, fr or es: the language of the screens when --lang is not given";
}

int Refuse(const std::string& why) {
  std::cerr << "idealgas-script: " << why << "\n"
            << UsageLine << "\n"
            << "(--help lists the options and the exit statuses)\n";
  return Usage;
}

// The signal that asks the program to stop (SIGINT, SIGTERM), 0 while none came.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// The program stops at the next event instead of where the signal finds it, so that the
// trace ends in a whole row; a second signal ends it at once, as the first would have.  A
// signal the program was started ignoring (a shell's background job, SIGINT) stays ignored.
void CatchStopSignals() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// A standard stream started closed is opened read-only on /dev/null: no file the program
// opens can take its number (and a stats line end up in a trace), and every write to it
// fails, as it should.
void KeepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
      }
    }
}

// One line of name=value pairs in SI units: the interface the README documents.  False
// and the reason in `why` when the line did not reach the standard output.
bool PrintStats(const GasFigures& f, const GasState& gs, std::string& why) {
  const int printed = std::fputs(StatsLine(f, gs).c_str(), stdout);
  if (printed < 0 || std::fflush(stdout) != 0) {
    why = std::string("cannot write the standard output: ") + std::strerror(errno);
    std::clearerr(stdout);
    return false;
  }
  return true;
}

// The trace: a header, then a row of the run's figures every `every` events measured, a
// row at each experiment step carried out (after the step, the measuring's count then)
// and one where the piston reaches its target (the measuring begins afresh there).  The
// rows are gathered and written a batch at a time, each batch ending with a whole row,
// so that the file never ends in a part of one (a reader looking on, the program
// stopped).  The first failing write ends it; Finish says whether every row reached the
// file.
struct Trace {
  // A batch is written once it holds this many bytes: some 250 rows of 260 bytes.
  static constexpr size_t BatchBytes = size_t(1) << 16;
  std::string Name;
  int Fd = -1;
  uint64_t Every = DefaultTraceEvery;
  std::string Batch;    // whole rows not yet written
  std::string Failure;  // why the trace is incomplete; empty: all is well so far
  bool Moving = false;  // the piston moved when the last row was considered

  bool Open(const std::string& name) {
    Name = name;
    Fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0) {
      Failure = "cannot create " + name + ": " + std::strerror(errno);
      return false;
    }
    Add(TraceHeader());
    return true;
  }
  void Add(const std::string& row) {
    Batch += row;
    if (Batch.size() >= BatchBytes) WriteBatch();
  }
  void WriteBatch() {
    if (Failure.empty() && !WriteAll(Fd, Batch))
      Failure = "cannot write " + Name + ": " + std::strerror(errno);
    Batch.clear();
  }
  void Row(const Run& run, const GasState& gs, int runNumber, const std::string& experiment) {
    Add(TraceRow(Figures(run.Measure, gs), gs, runNumber, experiment));
  }
  // A run has begun.
  void Begin(const GasState& gs) { Moving = gs.Lab.PistonSpeed != 0; }
  // An experiment step carried out at this point of the run.
  void Note(const std::string& step, const Run& run, const GasState& gs, int runNumber) {
    Row(run, gs, runNumber, step);
    Moving = gs.Lab.PistonSpeed != 0;
  }
  void AfterEvent(const Run& run, const GasState& gs, int runNumber) {
    // The piston at its target: an event that is no collision, after which the measuring
    // begins afresh.
    if (Moving && gs.Lab.PistonSpeed == 0) {
      Moving = false;
      Row(run, gs, runNumber, PistonStopsText);
      return;
    }
    const int64_t events = run.Measure.Events;
    if (events > 0 && events % int64_t(Every) == 0) Row(run, gs, runNumber, "");
  }
  // Writes the rows left and closes the file; false and Failure set when a row was lost.
  bool Finish() {
    if (Fd < 0) return Failure.empty();
    WriteBatch();
    if (::close(Fd) != 0 && Failure.empty())
      Failure = "cannot write " + Name + ": " + std::strerror(errno);
    Fd = -1;
    return Failure.empty();
  }
  // The experiment cell of the row where the piston reaches its target.
  static constexpr const char* PistonStopsText = "piston stops";
};

// The script's keyboard, which also tells when a run starts (before the steps at its
// start are taken): the runs are counted so, for the trace's and the tables' column run.
class RunCountingKeyboard : public ScriptKeyboard {
 public:
  using ScriptKeyboard::ScriptKeyboard;
  std::function<void()> RunStarts;
  void Reached(RunMoment moment) override {
    if (moment == RunMoment::Started && RunStarts) RunStarts();
    ScriptKeyboard::Reached(moment);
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
  app.footer(Footer());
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
  CLI::Option* langOpt = option("--lang", "de|en|fr|es", cli::LanguageHelp);
  CLI::Option* keysOpt = option("-e", "KEYS", "the script itself, in place of a file");
  CLI::Option* traceOpt =
      option("--trace", "FILE", "write the measurements to FILE (CSV), a row every K events");
  CLI::Option* everyOpt = option("--every", "K", "the trace's rows every K events (default: 1000)");
  CLI::Option* fileOpt = app.add_option("SCRIPT-FILE")->description("file holding the script");
  fileOpt->expected(-1)->multi_option_policy(keepAll);
  KeepStandardStreamsTaken();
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
  bool writeFailed = false, slotFailed = false, labFailed = false;
  auto writePng = [&](const std::string& file) {
    std::string why;
    cv->Settle();  // the picture the screen would show now
    if (!WritePng(*cv, file, why)) {
      std::cerr << "idealgas-script: " << why << "\n";
      writeFailed = true;
    }
  };
  const Services* services = nullptr;
  int runNumber = 0;  // of the run going on or last run: 1 for the first started
  auto printStats = [&] {
    const Run* run = services ? services->CurrentRun : nullptr;
    if (!run) {
      std::cerr << "idealgas-script: stats outside a run: there is no running gas to measure\n";
      return;
    }
    std::string why;
    if (!PrintStats(Figures(run->Measure, *gs), *gs, why)) {
      std::cerr << "idealgas-script: " << why << "\n";
      writeFailed = true;
    }
  };
  auto writeCsv = [&](const std::string& file) {
    const Run* run = services ? services->CurrentRun : nullptr;
    if (!run) {
      std::cerr << "idealgas-script: csv outside a run: there is no running gas to write\n";
      return;
    }
    const GasTables tables = MakeTables(*run, *gs, runNumber);
    const std::vector<std::string> names = TableFiles(file);
    const Table* parts[] = {&tables.Current, &tables.Average, &tables.Speeds, &tables.Particles};
    for (size_t i = 0; i < names.size(); ++i) {
      std::string why;
      if (!ReplaceFile(names[i], CsvText(*parts[i]), why)) {
        std::cerr << "idealgas-script: " << why << "\n";
        writeFailed = true;
      }
    }
  };
  RunCountingKeyboard kb(std::move(steps), &gs->EventCount, writePng, printStats, writeCsv);
  kb.SetClock(&gs->SimTime);
  kb.RunStarts = [&] {
    ++runNumber;
    trace.Begin(*gs);
  };
  kb.SetLab([&](const LabCommand& cmd) {
    Run* run = services ? services->CurrentRun : nullptr;
    const std::string what = LabCommandText(cmd);
    if (!run) {
      std::cerr << "idealgas-script: " << what << " outside a run: there is no running gas\n";
      labFailed = true;
      return;
    }
    const LabRefusal why = RunExperiment(*run, *gs, cmd);
    if (why != LabRefusal::None) {
      std::cerr << "idealgas-script: " << what << ": " << LabRefusalText(why) << "\n";
      labFailed = true;
      return;
    }
    if (trace.Fd >= 0) trace.Note(what, *run, *gs, runNumber);
  });
  Services sv{*cv, kb, dir};
  services = &sv;
  sv.Lang = lang;
  sv.EventDone = [&trace, &runNumber](const Run& run, const GasState& g) {
    if (trace.Fd >= 0) trace.AfterEvent(run, g, runNumber);
    if (stopSignal) throw ProgramEnd{SignalBase + stopSignal};
  };
  sv.SlotStored = [&slotFailed](const SlotStore& store) {
    if (store.Failure == StoreFailure::None) return;
    std::cerr << "idealgas-script: " << StoreFailureText(store) << "\n";
    if (!store.Stored) slotFailed = true;  // a lab file stored beside an old slot file is stored
  };
  CatchStopSignals();
  int status;
  try {
    status = RunProgram(*gs, sv, seed);
  } catch (const ProgramEnd& end) {
    status = end.Status;
    if (status == ScriptUsedUp)
      std::cerr << "idealgas-script: the script ended while the program waits for a key\n";
  }
  if (stopSignal) {
    status = SignalBase + stopSignal;
    std::cerr << "idealgas-script: stopped by " << (stopSignal == SIGINT ? "SIGINT" : "SIGTERM")
              << "\n";
  }
  if (!finalPng.empty()) writePng(finalPng);
  if (!trace.Finish()) {
    std::cerr << "idealgas-script: " << trace.Failure << "\n";
    writeFailed = true;
  }
  // A file asked for and not written in full, or a slot not stored, is a failure however
  // the script ended, a lost slot the graver one.  Only a signal's status stays: it says
  // that the program was stopped before the script's end.
  const int failure = slotFailed    ? SlotFailed
                      : writeFailed ? WriteFailed
                      : labFailed   ? LabRefused
                                    : 0;
  const std::string says = stopSignal || failure == 0 ? ""
                                                      : " (status " + std::to_string(failure) + ")";
  if (writeFailed)
    std::cerr << "idealgas-script: a file asked for could not be written"
              << (failure == WriteFailed ? says : "") << "\n";
  if (slotFailed) std::cerr << "idealgas-script: a slot could not be stored" << says << "\n";
  if (labFailed)
    std::cerr << "idealgas-script: an experiment step was refused"
              << (failure == LabRefused ? says : "") << "\n";
  return stopSignal || failure == 0 ? status : failure;
}
