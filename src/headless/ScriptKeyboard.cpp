/*
 * Turns a script's text into a queue of steps and plays the queue back as a keyboard. ParseScript
 * appends the steps to a deque that the ScriptKeyboard takes over; from then on the front of
 * steps_ is the position in the script. Advance takes off whatever is not a key, releasing holds
 * and calling the callbacks, and stops at a key or at a step that must stay; the reading methods
 * differ in the two flags they hand it. Reached sets inRun_ and held_, which tell KeyPressed
 * whether it may carry out reading steps and report a key.
 */
#include "headless/ScriptKeyboard.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include "numeric/Decimal.h"

namespace idealgas {

namespace {

// Names match exactly, case included, so <enter> is an unknown key. ParseScript and ScriptKeyNames
// share this map: a key added here is both accepted and listed.
const std::map<std::string, std::pair<uint8_t, uint8_t>>& KeyNames() {
  // name -> (code, scan); code 0 means an extended key followed by its scan code.
  static const std::map<std::string, std::pair<uint8_t, uint8_t>> names = {
      {"Enter", {KeyEnter, 0}},  {"Esc", {KeyEsc, 0}},      {"Backspace", {KeyBackspace, 0}},
      {"Tab", {9, 0}},           {"Space", {' ', 0}},       {"Up", {0, Scan::Up}},
      {"Down", {0, Scan::Down}}, {"Left", {0, Scan::Left}}, {"Right", {0, Scan::Right}},
      {"Home", {0, Scan::Home}}, {"End", {0, Scan::End}},   {"PgUp", {0, Scan::PgUp}},
      {"PgDn", {0, Scan::PgDn}}, {"Ins", {0, Scan::Ins}},   {"Del", {0, Scan::Del}},
      {"F1", {0, 59}},           {"F2", {0, 60}},           {"F3", {0, 61}},
      {"F4", {0, 62}},           {"F5", {0, 63}},           {"F6", {0, 64}},
      {"F7", {0, 65}},           {"F8", {0, 66}},           {"F9", {0, 67}},
      {"F10", {0, 68}},
  };
  return names;
}

// The kind stays at its default, Key. One step holds one byte, so an extended key takes two calls,
// 0 and then the scan code.
void PushKey(std::deque<ScriptStep>& steps, uint8_t code) {
  ScriptStep s;
  s.code = code;
  steps.push_back(s);
}

}  // namespace

// ParseScript does not consult this table: a new word needs its entry here and its own branch
// there.
const std::vector<ScriptWord>& ScriptWords() {
  static const std::vector<ScriptWord> words = {
      {"wait N",
       "hold the next key back until N collision events have been simulated (N a whole number "
       "up to 2147483647, where the event counter stops)"},
      {"until S",
       "hold the next key back until the simulated time has reached S seconds (a decimal "
       "number >= 0 such as 0.5 or .25; no sign, no exponent)"},
      {"png FILE", "write the screen to FILE (PNG) at this point"},
      {"stats",
       "print the measurements of the running gas at this point: one line of name=value pairs "
       "on the standard output (STATS LINE below)"},
      {"csv FILE",
       "write the histograms and the particles of the running gas as four CSV tables, FILE "
       "without a last .csv followed by -current.csv, -average.csv, -speeds.csv and "
       "-particles.csv (CSV TABLES below)"},
      {"heat F",
       "multiply the temperature of the running gas by F, every velocity by sqrt(F) (a decimal "
       "number, 0 < F <= 100; below 1 it cools)"},
      {"wall SIDE T",
       "make wall SIDE (x0 x1 y0 y1 z0 z1: the planes 0 and L of each axis, z1 the top) a "
       "thermal wall at T kelvin (0 < T <= 100000)"},
      {"wall SIDE off", "make wall SIDE a reflecting wall again"},
      {"piston H U",
       "move the top wall z1 at U m/s (0 < U <= 100000) to the height H in start edges "
       "(0.2 <= H <= 5); the run goes on while it moves"},
      {"hole SIDE A",
       "open a centred square hole of A times the wall's area in wall SIDE (0 <= A <= 1; 0 "
       "closes it)"},
      {"pump N T",
       "add N molecules of the gas at T kelvin at random free places (at most 2600 in the "
       "box)"},
  };
  return words;
}

std::vector<std::string> ScriptKeyNames() {
  // The keys with a character code first, then the extended keys, each by its code.
  std::vector<std::pair<int, std::string>> keys;
  // Adding 256 puts the extended keys behind every one-byte code: Tab sorts as 9, F1 as 256 + 59 =
  // 315.
  for (const auto& [name, key] : KeyNames())
    keys.emplace_back(key.first ? key.first : 256 + key.second, name);
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> names;
  names.reserve(keys.size());
  for (const auto& key : keys) names.push_back(key.second);
  return names;
}

// Steps are appended as the tokens are read, so after a failure `steps` still holds those before
// the bad token. A word takes its arguments from its own line and cannot go on to the next.
bool ParseScript(const std::string& text, std::deque<ScriptStep>& steps, std::string& error) {
  // Editors on Windows begin a UTF-8 file with the byte order mark EF BB BF; it is no key.
  const std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream lines(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The cut comes before the split into tokens, so a '#' can be neither typed as a key nor part
    // of a file name.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream tokens(line);
    std::string tok;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    while (tokens >> tok) {
      if (tok == "wait") {
        std::string n;
        if (!(tokens >> n)) return fail("wait needs an event count");
        uint64_t v = 0;
        // Ok alone gets past the switch; the other results leave with a message.
        switch (ParseWholeNumber(n, MaxWaitEvents, v)) {
          case WholeNumber::NotANumber: return fail("wait needs a whole number, not '" + n + "'");
          case WholeNumber::TooLarge:
            return fail("wait " + n + " is beyond the largest event count, " +
                        std::to_string(MaxWaitEvents) + ", where the counter stops");
          case WholeNumber::Ok: break;
        }
        ScriptStep s;
        s.kind = ScriptStep::Wait;
        s.events = int64_t(v);
        steps.push_back(s);
      } else if (tok == "until") {
        std::string n;
        if (!(tokens >> n)) return fail("until needs a time in seconds");
        ScriptStep s;
        s.kind = ScriptStep::Until;
        if (!ParseDecimal(n, s.number))
          return fail("until needs a decimal number such as 1.5, not '" + n + "'");
        steps.push_back(s);
      } else if (LabWordCount(tok) >= 0) {
        // The size is tested before the stream is read, so the token after the last argument is
        // left for the next turn: "heat 2 q" still types q. If the line ends early, args stays
        // short and ParseLabCommand refuses it.
        std::vector<std::string> args;
        std::string arg;
        while (args.size() < size_t(LabWordCount(tok)) && tokens >> arg) args.push_back(arg);
        ScriptStep s;
        s.kind = ScriptStep::Lab;
        std::string why;
        if (!ParseLabCommand(tok, args, s.lab, why)) return fail(why);
        steps.push_back(s);
      } else if (tok == "png") {
        ScriptStep s;
        s.kind = ScriptStep::Png;
        if (!(tokens >> s.file)) return fail("png needs a file name");
        steps.push_back(s);
      } else if (tok == "csv") {
        ScriptStep s;
        s.kind = ScriptStep::Csv;
        if (!(tokens >> s.file)) return fail("csv needs a file name");
        steps.push_back(s);
      } else if (tok == "stats") {
        ScriptStep s;
        s.kind = ScriptStep::Stats;
        steps.push_back(s);
      } else {
        // Plain characters, with named keys in angle brackets anywhere among them.
        for (size_t i = 0; i < tok.size(); ++i) {
          // 300<Enter> gives the keys 3, 0, 0 and Enter. A '<' with no '>' after it in the token,
          // or an empty <>, is typed as it stands.
          const size_t close = tok[i] == '<' ? tok.find('>', i + 1) : std::string::npos;
          if (close != std::string::npos && close > i + 1) {
            const std::string name = tok.substr(i + 1, close - i - 1);
            auto it = KeyNames().find(name);
            if (it == KeyNames().end()) return fail("unknown key <" + name + ">");
            PushKey(steps, it->second.first);
            if (it->second.first == 0) PushKey(steps, it->second.second);
            // The loop's own increment then steps past the '>'.
            i = close;
          } else {
            PushKey(steps, uint8_t(tok[i]));
          }
        }
      }
    }
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  // On some systems fopen opens a directory and only the read fails, so it is refused here. With
  // ec the test does not throw: a missing path gives false and is reported by fopen below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read " + path + ": is a directory";
    return false;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                          std::fclose);
  if (!f) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  char buffer[1 << 16];
  // An endless file stops at the first block past the limit, with at most 1048576 + 65536 bytes
  // held. A file of exactly the limit takes one more pass, which reads nothing.
  while (text.size() <= MaxScriptBytes) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    if (n == 0) break;
    text.append(buffer, n);
  }
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(f.get())) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (text.size() > MaxScriptBytes) {
    error = path + " is longer than " + std::to_string(MaxScriptBytes >> 20) +
            " MiB, too long for a script";
    return false;
  }
  return true;
}

