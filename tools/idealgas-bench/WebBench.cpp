// The bench's measure exported from the web page's module, for window.idealgasBench.
#include "RunLoopRate.h"

// The run loop's events per second: oxygen at 300 K, `count` particles at `pressure` Pa,
// relaxed for 6 events per particle first, output off, for about `seconds` s.
extern "C" double idealgas_bench(int count, int pressure, double seconds) {
  return idealgas::bench::RunLoopRate(count, pressure, 6L * count, seconds);
}
