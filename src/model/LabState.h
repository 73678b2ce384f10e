// What the experiments of a run hold on the box: the top wall's height and motion (the
// piston), thermal walls, holes, and what they have done so far.  All at rest in a run
// started through the dialogs or loaded from a slot: a plain reflecting cube.
#pragma once

#include <array>
#include <cstdint>

#include "model/Random.h"
#include "numeric/Extended.h"

namespace idealgas {

// The six walls: the planes 0 and the box's extent on each axis.  Index = 2 * axis + upper.
enum class WallSide : uint8_t { X0, X1, Y0, Y1, Z0, Z1 };
constexpr int WallSides = 6;
constexpr const char* WallSideNames[WallSides] = {"x0", "x1", "y0", "y1", "z0", "z1"};

// The wall code of the moving top wall: a wall event with PartnerCode -PistonAxis.  The
// codes -1, -2, -3 are the walls of axis x, y, z on the side the particle moves to.
constexpr uint8_t PistonAxis = 4;
// The event of the piston reaching its target (PartnerCode, FirstIndex 0): no molecule
// takes part, the top wall comes to rest there.
constexpr int16_t PistonStops = -5;

// The largest speed component a heat may leave, m/s: the run's owner refuses a heat beyond
// it, and the lab file's limit of the squared speeds (slots/LabFile.h) is made for it.
constexpr double LargestHeatedSpeed = 1e15;

// Every field is stored in a lab file (slots/LabFile.cpp, LabFields): a new one needs its
// place there, and the file a new format version.
struct LabState {
  // True once the top wall left the cube's edge or a piston journey began: Height then
  // holds the top wall's plane.  False: the top wall lies at BoxEdge like the others.
  bool Shaped = false;
  Extended Height = 0;        // m, the top wall z1's plane while Shaped
  Extended PistonSpeed = 0;   // m/s, dz/dt of the top wall: > 0 out, < 0 in, 0 at rest
  Extended PistonTarget = 0;  // m, where the moving top wall stops
  // Per wall: its temperature (K; 0 = it reflects) and the area of its centred square
  // hole as a fraction of the wall (0 = closed).
  std::array<Extended, WallSides> WallTemperature{};
  std::array<Extended, WallSides> HoleFraction{};
  // What the experiments did since the run began or the state was loaded.
  std::array<double, WallSides> WallHeat{};  // J the thermal walls gave to the gas
  double PistonWork = 0;                     // J the moving top wall gave (when it reflects)
  int64_t Escaped = 0;                       // molecules out through a hole
  int64_t Pumped = 0;                        // molecules the pump added
  // The generator of the thermal walls and the pump, seeded from the gas itself when the
  // first of them needs it (so a run stays repeatable and the setup's generator is left
  // alone).
  bool Seeded = false;
  RandomGenerator Random;
  // The gas where the present piston journey began (for the adiabat and the isotherm):
  // volume m^3, kinetic temperature K, wall pressure Pa (0: none yet).
  double JourneyVolume = 0, JourneyTemperature = 0, JourneyPressure = 0;
};

}  // namespace idealgas
