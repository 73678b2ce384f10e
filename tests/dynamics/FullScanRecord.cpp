// The record of the full scan's runs (FullScanRecord.h): reading the file, checking a run
// against its case, and writing the file anew when IDEALGAS_RECORD_FULL_SCAN names it (with
// the cases of every run this process made, so a whole program's run records its file).
#include "dynamics/FullScanRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace idealgas::test {
namespace {

// This test program's record, from the source directory.
const char* const RecordFile = IDEALGAS_FULL_SCAN_RECORD;
// Absolute path for reading the record, so a test program finds it from whatever directory it runs
// in; writing goes to the path in the environment variable instead.
const std::string RecordPath = std::string(IDEALGAS_SOURCE_DIR "/") + RecordFile;
constexpr int FullEvents = 50;    // events of a case written in full
constexpr int BlockEvents = 100;  // events per digest after them

const char* RecordingPath() { return std::getenv("IDEALGAS_RECORD_FULL_SCAN"); }

struct ExtendedFields {
  bool negative;
  uint16_t exponent;
  uint64_t significand;
};

ExtendedFields FieldsOf(Extended x) {
  const ExtendedBits b = BitsOf(x);
  ExtendedFields f{(b.SignExponent & ExtendedSignBit) != 0,
                   uint16_t(b.SignExponent & ExtendedExponentMask), b.Significand};
  // Sign and exponent are kept, so a positive and a negative NaN still give different text and
  // digests.
  if (IsNan(x)) f.significand = 0xc000000000000000ULL;  // every NaN written alike
  return f;
}

// What the events of a run depend on: the box, the diameter, the clock, the top wall and
// every particle.
uint64_t StartDigest(const GasState& gs) {
  // The order and widths of these values are part of the record: adding, dropping or moving one
  // changes the start= digest of the recorded cases, which then fail at their header.
  RecordDigest d;
  d.Add(gs.BoxEdge);
  d.Add(gs.Diameter);
  d.Add(gs.SimTime);
  d.Add(gs.ParticleCount);
  // Written as one byte explicitly, because Add(bool) would promote to the int32_t overload and
  // digest four.
  d.Bytes(gs.Lab.Shaped ? 1 : 0, 1);
  d.Add(gs.Lab.Height);
  d.Add(gs.Lab.PistonSpeed);
  d.Add(gs.Lab.PistonTarget);
  d.AddParticles(gs);
  return d.h;
}

// The time must stay last: Seconds finds it after the line's last space.
std::string EventText(int n, const Event& ev) {
  return std::to_string(n) + " " + std::to_string(ev.FirstIndex) + " " +
         std::to_string(ev.PartnerCode) + " " + ExtendedText(ev.EventTime);
}

// The time of an "e" line as a double, for the reader of a failure.
std::string Seconds(const std::string& line) {
  // Text without a time gives an empty string: "(end)" has no space, and the last word of a "b"
  // line has no dot where the scan wants one. For "e 3 1 2 +3ffe.8000000000000000" the result is "
  // (0.5 s)".
  const size_t at = line.rfind(' ');
  unsigned exponent = 0;
  unsigned long long significand = 0;
  char sign = '+';
  if (at == std::string::npos ||
      std::sscanf(line.c_str() + at + 1, "%c%4x.%16llx", &sign, &exponent, &significand) != 3)
    return "";
  const Extended t =
      ExtendedFromBits({significand, uint16_t((sign == '-' ? ExtendedSignBit : 0) | exponent)});
  std::ostringstream o;
  o.precision(17);
  o << " (" << double(t) << " s)";
  return o.str();
}

// Drops "case " and cuts at the last " start=", so "case two start=..." gives "two". The text a
// test adds after the digest must therefore not contain " start=" itself.
std::string Case(const std::string& header) {
  const size_t end = header.rfind(" start=");
  return header.substr(5, end == std::string::npos ? std::string::npos : end - 5);
}

// The record's cases by name, each with its lines (the header first); read once.
const std::map<std::string, std::vector<std::string>>& Recorded() {
  // The map is never changed after this, so a FullScanRecord can keep a pointer to its case's
  // lines. A file that cannot be opened leaves it empty, and each case is then reported as not
  // held.
  static const auto cases = [] {
    std::map<std::string, std::vector<std::string>> sections;
    std::ifstream in(RecordPath);
    std::string line;
    std::vector<std::string>* current = nullptr;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // A name met twice continues the same section, which is why names must be unique when
      // recording.
      if (line.rfind("case ", 0) == 0) current = &sections[Case(line)];
      if (current) current->push_back(line);
    }
    return sections;
  }();
  return cases;
}

