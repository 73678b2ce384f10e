#include "slots/SaveRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/DisplayLimits.h"

namespace idealgas {

// The record keeps 80-bit values as the 10 bytes of the x87 double-extended format: the
// 64-bit significand, then sign and exponent, each little-endian, on every processor.
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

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

// The sum of the squared speeds of the particles in use: a gas from the dialogs holds at
// most 2600 particles of 5 km/s rms speed (1 u at 999 K), some 6.5e10 m^2/s^2, which the
// collisions only pass from particle to particle.  The limit, 15 times that (as if one
// particle carried 10^6 m/s), leaves room for the roundings of a long run; far faster
// crafted particles, meeting at rest ones, ran their rounding errors up to infinite
// speeds within a few hundred events.
constexpr Extended LargestSquaredSpeeds = 1e12;  // m^2/s^2

// Centres in use lie in the box, and a run keeps them there: a centre moves towards the
// wall it reaches next and is reflected there, and one found outside is reflected at once
// if it moves further out.  A loaded centre may lie up to 2^20 box edges outside; farther
// out its long way back let the others fly, between two events, beyond the float range.
constexpr Extended CentreReach = 0x1p20;  // box edges

// The diameter is at least 2^-23 box edges (the dialogs give at least 3e-7, some
// 2^-21.7): centres near the far wall are floats 2^-24 box edges apart, and a contact
// normal computed from centres that do not resolve the diameter is far from a unit
// vector, so that each collision multiplies the speeds.
constexpr Extended LeastDiameterPerEdge = 0x1p-23;

// The panel shows the molar mass as a whole number of u in 32 bits.
constexpr Extended LargestMolarMass = 2147483.0;  // kg/mol

void Put16(uint8_t* p, int16_t v) {
  const auto u = uint16_t(v);
  p[0] = uint8_t(u);
  p[1] = uint8_t(u >> 8);
}

void Put32(uint8_t* p, uint32_t u) {
  for (int k = 0; k < 4; ++k) p[k] = uint8_t(u >> (8 * k));
}

void PutInt(uint8_t* p, int32_t v) { Put32(p, uint32_t(v)); }
void PutFloat(uint8_t* p, float v) { Put32(p, std::bit_cast<uint32_t>(v)); }
void Put64(uint8_t* p, uint64_t u) {
  for (int k = 0; k < 8; ++k) p[k] = uint8_t(u >> (8 * k));
}

void PutExtended(uint8_t* p, Extended v) {
  const ExtendedBits bits = BitsOf(v);
  Put64(p, bits.Significand);
  Put16(p + 8, int16_t(bits.SignExponent));
}
void PutBool(uint8_t* p, bool v) { p[0] = v ? 1 : 0; }

int16_t Get16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t GetInt(const uint8_t* p) { return int32_t(Get32(p)); }
float GetFloat(const uint8_t* p) { return std::bit_cast<float>(Get32(p)); }
bool GetBool(const uint8_t* p) { return p[0] != 0; }

uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }

