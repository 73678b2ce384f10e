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
  std::set<std::string> reasons;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
    const auto file = slotfuzz::SlotFileFromFuzzInput(data.data(), data.size());
    std::string reason;
    EXPECT_EQ(slotfuzz::CheckSlotFile(file, reason), "") << entry.path();
    reasons.insert(reason);
    ++inputs;
  }
  ASSERT_GT(inputs, 0);
  // The corpus reaches acceptance and every reason a record can be refused for.
  const std::set<std::string> all = {
      "", "Datei zu kurz", "Teilchenzahl ung\x81ltig", "Temperatur ung\x81ltig",
      "Druck ung\x81ltig", "Durchmesser ung\x81ltig", "Masse ung\x81ltig",
      "Geschwindigkeit ung\x81ltig", "Volumen ung\x81ltig", "Kantenl\x84nge ung\x81ltig",
      "Zeit ung\x81ltig", "Teilchenort ung\x81ltig", "Teilchengeschwindigkeit ung\x81ltig",
      "Sto\xe1z\x84hler ung\x81ltig", "Durchschnitt ung\x81ltig", "Ma\xe1stab ung\x81ltig",
      "Klassenbreite ung\x81ltig"};
  EXPECT_EQ(reasons, all);
}

}  // namespace
}  // namespace idealgas
