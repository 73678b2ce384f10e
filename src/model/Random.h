// The one pseudo-random generator of the program (xoshiro256**), seeded once.
#pragma once
#include <cstdint>

namespace idealgas {

struct RandomGenerator {
  uint64_t s[4] = {1, 2, 3, 4};
};

// Seeds the generator from a 64-bit value (the clock at program start, or a fixed seed).
void SeedRandom(RandomGenerator& rng, uint64_t seed);

// The generator's next 64 bits, uniformly distributed.
uint64_t RandomBits(RandomGenerator& rng);

// A uniformly distributed integer 0 .. n-1 (n >= 1); advances the generator.
uint16_t Random(RandomGenerator& rng, uint16_t n);

}  // namespace idealgas