Extended GetExtended(const uint8_t* p) {
  return ExtendedFromBits({Get64(p), uint16_t(Get16(p + 8))});
}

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
  namespace O = RecordOffset;
  uint8_t* b = out.data();
  out.fill(0);
  Put16(b + O::ParticleCount, gs.ParticleCount);
  for (int i = 1; i <= MaxParticles; ++i) {
    uint8_t* p = b + O::Particles + std::size_t(i - 1) * ParticleBytes;
    for (int k = 0; k < 3; ++k) PutFloat(p + 4 * k, gs.Particles[i].Pos[k]);
    for (int k = 0; k < 3; ++k) PutFloat(p + 12 + 4 * k, gs.Particles[i].Vel[k]);
  }
  for (int j = 1; j <= AverageBins; ++j)
    PutInt(b + O::AverageHistogram + std::size_t(j - 1) * 4, gs.AverageHistogram[j]);
  PutInt(b + O::AverageSamples, gs.AverageSamples);
  PutExtended(b + O::SimTime, gs.SimTime);
  Put16(b + O::Temperature, gs.Temperature);
  PutInt(b + O::Pressure, gs.Pressure);
  PutFloat(b + O::Diameter, gs.Diameter);
  PutInt(b + O::EventCount, gs.EventCount);
  PutInt(b + O::PairCollisions, gs.PairCollisions);
  const std::size_t nameLength = std::min<std::size_t>(gs.GasName.size(), NameField - 1);
  b[O::GasName] = uint8_t(nameLength);
  // A length byte, then the name's bytes: no terminator.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(b + O::GasName + 1, gs.GasName.data(), nameLength);
  PutFloat(b + O::MolarMass, gs.MolarMass);
  PutFloat(b + O::RmsSpeed, gs.RmsSpeed);
  PutExtended(b + O::BoxEdge, gs.BoxEdge);
  PutExtended(b + O::Volume, gs.Volume);
  PutBool(b + O::AveragingOn, gs.AveragingOn);
  PutFloat(b + O::CurrentScale, gs.CurrentScale);
  PutFloat(b + O::CurrentBinsPerJoule, gs.CurrentBinsPerJoule);
  PutFloat(b + O::AverageBinsPerJoule, gs.AverageBinsPerJoule);
  PutFloat(b + O::AverageScale, gs.AverageScale);
  PutBool(b + O::ShowParticleEnergies, gs.ShowParticleEnergies);
}

SaveRecord DecodeRecord(std::span<const uint8_t, SaveRecordSize> bytes) {
  namespace O = RecordOffset;
  const uint8_t* b = bytes.data();
  SaveRecord rec;
  rec.ParticleCount = Get16(b + O::ParticleCount);
  for (int i = 1; i <= MaxParticles; ++i) {
    const uint8_t* p = b + O::Particles + std::size_t(i - 1) * ParticleBytes;
    for (int k = 0; k < 3; ++k) rec.Particles[i].Pos[k] = GetFloat(p + 4 * k);
    for (int k = 0; k < 3; ++k) rec.Particles[i].Vel[k] = GetFloat(p + 12 + 4 * k);
  }
  for (int j = 1; j <= AverageBins; ++j)
    rec.AverageHistogram[j] = GetInt(b + O::AverageHistogram + std::size_t(j - 1) * 4);
  rec.AverageSamples = GetInt(b + O::AverageSamples);
  rec.SimTime = GetExtended(b + O::SimTime);
  rec.Temperature = Get16(b + O::Temperature);
  rec.Pressure = GetInt(b + O::Pressure);
  rec.Diameter = GetFloat(b + O::Diameter);
  rec.EventCount = GetInt(b + O::EventCount);
  rec.PairCollisions = GetInt(b + O::PairCollisions);
  rec.GasName.assign(reinterpret_cast<const char*>(b + O::GasName + 1), b[O::GasName]);
  rec.MolarMass = GetFloat(b + O::MolarMass);
  rec.RmsSpeed = GetFloat(b + O::RmsSpeed);
  rec.BoxEdge = GetExtended(b + O::BoxEdge);
  rec.Volume = GetExtended(b + O::Volume);
  rec.AveragingOn = GetBool(b + O::AveragingOn);
  rec.CurrentScale = GetFloat(b + O::CurrentScale);
  rec.CurrentBinsPerJoule = GetFloat(b + O::CurrentBinsPerJoule);
  rec.AverageBinsPerJoule = GetFloat(b + O::AverageBinsPerJoule);
  rec.AverageScale = GetFloat(b + O::AverageScale);
  rec.ShowParticleEnergies = GetBool(b + O::ShowParticleEnergies);
  return rec;
}

