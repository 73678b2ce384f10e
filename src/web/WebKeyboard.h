// The keyboard of the web page: first the keys of the page's link (a script in the
// notation of ScriptKeyboard), then the keys typed into the page; a key typed before the
// link is used up takes over from it, and the rest of the link is dropped.  Also the place
// where the page gets its turns: the program runs inside the browser's one thread,
// so every so often the keyboard hands control back (an Asyncify suspension), the
// browser shows the canvas and delivers the keys typed meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "screen/Canvas.h"
#include "screen/ClockStride.h"
#include "screen/Keyboard.h"
#include "headless/ScriptKeyboard.h"

namespace idealgas {

class WebKeyboard final : public Keyboard {
 public:
  // The browser gets a turn about this often (ms) while the program computes.
  static constexpr double TurnInterval = 16;
  // The page hands over a key that types no character (Enter, the cursor keys) as each
  // of its program codes plus this, above every Unicode character.
  static constexpr int RawCode = 0x110000;

  // steps, eventCount, writePng: as for ScriptKeyboard.  cv: what the page shows, brought
  // up to date (Canvas::Settle) before every turn of the browser.
  // beforeTurn: called before each turn of the browser (to publish the state).
  WebKeyboard(std::deque<ScriptStep> steps, const int32_t* eventCount,
              std::function<void(const std::string&)> writePng, Canvas& cv,
              std::function<void()> beforeTurn);

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  void WaitForKey() override;
  void DiscardTypeahead() override;
  // The link's keys are a script's: they are keyed to the run's moments as in the script
  // program.  A run's start offers the run's keys on the page.
  void Reached(RunMoment moment) override;
  // The page offers the keys that answer `q` and says it (web/WebQuestion.h).
  void Ask(const Question& q) override;
  // The simulated time the link's until steps wait for (ScriptKeyboard::SetClock).
  void SetClock(const Extended* simTime) { Script.SetClock(simTime); }
  // What the link's experiment steps do (ScriptKeyboard::SetLab).
  void SetLab(std::function<void(const LabCommand&)> lab) { Script.SetLab(std::move(lab)); }

  // The link is over, every step taken or the rest dropped: the keyboard is the user's.
  bool ScriptDone() const { return Script.Done() || Dropped; }
  // The key read last came from the link, not from the user.
  bool LastKeyFromLink() const { return FromLink; }
  // Waiting for a key with nothing typed.
  bool Waiting() const { return WaitingForUser; }

  // Hands the browser control until a key is typed into the page, the box view has
  // input, or maxSeconds passed (negative: no limit); returns at once while a key waits
  // for the program.  The program uses no processor time meanwhile.
  void WaitForInput(double maxSeconds);

 private:
  void TurnIfDue();
  void Turn();  // shows the canvas, lets the browser run, takes the typed keys
  void TakeTypedKeys();

  ScriptKeyboard Script;
  Canvas& Cv;
  std::function<void()> BeforeTurn;
  std::deque<uint8_t> Codes;  // typed by the user, in typing order
  bool Dropped = false;       // the user typed while the link had steps left
  bool FromLink = false;      // of the key read last
  bool WaitingForUser = false;
  double LastTurn = 0;
  ClockStride Stride;  // of KeyPressed's reads of the clock, as on the desktop
};

}  // namespace idealgas
