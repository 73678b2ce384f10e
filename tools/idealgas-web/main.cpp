// idealgas-web: the program as a web page (built by `make web`).  The page passes the
// keys and the seed of its link as arguments, and --box for the link's box=1:
//
//   idealgas-web [--box] KEYS [SEED]
//
// KEYS in the notation of idealgas-script (empty: none), SEED a whole number (absent:
// the clock seeds); --box opens the box view beside the program's canvas.  The slot files live in /slots, which the page fills from the
// browser's storage before the program starts and which every store writes back.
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
  const bool box = argc > 1 && std::string(argv[1]) == "--box";
  if (box) --argc, ++argv;
  const std::string keys = argc > 1 ? argv[1] : "";
  uint64_t seed = ClockSeed();
  if (argc > 2 &&
      ParseWholeNumber(argv[2], std::numeric_limits<uint64_t>::max(), seed) != WholeNumber::Ok) {
    ShowPageError("seed= braucht eine ganze Zahl von 0 bis " +
                  std::to_string(std::numeric_limits<uint64_t>::max()) + ", nicht '" +
                  std::string(argv[2]) + "'");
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
  Services sv{*cv, *kb, "/slots"};
  sv.KeepSlot = [](char digit) { return KeepSlotFile("/slots/" + SlotFileName(digit)); };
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
  return status;
}