std::string ValidateRecord(const SaveRecord& rec) {
  if (rec.ParticleCount < 1 || rec.ParticleCount > MaxParticles) return "Teilchenzahl ung\x81ltig";
  if (rec.Temperature < 1 || rec.Temperature > 999) return "Temperatur ung\x81ltig";
  if (rec.Pressure < 1 || rec.Pressure > 9999999) return "Druck ung\x81ltig";
  if (!FinitePositive(rec.Diameter)) return "Durchmesser ung\x81ltig";
  if (!FinitePositive(rec.MolarMass) || rec.MolarMass > LargestMolarMass)
    return "Masse ung\x81ltig";
  // The particle chart draws the mean energy (from RmsSpeed) 46 pixels high:
  // that energy must be a positive float whose reciprocal scale is finite.
  if (!FinitePositive(rec.RmsSpeed)) return "Geschwindigkeit ung\x81ltig";
  const float meanEnergy = float(Extended(rec.RmsSpeed) * rec.RmsSpeed * 0.5 *
                                 Extended(rec.MolarMass) / Avogadro);
  if (!FinitePositive(meanEnergy) || !std::isfinite(float(Extended(46) / meanEnergy)))
    return "Geschwindigkeit ung\x81ltig";
  if (!FinitePositive(rec.Volume)) return "Volumen ung\x81ltig";
  if (!FinitePositive(rec.BoxEdge) || rec.BoxEdge < LeastBoxEdge || rec.BoxEdge > LargestBoxEdge)
    return "Kantenl\x84nge ung\x81ltig";
  if (Extended(rec.Diameter) < rec.BoxEdge * LeastDiameterPerEdge) return "Durchmesser ung\x81ltig";
  if (!IsFiniteExtended(rec.SimTime) || rec.SimTime < 0.0) return "Zeit ung\x81ltig";
  // Only the particles in use take part; the ones behind them are carried along.
  Extended squaredSpeeds = 0;
  for (int i = 1; i <= rec.ParticleCount; ++i) {
    const Particle& p = rec.Particles[i];
    for (int k = 0; k < 3; ++k) {
      const Extended x = p.Pos[k], b = rec.BoxEdge;
      if (!(x >= -CentreReach * b && x <= (1 + CentreReach) * b)) return "Teilchenort ung\x81ltig";
    }
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(p.Vel[k])) return "Teilchengeschwindigkeit ung\x81ltig";
    if (!std::isfinite(KineticEnergy(p.Vel, rec.MolarMass)))
      return "Teilchengeschwindigkeit ung\x81ltig";
    for (float v : p.Vel) squaredSpeeds += Extended(v) * v;
  }
  if (!(squaredSpeeds <= LargestSquaredSpeeds)) return "Teilchengeschwindigkeit ung\x81ltig";
  // The wall count shown is EventCount - PairCollisions.
  if (rec.PairCollisions < 0 || rec.EventCount < rec.PairCollisions)
    return "Sto\xe1z\x84hler ung\x81ltig";
  int64_t counted = 0;
  for (int j = 1; j <= AverageBins; ++j) {
    if (rec.AverageHistogram[j] < 0) return "Durchschnitt ung\x81ltig";
    counted += rec.AverageHistogram[j];
  }
  if (rec.AverageSamples < counted || rec.AverageSamples >= AverageSamplesBound)
    return "Durchschnitt ung\x81ltig";
  if (!ScaleShowable(rec.CurrentScale) || !ScaleShowable(rec.AverageScale))
    return "Ma\xe1stab ung\x81ltig";
  if (!BinsPerJouleShowable(rec.CurrentBinsPerJoule) ||
      !BinsPerJouleShowable(rec.AverageBinsPerJoule))
    return "Klassenbreite ung\x81ltig";
  return {};
}

std::string DecodeSlotFile(std::span<const uint8_t> file, SaveRecord& rec) {
  if (file.size() < SaveRecordSize) return "Datei zu kurz";
  rec = DecodeRecord(file.first<SaveRecordSize>());
  return ValidateRecord(rec);
}

void ApplyRecord(const SaveRecord& rec, GasState& gs) {
  gs.ParticleCount = rec.ParticleCount;
  std::copy(rec.Particles.begin() + 1, rec.Particles.end(), gs.Particles.begin() + 1);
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
