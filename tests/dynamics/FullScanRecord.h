// The full scan's runs, recorded: the definition that the pruned event search (and what
// is built on it) is held to, kept in a record file per test program:
// tests/dynamics/golden/full-scan.txt for the event search's differential tests,
// tests/control/golden/full-scan.txt for the run's owner and the cached run loop, whose
// references run on the full scan.
//
// The full scan (FindNextEvent) looks at all N(N-1)/2 pairs at every event; with the
// software extended type, under the sanitizers and emulated it takes most of the suite's
// time.  Its events are the same bits on every target (the arithmetic is exact), so they
// are recorded once, and a build configured with IDEALGAS_RECORDED_FULL_SCAN (the
// software, sanitizer and cross builds) compares the pruned search's events with the
// record instead of running the full scan.  The native build runs the full scan as
// before and checks it against the record too, so the record is proven on every run of
// the suite.
//
// A case of the file:
//
//   case NAME start=DIGEST ...  the run's name, FNV-1a 64 of the gas it starts from (and
//                             what else the test names of its start)
//   e N FIRST PARTNER TIME    event N (from 0) in full, the first FullEvents events
//   b A-B DIGEST              events A..B: FNV-1a 64 of FIRST, PARTNER and TIME
//   o ...                     what the run ends with, as the test writes it (digests of
//                             the particles, the histograms, the screen)
//   n COUNT                   the run's end: COUNT events (the last one may have found
//                             none: its time is negative)
//
// Times are written by their fields (sign, 15-bit biased exponent, 64-bit significand in
// hex, e.g. +3ffe.8000000000000000 for 0.5); digests take FIRST and PARTNER as 16 bits,
// a time as 16 bits of sign and exponent and its significand, floats by their bits, all
// little-endian, as in the golden trajectories.  To record a file again after a change
// meant to change results (say why in the commit), in the native build:
//
//   IDEALGAS_RECORD_FULL_SCAN=tests/dynamics/golden/full-scan.txt build/tests/test_dynamics
//   IDEALGAS_RECORD_FULL_SCAN=tests/control/golden/full-scan.txt build/tests/test_control
//
// (a command line each): the runs compare with the full scan live and the file is written
// only if every test passed.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "dynamics/Prediction.h"
#include "model/GasState.h"

namespace idealgas::test {

// The 80-bit fields of x as text: +3ffe.8000000000000000 for 0.5.
std::string ExtendedText(Extended x);
std::string Hex64(uint64_t v);

// FNV-1a 64 of values, each by its little-endian bytes.
struct RecordDigest {
  uint64_t h = 0xcbf29ce484222325ULL;
  void Bytes(uint64_t v, int n) {  // the n low bytes of v
    for (int k = 0; k < n; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 0x100000001b3ULL;
    }
  }
  void Add(uint8_t v) { Bytes(v, 1); }
  void Add(int16_t v) { Bytes(uint16_t(v), 2); }
  void Add(int32_t v) { Bytes(uint32_t(v), 4); }
  void Add(float v) { Bytes(std::bit_cast<uint32_t>(v), 4); }
  void Add(Extended v);  // 16 bits of sign and exponent, then the significand
  void Add(const Event& ev) {
    Add(ev.FirstIndex);
    Add(ev.PartnerCode);
    Add(ev.EventTime);
  }
  void AddParticles(const GasState& gs);  // Pos and Vel of particles 1..N
  template <class Range>
  void AddAll(const Range& values) {
    for (const auto& v : values) Add(v);
  }
  std::string Hex() const { return Hex64(h); }
};

// True where the full scan is run at every event (the native build, and any build while
// the record is being written); false where the record stands in for it.
bool LiveFullScan();

// One run's events against its case of the record.  Each event is handed over as it is
// carried out: the full scan's where it runs live, else the pruned search's.
class FullScanRecord {
 public:
  // The case `name` of a run starting from `start` and what `more` says of its start
  // (checked against the case's header).
  FullScanRecord(std::string name, const GasState& start, const std::string& more = "");
  FullScanRecord(const FullScanRecord&) = delete;
  FullScanRecord& operator=(const FullScanRecord&) = delete;
  ~FullScanRecord();

  // The run's next event, as found by `searcher` ("the full scan", "the pruned search").
  // False, with a failure that names the event (or its block), where the run leaves the
  // record.
  bool Check(const Event& ev, const char* searcher);
  // What the run ends with, after its last event: a line of the test's own.
  bool CheckOutcome(const std::string& what, const char* searcher);
  // After the run's last event (and outcome): the events' count and the last block.
  bool Finish(const char* searcher);
  // The run left the record (or the record holds no such case).
  bool Differs() const { return differs_; }

 private:
  bool Expect(const std::string& line, const char* searcher);
  bool CloseBlock(const char* searcher);

  std::string name_;
  const std::vector<std::string>* recorded_ = nullptr;  // the case's lines, header first
  std::vector<std::string> lines_;                      // what this run gave, header first
  std::vector<Event> block_;                            // the events of the open block
  uint64_t blockDigest_ = 0;
  int events_ = 0;
  bool differs_ = false;
  bool finished_ = false;
};

}  // namespace idealgas::test
