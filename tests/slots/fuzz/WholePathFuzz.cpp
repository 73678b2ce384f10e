// libFuzzer target: a record loaded, run with drawing and keys, stored and loaded again.
#include "slots/fuzz/WholePathFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The slot directory of this process, in memory where there is /dev/shm.
const std::filesystem::path& SlotDir() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    auto d = base / ("idealgas-path-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(SlotDir(), ignored);
    });
    return d;
  }();
  return dir;
}

}  // namespace

// Runs whose stored state was refused after a centre the wall-plane rule sent out of the
// box, or for speeds after unresolved contacts (see PathResult); said at exit.
long escapes = 0, unresolved = 0, runs = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool reported = [] {
    return std::atexit([] {
             std::fprintf(
                 stderr,
                 "whole path: %ld runs, %ld escapes by the wall-plane rule, %ld speeds from unresolved contacts\n",
                 runs, escapes, unresolved);
           }) == 0;
  }();
  static_cast<void>(reported);
  idealgas::pathfuzz::PathResult result;
  const std::string fault = idealgas::pathfuzz::RunWholePath(data, size, SlotDir(), result);
  ++runs;
  escapes += result.EscapedByWallPlaneRule;
  unresolved += result.SpeedsFromUnresolvedContacts;
  if (!fault.empty()) {
    std::fprintf(stderr, "whole path check failed: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
