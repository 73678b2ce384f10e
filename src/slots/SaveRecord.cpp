#include "slots/SaveRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "model/DisplayLimits.h"
#include "model/InitialConditions.h"
#include "slots/LittleEndian.h"

namespace idealgas {

// The record keeps 80-bit values as the 10 bytes of the x87 double-extended format: the
// 64-bit significand, then sign and exponent, each little-endian, on every processor
// (slots/LittleEndian.h).

namespace {

constexpr std::size_t ParticleBytes = 24;
constexpr std::size_t NameField = 256;

// The box edges the dialogs can give lie between 1.1e-10 m (1 particle at 1 K and
// 9999999 Pa) and 3.3e-6 m (2600 particles at 999 K and 1 Pa).  The limits leave a wide
// margin on both sides and keep the event search's arithmetic sound: the edge, the
// cells per metre and every wall time and centre it derives stay finite doubles, where
// an edge beyond the double range (or one so large that a centre overflows to an
// infinity on its way to the far wall) gave NaN cell coordinates.
constexpr Extended LeastBoxEdge = ExtendedConstant(0x3FCD, 0x901D7CF73AB0ACD9);    // 1e-15 m
constexpr Extended LargestBoxEdge = ExtendedConstant(0x3FF5, 0x83126E978D4FDF3B);  // 1e-3 m

// Centres in use lie in the box, and a run keeps them there: a centre moves towards the
// wall it reaches next and is reflected there, and one found outside is reflected at once
// if it moves further out.  A loaded centre may lie up to 2^20 box edges (the box's
// extent along its axis) outside; farther out its long way back let the others fly,
// between two events, beyond the float range.
constexpr Extended CentreReach = 0x1p20;  // box extents

// The diameter is at least 2^-23 box edges (the dialogs give at least 3e-7, some
// 2^-21.7): centres near the far wall are floats 2^-24 box edges apart, and a contact
// normal computed from centres that do not resolve the diameter is far from a unit
// vector, so that each collision multiplies the speeds.
constexpr Extended LeastDiameterPerEdge = 0x1p-23;

// No run changes the diameter, and the dialogs give at most 9999 pm (a gas of the user's;
// the catalogue's largest is some 800 pm).  The limit, ten times that, keeps the
// hard-sphere theory beside the measurements finite: the densities of the dialogs are at
// most N_A p / (R T) = 7.3e29 per m^3 (9999999 Pa at 1 K), so the packing fraction
// n pi d^3 / 6 stays below 4e8 and its cube, in the Carnahan-Starling pressure, below
// 6e25 (the volume is the one of the record's count, temperature and pressure, see
// ValidateRecord).  A diameter of 3e38 m, the float range, made that cube infinite.
constexpr Extended LargestDiameter = 1e-7;  // m

// The panel shows the molar mass as a whole number of u in 32 bits.
constexpr Extended LargestMolarMass = 2147483.0;  // kg/mol

void PutInt(uint8_t* p, int32_t v) { le::Put32(p, uint32_t(v)); }
int32_t GetInt(const uint8_t* p) { return int32_t(le::Get32(p)); }

using Particles = std::array<Particle, MaxParticles + 1>;
using Histogram = std::array<int32_t, AverageBins + 1>;

// A field's bytes by the type of its member, written and read alike: integers and floats
// little-endian, extended values in 10 bytes, booleans as 1 or 0 (read: any non-zero is
// true), the name as a length byte and its characters (zeros behind them, as the record
// is cleared first), the particles 1..2600 and the bins 1..60 one after the other.
void Put(uint8_t* p, int16_t v) { le::Put16(p, uint16_t(v)); }
void Put(uint8_t* p, int32_t v) { PutInt(p, v); }
void Put(uint8_t* p, float v) { le::PutFloat(p, v); }
void Put(uint8_t* p, Extended v) { le::PutExtended(p, v); }
void Put(uint8_t* p, bool v) { p[0] = v ? 1 : 0; }
void Put(uint8_t* p, const std::string& name) {
  const std::size_t length = std::min<std::size_t>(name.size(), NameField - 1);
  p[0] = uint8_t(length);
  // A length byte, then the name's bytes: no terminator.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(p + 1, name.data(), length);
}
// The particles as the record lays them out, from the record's array or the gas state's
// store (both numbered 1..2600).
template <class Store>
void PutParticles(uint8_t* p, const Store& particles) {
  for (int i = 1; i <= MaxParticles; ++i, p += ParticleBytes) {
    for (int k = 0; k < 3; ++k) le::PutFloat(p + 4 * k, particles[i].Pos[k]);
    for (int k = 0; k < 3; ++k) le::PutFloat(p + 12 + 4 * k, particles[i].Vel[k]);
  }
}
void Put(uint8_t* p, const Particles& particles) { PutParticles(p, particles); }
void Put(uint8_t* p, const ParticleStore& particles) { PutParticles(p, particles); }
void Put(uint8_t* p, const Histogram& bins) {
  for (int j = 1; j <= AverageBins; ++j) PutInt(p + std::size_t(j - 1) * 4, bins[j]);
}

void Get(const uint8_t* p, int16_t& v) { v = int16_t(le::Get16(p)); }
void Get(const uint8_t* p, int32_t& v) { v = GetInt(p); }
void Get(const uint8_t* p, float& v) { v = le::GetFloat(p); }
void Get(const uint8_t* p, Extended& v) { v = le::GetExtended(p); }
void Get(const uint8_t* p, bool& v) { v = p[0] != 0; }
void Get(const uint8_t* p, std::string& name) {
  name.assign(reinterpret_cast<const char*>(p + 1), p[0]);
}
template <class Store>
void GetParticles(const uint8_t* p, Store& particles) {
  for (int i = 1; i <= MaxParticles; ++i, p += ParticleBytes) {
    for (int k = 0; k < 3; ++k) particles[i].Pos[k] = le::GetFloat(p + 4 * k);
    for (int k = 0; k < 3; ++k) particles[i].Vel[k] = le::GetFloat(p + 12 + 4 * k);
  }
}
void Get(const uint8_t* p, Particles& particles) { GetParticles(p, particles); }
void Get(const uint8_t* p, ParticleStore& particles) { GetParticles(p, particles); }
void Get(const uint8_t* p, Histogram& bins) {
  for (int j = 1; j <= AverageBins; ++j) bins[j] = GetInt(p + std::size_t(j - 1) * 4);
}

// The bytes a field of each type takes.
template <class T>
constexpr std::size_t Width = sizeof(T);  // int16_t, int32_t, float, bool
template <>
constexpr std::size_t Width<Extended> = 10;
template <>
constexpr std::size_t Width<std::string> = NameField;
template <>
constexpr std::size_t Width<Particles> = ParticleBytes* MaxParticles;
template <>
constexpr std::size_t Width<ParticleStore> = ParticleBytes* MaxParticles;
template <>
constexpr std::size_t Width<Histogram> = 4 * AverageBins;
static_assert(Width<int16_t> == 2 && Width<int32_t> == 4 && Width<float> == 4 && Width<bool> == 1);

template <class M>
struct MemberType;
template <class T, class S>
struct MemberType<T S::*> {
  using Type = T;
};

// One field of the record: where it lies, and the member of S it holds, whose type is
// the field's kind.  S is the gas state when a record is written and the record read
// (SaveRecord) when one is read: both name the slot's variables alike.
template <class S>
struct Field {
  std::size_t Offset;
  std::variant<int16_t S::*, int32_t S::*, float S::*, Extended S::*, bool S::*, std::string S::*,
               Particles S::*, ParticleStore S::*, Histogram S::*>
      Member;
};

// Every field of the record, once, in the order of the bytes.
template <class S>
constexpr Field<S> RecordFields[] = {
    {RecordOffset::ParticleCount, &S::ParticleCount},
    {RecordOffset::Particles, &S::Particles},
    {RecordOffset::AverageHistogram, &S::AverageHistogram},
    {RecordOffset::AverageSamples, &S::AverageSamples},
    {RecordOffset::SimTime, &S::SimTime},
    {RecordOffset::Temperature, &S::Temperature},
    {RecordOffset::Pressure, &S::Pressure},
    {RecordOffset::Diameter, &S::Diameter},
    {RecordOffset::EventCount, &S::EventCount},
    {RecordOffset::PairCollisions, &S::PairCollisions},
    {RecordOffset::GasName, &S::GasName},
    {RecordOffset::MolarMass, &S::MolarMass},
    {RecordOffset::RmsSpeed, &S::RmsSpeed},
    {RecordOffset::BoxEdge, &S::BoxEdge},
    {RecordOffset::Volume, &S::Volume},
    {RecordOffset::AveragingOn, &S::AveragingOn},
    {RecordOffset::CurrentScale, &S::CurrentScale},
    {RecordOffset::CurrentBinsPerJoule, &S::CurrentBinsPerJoule},
    {RecordOffset::AverageBinsPerJoule, &S::AverageBinsPerJoule},
    {RecordOffset::AverageScale, &S::AverageScale},
    {RecordOffset::ShowParticleEnergies, &S::ShowParticleEnergies},
};

// The fields lie back to back from byte 0 to the record's end, each as wide as its
// kind: every byte of the record belongs to exactly one field.
template <class S>
constexpr bool FieldsFillTheRecord() {
  std::size_t at = 0;
  for (const Field<S>& f : RecordFields<S>) {
    if (f.Offset != at) return false;
    at +=
        std::visit([](auto m) { return Width<typename MemberType<decltype(m)>::Type>; }, f.Member);
  }
  return at == SaveRecordSize;
}
static_assert(FieldsFillTheRecord<GasState>() && FieldsFillTheRecord<SaveRecord>());

bool FinitePositive(float x) { return std::isfinite(x) && x > 0.0f; }

bool FinitePositive(Extended x) { return IsFiniteExtended(x) && x > 0.0; }

}  // namespace

bool IsFiniteExtended(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const unsigned exponent = bits.SignExponent & ExtendedExponentMask;
  const bool integerBit = (bits.Significand & ExtendedIntegerBit) != 0;
  if (exponent == 0x7fff) return false;   // infinity or NaN
  if (exponent == 0) return !integerBit;  // zero or denormal; else pseudo-denormal
  return integerBit;                      // normal; else unnormal
}

void EncodeRecord(const GasState& gs, RecordBytes& out) {
  out.fill(0);
  for (const Field<GasState>& f : RecordFields<GasState>)
    std::visit([&](auto member) { Put(out.data() + f.Offset, gs.*member); }, f.Member);
}

SaveRecord DecodeRecord(std::span<const uint8_t, SaveRecordSize> bytes) {
  SaveRecord rec;
  for (const Field<SaveRecord>& f : RecordFields<SaveRecord>)
    std::visit([&](auto member) { Get(bytes.data() + f.Offset, rec.*member); }, f.Member);
  return rec;
}

SlotRefusal CheckGasParameters(const SaveRecord& rec) {
  if (rec.Temperature < 1 || rec.Temperature > 999) return SlotRefusal::Temperature;
  if (rec.Pressure < 1 || rec.Pressure > 9999999) return SlotRefusal::Pressure;
  if (!FinitePositive(rec.Diameter) || rec.Diameter > LargestDiameter) return SlotRefusal::Diameter;
  if (!FinitePositive(rec.MolarMass) || rec.MolarMass > LargestMolarMass) return SlotRefusal::Mass;
  // The particle chart draws the mean energy (from RmsSpeed) 46 pixels high:
  // that energy must be a positive float whose reciprocal scale is finite.
  if (!FinitePositive(rec.RmsSpeed)) return SlotRefusal::Speed;
  const float meanEnergy =
      float(Extended(rec.RmsSpeed) * rec.RmsSpeed * 0.5 * Extended(rec.MolarMass) / Avogadro);
  if (!FinitePositive(meanEnergy) || !std::isfinite(float(Extended(46) / meanEnergy)))
    return SlotRefusal::Speed;
  return SlotRefusal::None;
}

SlotRefusal CheckBoxEdge(const SaveRecord& rec) {
  if (!FinitePositive(rec.BoxEdge) || rec.BoxEdge < LeastBoxEdge || rec.BoxEdge > LargestBoxEdge ||
      rec.BoxEdge != CubeRoot(rec.Volume))
    return SlotRefusal::BoxEdge;
  if (Extended(rec.Diameter) < rec.BoxEdge * LeastDiameterPerEdge) return SlotRefusal::Diameter;
  return SlotRefusal::None;
}

SlotRefusal CheckMotion(const SaveRecord& rec, const MotionLimits& limits) {
  if (!IsFiniteExtended(rec.SimTime) || rec.SimTime < 0.0 || rec.SimTime > LargestSimTime)
    return SlotRefusal::Time;
  // Only the particles in use take part; the ones behind them are carried along.
  Extended squaredSpeeds = 0;
  for (int i = 1; i <= rec.ParticleCount; ++i) {
    const Particle& p = rec.Particles[i];
    for (int k = 0; k < 3; ++k) {
      const Extended x = p.Pos[k], b = limits.Extent[std::size_t(k)];
      if (!(x >= -CentreReach * b && x <= (1 + CentreReach) * b))
        return SlotRefusal::ParticlePosition;
    }
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(p.Vel[k])) return SlotRefusal::ParticleVelocity;
    if (!std::isfinite(KineticEnergy(p.Vel, rec.MolarMass))) return SlotRefusal::ParticleVelocity;
    for (float v : p.Vel) squaredSpeeds += Extended(v) * v;
  }
  if (!(squaredSpeeds <= limits.LargestSquaredSpeeds)) return SlotRefusal::ParticleVelocity;
  // The wall count shown is EventCount - PairCollisions.
  if (rec.PairCollisions < 0 || rec.EventCount < rec.PairCollisions) return SlotRefusal::Counters;
  int64_t counted = 0;
  for (int j = 1; j <= AverageBins; ++j) {
    if (rec.AverageHistogram[j] < 0) return SlotRefusal::Average;
    counted += rec.AverageHistogram[j];
  }
  if (rec.AverageSamples < counted || rec.AverageSamples >= AverageSamplesBound)
    return SlotRefusal::Average;
  if (!ScaleShowable(rec.CurrentScale) || !ScaleShowable(rec.AverageScale))
    return SlotRefusal::Scale;
  if (!BinsPerJouleShowable(rec.CurrentBinsPerJoule) ||
      !BinsPerJouleShowable(rec.AverageBinsPerJoule))
    return SlotRefusal::BinWidth;
  return SlotRefusal::None;
}

