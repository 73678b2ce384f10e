// idealgas-man: the sections of the manual pages that the program's own tables make, so
// that a page says what the program does: the keys of a run and of the box view from the
// legends the screens show (English), the script's steps and named keys from the
// notation's table, the exit statuses, and the columns of the stats line, the csv tables
// and the trace with their meanings.  Built and run at build time, never installed.
//
//   idealgas-man idealgas|idealgas-script   help2man include text (roff) on stdout
//   idealgas-man columns                    the column reference as plain text
//
// A column without a meaning in the tables' list ends it with status 1, and so the build.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptExitStatus.h"
#include "ScriptTables.h"
#include "headless/ScriptKeyboard.h"
#include "panel/Panel.h"
#include "screen/CodePage.h"
#include "texts/Texts.h"

using namespace idealgas;

namespace {

// Code page 437 text as roff: printable ASCII as it is (a minus as \-, a backslash as \e), every
// other character as its Unicode code point, \[uXXXX].
std::string Roff(std::string_view cp437) {
  static const std::map<int, char32_t> unicode = [] {
    std::map<int, char32_t> m;
    for (char32_t c = 0xA0; c < 0x2600; ++c)
      if (const int code = UnicodeToCp437(c); (code >= 0x80 || code < 0x20) && !m.count(code))
        m[code] = c;
    return m;
  }();
  std::string out;
  for (const char ch : cp437) {
    const int code = static_cast<unsigned char>(ch);
    if (ch == '-') {
      out += "\\-";
    } else if (ch == '\\') {
      out += "\\e";
    } else if (code >= 0x20 && code < 0x80) {
      out += ch;
    } else if (auto it = unicode.find(code); it != unicode.end()) {
      char u[16];
      std::snprintf(u, sizeof u, "\\[u%04X]", unsigned(it->second));
      out += u;
    }
  }
  // A line must not begin with a control character.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// A tagged paragraph: the tag in bold, the text under it.
void Item(std::string_view tag, std::string_view text) {
  std::printf(".TP\n\\fB%s\\fR\n%s\n", Roff(tag).c_str(), Roff(text).c_str());
}

const char* MeaningOf(const std::string& name) {
  for (const ColumnMeaning& m : ColumnMeanings())
    if (name == m.Name) return m.Meaning;
  std::fprintf(stderr, "idealgas-man: the column %s has no meaning in ColumnMeanings()\n",
               name.c_str());
  std::exit(1);
}

void Columns(const std::vector<std::string>& names) {
  for (const std::string& n : names) Item(n, MeaningOf(n));
}

void WindowSections() {
  const Texts& tx = EnglishTexts;
  std::printf("[KEYS OF A RUN]\n"
              "During a run the panel under the charts lists these keys (its legend, here as "
              "the English screen has it):\n");
  for (const LegendEntry& e : LegendEntries(tx)) {
    std::string does;
    for (const std::string& d : e.Does) does += (does.empty() ? "" : "; again: ") + d;
    Item(e.Key, does);
  }
  std::printf("[THE BOX VIEW]\n"
              "With \\fB\\-\\-box\\fR a second window shows the molecules in their box, "
              "coloured by their kinetic energy, beside the speed histogram against "
              "Maxwell's curve, the measurements against the set values, Boltzmann's H over "
              "time, and under the box the plots of temperature and pressure over time and "
              "of the p\\-V plane.  Its keys, as the view lists them:\n");
  for (const std::string_view k : tx.Box.Keys) std::printf(".IP \\(bu 2\n%s\n", Roff(k).c_str());
  for (const std::string_view k : tx.Box.LabKeys) std::printf(".IP \\(bu 2\n%s\n", Roff(k).c_str());
  std::printf(".IP \\(bu 2\ns: the colour scale, standard or safe for colour\\-blind eyes (as "
              "\\fB\\-\\-colours\\fR chooses at the start)\n");
  std::printf(".PP\nIts buttons, for a mouse or a finger, each with its key:\n");
  for (size_t b = 0; b < tx.Box.ButtonLabels.size(); ++b)
    Item(tx.Box.ButtonKeys[b], tx.Box.ButtonLabels[b]);
}

void ScriptSections() {
  std::printf("[SCRIPT NOTATION]\n"
              "A script is a text of tokens separated by blanks and line ends; \\fB#\\fR "
              "begins a comment to the end of its line.  A token that is no step's word is "
              "typed, character by character, as keys; a key's name in angle brackets, "
              "also inside a word (\\fB300<Enter>\\fR), is that key:\n.PP\n");
  std::string keys;
  for (const std::string& k : ScriptKeyNames()) keys += (keys.empty() ? "" : " ") + ("<" + k + ">");
  std::printf("\\fB%s\\fR\n.PP\nThe steps:\n", Roff(keys).c_str());
  std::string words;
  for (const ScriptWord& w : ScriptWords()) {
    const std::string usage = w.Usage;
    const size_t blank = usage.find(' ');
    std::printf(".TP\n\\fB%s\\fR%s\n%s\n", Roff(usage.substr(0, blank)).c_str(),
                blank == std::string::npos
                    ? ""
                    : (" \\fI" + Roff(usage.substr(blank + 1)) + "\\fR").c_str(),
                Roff(w.Meaning).c_str());
    const std::string word = usage.substr(0, blank);
    if (words.find(" " + word + ",") == std::string::npos) words += " " + word + ",";
  }
  words.pop_back();
  std::printf(".PP\nThe words%s are typed as characters by spelling them with blanks "
              "(\\fBs t a t s\\fR).\n",
              words.c_str());
  std::printf("[EXIT STATUS]\n");
  for (const script::ExitStatus& e : script::ExitStatuses) Item(e.Status, e.Meaning);
  std::printf("[STATS LINE]\n"
              "A \\fBstats\\fR step prints one line of \\fIname\\fR=\\fIvalue\\fR pairs, "
              "separated by blanks, in SI units; \\fBn/a\\fR for a figure that has no "
              "value:\n");
  Columns(StatsNames());
  std::printf("[CSV TABLES]\n"
              "A \\fBcsv\\fR \\fIFILE\\fR step writes four tables, each CSV as RFC 4180 has "
              "it (a header row, commas, '.' decimals, 9 significant digits); an empty cell "
              "has no value.  Every number is in SI units.\n");
  for (const TableColumns& t : CsvColumns()) {
    std::string cols;
    for (const std::string& c : t.Columns) cols += (cols.empty() ? "" : ", ") + c;
    std::printf(".TP\n\\fIFILE\\fR\\fB%s\\fR\na row for %s: %s\n", Roff(t.File).c_str(),
                Roff(t.Rows).c_str(), Roff(cols).c_str());
  }
  std::printf(".PP\nThe columns:\n");
  std::vector<std::string> seen;
  for (const TableColumns& t : CsvColumns())
    for (const std::string& c : t.Columns)
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  Columns(seen);
  std::printf("[TRACE COLUMNS]\n"
              "\\fB\\-\\-trace\\fR \\fIFILE\\fR writes a header row, then a row every \\fIK\\fR "
              "events of each run, one at each experiment step and one where a piston "
              "reaches its target; the names and units are the stats line's:\n");
  Columns(TraceColumns());
}

// The same columns as plain text, for the package's documentation.
void PlainColumns() {
  const auto list = [](const std::vector<std::string>& names) {
    for (const std::string& n : names) std::printf("  %-28s %s\n", n.c_str(), MeaningOf(n));
  };
  std::printf("The columns of idealgas-script's measurements\n"
              "=============================================\n\n"
              "Every number is in SI units; the names are an interface and stay as they are.\n\n"
              "The stats line (a stats step): name=value pairs, n/a where a figure has no "
              "value\n\n");
  list(StatsNames());
  for (const TableColumns& t : CsvColumns()) {
    std::printf("\nThe table FILE%s of a csv step: a row for %s\n\n", t.File, t.Rows);
    list(t.Columns);
  }
  std::printf("\nThe trace (--trace FILE --every K): a header, then a row every K events, at "
              "each\nexperiment step and where a piston stops; an empty cell has no value\n\n");
  list(TraceColumns());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "idealgas") {
    WindowSections();
  } else if (what == "idealgas-script") {
    ScriptSections();
  } else if (what == "columns") {
    PlainColumns();
  } else {
    std::fprintf(stderr, "usage: idealgas-man idealgas|idealgas-script|columns\n");
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