// ---- writing the record -------------------------------------------------------

// The cases of this process, in the order they ran, while recording.
std::vector<std::vector<std::string>>& Recording() {
  static std::vector<std::vector<std::string>> cases;
  return cases;
}

std::set<std::string>& RecordedNames() {
  static std::set<std::string> names;
  return names;
}

class RecordWriter : public testing::Environment {
 public:
  // Runs after the last test, when the finished runs have handed in their lines from their
  // destructors.
  void TearDown() override {
    const char* path = RecordingPath();
    if (!path) return;
    const std::string given = path, own = RecordFile;
    // The given path must end in this program's own record name, so a variable left set for one
    // test program cannot overwrite its file with another's cases.
    if (given.size() < own.size() || given.compare(given.size() - own.size(), own.size(), own)) {
      std::fprintf(stderr, "full-scan record: this program's record is %s, not %s: not written\n",
                   RecordFile, path);
      std::exit(1);
    }
    if (testing::UnitTest::GetInstance()->Failed() || Recording().empty()) {
      std::fprintf(stderr, "full-scan record: %s, %s not written\n",
                   Recording().empty() ? "no run recorded" : "a test failed", path);
      return;
    }
    std::ostringstream out;
    // For "tests/dynamics/golden/full-scan.txt" the second slash is at 14, giving the 8 characters
    // "dynamics".
    const std::string program = own.substr(6, own.find('/', 6) - 6);  // tests/ROOM/...
    out << "# The full scan's runs in the tests of " << program
        << ", recorded from the x86-64 build; the\n"
           "# format is described in tests/dynamics/FullScanRecord.h.  Record anew (only after\n"
           "# a change meant to change results) with\n"
           "#   IDEALGAS_RECORD_FULL_SCAN="
        << own << " build/tests/test_" << program << "\n";
    for (const auto& lines : Recording())
      for (const std::string& line : lines) out << line << '\n';
    // Opened only once every check has passed, as this empties the old file; binary keeps plain \n
    // line ends on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Closing flushes, so a late write error shows in the test of the stream below.
    file.close();
    if (!file) {
      std::fprintf(stderr, "full-scan record: cannot write %s\n", path);
      std::exit(1);
    }
    std::fprintf(stderr, "full-scan record: %zu cases written to %s\n", Recording().size(), path);
  }
};

// Initialised before main, so the environment is registered before the tests start; GoogleTest
// owns and deletes it.
testing::Environment* const Writer = testing::AddGlobalTestEnvironment(new RecordWriter);

}  // namespace

bool LiveFullScan() {
#if IDEALGAS_RECORDED_FULL_SCAN
  return RecordingPath() != nullptr;
#else
  return true;
#endif
}

std::string ExtendedText(Extended x) {
  const ExtendedFields f = FieldsOf(x);
  char text[32];
  std::snprintf(text, sizeof text, "%c%04x.%016llx", f.negative ? '-' : '+', unsigned(f.exponent),
                static_cast<unsigned long long>(f.significand));
  return text;
}

std::string Hex64(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Goes through FieldsOf like ExtendedText, so digest and text treat NaN alike. The sign becomes
// bit 15: -0.5 gives 0xbffe, then the significand.
void RecordDigest::Add(Extended v) {
  const ExtendedFields f = FieldsOf(v);
  Bytes(uint16_t(f.negative << 15 | f.exponent), 2);
  Bytes(f.significand, 8);
}

void RecordDigest::AddParticles(const GasState& gs) {
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    for (float x : gs.Particles[i].Pos) Add(x);
    for (float v : gs.Particles[i].Vel) Add(v);
  }
}

FullScanRecord::FullScanRecord(std::string name, const GasState& start, const std::string& more)
    : name_(std::move(name)) {
  lines_.push_back("case " + name_ + " start=" + Hex64(StartDigest(start)) +
                   (more.empty() ? "" : " " + more));
  blockDigest_ = RecordDigest{}.h;
  // While recording, recorded_ stays null and Expect accepts every line.
  if (RecordingPath()) {
    EXPECT_TRUE(RecordedNames().insert(name_).second) << "two runs named " << name_;
    return;
  }
  const auto& cases = Recorded();
  const auto found = cases.find(name_);
  if (found == cases.end()) {
    ADD_FAILURE() << RecordFile << " holds no case \"" << name_
                  << "\": record it (tests/dynamics/FullScanRecord.h says how)";
    differs_ = true;
    return;
  }
  recorded_ = &found->second;
  // Events from another start would differ for no useful reason, so the comparison is dropped
  // after this one failure.
  if (lines_[0] != (*recorded_)[0]) {
    ADD_FAILURE() << "case " << name_
                  << ": the run starts from another gas than the recorded one\n  recorded: "
                  << (*recorded_)[0] << "\n  this run: " << lines_[0];
    differs_ = true;
    recorded_ = nullptr;
  }
}

