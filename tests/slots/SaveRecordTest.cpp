// The record codec on bytes: a record laid out by hand from the file format,
// and the bit-for-bit round trip through the codec.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/InitialConditions.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"
#include "TestExtended.h"

namespace idealgas {
namespace {

// Writers that know nothing of the codec: little-endian bytes at a literal offset.
struct HandRecord {
  std::vector<uint8_t> b = std::vector<uint8_t>(62976, 0);
  void U8(std::size_t at, uint8_t v) { b.at(at) = v; }
  void U16(std::size_t at, uint16_t v) {
    U8(at, uint8_t(v));
    U8(at + 1, uint8_t(v >> 8));
  }
  void U32(std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) U8(at + k, uint8_t(v >> (8 * k)));
  }
  void F32(std::size_t at, float v) { U32(at, std::bit_cast<uint32_t>(v)); }
  // An 80-bit value from its significand (integer bit included) and sign+exponent.
  void X80(std::size_t at, uint64_t significand, uint16_t signExponent) {
    for (int k = 0; k < 8; ++k) U8(at + k, uint8_t(significand >> (8 * k)));
    U16(at + 8, signExponent);
  }
};

std::vector<uint8_t> Encoded(const GasState& gs) {
  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(gs, *bytes);
  return {bytes->begin(), bytes->end()};
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(SaveRecord, DecodesARecordLaidOutByHand) {
  HandRecord f;
  f.U16(0, 3);
  f.F32(2, 1.0f), f.F32(6, 2.0f), f.F32(10, 0.5f);        // particle 1: position
  f.F32(14, -3.0f), f.F32(18, 100.0f), f.F32(22, 0.25f);  // velocity
  f.F32(2 + 2599 * 24, 7.0f);                             // particle 2600, x
  f.F32(2 + 2599 * 24 + 20, -9.5f);                       // particle 2600, vz
  f.U32(62402, 5), f.U32(62402 + 59 * 4, 7);              // histogram bins 1 and 60
  f.U32(62642, 40);
  f.X80(62646, 0xC000000000000000u, 0x3FFF);  // SimTime 1.5
  f.U16(62656, 300);
  f.U32(62658, 101325);
  f.F32(62662, 2e-10f);
  f.U32(62666, 1000), f.U32(62670, 400);
  const char name[] = "Salzs\x84ure";
  f.U8(62674, 9);
  for (int k = 0; k < 9; ++k) f.U8(62675 + k, uint8_t(name[k]));
  for (int k = 9; k < 255; ++k) f.U8(62675 + k, 'X');  // not part of the name
  f.F32(62930, 0.03646f), f.F32(62934, 452.5f);
  f.X80(62938, 0xAAAAAAAAAAAAAAABu, 0x3FF3);  // BoxEdge 1/3072 m to 64 bits
  f.X80(62948, 0x8000000000000001u, 0x4000);  // Volume 2 + 2^-62
  f.U8(62958, 7);                             // any non-zero byte is true
  f.F32(62959, 9.6f), f.F32(62963, 1e21f), f.F32(62967, 3e21f), f.F32(62971, 28.8f);
  f.U8(62975, 1);

  SaveRecord rec = DecodeRecord(std::span<const uint8_t, SaveRecordSize>(f.b.data(), 62976));
  EXPECT_EQ(rec.ParticleCount, 3);
  EXPECT_EQ(rec.Particles[1].Pos[0], 1.0f);
  EXPECT_EQ(rec.Particles[1].Pos[2], 0.5f);
  EXPECT_EQ(rec.Particles[1].Vel[0], -3.0f);
  EXPECT_EQ(rec.Particles[1].Vel[2], 0.25f);
  EXPECT_EQ(rec.Particles[2600].Pos[0], 7.0f);
  EXPECT_EQ(rec.Particles[2600].Vel[2], -9.5f);
  EXPECT_EQ(rec.AverageHistogram[1], 5);
  EXPECT_EQ(rec.AverageHistogram[60], 7);
  EXPECT_EQ(rec.AverageSamples, 40);
  EXPECT_EQ(rec.SimTime, X(1.5L));
  EXPECT_EQ(rec.Temperature, 300);
  EXPECT_EQ(rec.Pressure, 101325);
  EXPECT_EQ(rec.Diameter, 2e-10f);
  EXPECT_EQ(rec.EventCount, 1000);
  EXPECT_EQ(rec.PairCollisions, 400);
  EXPECT_EQ(rec.GasName, "Salzs\x84ure");
  EXPECT_EQ(rec.MolarMass, 0.03646f);
  EXPECT_EQ(rec.RmsSpeed, 452.5f);
  EXPECT_EQ(rec.BoxEdge, X(1.0L) / X(3.0L) / X(1024.0L));
  EXPECT_EQ(rec.Volume, X(2.0L) + Ldexp(X(1.0L), -62));
  EXPECT_TRUE(rec.AveragingOn);
  EXPECT_EQ(rec.CurrentScale, 9.6f);
  EXPECT_EQ(rec.CurrentBinsPerJoule, 1e21f);
  EXPECT_EQ(rec.AverageBinsPerJoule, 3e21f);
  EXPECT_EQ(rec.AverageScale, 28.8f);
  EXPECT_TRUE(rec.ShowParticleEnergies);

  // Written back, the record is the same bytes, but with zeros behind the name
  // and booleans as 1.
  auto gs = std::make_unique<GasState>();
  ApplyRecord(rec, *gs);
  for (int k = 9; k < 255; ++k) f.U8(62675 + k, 0);
  f.U8(62958, 1);
  EXPECT_TRUE(Encoded(*gs) == f.b);

  // The volume and the edge above show the order of the bytes; no run has them, for 3
  // particles at 300 K and 101325 Pa.  With the gas's own (and particle 1 in its box, a
  // corner) the record loads.
  f.F32(2, 0.0f), f.F32(6, 0.0f), f.F32(10, 0.0f);
  EXPECT_EQ(ValidateRecord(rec), SlotRefusal::Volume);
  const Extended volume = GasVolume(3, 300, 101325);
  const ExtendedBits v = BitsOf(volume), edge = BitsOf(CubeRoot(volume));
  f.X80(62948, v.Significand, v.SignExponent);
  f.X80(62938, edge.Significand, edge.SignExponent);
  ASSERT_EQ(DecodeSlotFile(f.b, rec), SlotRefusal::None);
  EXPECT_TRUE(SameBits(rec.Volume, volume));
}

TEST(SaveRecord, RoundTripIsBitForBit) {
  auto gs = slottest::MakeSampleState(10);
  // Records behind the count keep whatever they held, even values no run makes.
  gs->Particles[11].Pos[0] = std::bit_cast<float>(0x7fc12345u);  // NaN with a payload
  gs->Particles[11].Vel[1] = -0.0f;
  gs->Particles[2600].Vel[2] = std::numeric_limits<float>::denorm_min();
  ExtendedBits time = BitsOf(gs->SimTime);
  time.Significand |= 1;  // lowest bit of 80 set
  gs->SimTime = ExtendedFromBits(time);
  gs->GasName = std::string("\x8e\x99\x9a\xe1 ") + std::string(250, '\xdb');  // 255 bytes

  const auto bytes = Encoded(*gs);
  ASSERT_EQ(bytes.size(), SaveRecordSize);
  SaveRecord rec;
  ASSERT_EQ(DecodeSlotFile(bytes, rec), SlotRefusal::None);

  auto back = std::make_unique<GasState>();
  back->DistLinear = true;
  back->OutputOn = true;
  back->SlotChar = '?';
  back->GraphDriver = 9;
  back->Particles.Pos(0)[MaxParticles] = 42.0f;  // the columns' padding is not in the record
  ApplyRecord(rec, *back);

  EXPECT_TRUE(Encoded(*back) == bytes);
  EXPECT_TRUE(SameBits(back->SimTime, gs->SimTime));
  EXPECT_TRUE(SameBits(back->Volume, gs->Volume));
  EXPECT_TRUE(SameBits(back->BoxEdge, gs->BoxEdge));
  EXPECT_EQ(std::bit_cast<uint32_t>(back->Particles[11].Pos[0]), 0x7fc12345u);
  EXPECT_TRUE(std::signbit(back->Particles[11].Vel[1]));
  EXPECT_EQ(back->GasName, gs->GasName);
  // What a slot does not hold stays as it was.
  EXPECT_TRUE(back->DistLinear && back->OutputOn && !back->TheoryOn);
  EXPECT_EQ(back->SlotChar, '?');
  EXPECT_EQ(back->GraphDriver, 9);
  EXPECT_EQ(back->Particles.Pos(0)[MaxParticles], 42.0f);
}

TEST(SaveRecord, FiniteExtendedAcceptsOnlyEncodingsTheFpuProduces) {
  struct Case {
    uint64_t significand;
    uint16_t signExponent;
    bool finite;
  } cases[] = {
      {0, 0, true},                          // +0
      {1, 0, true},                          // smallest denormal
      {0x8000000000000000u, 0x3FFF, true},   // 1
      {0x8000000000000000u, 0xBFFF, true},   // -1
      {0x8000000000000000u, 0x7FFF, false},  // infinity
      {0xC000000000000000u, 0x7FFF, false},  // NaN
      {0x4000000000000000u, 0x3FFF, false},  // unnormal: integer bit clear
      {0x8000000000000000u, 0x0000, false},  // pseudo-denormal
  };
  for (const Case& c : cases) {
    const Extended x = ExtendedFromBits({c.significand, c.signExponent});
    EXPECT_EQ(IsFiniteExtended(x), c.finite) << std::hex << c.significand << " " << c.signExponent;
  }
}

}  // namespace
}  // namespace idealgas