// eventCount and writePng are used without a test, so both must be given, and the counter must
// outlive the polling.
ScriptKeyboard::ScriptKeyboard(std::deque<ScriptStep> steps, const int32_t* eventCount,
                               std::function<void(const std::string&)> writePng,
                               std::function<void()> printStats,
                               std::function<void(const std::string&)> writeCsv)
    : steps_(std::move(steps)),
      eventCount_(eventCount),
      writePng_(std::move(writePng)),
      printStats_(std::move(printStats)),
      writeCsv_(std::move(writeCsv)) {}

// Returns with the script empty or its front at a key, at a hold not yet met (not when blocking)
// or at a reading step (not when `reading`). Order is kept: a step that stays holds back
// everything behind it.
void ScriptKeyboard::Advance(bool blocking, bool reading) {
  while (!steps_.empty()) {
    ScriptStep& s = steps_.front();
    if (s.kind == ScriptStep::Wait) {
      // N is compared with the counter itself, not counted from the step before: after "wait 100"
      // a second "wait 100" passes at once.
      if (!blocking && *eventCount_ < s.events) return;
      steps_.pop_front();
      continue;
    }
    if (s.kind == ScriptStep::Until) {
      // Without a clock the step is dropped at once.
      if (!blocking && simTime_ && *simTime_ < s.number) return;
      steps_.pop_front();
      continue;
    }
    if (s.kind == ScriptStep::Key || !reading) return;
    // Taken off before it is carried out, so that a step that throws is not taken twice.
    const ScriptStep step = std::move(s);
    steps_.pop_front();
    if (step.kind == ScriptStep::Png) {
      writePng_(step.file);
    } else if (step.kind == ScriptStep::Stats) {
      if (printStats_) printStats_();
    } else if (step.kind == ScriptStep::Lab) {
      if (lab_) lab_(step.lab);
    } else if (writeCsv_) {
      writeCsv_(step.file);
    }
  }
}

