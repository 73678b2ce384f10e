// idealgas-web: the program as a web page (built by `make web`).  The page passes the
// keys and the seed of its link as arguments, after the options (--box for the link's
// box=1, --colours safe for its colours=safe) and a "--" that ends them:
//
//   idealgas-web [--box] [--colours safe] [--lang de|en|fr|es] -- KEYS [SEED]
//
// KEYS in the notation of idealgas-script (empty: none), SEED a whole number (absent:
// the clock seeds); --box opens the box view beside the program's canvas, --colours safe
// draws its molecules in the colour scale for colour blindness, --lang gives
// the screens' language (German without it), in which the page's errors are said too.  What follows
// the "--" is the link's data, never an option, whatever it begins with.  The slot files
// live in /slots, which the page fills from the browser's storage before the program
// starts and which every store writes back.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boxview/BoxView.h"
#include "boxview/Controls.h"
#include "boxview/ViewLayout.h"
#include "control/Program.h"
#include "control/Run.h"
#include "control/RunReport.h"
#include "model/GasState.h"
#include "model/Language.h"
#include "numeric/Decimal.h"
#include "screen/Canvas.h"
#include "screen/Fonts.h"
#include "screen/NumberText.h"
#include "headless/ScriptKeyboard.h"
#include "web/WebKeyboard.h"
#include "web/WebPage.h"
#include "web/WebQuestion.h"
#include "web/WebView.h"
#include "slots/Slots.h"
#include "texts/Texts.h"

using namespace idealgas;

namespace {

// What the page says when the program cannot start, in each language (by Language).
struct PageErrors {
  const char* UnknownOption;           // + the option
  const char *SeedLead, *SeedBetween;  // + the largest seed + SeedBetween + the text + "'"
};
constexpr PageErrors Errors[] = {
    {"idealgas-web: unbekannte Option ", "seed= braucht eine ganze Zahl von 0 bis ", ", nicht '"},
    {"idealgas-web: unknown option ", "seed= needs a whole number from 0 to ", ", not '"},
    {"idealgas-web : option inconnue ", "seed= demande un nombre entier de 0 \u00e0 ", ", pas '"},
    {"idealgas-web: opci\u00f3n desconocida ", "seed= necesita un n\u00famero entero de 0 a ",
     ", no '"},
};
static_assert(std::size(Errors) == Languages.size());

}  // namespace

