// Why a slot cannot be loaded: a value, which the setup words in the screen's language
// (the texts' SlotReasons, in this order after None).
#pragma once
#include <cstddef>

namespace idealgas {

enum class SlotRefusal {
  None,              // loaded, or a record that may be loaded
  ParticleCount,     // not 1..2600
  Temperature,       // not 1..999 K
  Pressure,          // not 1..9999999 Pa
  Diameter,          // not a positive float up to 1e-7 m, or too small for the box's floats
  Mass,              // not a positive float the panel can show
  Speed,             // the rms speed, or the mean energy the particle chart draws by it
  Volume,            // not the volume of the count, temperature and pressure
  BoxEdge,           // not the volume's cube root, or not within 1e-15..1e-3 m
  Time,              // negative, or beyond 1e13 s
  ParticlePosition,  // a centre in use far outside the box
  ParticleVelocity,  // a velocity in use not finite, or the speeds beyond their bound
  Counters,          // the collision counters
  Average,           // the averaged histogram and its sample count
  Scale,             // a chart's scale the captions cannot show
  BinWidth,          // a chart's bins per joule the captions cannot show
  TooShort,          // the file is shorter than a record
  Missing,           // no slot file
  Unreadable,        // a slot file that cannot be read (a directory, a pipe, no permission)
};

// The refusals after None.
constexpr std::size_t SlotRefusalCount = 18;
static_assert(std::size_t(SlotRefusal::Unreadable) == SlotRefusalCount);

}  // namespace idealgas
