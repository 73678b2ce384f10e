// The chart settings a state may hold: scales and bin widths whose captions the charts
// can write.  The load check refuses others, and the scale keys stop before them.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/GasState.h"

namespace idealgas {

// AverageSamples stays below this bound: averaging stops before an accumulation would
// reach it, which keeps AverageSamples and every count below the 32-bit limit.
constexpr int32_t AverageSamplesBound = 2147483600;

// A scale (pixels per particle) whose caption count Round(230 / scale) fits 32 bits and
// that is a finite float: from about 1.07e-7 on.
inline bool ScaleShowable(Extended scale) {
  if (!(scale > 0 && scale <= std::numeric_limits<float>::max())) return false;
  return NearbyInt(230.0 / scale) <= Extended(std::numeric_limits<int32_t>::max());
}
// Bins per joule whose caption bin count Round(bpj / 1e20) is 1..32767; no key changes them.
inline bool BinsPerJouleShowable(float bpj) {
  if (!(std::isfinite(bpj) && bpj > 0)) return false;
  const Extended q = NearbyInt(Extended(bpj) / 1e20);
  return q >= 1.0 && q <= Extended(std::numeric_limits<int16_t>::max());
}

}  // namespace idealgas
