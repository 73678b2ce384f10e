/*
 * Expands one seed into four state words; both public draws advance that state through Next, so
 * call order decides the values.
 */
#include "model/Random.h"

namespace idealgas {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// k stays within 1..63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t Next(RandomGenerator& r) {
  uint64_t* s = r.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}
}  // namespace

void SeedRandom(RandomGenerator& rng, uint64_t seed) {
  // SplitMix advances the local seed and maps one-to-one, so the words differ and the state is not
  // all zero, which Next could never leave.
  for (auto& word : rng.s) word = SplitMix(seed);
}

uint64_t RandomBits(RandomGenerator& rng) { return Next(rng); }

uint16_t Random(RandomGenerator& rng, uint16_t n) {
  // Rejection sampling keeps every value exactly equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t x;
  // limit is a multiple of n: for n = 10000 the top 1616 values are redrawn.
  do x = Next(rng);
  while (x >= limit);
  return uint16_t(x % n);
}

}  // namespace idealgas
