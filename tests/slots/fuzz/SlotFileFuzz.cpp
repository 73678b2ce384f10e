// libFuzzer target: slot files as a load reads them.
#include "slots/fuzz/SlotFileFuzz.h"

#include <cstdio>
#include <cstdlib>

// Turns each input into a slot file and aborts if checking it yields a fault text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = idealgas::slotfuzz::SlotFileFromFuzzInput(data, size);
  idealgas::SlotRefusal reason;
  const std::string fault = idealgas::slotfuzz::CheckSlotFile(file, reason);
  // A properly refused file also leaves this empty.
  if (!fault.empty()) {
    std::fprintf(stderr, "slot file check failed: %s\n", fault.c_str());
    // The abort makes libFuzzer save the failing input.
    std::abort();
  }
  return 0;
}
