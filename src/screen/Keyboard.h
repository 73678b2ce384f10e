// The keyboard as the program sees it: one 8-bit character code per read, in the
// order typed; an extended key arrives as 0 followed by its scan code.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace idealgas {

// Scan codes of the extended keys (the second code after a 0).
namespace Scan {
constexpr uint8_t ShiftTab = 15, F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75,
                  Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}
constexpr uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;

// Thrown by a keyboard backend when input has ended for good: the window was
// closed (status 0) or a script was used up while the program waited (status 3).
// The program's entry catches it and exits with that status.
struct ProgramEnd {
  int Status;
};

// The moments of a run the program tells its keyboard of.  A keyboard of its own keys
// (a script's) keys its steps to them; a window's keyboard has no use for them.
enum class RunMoment : uint8_t {
  // The run's screen is drawn and its first event is not yet carried out.
  Started,
  // An event was carried out, counted and drawn: the screen, the counters and the gas
  // agree.  (The keys of a pass are read between the event's carrying out and its
  // counting, where they do not.)
  EventShown,
  // A key ended the run (q, Q, Esc): the keys after it belong to what comes next.
  Stopped,
  // The run is over; the next key read is the setup's, if the program goes on.
  Ended,
};

// What a screen waits for while it reads keys: the kind of answer, which names the keys
// that give it (AnswerKeys).
enum class Answer : uint8_t {
  None,          // nothing asked
  Slot,          // the load prompt: a slot's digit, or n
  Gas,           // the gas menu: its letters A..R
  Number,        // a number field: digits, Backspace, Enter
  Distribution,  // the distribution menu: its letters A..C
  Run,           // a run: the command keys of its legend
};
// The keys that answer `a`, in the notation of idealgas-script ("7", "<Enter>"), in the
// order an on-screen keyboard offers them; a letter stands for both of its cases.
std::span<const std::string_view> AnswerKeys(Answer a);

// A screen's question as it shows it, in code page 437: the question and its menu's lines
// (Text, lines ended by '\n') and the answer typed so far (Typed).
struct Question {
  Answer Keys = Answer::None;
  std::string Text;
  std::string Typed;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while a code waits; consumes nothing.  Also the place where a window
  // backend presents the canvas (brought up to date first, Canvas::Settle, at most once
  // a display frame) and gathers input.
  virtual bool KeyPressed() = 0;
  // Waits for and returns the next code.
  virtual uint8_t ReadKey() = 0;
  // Waits until a code is waiting, without consuming it.
  virtual void WaitForKey() = 0;
  // Throws away every code typed ahead, before a new question is shown.
  virtual void DiscardTypeahead() {
    while (KeyPressed()) ReadKey();
  }
  // The run has reached `moment`.
  virtual void Reached(RunMoment /*moment*/) {}
  // The screen asks `q` and reads its answer next; asked again whenever what it shows of
  // the answer changes.  For a keyboard that offers keys of its own or says the question
  // (the page's on-screen keys and its live region); a keyboard of real keys ignores it.
  virtual void Ask(const Question& /*q*/) {}
};

}  // namespace idealgas
