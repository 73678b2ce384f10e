/*
 * Passes the program's state, pictures, slot files and errors to the page's object
 * window.idealgasPage, each through a thin C++ function over a JavaScript import. Text and pixels
 * cross as addresses in the program's memory, and text is decoded there with UTF8ToString. Only
 * keeping a slot file suspends the program until the page has answered.
 */
#include "web/WebPage.h"

#include <emscripten.h>

namespace idealgas {

namespace {

// The flags cross as ints, 0 or 1; !! makes them true or false for the page.
EM_JS(void, PagePublish,
      (int ready, int scriptDone, int waiting, int events, int pairs, const char* simTime,
       double simSeconds, int paused, int pace, double paceRate),
      {
        window.idealgasPage.publish({
          ready : !!ready,
          scriptDone : !!scriptDone,
          waiting : !!waiting,
          eventCount : events,
          pairCollisions : pairs,
          simTime : UTF8ToString(simTime),
          simSeconds : simSeconds,
          paused : !!paused,
          pace : pace,
          paceRate : paceRate
        });
      });
EM_JS(void, PageOfferPng, (const uint8_t* pixels, const char* name),
      { window.idealgasPage.offerPng(pixels, UTF8ToString(name)); });
// await binds tighter than ?:, so the page's answer is awaited first and then turned into 1 or 0.
EM_ASYNC_JS(int, PageKeepSlot, (const char* path, int fromLink),
            { return await window.idealgasPage.keepSlot(UTF8ToString(path), !!fromLink) ? 1 : 0; });
EM_JS(void, PageEnd, (const uint8_t* pixels), { window.idealgasPage.end(pixels); });
EM_JS(void, PageError, (const char* text), { window.idealgasPage.showError(UTF8ToString(text)); });

}  // namespace

void PublishState(const PageState& s) {
  PagePublish(s.Ready, s.ScriptDone, s.Waiting, s.EventCount, s.PairCollisions, s.SimTime.c_str(),
              s.SimSeconds, s.Paused, s.Pace, s.PaceRate);
}

void OfferPng(Canvas& cv, const std::string& name) {
  // Must come before the address is handed over, or the picture could lack the latest drawing.
  cv.Settle();
  PageOfferPng(&cv.Pixels[0][0], name.c_str());
}

bool KeepSlotFile(const std::string& path, bool fromLink) {
  return PageKeepSlot(path.c_str(), fromLink) != 0;
}

void ShowProgramEnd(Canvas& cv) {
  cv.Settle();
  PageEnd(&cv.Pixels[0][0]);
}

void ShowPageError(const std::string& text) { PageError(text.c_str()); }

}  // namespace idealgas
