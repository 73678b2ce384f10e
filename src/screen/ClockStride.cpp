#include "screen/ClockStride.h"

#include <algorithm>
#include <cstdint>

namespace idealgas {

void ClockStride::Read(std::chrono::nanoseconds now) {
  // A clock that did not move (or went back) counts as 1 ns: the stride then doubles.
  const int64_t took = std::max<int64_t>((now - Last).count(), 1);
  const int64_t aimed = int64_t(Calls) * Interval.count() / took;
  Calls = long(std::clamp<int64_t>(aimed, 1, std::min(2 * Calls, MaxStride)));
  CallsLeft = Calls;
  Last = now;
}

}  // namespace idealgas