bool ScriptKeyboard::KeyPressed() {
  // In the middle of a pass the steps that read wait for the pass's end.
  Advance(false, !inRun_);
  // Advance may also have stopped at a hold or a reading step, which must not pass for a key.
  return !held_ && !steps_.empty() && steps_.front().kind == ScriptStep::Key;
}

bool ScriptKeyboard::AdvanceToKey() {
  // With both flags set only a key can stop Advance, so a script that is not empty has a key next.
  Advance(true, true);
  return !steps_.empty();
}

void ScriptKeyboard::WaitForKey() {
  // No key can come any more, so the wait ends with an exception instead of lasting for ever.
  if (!AdvanceToKey()) throw ProgramEnd{3};
}

uint8_t ScriptKeyboard::ReadKey() {
  // Guarantees a key at the front, or throws, before front() is touched. held_ is not looked at:
  // it silences KeyPressed only.
  WaitForKey();
  const uint8_t code = steps_.front().code;
  steps_.pop_front();
  return code;
}

void ScriptKeyboard::Reached(RunMoment moment) {
  switch (moment) {
    case RunMoment::Started:
      inRun_ = true;
      held_ = false;
      Advance(false, true);
      break;
    case RunMoment::EventShown: Advance(false, true); break;
    // From here to Ended KeyPressed reports nothing, so in "q 300<Enter>" the 3 is not taken as a
    // key of the run that q ended.
    case RunMoment::Stopped: held_ = true; break;
    case RunMoment::Ended:
      // Reading steps that follow the run's last key are carried out here, before the flags are
      // cleared and keys can be reported again.
      Advance(false, true);
      inRun_ = held_ = false;
      break;
  }
}

}  // namespace idealgas
