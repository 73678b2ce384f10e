// The keyboard of the headless program: keys come from a script.
//
// Notation (whitespace-separated tokens, '#' starts a comment to the end of the line):
//   abc        plain characters, typed one after the other
//   <Enter> <Esc> <Backspace> <Tab> <Space>   (also inside a word: 300<Enter>)
//   <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1> .. <F10>
//   wait N     hold the next key back until N events have been simulated (N up to
//              MaxWaitEvents, where the event counter stops)
//   png FILE   write the screen to FILE (PNG) at this point of the script
//   stats      print the measurements of the running gas at this point of the script
//   csv FILE   write the histograms and the particles of the running gas as CSV tables
//   until S    hold the next key back until the simulated time reaches S seconds (a
//              decimal number, S >= 0)
//   heat F     multiply the temperature of the running gas by F (a decimal number,
//              0 < F <= 100; below 1 it cools)
//   wall SIDE T    make wall SIDE (x0 x1 y0 y1 z0 z1) a thermal wall at T kelvin
//   wall SIDE off  and a reflecting wall again
//   piston H U     move the top wall z1 at U m/s to the height H (start edges, 0.2..5)
//   hole SIDE A    open a centred square hole of A times the wall's area (0 closes it)
//   pump N T       add N molecules of the gas at T kelvin at random free places
// Reserved words "wait", "until", "png", "stats", "csv", "heat", "wall", "piston", "hole"
// and "pump" are typed by spelling them with blanks ("w a i t").  A UTF-8 byte order mark before the first line is skipped.
//
// When the steps are taken.  Outside a run (at the setup's questions) every step is taken
// when the program reads.  During a run the keys of a pass are read between its event's
// carrying out and its counting; there the screen still shows the event before, so the
// steps that read (png, stats, csv) and heat wait for the next moment the screen, the counters and
// the gas agree: the run's start, the end of a pass (its event counted and drawn) or the
// run's end.  A key after such a step is read in the pass after it.  A key that ends the
// run (q, Q, Esc) is the run's last: the keys after it wait for the program's next read
// outside the run, the setup's first question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lab/LabCommand.h"
#include "numeric/Extended.h"
#include "screen/Keyboard.h"

namespace idealgas {

struct ScriptStep {
  enum Kind { Key, Wait, Png, Stats, Csv, Until, Lab } kind = Key;
  uint8_t code = 0;     // Key: the character code (an extended key is two steps: 0, scan)
  int64_t events = 0;   // Wait: the event count to reach
  Extended number = 0;  // Until: the simulated time to reach, s
  std::string file;     // Png: where to write the screen; Csv: where the tables go
  LabCommand lab;       // Lab: the experiment
};

// The largest count a wait may name: the event counter (32-bit signed) stops there.
constexpr int64_t MaxWaitEvents = std::numeric_limits<int32_t>::max();
// The longest script file read, in bytes; far beyond any script typed by hand.
constexpr size_t MaxScriptBytes = size_t(1) << 20;

// The words of the steps that are not keys, each as a script writes it with its
// arguments and what it does (ASCII): the table the manual page lists.
struct ScriptWord {
  const char* Usage;    // "wait N"
  const char* Meaning;  // "hold the next key back until ..."
};
const std::vector<ScriptWord>& ScriptWords();
// The names of the keys written in angle brackets ("Enter" for <Enter>): those with a
// character code first, then the extended keys, each group by its code.
std::vector<std::string> ScriptKeyNames();

// Parses a script; on a syntax error returns false and says where in `error`.
bool ParseScript(const std::string& text, std::deque<ScriptStep>& steps, std::string& error);

// Reads a script file of at most MaxScriptBytes into `text`; a directory, a file that
// cannot be read and a longer one (such as /dev/zero) give false and the reason in `error`.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

class ScriptKeyboard : public Keyboard {
 public:
  // eventCount: the simulation's event counter, read to release held keys.
  // writePng: called for every png step; printStats: for every stats step; writeCsv: for
  // every csv step (none: the step is skipped).
  ScriptKeyboard(std::deque<ScriptStep> steps, const int32_t* eventCount,
                 std::function<void(const std::string&)> writePng,
                 std::function<void()> printStats = {},
                 std::function<void(const std::string&)> writeCsv = {});

  // simTime: the simulated time, read to release the keys an until step holds (none: an
  // until step holds nothing).  lab: called for every experiment step with its command
  // (none: the step is skipped).
  void SetClock(const Extended* simTime) { simTime_ = simTime; }
  void SetLab(std::function<void(const LabCommand&)> lab) { lab_ = std::move(lab); }

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  void WaitForKey() override;
  // A script types each key after the program has asked for it, so there is
  // never anything typed ahead to throw away.
  void DiscardTypeahead() override {}
  // Keys the reading steps to the run's moments, and holds back the keys after one that
  // ended the run until the run is over.
  void Reached(RunMoment moment) override;
  // True once every step has been taken.
  bool Done() const { return steps_.empty(); }
  // Takes the steps before the next key as a read that waits would (png steps
  // written, waits released): true when a key is next, false when the script is done.
  bool AdvanceToKey();

 private:
  // Releases satisfied waits and, if `reading`, executes png, stats, csv and experiment steps, up to the
  // next key; blocking: a read that waits for a key releases a held key at once (no event
  // can happen meanwhile).
  void Advance(bool blocking, bool reading);
  std::deque<ScriptStep> steps_;
  bool inRun_ = false;  // between the moments Started and Ended
  bool held_ = false;   // a key ended the run: no key is pressed until it is over
  const int32_t* eventCount_;
  const Extended* simTime_ = nullptr;
  std::function<void(const LabCommand&)> lab_;
  std::function<void(const std::string&)> writePng_;
  std::function<void()> printStats_;
  std::function<void(const std::string&)> writeCsv_;
};

}  // namespace idealgas
