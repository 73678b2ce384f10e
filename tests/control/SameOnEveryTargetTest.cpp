// Runs from the dialogs and from a slot give the same slot files and the same screens on
// every processor: their digests, recorded on x86-64 with the x87's own arithmetic, hold
// with the software extended type and on 64-bit ARM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scenario.h"

namespace idealgas::testing {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits.
uint64_t Digest(const uint8_t* p, size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 0x100000001b3ull;
  return h;
}

uint64_t FileDigest(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return bytes.empty() ? 0 : Digest(bytes.data(), bytes.size());
}

uint64_t ScreenDigest(const Canvas& cv) { return Digest(&cv.Pixels[0][0], sizeof cv.Pixels); }

TEST(SameOnEveryTarget, SlotFilesAndScreens) {
  const fs::path dir = FreshDir();
  const struct {
    const char* name;
    std::string keys;
    const char* slot;  // the file the keys store
    uint64_t slotDigest, screenDigest;
  } cases[] = {
      {"oxygen, 300 particles", SetupKeys('B', 300, 300, 100000, 'A') + "wait 3000 4 <Esc>",
       "save4.dat", 0x7c85421719fa960b, 0xf0be3af9c1e3cc6c},
      {"butane at 1 K, dense", SetupKeys('P', 1, 300, 1250000, 'C') + "wait 600 5 <Esc>",
       "save5.dat", 0x492d1d55f1e115d0, 0x3cea865f57a8a28f},
      {"oxygen again from its slot", "4 wait 500 6 <Esc>", "save6.dat", 0xd46e622eedcd0618,
       0x73968213ca4d57a6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScenarioResult r = RunScenario(c.keys, 7, dir);
    ASSERT_EQ(r.status, 0);
    const uint64_t slot = FileDigest(dir / c.slot), screen = ScreenDigest(*r.cv);
    EXPECT_EQ(slot, c.slotDigest);
    EXPECT_EQ(screen, c.screenDigest);
    if (slot != c.slotDigest || screen != c.screenDigest)
      std::printf("%s: 0x%016llx, 0x%016llx\n", c.name, (unsigned long long)slot,
                  (unsigned long long)screen);
  }
}

}  // namespace
}  // namespace idealgas::testing