int main(int argc, char** argv) {
  bool box = false;
  EnergyScale colours = EnergyScale::Standard;
  Language lang = Language::German;
  int arg = 1;
  // The language first, so that what follows is said in it.
  for (int a = 1; a + 1 < argc && std::string(argv[a]) != "--"; ++a)
    if (std::string(argv[a]) == "--lang") lang = LanguageFromCode(argv[a + 1]).value_or(lang);
  const PageErrors& say = Errors[static_cast<std::size_t>(lang)];
  for (; arg < argc && std::string(argv[arg]) != "--"; ++arg) {
    const std::string option = argv[arg];
    if (option == "--lang" && arg + 1 < argc && LanguageFromCode(argv[arg + 1])) {
      ++arg;
      continue;
    }
    if (option == "--colours" && arg + 1 < argc && std::string(argv[arg + 1]) == "safe") {
      colours = EnergyScale::Safe;
      ++arg;
      continue;
    }
    if (option != "--box") {
      ShowPageError(say.UnknownOption + option);
      return 2;
    }
    box = true;
  }
  ++arg;  // past the "--"
  const std::string keys = arg < argc ? argv[arg] : "";
  uint64_t seed = ClockSeed();
  if (arg + 1 < argc && ParseWholeNumber(argv[arg + 1], std::numeric_limits<uint64_t>::max(),
                                         seed) != WholeNumber::Ok) {
    ShowPageError(say.SeedLead + std::to_string(std::numeric_limits<uint64_t>::max()) +
                  say.SeedBetween + std::string(argv[arg + 1]) + "'");
    return 2;
  }
  std::deque<ScriptStep> steps;
  std::string error;
  if (!ParseScript(keys, steps, error)) {
    ShowPageError("keys=: " + error);
    return 2;
  }
  auto fonts = std::make_unique<Fonts>();
  if (!LoadFonts(*fonts, error, FontPaths{"/fonts/Uni2-VGA8.psf", "/fonts/rowmant.jhf"})) {
    ShowPageError(error);
    return 1;
  }
  auto gs = std::make_unique<GasState>();  // all zero at the start
  auto cv = std::make_unique<Canvas>();
  cv->FontData = fonts.get();

  std::unique_ptr<WebKeyboard> kb;
  std::unique_ptr<WebViewPort> view;
  const Services* services = nullptr;
  // When the run was last told in words (control/RunReport.h): once a second at most.
  std::chrono::steady_clock::time_point reported{};
  auto publish = [&] {
    PageState s;
    s.Ready = true;
    s.ScriptDone = kb->ScriptDone();
    s.Waiting = kb->Waiting();
    s.EventCount = gs->EventCount;
    s.PairCollisions = gs->PairCollisions;
    s.SimTime = RealToText(gs->SimTime, 14);
    s.SimSeconds = static_cast<double>(gs->SimTime);
    if (view && view->Open() && services && services->CurrentRun) {  // a run in the view
      s.Paused = view->Pacing().Paused;
      s.Pace = view->Pacing().Pace;
      s.PaceRate = view->Pacing().Rate;
    }
    PublishState(s);
    if (services && services->CurrentRun) {
      const auto now = std::chrono::steady_clock::now();
      if (now - reported >= std::chrono::seconds(1)) {
        reported = now;
        PublishRunReport(RunReport(*gs, *services->CurrentRun));
      }
    }
  };
  kb = std::make_unique<WebKeyboard>(
      std::move(steps), &gs->EventCount, [&](const std::string& name) { OfferPng(*cv, name); }, *cv,
      publish);
  kb->SetClock(&gs->SimTime);  // a link's until steps wait for the simulated time
  // A link's experiment steps act on the running gas as the script program's do; one that
  // cannot act (no run, a refusal) says why on standard error, the browser's console.
  kb->SetLab([&](const LabCommand& cmd) {
    Run* run = services ? services->CurrentRun : nullptr;
    const LabRefusal why = run ? RunExperiment(*run, *gs, cmd) : LabRefusal::None;
    if (!run)
      std::fprintf(stderr, "idealgas: %s outside a run: there is no running gas\n",
                   LabCommandText(cmd).c_str());
    else if (why != LabRefusal::None)
      std::fprintf(stderr, "idealgas: %s: %s\n", LabCommandText(cmd).c_str(), LabRefusalText(why));
  });
  Services sv{*cv, *kb, "/slots"};
  sv.Lang = lang;
  sv.ViewScale = colours;
  // A digit among the link's keys asks before it replaces a slot the browser holds: a
  // link is someone else's keys, and the slot may be the user's own work.
  // The store left one file for the digit, its slot file or its lab file: that one.
  sv.KeepSlot = [&](char digit) {
    const std::string lab = "/slots/" + LabFileName(digit);
    const bool isLab = ::access(lab.c_str(), F_OK) == 0;
    return KeepSlotFile(isLab ? lab : "/slots/" + SlotFileName(digit), kb->LastKeyFromLink());
  };
  sv.SlotStored = [](const SlotStore& store) {  // standard error: the browser's console
    if (store.Failure != StoreFailure::None)
      std::fprintf(stderr, "idealgas: %s\n", StoreFailureText(store).c_str());
  };
  if (box) {
    view = std::make_unique<WebViewPort>(ViewWidth, ViewHeight, *kb);
    view->Canvas().FontData = fonts.get();
    sv.View = view.get();
    // The view's buttons for the page's own, each with its key and its label.
    std::vector<PageViewButton> buttons;
    for (const ButtonPlace& b : ViewButtons(StandardViewLayout())) {
      const char32_t key = ButtonKey(b.Button);
      buttons.push_back({key == U' ' ? std::string("<Space>") : std::string(1, char(key)),
                         TextsOf(lang).Box.ButtonLabels[std::size_t(b.Button)]});
    }
    PublishViewButtons(buttons);
  }
  services = &sv;
  const int status = RunProgram(*gs, sv, seed);
  PageState end;  // the program has ended (Esc)
  end.ScriptDone = kb->ScriptDone();
  end.EventCount = gs->EventCount;
  end.PairCollisions = gs->PairCollisions;
  end.SimTime = RealToText(gs->SimTime, 14);
  PublishState(end);
  // The picture the program left, which no turn of the browser has shown yet.
  ShowProgramEnd(*cv);
  return status;
}
