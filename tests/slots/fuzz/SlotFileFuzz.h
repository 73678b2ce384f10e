// The slot-file fuzz input and the check run on every input; shared by the
// libFuzzer target and by the corpus replay in the ordinary test suite.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/GasState.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"
#include "TestExtended.h"

namespace idealgas::slotfuzz {

// Turns a fuzz input into the bytes of a slot file.
// Byte 0 odd: the rest of the input is the file as it stands.
// Byte 0 even: a valid record of a run with 10 particles, edited: bytes 1-2 are a
// little-endian 16-bit signed change of the file length, then edits of three
// bytes, offset (little-endian 16 bits, taken modulo the length) and count - 1
// (low 5 bits), each followed by up to count bytes written from that offset on.
inline std::vector<uint8_t> SlotFileFromFuzzInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  if (data[0] & 1) return {data + 1, data + size};
  static const RecordBytes valid = [] {
    RecordBytes b;
    EncodeRecord(*slottest::MakeSampleState(10), b);
    return b;
  }();
  std::vector<uint8_t> file(valid.begin(), valid.end());
  std::size_t at = 1;
  if (size >= 3) {
    const auto delta = int16_t(uint16_t(data[1] | data[2] << 8));
    file.resize(std::size_t(std::max<long>(0, long(SaveRecordSize) + delta)), 0);
    at = 3;
  }
  while (at + 3 <= size && !file.empty()) {
    std::size_t offset = std::size_t(data[at] | data[at + 1] << 8) % file.size();
    std::size_t count = (data[at + 2] & 31u) + 1;
    at += 3;
    for (; count > 0 && at < size; --count, ++at) {
      file[offset] = data[at];
      offset = (offset + 1) % file.size();
    }
  }
  return file;
}

// Reads `file` as a load does.  A file shorter than a record must be refused as too
// short, a refused record for one of its values (not for a matter of the file system).
// An accepted record must come back byte for byte when stored again, and give the
// values the program computes from it without overflow or non-finite results.  Returns
// what is wrong, or empty; `reason` receives the refusal (None when accepted).
inline std::string CheckSlotFile(const std::vector<uint8_t>& file, SlotRefusal& reason) {
  auto rec = std::make_unique<SaveRecord>();
  reason = DecodeSlotFile(file, *rec);
  const std::string said = "refusal " + std::to_string(int(reason));
  if (file.size() < SaveRecordSize)
    return reason == SlotRefusal::TooShort ? "" : "short file, " + said;
  if (reason == SlotRefusal::TooShort || reason == SlotRefusal::Missing ||
      reason == SlotRefusal::Unreadable)
    return "whole record refused as a file, " + said;
  if (reason != SlotRefusal::None) return {};

  auto gs = std::make_unique<GasState>();
  ApplyRecord(*rec, *gs);
  RecordBytes again;
  EncodeRecord(*gs, again);
  std::vector<uint8_t> expected(file.begin(), file.begin() + SaveRecordSize);
  const std::size_t nameAt = RecordOffset::GasName;
  std::memset(&expected[nameAt + 1 + expected[nameAt]], 0, 255 - expected[nameAt]);
  for (std::size_t at : {RecordOffset::AveragingOn, RecordOffset::ShowParticleEnergies})
    expected[at] = expected[at] != 0;
  if (std::memcmp(expected.data(), again.data(), SaveRecordSize) != 0)
    return "record not stored back as read";

  // What the charts and the panel compute from the loaded state.
  for (float scale : {gs->CurrentScale, gs->AverageScale}) {
    const auto n = static_cast<int32_t>(NearbyInt(X(230.0L) / scale));
    if (n < 0) return "caption particle count negative";
  }
  for (float bpj : {gs->CurrentBinsPerJoule, gs->AverageBinsPerJoule}) {
    const auto q = static_cast<int32_t>(NearbyInt(Extended(bpj) / X(1e20L)));
    if (q < 1 || q > std::numeric_limits<int16_t>::max()) return "caption bin count out of range";
    static_cast<void>(static_cast<int32_t>(NearbyInt(X(1.0L) / q * X(100.0L))));
  }
  const float meanEnergy =
      float(Extended(gs->RmsSpeed) * gs->RmsSpeed * X(0.5L) * Extended(gs->MolarMass) / Avogadro);
  if (!(meanEnergy > 0) || !std::isfinite(float(X(46.0L) / meanEnergy)))
    return "mean energy unusable";
  for (int i = 1; i <= gs->ParticleCount; ++i)
    if (!std::isfinite(ParticleEnergy(*gs, i))) return "particle energy not finite";
  if (gs->EventCount - gs->PairCollisions < 0) return "wall count negative";
  int64_t counted = 0;
  for (int j = 1; j <= AverageBins; ++j) counted += gs->AverageHistogram[j];
  if (counted > gs->AverageSamples) return "histogram holds more than the samples";
  if (!(gs->Volume > 0 && gs->BoxEdge > 0 && gs->SimTime >= 0)) return "extended value unusable";
  return {};
}

}  // namespace idealgas::slotfuzz
