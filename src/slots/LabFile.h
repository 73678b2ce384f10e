// The lab file: a state of the gas that the slot record cannot hold (a box no longer a
// cube, thermal walls, an open hole, more or fewer molecules than the setup put in, speeds
// beyond a slot's), stored by the digit keys beside the slot file as saveN.lab.  A pure
// codec on bytes, the check that refuses files the program could not go on from, and the
// copy into the gas state, as slots/SaveRecord.h is for the slot record.
//
// Every field little-endian, back to back: a header (magic, format version, the file's
// length), the gas as the slot record holds it (but the particles 1..N only, at the end),
// the experiments' whole LabState, and a CRC-32 (slots/Crc32.h) of every byte before it.
// The README's "Lab files" has the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/GasState.h"
#include "slots/SaveRecord.h"
#include "slots/SlotRefusal.h"

namespace idealgas {

// The first bytes: "IGLAB", then CR LF and Ctrl-Z, which a transfer that changes line
// ends or a text tool that stops at Ctrl-Z would damage.
constexpr std::array<uint8_t, 8> LabMagic = {'I', 'G', 'L', 'A', 'B', 0x0D, 0x0A, 0x1A};
constexpr uint16_t LabFormatVersion = 1;

// Byte offsets of the fields in the file.
namespace LabOffset {
constexpr std::size_t Magic = 0;                   // 8 bytes, LabMagic
constexpr std::size_t Version = 8;                 // 16-bit unsigned, LabFormatVersion
constexpr std::size_t Length = 10;                 // 32-bit unsigned: the file's bytes
constexpr std::size_t ParticleCount = 14;          // 16-bit signed, 0..2600
constexpr std::size_t Temperature = 16;            // 16-bit signed
constexpr std::size_t Pressure = 18;               // 32-bit signed
constexpr std::size_t Diameter = 22;               // 32-bit float
constexpr std::size_t MolarMass = 26;              // 32-bit float
constexpr std::size_t RmsSpeed = 30;               // 32-bit float
constexpr std::size_t GasName = 34;                // length byte + 255 characters
constexpr std::size_t EventCount = 290;            // 32-bit signed
constexpr std::size_t PairCollisions = 294;        // 32-bit signed
constexpr std::size_t SimTime = 298;               // 80-bit extended
constexpr std::size_t Volume = 308;                // 80-bit extended
constexpr std::size_t BoxEdge = 318;               // 80-bit extended
constexpr std::size_t AverageHistogram = 328;      // 60 x 32-bit signed
constexpr std::size_t AverageSamples = 568;        // 32-bit signed
constexpr std::size_t AveragingOn = 572;           // boolean byte
constexpr std::size_t CurrentScale = 573;          // 32-bit float
constexpr std::size_t CurrentBinsPerJoule = 577;   // 32-bit float
constexpr std::size_t AverageBinsPerJoule = 581;   // 32-bit float
constexpr std::size_t AverageScale = 585;          // 32-bit float
constexpr std::size_t ShowParticleEnergies = 589;  // boolean byte
constexpr std::size_t Shaped = 590;                // boolean byte
constexpr std::size_t Height = 591;                // 80-bit extended
constexpr std::size_t PistonSpeed = 601;           // 80-bit extended
constexpr std::size_t PistonTarget = 611;          // 80-bit extended
constexpr std::size_t WallTemperature = 621;       // 6 x 80-bit extended, walls x0 x1 y0 y1 z0 z1
constexpr std::size_t HoleFraction = 681;          // 6 x 80-bit extended
constexpr std::size_t WallHeat = 741;              // 6 x 64-bit double
constexpr std::size_t Escaped = 789;               // 64-bit signed
constexpr std::size_t Pumped = 797;                // 64-bit signed
constexpr std::size_t Seeded = 805;                // boolean byte
constexpr std::size_t Random = 806;                // 4 x 64-bit unsigned, the generator's words
constexpr std::size_t JourneyVolume = 838;         // 64-bit double
constexpr std::size_t JourneyTemperature = 846;    // 64-bit double
constexpr std::size_t JourneyPressure = 854;       // 64-bit double
constexpr std::size_t Particles = 862;  // N x (3 pos + 3 vel) x 32-bit float, then the CRC-32
}  // namespace LabOffset

constexpr std::size_t LabParticleBytes = 24;
// The bytes of the lab file of `count` particles, the checksum's 4 included.
constexpr std::size_t LabFileSize(int count) {
  return LabOffset::Particles + LabParticleBytes * std::size_t(count) + 4;
}
constexpr std::size_t LargestLabFileSize = LabFileSize(MaxParticles);  // 63266

// What a lab file holds: the gas as a slot record holds it (the particles behind the
// count are zero), and the experiments' hold on the box.
struct LabRecord {
  SaveRecord Gas;
  LabState Lab;
};

// The lab file of the state, bit for bit; booleans as 1 or 0, zeros behind the name.
std::vector<uint8_t> EncodeLabFile(const GasState& gs);

// The whole reading of a lab file's bytes: a file that does not begin with LabMagic
// (LabMagic), is shorter than a lab file of no particles (TooShort), of another version
// (LabVersion), whose header's length is not its own (LabLength), whose checksum does not
// match (LabChecksum), whose count is not 0..2600 (ParticleCount) or not the one its
// length is made for (LabLength) is refused; otherwise the fields are decoded into `rec`
// and checked (ValidateLabRecord).  Returns the refusal, or None with `rec` filled.
SlotRefusal DecodeLabFile(std::span<const uint8_t> file, LabRecord& rec);

// None when the record holds only what a run can go on from and store again, checked as
// a slot's (slots/SaveRecord.h) but for what the experiments change: 0..2600 particles, a
// volume the dialogs give some count of 1..2600 at the record's temperature and pressure,
// the centres within the box as it is (its top wall where the piston put it), squared
// speeds summing to at most LargestLabSquaredSpeeds; the top wall at 0.2..5 box edges
// once shaped (none before), the piston's target there and its speed at most 100000 m/s,
// at rest on its target; walls at 0..100000 K, holes of 0..1 of their wall, finite heat,
// no negative count of molecules escaped or pumped, a seeded generator not all zero.
// Otherwise the first value found wrong.
SlotRefusal ValidateLabRecord(const LabRecord& rec);

// The sum of the squared speeds a lab file may hold: a heat leaves no velocity component
// beyond 1e15 m/s (LargestHeatedSpeed), some 7.8e33 m^2/s^2 over 2600 particles, which the
// collisions pass on and the thermal walls and the pump (at most 100000 K) do not raise.
constexpr Extended LargestLabSquaredSpeeds = 1e34;  // m^2/s^2

// Copies the record into the state: the slot record's variables (ApplyRecord) and the
// experiments' LabState.
void ApplyLabRecord(const LabRecord& rec, GasState& gs);

// Whether no experiment holds the box: a cube with its top wall at rest at the edge, no
// thermal wall and no open hole.
bool LabAtRest(const LabState& lab);
// Whether the slot record can hold the state: the experiments at rest, and the state's
// own record accepted by the slot file's load check.  Otherwise it needs a lab file.
bool SlotRecordHolds(const GasState& gs);

}  // namespace idealgas
