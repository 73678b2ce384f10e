#include "web/WebKeyboard.h"

#include <emscripten.h>

#include <chrono>

#include "screen/CodePage.h"
#include "web/WebQuestion.h"

namespace idealgas {

namespace {

// The page's side (page.js, window.idealgasPage): each suspends the program until the
// browser has had its turn.
EM_ASYNC_JS(void, PageTurn, (const uint8_t* pixels), { await window.idealgasPage.turn(pixels); });
EM_ASYNC_JS(void, PageWaitForKey, (const uint8_t* pixels),
            { await window.idealgasPage.waitForKey(pixels); });
// Until a key is typed, the box view has input or `ms` passed (negative: no limit).
EM_ASYNC_JS(void, PageWaitForInput, (const uint8_t* pixels, double ms),
            { await window.idealgasPage.waitForInput(pixels, ms); });
// The next key typed into the page: a Unicode character it typed, or a program code
// plus RawCode for a key that types none (Enter, the cursor keys); -1 when none is left.
EM_JS(int, PageTakeKey, (), { return window.idealgasPage.takeKey(); });
// The user's keys have taken over from the link's.
EM_JS(void, PageLinkDropped, (), { window.idealgasPage.linkDropped(); });

}  // namespace

WebKeyboard::WebKeyboard(std::deque<ScriptStep> steps, const int32_t* eventCount,
                         std::function<void(const std::string&)> writePng, Canvas& cv,
                         std::function<void()> beforeTurn)
    : Script(std::move(steps), eventCount, std::move(writePng)),
      Cv(cv),
      BeforeTurn(std::move(beforeTurn)),
      LastTurn(emscripten_get_now()) {}

void WebKeyboard::TakeTypedKeys() {
  for (int v; (v = PageTakeKey()) >= 0;) {
    // A key typed while the link still has steps (a wait for the gas, say) is the user's
    // wish to take the gas over: the link's keys would otherwise go on typing after it.
    if (!ScriptDone()) {
      Dropped = true;
      PageLinkDropped();
    }
    if (v >= RawCode) {
      Codes.push_back(uint8_t(v - RawCode));
    } else if (const int code = UnicodeToCp437(char32_t(v)); code >= 0) {
      Codes.push_back(uint8_t(code));
    }
  }
}

void WebKeyboard::Turn() {
  BeforeTurn();
  Cv.Settle();
  PageTurn(&Cv.Pixels[0][0]);
  LastTurn = emscripten_get_now();
  TakeTypedKeys();
}

void WebKeyboard::TurnIfDue() {
  const double now = emscripten_get_now();  // ms
  Stride.Read(std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double, std::milli>(now)));
  if (now - LastTurn >= TurnInterval) Turn();
}

bool WebKeyboard::KeyPressed() {
  if (Stride.Due()) TurnIfDue();
  if (!ScriptDone()) return Script.KeyPressed();
  return !Codes.empty();
}

void WebKeyboard::WaitForKey() {
  Stride.Restart();  // the caller's pace after waiting is unknown
  // The link's next key, held back by no wait (no event can happen meanwhile); once
  // the link's keys are used up the keyboard is the user's.
  if (!ScriptDone() && Script.AdvanceToKey()) return;
  while (Codes.empty()) {
    WaitingForUser = true;
    BeforeTurn();
    Cv.Settle();
    PageWaitForKey(&Cv.Pixels[0][0]);
    WaitingForUser = false;
    LastTurn = emscripten_get_now();
    TakeTypedKeys();
  }
}

void WebKeyboard::WaitForInput(double maxSeconds) {
  Stride.Restart();  // as after any wait
  if (ScriptDone() ? !Codes.empty() : Script.KeyPressed()) return;
  BeforeTurn();
  Cv.Settle();
  PageWaitForInput(&Cv.Pixels[0][0], maxSeconds < 0 ? -1.0 : maxSeconds * 1000);
  LastTurn = emscripten_get_now();
  TakeTypedKeys();
}

uint8_t WebKeyboard::ReadKey() {
  WaitForKey();
  FromLink = !ScriptDone();
  if (FromLink) return Script.ReadKey();
  const uint8_t code = Codes.front();
  Codes.pop_front();
  return code;
}

void WebKeyboard::Reached(RunMoment moment) {
  Script.Reached(moment);
  if (moment == RunMoment::Started) PublishQuestion({Answer::Run, {}, {}});
}

void WebKeyboard::Ask(const Question& q) { PublishQuestion(q); }

void WebKeyboard::DiscardTypeahead() {
  if (ScriptDone()) Codes.clear();
}

}  // namespace idealgas
