// The slot file record: 62,976 bytes, no header, fields back to back, little-endian.
// A pure codec on bytes (no files here), the check that refuses records the program
// never writes, and the copy of a record into the gas state.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include "model/GasState.h"
#include "slots/SlotRefusal.h"

namespace idealgas {

constexpr std::size_t SaveRecordSize = 62976;
using RecordBytes = std::array<uint8_t, SaveRecordSize>;

// Byte offsets of the fields in the record.
namespace RecordOffset {
constexpr std::size_t ParticleCount = 0;         // 16-bit signed
constexpr std::size_t Particles = 2;             // 2600 x (3 pos + 3 vel) x 32-bit float
constexpr std::size_t AverageHistogram = 62402;  // 60 x 32-bit signed
constexpr std::size_t AverageSamples = 62642;    // 32-bit signed
constexpr std::size_t SimTime = 62646;           // 80-bit extended
constexpr std::size_t Temperature = 62656;       // 16-bit signed
constexpr std::size_t Pressure = 62658;          // 32-bit signed
constexpr std::size_t Diameter = 62662;          // 32-bit float
constexpr std::size_t EventCount = 62666;        // 32-bit signed
constexpr std::size_t PairCollisions = 62670;    // 32-bit signed
constexpr std::size_t GasName = 62674;           // length byte + 255 characters
constexpr std::size_t MolarMass = 62930;         // 32-bit float
constexpr std::size_t RmsSpeed = 62934;          // 32-bit float
constexpr std::size_t BoxEdge = 62938;           // 80-bit extended
constexpr std::size_t Volume = 62948;            // 80-bit extended
constexpr std::size_t AveragingOn = 62958;       // boolean byte
constexpr std::size_t CurrentScale = 62959;      // 32-bit float
constexpr std::size_t CurrentBinsPerJoule = 62963;
constexpr std::size_t AverageBinsPerJoule = 62967;
constexpr std::size_t AverageScale = 62971;
constexpr std::size_t ShowParticleEnergies = 62975;  // boolean byte
}  // namespace RecordOffset
static_assert(RecordOffset::Particles + 24 * MaxParticles == RecordOffset::AverageHistogram);
static_assert(RecordOffset::ShowParticleEnergies + 1 == SaveRecordSize);

// The largest clock a load accepts.  Between two events the clock advances at most by
// the time the fastest particle takes to reach a wall, sqrt(3) L / v, and the fastest
// particle is at least as fast as the rms speed of the gas, as the collisions keep the
// sum of the squared speeds.  L / v_rms = (N k T / p)^(1/3) / (3 k T / m)^(1/2) is
// largest for the most particles at the least pressure and temperature and the heaviest
// gas of the dialogs: 2600 particles of 999 u at 1 K and 1 Pa, L = 3.3e-7 m and
// v_rms = 5.0 m/s, so an event advances the clock by at most 1.15e-7 s.  2^64 events,
// which no machine carries out (585 years at 10^9 a second; the program does some 10^7),
// advance it by 2.1e12 s; the limit leaves a margin of almost five.  It also bounds the
// cost of the panel's clock text (SimTimeText, at every event): below 10^19 s it is
// fixed-point, its 18 digits those of a number below 2^44, some 0.5 us as for any clock
// beyond 10^6 s (0.2 us below), where the largest extended value, 1.2e4932 s, took 96 us
// and made 200,000 events take 35 times as long.
constexpr Extended LargestSimTime = 1e13;  // s

// The variables a slot holds, as read from a record, with the widths of GasState.
struct SaveRecord {
  int16_t ParticleCount = 0;
  std::array<Particle, MaxParticles + 1> Particles{};       // [1..2600], index 0 unused
  std::array<int32_t, AverageBins + 1> AverageHistogram{};  // [1..60], index 0 unused
  int32_t AverageSamples = 0;
  Extended SimTime = 0;
  int16_t Temperature = 0;
  int32_t Pressure = 0;
  float Diameter = 0;
  int32_t EventCount = 0;
  int32_t PairCollisions = 0;
  std::string GasName;
  float MolarMass = 0;
  float RmsSpeed = 0;
  Extended BoxEdge = 0;
  Extended Volume = 0;
  bool AveragingOn = false;
  float CurrentScale = 0;
  float CurrentBinsPerJoule = 0;
  float AverageBinsPerJoule = 0;
  float AverageScale = 0;
  bool ShowParticleEnergies = false;
};

// Fills `out` from the state, bit for bit; booleans as 1 or 0, zeros behind the name.
void EncodeRecord(const GasState& gs, RecordBytes& out);

// Reads every field of one record; any non-zero boolean byte is true.
SaveRecord DecodeRecord(std::span<const uint8_t, SaveRecordSize> bytes);

// None when the record holds only values a running simulation can have and that the
// program can run, draw and store again (the volume and the box edge exactly as the
// record's count, temperature and pressure give them, a diameter of at most 1e-7 m, a
// clock of at most 1e13 s, squared speeds summing to at most (1e6 m/s)^2, scales and bins
// per joule the captions can show, ...);
// otherwise the first value found wrong, e.g. SlotRefusal::ParticleCount.
SlotRefusal ValidateRecord(const SaveRecord& rec);

// The whole reading of a slot file's bytes: refuses a file shorter than a record
// (TooShort), decodes the first record (bytes behind it are ignored) and validates it.
// Returns the refusal, or None with `rec` filled.
SlotRefusal DecodeSlotFile(std::span<const uint8_t> file, SaveRecord& rec);

// The parts of ValidateRecord that the lab file's check (slots/LabFile.h) shares, each
// returning the first value found wrong or None.
//
// Temperature 1..999 K, pressure 1..9999999 Pa, a diameter up to 1e-7 m, a molar mass the
// panel can show and an rms speed whose mean energy the particle chart can draw.
SlotRefusal CheckGasParameters(const SaveRecord& rec);
// The box edge: the volume's cube root to the last bit, within 1e-15..1e-3 m, and a
// diameter of at least 2^-23 edges (the box's floats resolve it).  The volume is the
// caller's to check first.
SlotRefusal CheckBoxEdge(const SaveRecord& rec);

// The sum of the squared speeds of the particles in use a slot may hold: a gas from the
// dialogs holds at most 2600 particles of 5 km/s rms speed (1 u at 999 K), some 6.5e10
// m^2/s^2, which the collisions only pass from particle to particle.  The limit, 15 times
// that (as if one particle carried 10^6 m/s), leaves room for the roundings of a long run;
// far faster crafted particles, meeting at rest ones, ran their rounding errors up to
// infinite speeds within a few hundred events.
constexpr Extended LargestSquaredSpeeds = 1e12;  // m^2/s^2
// Where the centres in use may lie and how fast the particles may be.
struct MotionLimits {
  std::array<Extended, 3> Extent{};   // m: the box along x, y and z
  Extended LargestSquaredSpeeds = 0;  // m^2/s^2, summed over the particles in use
};
// The clock (0..1e13 s), the particles in use (centres up to 2^20 extents outside the box,
// finite velocities and energies, squared speeds within the limit), the counters, the
// averaged histogram and the charts' scales and bins per joule.
SlotRefusal CheckMotion(const SaveRecord& rec, const MotionLimits& limits);

// Copies the record's variables into the state one by one; touches nothing else.
void ApplyRecord(const SaveRecord& rec, GasState& gs);

// True when the 80-bit value is a finite number in an encoding the FPU produces
// itself (not a NaN, an infinity, an unnormal or a pseudo-denormal).
bool IsFiniteExtended(Extended x);

}  // namespace idealgas