SlotRefusal ValidateRecord(const SaveRecord& rec) {
  if (rec.ParticleCount < 1 || rec.ParticleCount > MaxParticles) return SlotRefusal::ParticleCount;
  if (const SlotRefusal why = CheckGasParameters(rec); why != SlotRefusal::None) return why;
  // The volume and the box edge are computed in one place only, ComputeBox at the start
  // of a new gas: Volume = GasVolume(N, T, p) of the record's own particle count,
  // temperature and pressure, BoxEdge = CubeRoot(Volume).  No later step changes any of
  // the five values, and a load takes them over as stored, so by induction every record
  // the program writes holds exactly these two.  The arithmetic is fixed to the last bit
  // (extended precision, every rounding the same on every processor), so computing both
  // again here gives the very bits a run stores: a volume or an edge that differs in one
  // bit is one no run has.  (An unrelated volume of 3.4e-4932 m^3 made the densities of
  // the measurements infinite.)
  if (!FinitePositive(rec.Volume) ||
      rec.Volume != GasVolume(rec.ParticleCount, rec.Temperature, rec.Pressure))
    return SlotRefusal::Volume;
  if (const SlotRefusal why = CheckBoxEdge(rec); why != SlotRefusal::None) return why;
  return CheckMotion(rec, {{rec.BoxEdge, rec.BoxEdge, rec.BoxEdge}, LargestSquaredSpeeds});
}

