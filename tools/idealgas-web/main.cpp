// idealgas-web: the program as a web page (built by `make web`).  The page passes the
// keys and the seed of its link as arguments, after the options (--box for the link's
// box=1) and a "--" that ends them:
//
//   idealgas-web [--box] -- KEYS [SEED]
//
// KEYS in the notation of idealgas-script (empty: none), SEED a whole number (absent:
// the clock seeds); --box opens the box view beside the program's canvas.  What follows
// the "--" is the link's data, never an option, whatever it begins with.  The slot files
// live in /slots, which the page fills from the browser's storage before the program
// starts and which every store writes back.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "boxview/BoxView.h"
#include "control/Program.h"
#include "model/GasState.h"
#include "numeric/Decimal.h"
#include "screen/Canvas.h"
#include "screen/Fonts.h"
#include "screen/NumberText.h"
#include "headless/ScriptKeyboard.h"
#include "web/WebKeyboard.h"
#include "web/WebPage.h"
#include "web/WebView.h"
#include "slots/Slots.h"

using namespace idealgas;

int main(int argc, char** argv) {
  bool box = false;
  int arg = 1;
  for (; arg < argc && std::string(argv[arg]) != "--"; ++arg) {
    if (std::string(argv[arg]) != "--box") {
      ShowPageError("idealgas-web: unbekannte Option " + std::string(argv[arg]));
      return 2;
    }
    box = true;
  }
  ++arg;  // past the "--"
  const std::string keys = arg < argc ? argv[arg] : "";
  uint64_t seed = ClockSeed();
  if (arg + 1 < argc && ParseWholeNumber(argv[arg + 1], std::numeric_limits<uint64_t>::max(),
                                         seed) != WholeNumber::Ok) {
    ShowPageError("seed= braucht eine ganze Zahl von 0 bis " +
                  std::to_string(std::numeric_limits<uint64_t>::max()) + ", nicht '" +
                  std::string(argv[arg + 1]) + "'");
    return 2;
  }
  std::deque<ScriptStep> steps;
  std::string error;
  if (!ParseScript(keys, steps, error)) {
    ShowPageError("keys=: " + error);
    return 2;
  }
  // A link's keys run the program as typed keys do; the experiments as steps (heat, wall,
  // piston, hole, pump) are the script program's (idealgas-script) alone, so a link that
  // asks for one is refused as a whole.  (On the page they are the box view's keys and
  // buttons.)
  for (const ScriptStep& step : steps)
    if (step.kind == ScriptStep::Lab) {
      const std::string what = LabCommandText(step.lab);
      ShowPageError("keys=: " + what.substr(0, what.find(' ')) +
                    " is a step of idealgas-script, not of the page");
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
  };
  kb = std::make_unique<WebKeyboard>(
      std::move(steps), &gs->EventCount, [&](const std::string& name) { OfferPng(*cv, name); }, *cv,
      publish);
  kb->SetClock(&gs->SimTime);  // a link's until steps wait for the simulated time
  Services sv{*cv, *kb, "/slots"};
  // A digit among the link's keys asks before it replaces a slot the browser holds: a
  // link is someone else's keys, and the slot may be the user's own work.
  sv.KeepSlot = [&](char digit) {
    return KeepSlotFile("/slots/" + SlotFileName(digit), kb->LastKeyFromLink());
  };
  sv.SlotStored = [](const SlotStore& store) {  // standard error: the browser's console
    if (!store.Stored) std::fprintf(stderr, "idealgas: %s\n", StoreFailureText(store).c_str());
  };
  if (box) {
    view = std::make_unique<WebViewPort>(ViewWidth, ViewHeight, *kb);
    view->Canvas().FontData = fonts.get();
    sv.View = view.get();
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
