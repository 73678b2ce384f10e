// The full scan's events, recorded: the definition that the pruned event search is held
// to, kept in golden/full-scan.txt for every run of the differential tests.
//
// The full scan (FindNextEvent) looks at all N(N-1)/2 pairs at every event; with the
// software extended type, under the sanitizers and emulated it takes most of the suite's
// time.  Its events are the same bits on every target (the arithmetic is exact), so they
// are recorded once, and a build configured with IDEALGAS_RECORDED_FULL_SCAN (the
// software, sanitizer and cross builds) compares the pruned search's events with the
// record instead of running the full scan.  The native build runs the full scan at every
// event as before and checks it against the record too, so the record is proven on every
// run of the suite.
//
// A case of the file:
//
//   case NAME start=DIGEST    the run's name, FNV-1a 64 of the state it starts from
//   e N FIRST PARTNER TIME    event N (from 0) in full, the first FullEvents events
//   b A-B DIGEST              events A..B: FNV-1a 64 of FIRST, PARTNER and TIME
//   n COUNT                   the run's end: COUNT events looked for (the last one may
//                             have found none: its time is negative)
//
// Times are written by their fields (sign, 15-bit biased exponent, 64-bit significand in
// hex, e.g. +3ffe.8000000000000000 for 0.5), digests take FIRST and PARTNER as 16 bits,
// a time as 16 bits of sign and exponent and its significand, floats by their bits, all
// little-endian, as in the golden trajectories.  To record the file again after a change
// meant to change results (say why in the commit):
//
//   IDEALGAS_RECORD_FULL_SCAN=tests/dynamics/golden/full-scan.txt
//     build/tests/test_dynamics --gtest_filter='EventSearch.*'
//
// (one command line, in the native build): the runs compare both searches live and the
// file is written only if every test passed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dynamics/Prediction.h"
#include "model/GasState.h"

namespace idealgas::test {

// True where the full scan is run at every event (the native build, and any build while
// the record is being written); false where the record stands in for it.
bool LiveFullScan();

// One run's events against its case of the record.  Each event is handed over as it is
// carried out: the full scan's where it runs live, else the pruned search's.
class FullScanRecord {
 public:
  // The case `name` of a run starting from `start` (checked against the case's start).
  FullScanRecord(std::string name, const GasState& start);
  FullScanRecord(const FullScanRecord&) = delete;
  FullScanRecord& operator=(const FullScanRecord&) = delete;
  ~FullScanRecord();

  // The run's next event, as found by `searcher` ("the full scan", "the pruned search").
  // False, with a failure that names the event (or its block), where the run leaves the
  // record.
  bool Check(const Event& ev, const char* searcher);
  // After the run's last event: the events' count and the last block.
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
