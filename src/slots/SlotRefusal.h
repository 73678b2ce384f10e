// Why a slot cannot be loaded, from its slot file or its lab file: a value, which the
// setup words in the screen's language (the texts' SlotReasons, in this order after None).
#pragma once
#include <cstddef>

namespace idealgas {

enum class SlotRefusal {
  None,              // loaded, or a record that may be loaded
  ParticleCount,     // not 1..2600 (in a lab file 0..2600)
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
  TooShort,          // the file is shorter than a record (a lab file: than its header)
  Missing,           // no slot file
  Unreadable,        // a slot file that cannot be read (a directory, a pipe, no permission)
  // The lab file's own (slots/LabFile.h):
  LabMagic,         // the file does not begin as a lab file
  LabVersion,       // a format version this program does not read
  LabLength,        // the length in the header is not the file's, or not that of its count
  LabChecksum,      // the checksum does not match the bytes
  BoxHeight,        // the top wall: none unless shaped, else 0.2..5 box edges
  Piston,           // its speed, its target, or where its journey began
  WallTemperature,  // not 0..100000 K
  Hole,             // not 0..1 of its wall
  LabCounters,      // the heat the walls gave, the molecules escaped or pumped
  LabRandom,        // the experiments' generator
};

// The refusals after None: those of a slot file (ParticleCount .. Unreadable), and all.
constexpr std::size_t SlotFileRefusalCount = 18;
constexpr std::size_t SlotRefusalCount = 28;
static_assert(std::size_t(SlotRefusal::Unreadable) == SlotFileRefusalCount);
static_assert(std::size_t(SlotRefusal::LabRandom) == SlotRefusalCount);

}  // namespace idealgas