FullScanRecord::~FullScanRecord() {
  // A run that never reached Finish leaves no case behind.
  if (RecordingPath() && finished_) Recording().push_back(lines_);
}

bool FullScanRecord::Expect(const std::string& line, const char* searcher) {
  // Appended before comparing, so that its index here is its index in the record: the header is 0,
  // event 0 is 1.
  lines_.push_back(line);
  if (!recorded_) return true;  // none to compare with (a failure said so), or recording
  const size_t k = lines_.size() - 1;
  const std::string want = k < recorded_->size() ? (*recorded_)[k] : "(end)";
  if (want == line) return true;
  differs_ = true;
  // Only the first difference is reported; later lines return true, and Differs() keeps the
  // result.
  recorded_ = nullptr;
  std::ostringstream why;
  why << "case " << name_ << ": first difference from the recorded full scan at ";
  if (line[0] == 'e') {
    why << "event " << line.substr(2, line.find(' ', 2) - 2)
        << " (index, first particle, partner, time)"
        << "\n  recorded:   " << want << Seconds(want) << "\n  this build: " << line
        << Seconds(line) << " (" << searcher << ")";
  } else if (line[0] == 'b') {
    why << "events " << line.substr(2, line.find(' ', 2) - 2)
        << " (the record holds their digest)\n  recorded:   " << want << "\n  this build: " << line
        << " (" << searcher << ")\n  the block's events as " << searcher << " found them:";
    // CloseBlock clears block_ only after this call. With events_ at 150 and 100 events held, the
    // block began at 50.
    const int first = events_ - int(block_.size());
    for (size_t j = 0; j < block_.size(); ++j)
      why << "\n    e " << EventText(first + int(j), block_[j]);
  } else {
    why << (line[0] == 'o' ? "what the run ends with" : "the run's end")
        << "\n  recorded:   " << want << "\n  this build: " << line << " (" << searcher << ")";
  }
  if (!LiveFullScan())
    why << "\n  (the run is made again with the full scan live, to tell a fault of the pruned"
           " search from a full scan that gives other results than recorded)";
  ADD_FAILURE() << why.str();
  return false;
}

// Events 0 to 49 are compared at once, later ones when their block fills: a difference at event 60
// shows only after event 149.
bool FullScanRecord::Check(const Event& ev, const char* searcher) {
  const int n = events_++;
  if (n < FullEvents) return Expect("e " + EventText(n, ev), searcher);
  RecordDigest d{blockDigest_};
  d.Add(ev);
  blockDigest_ = d.h;
  block_.push_back(ev);
  if (int(block_.size()) < BlockEvents) return true;
  return CloseBlock(searcher);
}

// Also closes a short last block: a run of 173 events ends with "b 150-172". Each block's digest
// starts afresh.
bool FullScanRecord::CloseBlock(const char* searcher) {
  if (block_.empty()) return true;
  const int from = events_ - int(block_.size());
  const bool same = Expect("b " + std::to_string(from) + "-" + std::to_string(events_ - 1) + " " +
                               Hex64(blockDigest_),
                           searcher);
  block_.clear();
  blockDigest_ = RecordDigest{}.h;
  return same;
}

// The open block goes first to keep the lines in order, and if it differs the outcome is not
// compared. The text must be a single line, since the record is read back line by line.
bool FullScanRecord::CheckOutcome(const std::string& what, const char* searcher) {
  return CloseBlock(searcher) && Expect("o " + what, searcher);
}

bool FullScanRecord::Finish(const char* searcher) {
  if (!CloseBlock(searcher) || !Expect("n " + std::to_string(events_), searcher)) return false;
  finished_ = true;
  // All lines so far matched, so the record's next unread line is at lines_.size().
  if (recorded_ && recorded_->size() > lines_.size()) {
    differs_ = true;
    ADD_FAILURE() << "case " << name_
                  << ": the record holds more than this run: " << (*recorded_)[lines_.size()];
    return false;
  }
  return true;
}

}  // namespace idealgas::test
