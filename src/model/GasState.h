// The one state of the gas simulation: parameters, the particle store, counters,
// the averaged histogram, display settings and the flags of the setup-and-run cycle.
// One instance is created at program entry and handed down by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/LabState.h"
#include "model/Language.h"
#include "model/ParticleStore.h"
#include "numeric/Extended.h"

namespace idealgas {

constexpr int AverageBins = 60;
constexpr int CurrentBins = 20;

struct GasState {
  int16_t GraphDriver = 0;
  int16_t GraphMode = 0;
  int16_t ParticleCount = 0;   // N, 1..2600
  int16_t Temperature = 0;     // K, 1..999
  int32_t PairCollisions = 0;  // particle-particle collisions since the run began
  int32_t EventCount = 0;      // all collision events since the run began
  int32_t Pressure = 0;        // Pa, 1..9999999
  float Diameter = 0;          // m
  float MolarMass = 0;         // kg/mol
  float RmsSpeed = 0;          // m/s
  Extended SimTime = 0;        // s since the run began
  Extended Volume = 0;         // m^3
  Extended BoxEdge = 0;        // m, cube root of Volume
  // Particles[1..MaxParticles], numbered as the physics (1..N): see model/ParticleStore.h.
  ParticleStore Particles;
  bool AveragingOn = false;
  bool StopRun = false;
  bool QuitProgram = false;
  bool StateLoaded = false;
  std::string GasName;            // code page 437 bytes, at most 255
  bool DistFlat = false;          // initial distribution A
  bool DistLinear = false;        // initial distribution B
  bool DistQuadratic = false;     // initial distribution C
  float CurrentScale = 0;         // pixels per particle, left chart
  float CurrentBinsPerJoule = 0;  // bin k holds (k-1)/bpj <= E < k/bpj
  // AverageHistogram[1..60]; index 0 is unused.
  std::array<int32_t, AverageBins + 1> AverageHistogram{};
  int32_t AverageSamples = 0;  // sum of ParticleCount over all accumulations
  float AverageBinsPerJoule = 0;
  float AverageScale = 0;  // pixels per particle of the mean count
  bool ShowParticleEnergies = false;
  bool OutputOn = false;
  bool TheoryOn = false;
  char SlotChar = 0;  // '?' or '0'..'9'
  // The language of the screens, set by the program.  Not stored in a slot.
  Language Lang = Language::German;
  // The experiments' hold on the box (a plain cube unless one ran).  Not in a slot record:
  // a state that needs it is stored in a lab file.
  LabState Lab;
};

// The plane of the top wall z1: BoxEdge, or where a piston put it.
inline Extended TopWall(const GasState& gs) { return gs.Lab.Shaped ? gs.Lab.Height : gs.BoxEdge; }
// The box's extent along axis k (0 x, 1 y, 2 z).
inline Extended BoxExtent(const GasState& gs, int k) { return k == 2 ? TopWall(gs) : gs.BoxEdge; }
// The volume of the box in m^3: Volume, or the edges' product once the box is no cube.
inline Extended BoxVolume(const GasState& gs) {
  return gs.Lab.Shaped ? gs.BoxEdge * gs.BoxEdge * gs.Lab.Height : gs.Volume;
}

// Physical constants, each a decimal number of its own rounded to the nearest extended
// value, written as its bits so that every target has the same one.
constexpr Extended Avogadro = ExtendedConstant(0x404D, 0xFF0F88A2FA796DE8);  // 6.02245e23 1/mol
// J/(mol K): 8.3143, 24.9429, 16.6286 and 52.24028759948324
constexpr Extended GasConstant = ExtendedConstant(0x4002, 0x85075F6FD21FF2E5);
constexpr Extended ThreeGasConstant = ExtendedConstant(0x4003, 0xC78B0F27BB2FEC57);
constexpr Extended TwoGasConstant = ExtendedConstant(0x4003, 0x85075F6FD21FF2E5);
constexpr Extended TwoPiGasConstant = ExtendedConstant(0x4004, 0xD0F60DF3D5A8D1AA);
constexpr Extended FourPi = ExtendedConstant(0x4002, 0xC90FDAA22168BDE9);  // 12.566370614359172

// Kinetic energy in joules of a molecule of molar mass `molarMass` (kg/mol) moving at
// v (m/s), rounded to a 32-bit float:
// ((vx*vx + vy*vy) + vz*vz) * MolarMass / Avogadro * 0.5, in this order.
inline float KineticEnergy(const float* v, float molarMass) {
  Extended e = ((Extended(v[0]) * v[0] + Extended(v[1]) * v[1]) + Extended(v[2]) * v[2]) *
               Extended(molarMass) / Avogadro * 0.5;
  return float(e);
}

// Kinetic energy of particle i in joules.
inline float ParticleEnergy(const GasState& gs, int i) {
  const Particle p = gs.Particles[std::size_t(i)];
  return KineticEnergy(p.Vel, gs.MolarMass);
}

}  // namespace idealgas
