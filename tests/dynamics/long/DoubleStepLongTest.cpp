// The double steps of the advance against the extended step on 10^9 coordinates
// (`make test-long`): shard k of 8 (the argument) runs its own eighth, seeded apart.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dynamics/DoubleStepOracle.h"

using namespace idealgas;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SHARD SHARDS\n", argv[0]);
    return 2;
  }
  const int shard = std::atoi(argv[1]), shards = std::atoi(argv[2]);
  const long total = 1000000000L / shards + 1;  // coordinates of this shard
  steporacle::Rng rng{0xD0B1E57E9ull + uint64_t(shard)};
  auto batch = std::make_unique<steporacle::Batch>();
  auto gs = std::make_unique<GasState>();
  long coordinates = 0, wrong = 0, kinds[3] = {};
  int printed = 0;
  for (long round = 0; coordinates < total; ++round) {
    const int kind = int(round % 3);
    steporacle::MakeBatch(rng, kind, MaxParticles, *batch);
    wrong += steporacle::CompareBatch(*batch, *gs, printed);
    coordinates += 3 * MaxParticles;
    kinds[kind] += 3 * MaxParticles;
  }
  std::printf("shard %d of %d: %ld coordinates (gases %ld, bit patterns %ld, midpoints %ld), "
              "%ld differ\n",
              shard, shards, coordinates, kinds[0], kinds[1], kinds[2], wrong);
  return wrong == 0 ? 0 : 1;
}
