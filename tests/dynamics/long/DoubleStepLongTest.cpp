// The double steps of the advance against the extended step on 10^9 coordinates
// (`make test-long`): shard k of 8 (the argument) runs its own eighth, seeded apart.  A
// kernel named after them (sse2, avx2, avx512, neon, ...) takes the steps instead of the
// two lanes of AdvanceParticlesInDoubles; one the processor lacks is skipped (status 77).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dynamics/DoubleStepOracle.h"

using namespace idealgas;

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SHARD SHARDS [KERNEL]\n", argv[0]);
    return 2;
  }
  AdvanceKernel kernel = AdvanceKernel::Doubles;
  if (argc == 4) {
    bool known = false;
    for (const AdvanceKernel k : AdvanceKernels)
      if (AdvanceKernelName(k) == argv[3]) kernel = k, known = true;
    if (!known) {
      std::fprintf(stderr, "%s: no kernel '%s'\n", argv[0], argv[3]);
      return 2;
    }
    if (!AdvanceKernelAvailable(kernel)) {
      std::printf("no %s kernel on this processor or in this build: skipped\n", argv[3]);
      return 77;
    }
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
    wrong += steporacle::CompareBatch(*batch, *gs, printed, kernel);
    coordinates += 3 * MaxParticles;
    kinds[kind] += 3 * MaxParticles;
  }
  std::printf("%s, shard %d of %d: %ld coordinates (gases %ld, bit patterns %ld, midpoints %ld), "
              "%ld differ\n",
              std::string(AdvanceKernelName(kernel)).c_str(), shard, shards, coordinates, kinds[0],
              kinds[1], kinds[2], wrong);
  return wrong == 0 ? 0 : 1;
}
