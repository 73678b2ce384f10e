// A small deterministic random generator for the tests' own cases (splitmix64).
#pragma once

#include <cstdint>

namespace idealgas {

struct SplitMix64 {
  uint64_t State;
  uint64_t operator()() {
    uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return int((*this)() % uint64_t(n)); }    // 0 .. n-1
  double Unit() { return double((*this)() >> 11) * 0x1p-53; }  // [0, 1)
};

}  // namespace idealgas
