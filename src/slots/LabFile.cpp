#include "slots/LabFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <variant>

#include "model/InitialConditions.h"
#include "slots/Crc32.h"
#include "slots/LittleEndian.h"

namespace idealgas {

namespace {

constexpr std::size_t NameField = 256;
constexpr std::size_t ChecksumBytes = 4;

using Histogram = std::array<int32_t, AverageBins + 1>;
using Sides = std::array<Extended, WallSides>;
using SideHeat = std::array<double, WallSides>;

// A field's bytes by the type of its member, written and read alike: integers and floats
// little-endian, extended values in 10 bytes, booleans as 1 or 0 (read: any non-zero is
// true), the name as a length byte and its characters (zeros behind them, as the file is
// cleared first), the bins 1..60, the walls x0 x1 y0 y1 z0 z1, the generator's four words.
void Put(uint8_t* p, int16_t v) { le::Put16(p, uint16_t(v)); }
void Put(uint8_t* p, int32_t v) { le::Put32(p, uint32_t(v)); }
void Put(uint8_t* p, int64_t v) { le::Put64(p, uint64_t(v)); }
void Put(uint8_t* p, float v) { le::PutFloat(p, v); }
void Put(uint8_t* p, double v) { le::PutDouble(p, v); }
void Put(uint8_t* p, Extended v) { le::PutExtended(p, v); }
void Put(uint8_t* p, bool v) { p[0] = v ? 1 : 0; }
void Put(uint8_t* p, const std::string& name) {
  const std::size_t length = std::min<std::size_t>(name.size(), NameField - 1);
  p[0] = uint8_t(length);
  // A length byte, then the name's bytes: no terminator.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(p + 1, name.data(), length);
}
void Put(uint8_t* p, const Histogram& bins) {
  for (int j = 1; j <= AverageBins; ++j) Put(p + std::size_t(j - 1) * 4, bins[std::size_t(j)]);
}
void Put(uint8_t* p, const Sides& sides) {
  for (std::size_t s = 0; s < sides.size(); ++s) Put(p + 10 * s, sides[s]);
}
void Put(uint8_t* p, const SideHeat& heat) {
  for (std::size_t s = 0; s < heat.size(); ++s) Put(p + 8 * s, heat[s]);
}
void Put(uint8_t* p, const RandomGenerator& rng) {
  for (std::size_t k = 0; k < 4; ++k) le::Put64(p + 8 * k, rng.s[k]);
}

void Get(const uint8_t* p, int16_t& v) { v = int16_t(le::Get16(p)); }
void Get(const uint8_t* p, int32_t& v) { v = int32_t(le::Get32(p)); }
void Get(const uint8_t* p, int64_t& v) { v = int64_t(le::Get64(p)); }
void Get(const uint8_t* p, float& v) { v = le::GetFloat(p); }
void Get(const uint8_t* p, double& v) { v = le::GetDouble(p); }
void Get(const uint8_t* p, Extended& v) { v = le::GetExtended(p); }
void Get(const uint8_t* p, bool& v) { v = p[0] != 0; }
void Get(const uint8_t* p, std::string& name) {
  name.assign(reinterpret_cast<const char*>(p + 1), p[0]);
}
void Get(const uint8_t* p, Histogram& bins) {
  for (int j = 1; j <= AverageBins; ++j) Get(p + std::size_t(j - 1) * 4, bins[std::size_t(j)]);
}
void Get(const uint8_t* p, Sides& sides) {
  for (std::size_t s = 0; s < sides.size(); ++s) Get(p + 10 * s, sides[s]);
}
void Get(const uint8_t* p, SideHeat& heat) {
  for (std::size_t s = 0; s < heat.size(); ++s) Get(p + 8 * s, heat[s]);
}
void Get(const uint8_t* p, RandomGenerator& rng) {
  for (std::size_t k = 0; k < 4; ++k) rng.s[k] = le::Get64(p + 8 * k);
}

// The bytes a field of each type takes.
template <class T>
constexpr std::size_t Width = sizeof(T);  // int16_t, int32_t, int64_t, float, double, bool
template <>
constexpr std::size_t Width<Extended> = 10;
template <>
constexpr std::size_t Width<std::string> = NameField;
template <>
constexpr std::size_t Width<Histogram> = 4 * AverageBins;
template <>
constexpr std::size_t Width<Sides> = 10 * WallSides;
template <>
constexpr std::size_t Width<SideHeat> = 8 * WallSides;
template <>
constexpr std::size_t Width<RandomGenerator> = 32;
static_assert(Width<int16_t> == 2 && Width<int32_t> == 4 && Width<int64_t> == 8 &&
              Width<float> == 4 && Width<double> == 8 && Width<bool> == 1);

template <class M>
struct MemberType;
template <class T, class S>
struct MemberType<T S::*> {
  using Type = T;
};

// One field of the gas: where it lies, and the member of S it holds, whose type is the
// field's kind.  S is the gas state when a file is written and the slot record read
// (SaveRecord) when one is read: both name the variables alike.
template <class S>
struct GasField {
  std::size_t Offset;
  std::variant<int16_t S::*, int32_t S::*, float S::*, Extended S::*, bool S::*, std::string S::*,
               Histogram S::*>
      Member;
};

// Every field of the gas, once, in the order of the bytes.
template <class S>
constexpr GasField<S> GasFields[] = {
    {LabOffset::ParticleCount, &S::ParticleCount},
    {LabOffset::Temperature, &S::Temperature},
    {LabOffset::Pressure, &S::Pressure},
    {LabOffset::Diameter, &S::Diameter},
    {LabOffset::MolarMass, &S::MolarMass},
    {LabOffset::RmsSpeed, &S::RmsSpeed},
    {LabOffset::GasName, &S::GasName},
    {LabOffset::EventCount, &S::EventCount},
    {LabOffset::PairCollisions, &S::PairCollisions},
    {LabOffset::SimTime, &S::SimTime},
    {LabOffset::Volume, &S::Volume},
    {LabOffset::BoxEdge, &S::BoxEdge},
    {LabOffset::AverageHistogram, &S::AverageHistogram},
    {LabOffset::AverageSamples, &S::AverageSamples},
    {LabOffset::AveragingOn, &S::AveragingOn},
    {LabOffset::CurrentScale, &S::CurrentScale},
    {LabOffset::CurrentBinsPerJoule, &S::CurrentBinsPerJoule},
    {LabOffset::AverageBinsPerJoule, &S::AverageBinsPerJoule},
    {LabOffset::AverageScale, &S::AverageScale},
    {LabOffset::ShowParticleEnergies, &S::ShowParticleEnergies},
};

// One field of the experiments' LabState, written and read alike.
struct LabField {
  std::size_t Offset;
  std::variant<bool LabState::*, Extended LabState::*, Sides LabState::*, SideHeat LabState::*,
               int64_t LabState::*, RandomGenerator LabState::*, double LabState::*>
      Member;
};

constexpr LabField LabFields[] = {
    {LabOffset::Shaped, &LabState::Shaped},
    {LabOffset::Height, &LabState::Height},
    {LabOffset::PistonSpeed, &LabState::PistonSpeed},
    {LabOffset::PistonTarget, &LabState::PistonTarget},
    {LabOffset::WallTemperature, &LabState::WallTemperature},
    {LabOffset::HoleFraction, &LabState::HoleFraction},
    {LabOffset::WallHeat, &LabState::WallHeat},
    {LabOffset::Escaped, &LabState::Escaped},
    {LabOffset::Pumped, &LabState::Pumped},
    {LabOffset::Seeded, &LabState::Seeded},
    {LabOffset::Random, &LabState::Random},
    {LabOffset::JourneyVolume, &LabState::JourneyVolume},
    {LabOffset::JourneyTemperature, &LabState::JourneyTemperature},
    {LabOffset::JourneyPressure, &LabState::JourneyPressure},
};

// The header and the fields lie back to back from byte 0 to the particles, each as wide
// as its kind: every byte before them belongs to exactly one field.
template <class S>
constexpr bool FieldsFillTheHeader() {
  std::size_t at = LabOffset::ParticleCount;
  for (const GasField<S>& f : GasFields<S>) {
    if (f.Offset != at) return false;
    at +=
        std::visit([](auto m) { return Width<typename MemberType<decltype(m)>::Type>; }, f.Member);
  }
  for (const LabField& f : LabFields) {
    if (f.Offset != at) return false;
    at +=
        std::visit([](auto m) { return Width<typename MemberType<decltype(m)>::Type>; }, f.Member);
  }
  return at == LabOffset::Particles;
}
static_assert(LabOffset::Version == LabMagic.size() &&
              LabOffset::Length == LabOffset::Version + 2 &&
              LabOffset::ParticleCount == LabOffset::Length + 4);
static_assert(FieldsFillTheHeader<GasState>() && FieldsFillTheHeader<SaveRecord>());

bool FinitePositive(Extended x) { return IsFiniteExtended(x) && x > 0.0; }
bool FiniteWithin(Extended x, Extended lo, Extended hi) {
  return IsFiniteExtended(x) && x >= lo && x <= hi;
}

// The piston's limits as its step reads them: a height of 0.2..5 start edges (0.2 the
// extended value nearest to it, as the step's decimal is read), a speed up to 100000 m/s.
constexpr Extended LeastHeightPerEdge = ExtendedConstant(0x3FFC, 0xCCCCCCCCCCCCCCCD);  // 0.2
constexpr Extended LargestHeightPerEdge = 5;
constexpr Extended LargestPistonSpeed = 100000;  // m/s
// A moving top wall comes to rest on its target at the event that reaches it, but the
// event before may have carried it a few units of the last place past it (its time is
// rounded): the height may lie that far beyond the target's limits.
constexpr Extended HeightSlack = 0x1p-52;  // of the limit
// A thermal wall's temperature, K; 0 is a wall that reflects.
constexpr Extended LargestWallTemperature = 100000;

// The top wall and the piston.
SlotRefusal CheckPiston(const SaveRecord& gas, const LabState& lab) {
  if (!lab.Shaped) {
    // A cube: the top wall at the edge, and no journey began.
    if (lab.Height != 0) return SlotRefusal::BoxHeight;
    if (lab.PistonSpeed != 0 || lab.PistonTarget != 0 || lab.JourneyVolume != 0 ||
        lab.JourneyTemperature != 0 || lab.JourneyPressure != 0)
      return SlotRefusal::Piston;
    return SlotRefusal::None;
  }
  const Extended lo = LeastHeightPerEdge * gas.BoxEdge, hi = LargestHeightPerEdge * gas.BoxEdge;
  if (!FiniteWithin(lab.Height, lo - lo * HeightSlack, hi + hi * HeightSlack))
    return SlotRefusal::BoxHeight;
  if (!FiniteWithin(lab.PistonTarget, lo, hi) ||
      !FiniteWithin(lab.PistonSpeed, -LargestPistonSpeed, LargestPistonSpeed))
    return SlotRefusal::Piston;
  if (lab.PistonSpeed == 0 && lab.Height != lab.PistonTarget) return SlotRefusal::Piston;
  // Where the journey began: a volume, and a kinetic temperature and a wall pressure
  // that may have had no value (NaN) in a box without molecules.
  const auto none = [](double x) { return std::isnan(x) || (std::isfinite(x) && x >= 0); };
  if (!(std::isfinite(lab.JourneyVolume) && lab.JourneyVolume >= 0) ||
      !none(lab.JourneyTemperature) || !none(lab.JourneyPressure))
    return SlotRefusal::Piston;
  return SlotRefusal::None;
}

// The walls, the sums of the experiments and their generator.
SlotRefusal CheckWalls(const LabState& lab) {
  for (const Extended t : lab.WallTemperature)
    if (!FiniteWithin(t, 0, LargestWallTemperature)) return SlotRefusal::WallTemperature;
  for (const Extended a : lab.HoleFraction)
    if (!FiniteWithin(a, 0, 1)) return SlotRefusal::Hole;
  for (const double heat : lab.WallHeat)
    if (!std::isfinite(heat)) return SlotRefusal::LabCounters;
  if (lab.Escaped < 0 || lab.Pumped < 0) return SlotRefusal::LabCounters;
  // xoshiro256** never leaves the state of four zero words, nor reaches it.
  if (lab.Seeded && std::all_of(std::begin(lab.Random.s), std::end(lab.Random.s),
                                [](uint64_t w) { return w == 0; }))
    return SlotRefusal::LabRandom;
  return SlotRefusal::None;
}

// Whether the volume is one the dialogs start: that of some count 1..2600 at the
// record's temperature and pressure, to the last bit (the pump and the holes change the
// count, never the volume).
bool VolumeOfSomeCount(const SaveRecord& gas) {
  if (!FinitePositive(gas.Volume)) return false;
  for (int n = 1; n <= MaxParticles; ++n)
    if (gas.Volume == GasVolume(int16_t(n), gas.Temperature, gas.Pressure)) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> EncodeLabFile(const GasState& gs) {
  const int count = std::clamp<int>(gs.ParticleCount, 0, MaxParticles);
  std::vector<uint8_t> out(LabFileSize(count), 0);
  uint8_t* p = out.data();
  std::copy(LabMagic.begin(), LabMagic.end(), p + LabOffset::Magic);
  le::Put16(p + LabOffset::Version, LabFormatVersion);
  le::Put32(p + LabOffset::Length, uint32_t(out.size()));
  for (const GasField<GasState>& f : GasFields<GasState>)
    std::visit([&](auto member) { Put(p + f.Offset, gs.*member); }, f.Member);
  Put(p + LabOffset::ParticleCount, int16_t(count));
  for (const LabField& f : LabFields)
    std::visit([&](auto member) { Put(p + f.Offset, gs.Lab.*member); }, f.Member);
  uint8_t* at = p + LabOffset::Particles;
  for (int i = 1; i <= count; ++i, at += LabParticleBytes) {
    const Particle& q = gs.Particles[std::size_t(i)];
    for (int k = 0; k < 3; ++k) le::PutFloat(at + 4 * k, q.Pos[k]);
    for (int k = 0; k < 3; ++k) le::PutFloat(at + 12 + 4 * k, q.Vel[k]);
  }
  const std::size_t body = out.size() - ChecksumBytes;
  le::Put32(p + body, Crc32(std::span<const uint8_t>(p, body)));
  return out;
}

SlotRefusal DecodeLabFile(std::span<const uint8_t> file, LabRecord& rec) {
  if (file.size() >= LabMagic.size() && !std::equal(LabMagic.begin(), LabMagic.end(), file.begin()))
    return SlotRefusal::LabMagic;
  if (file.size() < LabFileSize(0)) return SlotRefusal::TooShort;
  const uint8_t* p = file.data();
  if (le::Get16(p + LabOffset::Version) != LabFormatVersion) return SlotRefusal::LabVersion;
  if (le::Get32(p + LabOffset::Length) != file.size()) return SlotRefusal::LabLength;
  const std::size_t body = file.size() - ChecksumBytes;
  if (le::Get32(p + body) != Crc32(file.first(body))) return SlotRefusal::LabChecksum;
  const auto count = int16_t(le::Get16(p + LabOffset::ParticleCount));
  if (count < 0 || count > MaxParticles) return SlotRefusal::ParticleCount;
  if (file.size() != LabFileSize(count)) return SlotRefusal::LabLength;

  // Every field is read below; the particles behind the count are none (zero).
  rec.Gas.Particles.fill(Particle{});
  rec.Gas.AverageHistogram[0] = 0;
  rec.Lab = LabState{};
  for (const GasField<SaveRecord>& f : GasFields<SaveRecord>)
    std::visit([&](auto member) { Get(p + f.Offset, rec.Gas.*member); }, f.Member);
  for (const LabField& f : LabFields)
    std::visit([&](auto member) { Get(p + f.Offset, rec.Lab.*member); }, f.Member);
  const uint8_t* at = p + LabOffset::Particles;
  for (int i = 1; i <= count; ++i, at += LabParticleBytes) {
    Particle& q = rec.Gas.Particles[std::size_t(i)];
    for (int k = 0; k < 3; ++k) q.Pos[k] = le::GetFloat(at + 4 * k);
    for (int k = 0; k < 3; ++k) q.Vel[k] = le::GetFloat(at + 12 + 4 * k);
  }
  return ValidateLabRecord(rec);
}

SlotRefusal ValidateLabRecord(const LabRecord& rec) {
  const SaveRecord& gas = rec.Gas;
  if (gas.ParticleCount < 0 || gas.ParticleCount > MaxParticles) return SlotRefusal::ParticleCount;
  if (const SlotRefusal why = CheckGasParameters(gas); why != SlotRefusal::None) return why;
  if (!VolumeOfSomeCount(gas)) return SlotRefusal::Volume;
  if (const SlotRefusal why = CheckBoxEdge(gas); why != SlotRefusal::None) return why;
  if (const SlotRefusal why = CheckPiston(gas, rec.Lab); why != SlotRefusal::None) return why;
  if (const SlotRefusal why = CheckWalls(rec.Lab); why != SlotRefusal::None) return why;
  const Extended top = rec.Lab.Shaped ? rec.Lab.Height : gas.BoxEdge;
  return CheckMotion(gas, {{gas.BoxEdge, gas.BoxEdge, top}, LargestLabSquaredSpeeds});
}

void ApplyLabRecord(const LabRecord& rec, GasState& gs) {
  ApplyRecord(rec.Gas, gs);
  gs.Lab = rec.Lab;
}

bool LabAtRest(const LabState& lab) {
  const auto zero = [](Extended x) { return x == 0; };
  return !lab.Shaped && lab.PistonSpeed == 0 &&
         std::all_of(lab.WallTemperature.begin(), lab.WallTemperature.end(), zero) &&
         std::all_of(lab.HoleFraction.begin(), lab.HoleFraction.end(), zero);
}

bool SlotRecordHolds(const GasState& gs) {
  if (!LabAtRest(gs.Lab)) return false;
  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(gs, *bytes);
  auto rec = std::make_unique<SaveRecord>();
  return DecodeSlotFile(*bytes, *rec) == SlotRefusal::None;
}

}  // namespace idealgas