SlotRefusal DecodeSlotFile(std::span<const uint8_t> file, SaveRecord& rec) {
  if (file.size() < SaveRecordSize) return SlotRefusal::TooShort;
  rec = DecodeRecord(file.first<SaveRecordSize>());
  return ValidateRecord(rec);
}

void ApplyRecord(const SaveRecord& rec, GasState& gs) {
  gs.ParticleCount = rec.ParticleCount;
  for (int i = 1; i <= MaxParticles; ++i)
    gs.Particles[std::size_t(i)] = rec.Particles[std::size_t(i)];
  std::copy(rec.AverageHistogram.begin() + 1, rec.AverageHistogram.end(),
            gs.AverageHistogram.begin() + 1);
  gs.AverageSamples = rec.AverageSamples;
  gs.SimTime = rec.SimTime;
  gs.Temperature = rec.Temperature;
  gs.Pressure = rec.Pressure;
  gs.Diameter = rec.Diameter;
  gs.EventCount = rec.EventCount;
  gs.PairCollisions = rec.PairCollisions;
  gs.GasName = rec.GasName;
  gs.MolarMass = rec.MolarMass;
  gs.RmsSpeed = rec.RmsSpeed;
  gs.BoxEdge = rec.BoxEdge;
  gs.Volume = rec.Volume;
  gs.AveragingOn = rec.AveragingOn;
  gs.CurrentScale = rec.CurrentScale;
  gs.CurrentBinsPerJoule = rec.CurrentBinsPerJoule;
  gs.AverageBinsPerJoule = rec.AverageBinsPerJoule;
  gs.AverageScale = rec.AverageScale;
  gs.ShowParticleEnergies = rec.ShowParticleEnergies;
}

}  // namespace idealgas
