// A gas state such as a run leaves it, for the slot tests and the fuzz target.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include "model/GasState.h"
#include "model/InitialConditions.h"
#include "slots/SlotRefusal.h"
#include "TestExtended.h"

namespace idealgas {

// A refusal in a failed expectation, by its number in slots/SlotRefusal.h.
inline void PrintTo(SlotRefusal why, std::ostream* os) { *os << "SlotRefusal " << int(why); }

}  // namespace idealgas

namespace idealgas::slottest {

// Oxygen at 300 K and 101325 Pa with `count` particles in use, after some events
// and with averaging on.  Every one of the 2600 particle records holds finite
// values, as after an earlier run with all particles, so that any count in
// 1..2600 gives a valid record.
inline std::unique_ptr<GasState> MakeSampleState(int16_t count) {
  auto gs = std::make_unique<GasState>();
  gs->ParticleCount = count;
  gs->Temperature = 300;
  gs->Pressure = 101325;
  gs->Diameter = 2e-10f;
  gs->MolarMass = 0.032f;
  gs->RmsSpeed = float(Sqrt(ThreeGasConstant * 300 / Extended(gs->MolarMass)));
  gs->Volume = Extended(count) / Avogadro * GasConstant * 300 / 101325;
  gs->BoxEdge = CubeRoot(gs->Volume);
  gs->SimTime = X(1.0L) / X(3.0L) * X(1e-9L);  // all 64 significand bits in use
  gs->EventCount = 123456;
  gs->PairCollisions = 654;
  gs->GasName = "Sauerstoff";
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return Extended(seed >> 8) / Extended(1u << 24);  // 0 <= x < 1
  };
  for (int i = 1; i <= MaxParticles; ++i) {
    for (int k = 0; k < 3; ++k) gs->Particles[i].Pos[k] = float(next() * gs->BoxEdge);
    for (int k = 0; k < 3; ++k) gs->Particles[i].Vel[k] = float((next() - X(0.5L)) * X(1000.0L));
  }
  gs->AveragingOn = true;
  gs->CurrentScale = 8.0f;
  gs->CurrentBinsPerJoule = 1e21f;
  gs->AverageBinsPerJoule = 3e21f;
  gs->AverageScale = 24.0f;
  for (int j = 1; j <= AverageBins; ++j) gs->AverageHistogram[j] = 3 * j;  // sums to 5490
  gs->AverageSamples = 6000;
  gs->OutputOn = true;
  gs->TheoryOn = true;
  gs->SlotChar = '?';
  return gs;
}

// Every refusal a load can give for a slot file (those of a lab file come after them).
inline std::set<SlotRefusal> EveryRefusal() {
  std::set<SlotRefusal> all;
  for (std::size_t k = 1; k <= SlotFileRefusalCount; ++k) all.insert(SlotRefusal(k));
  return all;
}

}  // namespace idealgas::slottest
