// How often a keyboard that is polled reads the clock.  The run loop asks the keyboard
// after every collision, and even reading the clock costs tens of nanoseconds, as much as
// a short pass of the run loop: the window's and the page's keyboards read it only on
// every Stride()-th poll, the stride following the caller's pace so that a read falls
// about every Interval.  What a read is for (taking the window's events, giving the
// browser its turn) each keyboard decides by the time read.
#pragma once

#include <chrono>

namespace idealgas {

class ClockStride {
 public:
  // A read about this often: what is due by the clock (the window's events every 2 ms,
  // the browser's turn every 16 ms) then comes at most about a quarter of a millisecond
  // late.
  static constexpr std::chrono::nanoseconds Interval = std::chrono::microseconds(250);
  // The stride's bound.  A stride grown over polls that cost nothing (a loop that only
  // polls) must not put the next read off for long once the polls slow down: at the
  // bound, polls of a microsecond each (a pass of a large gas) still read the clock
  // within 4096 x 1 us = 4 ms, a quarter of a frame.
  static constexpr long MaxStride = 4096;

  // Counts a poll: true when it is to read the clock and hand the time to Read.
  bool Due() { return --CallsLeft <= 0; }
  // The clock read at `now` (a steady clock's time since its own start): the polls of
  // the stride just ended took now minus the last read, and the next stride is aimed at
  // Interval from their pace, growing at most twofold so that one quick stretch cannot
  // run it away, and falling at once when the polls became slower.
  void Read(std::chrono::nanoseconds now);
  // After a wait the caller's pace is unknown: the next poll reads the clock, and the
  // stride starts again from 1.
  void Restart() { Calls = CallsLeft = 1; }
  // The polls from one read of the clock to the next.
  long Stride() const { return Calls; }

 private:
  std::chrono::nanoseconds Last{};  // the last read
  long Calls = 1;                   // the stride
  long CallsLeft = 1;               // polls until the next read
};

}  // namespace idealgas
