// Replays the committed fuzz corpus with the fuzz target's own check, so that the
// inputs the fuzzer found are kept as regression cases in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "slots/fuzz/SlotFileFuzz.h"

namespace idealgas {
namespace {

TEST(SlotFuzzCorpus, EveryInputPassesAndEveryRefusalIsReached) {
  const std::filesystem::path corpus =
      std::filesystem::path(IDEALGAS_SOURCE_DIR) / "tests/slots/fuzz/corpus";
  std::set<SlotRefusal> reasons;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
    const auto file = slotfuzz::SlotFileFromFuzzInput(data.data(), data.size());
    SlotRefusal reason;
    EXPECT_EQ(slotfuzz::CheckSlotFile(file, reason), "") << entry.path();
    reasons.insert(reason);
    ++inputs;
  }
  ASSERT_GT(inputs, 0);
  // The corpus reaches acceptance and every reason a record can be refused for.
  // (A missing or unreadable file is a matter of the file system, not of its bytes.)
  std::set<SlotRefusal> all = slottest::EveryRefusal();
  all.erase(SlotRefusal::Missing);
  all.erase(SlotRefusal::Unreadable);
  all.insert(SlotRefusal::None);
  EXPECT_EQ(reasons, all);
}

}  // namespace
}  // namespace idealgas
