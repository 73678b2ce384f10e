// The clock stride of the polled keyboards: polls at a steady pace settle on reading the
// clock about every Interval (or on every poll, or at the bound), the stride grows at most
// twofold per read and falls at once, and a wait starts it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "screen/ClockStride.h"

namespace idealgas {
namespace {

using std::chrono::nanoseconds;

// A caller polling on a clock of its own, each poll taking `cost`; the times of its reads.
struct Caller {
  ClockStride Stride;
  int64_t Now = 0;  // ns
  std::vector<int64_t> Reads;

  void Poll(int64_t cost) {
    Now += cost;
    if (Stride.Due()) {
      Stride.Read(nanoseconds(Now));
      Reads.push_back(Now);
    }
  }
  // Polls until `reads` more reads have been made.
  void PollUntilReads(int64_t cost, std::size_t reads) {
    const std::size_t until = Reads.size() + reads;
    while (Reads.size() < until) Poll(cost);
  }
};

TEST(ClockStride, SteadyPaceSettlesOnTheInterval) {
  const int64_t interval = ClockStride::Interval.count();
  struct Case {
    int64_t Cost;  // ns per poll
    long Stride;   // the stride it settles on
  } cases[] = {
      {10, ClockStride::MaxStride},  // 25000 polls per interval: the bound
      {61, ClockStride::MaxStride},  // 4098 per interval
      {62, 4032},                    // 4032.3 per interval: just under the bound
      {300, 833},                    // not a divisor: the read falls just before Interval
      {1000, 250},
      {100000, 2},
      {250000, 1},   // a poll per interval: a read on every poll
      {3000000, 1},  // polls slower than the interval
  };
  for (const auto& c : cases) {
    Caller caller;
    caller.PollUntilReads(c.Cost, 40);  // 2^12 within 13 reads
    EXPECT_EQ(caller.Stride.Stride(), c.Stride) << c.Cost << " ns per poll";
    // Settled: the last reads lie one stride apart, within a poll of the interval unless
    // the bound or the pace keeps them from it.
    const int64_t apart = caller.Reads.back() - caller.Reads[caller.Reads.size() - 2];
    EXPECT_EQ(apart, c.Stride * c.Cost) << c.Cost << " ns per poll";
    if (c.Stride > 1 && c.Stride < ClockStride::MaxStride) {
      EXPECT_LE(apart, interval) << c.Cost << " ns per poll";
      EXPECT_GT(apart, interval - c.Cost) << c.Cost << " ns per poll";
    }
  }
}

// Growing, the stride at most doubles from read to read (a clock that stands still
// included, which must not divide by zero); slowing down, it falls to the new pace at
// the first read.
TEST(ClockStride, GrowsTwofoldAtMostAndFallsAtOnce) {
  for (int64_t cost : {0, 1, 10}) {
    Caller caller;
    std::vector<long> strides;
    for (int i = 0; i < 14; ++i) {
      caller.PollUntilReads(cost, 1);
      strides.push_back(caller.Stride.Stride());
    }
    const std::vector<long> doubling = {2,   4,   8,    16,   32,   64,   128,
                                        256, 512, 1024, 2048, 4096, 4096, 4096};
    EXPECT_EQ(strides, doubling) << cost << " ns per poll";
  }

  Caller caller;
  caller.PollUntilReads(10, 20);
  ASSERT_EQ(caller.Stride.Stride(), ClockStride::MaxStride);
  caller.PollUntilReads(10000, 1);  // 4096 polls of 10 us: 40 ms
  EXPECT_EQ(caller.Stride.Stride(), 25) << "250 us over 10 us per poll";
}

// A wait ends the stride: the next poll reads the clock, and the stride grows from 1
// as at the start, whatever it was.
TEST(ClockStride, RestartReadsAtTheNextPoll) {
  Caller caller;
  caller.PollUntilReads(10, 20);
  ASSERT_EQ(caller.Stride.Stride(), ClockStride::MaxStride);
  caller.Poll(10);  // within the stride: no read
  const std::size_t reads = caller.Reads.size();
  caller.Stride.Restart();
  EXPECT_EQ(caller.Stride.Stride(), 1);
  caller.Poll(5000000);  // the poll after the wait of 5 ms
  EXPECT_EQ(caller.Reads.size(), reads + 1);
  EXPECT_EQ(caller.Stride.Stride(), 1);
  caller.PollUntilReads(10, 1);
  EXPECT_EQ(caller.Stride.Stride(), 2);
}

}  // namespace
}  // namespace idealgas
