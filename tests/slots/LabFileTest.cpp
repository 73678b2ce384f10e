// The lab file codec on bytes: the header and fields where the format puts them, the round
// trip bit for bit (a shaped box with a moving piston, thermal walls, holes, no molecule
// and the most), and every reason a file is refused for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "model/InitialConditions.h"
#include "numeric/Decimal.h"
#include "slots/Crc32.h"
#include "slots/LabFile.h"
#include "slots/LittleEndian.h"
#include "slots/SlotTestData.h"
#include "TestExtended.h"

namespace idealgas {
namespace {

using Bytes = std::vector<uint8_t>;

// Compares significand and sign with exponent rather than values, so a NaN equals itself and -0
// differs from +0, which == would judge the other way round.
bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// Parses straight into the 80-bit type. A double literal such as 0.7 would be rounded to 53 bits
// first and differ from the parsed value in the low bits, which the limit cases and the bit
// comparisons depend on. Text that does not parse fails the test, but the caller still goes on.
Extended Decimal(const char* text) {
  Extended x = 0;
  EXPECT_TRUE(ParseDecimal(text, x)) << text;
  return x;
}

// A sample gas (slots/SlotTestData.h) of `count` particles in use, in a box that a run of
// `made` particles began, with every experiment under way: the top wall moving in from
// 0.7 edges to 0.5 at 20 m/s, a hot and a cold wall, two holes, a generator that drew.
std::unique_ptr<GasState> MakeLabState(int16_t count, int16_t made) {
  // The sample is built for `made` particles and only the count is lowered afterwards, so volume
  // and edge stay those of the gas the run began with: 10 left of 1000 still fly in the box of
  // 1000.
  auto gs = slottest::MakeSampleState(made);
  gs->ParticleCount = count;
  LabState& lab = gs->Lab;
  lab.Shaped = true;
  lab.Height = Decimal("0.7") * gs->BoxEdge;
  lab.PistonTarget = Decimal("0.5") * gs->BoxEdge;
  // Negative is inwards: the wall goes down from 0.7 edges to its target at 0.5, so sign and
  // target agree.
  lab.PistonSpeed = -20;
  // A z of at most one edge becomes at most 0.6 edges, which is under the wall at 0.7.
  for (int i = 1; i <= count; ++i) gs->Particles[i].Pos[2] *= 0.6f;  // below the top wall
  // The sides are indexed x0, x1, y0, y1, z0, z1, so 0 is the low x wall and 5 the top one. Values
  // that differ from side to side show up a codec that mixes up the order.
  lab.WallTemperature[0] = 600;
  lab.WallTemperature[5] = 100000;
  lab.HoleFraction[2] = Decimal("0.05");
  lab.HoleFraction[4] = 1;
  lab.WallHeat = {1.5e-18, 0, -2.25e-19, 0, 0, 3e-20};
  lab.Escaped = 39;
  lab.Pumped = 7;
  lab.Seeded = true;
  // The draws after seeding move the generator on, so the file has to hold its current words and
  // not those the seed alone gives.
  SeedRandom(lab.Random, 99);
  for (int k = 0; k < 5; ++k) RandomBits(lab.Random);
  lab.JourneyVolume = double(gs->Volume);
  lab.JourneyTemperature = 300.45;
  // Without a molecule the pressure is stored as NaN. The round trip must carry it, so
  // ExpectSameLab compares the doubles by their bits.
  lab.JourneyPressure = count > 0 ? 1.0001e5 : std::numeric_limits<double>::quiet_NaN();
  return gs;
}

// Checks the experiments field by field, so that a failure names the field and, through the
// streamed index, the wall.
void ExpectSameLab(const LabState& a, const LabState& b) {
  EXPECT_EQ(a.Shaped, b.Shaped);
  EXPECT_TRUE(SameBits(a.Height, b.Height));
  EXPECT_TRUE(SameBits(a.PistonSpeed, b.PistonSpeed));
  EXPECT_TRUE(SameBits(a.PistonTarget, b.PistonTarget));
  for (int s = 0; s < WallSides; ++s) {
    EXPECT_TRUE(SameBits(a.WallTemperature[s], b.WallTemperature[s])) << s;
    EXPECT_TRUE(SameBits(a.HoleFraction[s], b.HoleFraction[s])) << s;
    EXPECT_EQ(std::bit_cast<uint64_t>(a.WallHeat[s]), std::bit_cast<uint64_t>(b.WallHeat[s])) << s;
  }
  EXPECT_EQ(a.Escaped, b.Escaped);
  EXPECT_EQ(a.Pumped, b.Pumped);
  EXPECT_EQ(a.Seeded, b.Seeded);
  EXPECT_EQ(std::memcmp(a.Random.s, b.Random.s, sizeof a.Random.s), 0);
  // Walks the three journey values by pointer to member; they are plain doubles, and any of them
  // may be NaN.
  for (auto m :
       {&LabState::JourneyVolume, &LabState::JourneyTemperature, &LabState::JourneyPressure})
    EXPECT_EQ(std::bit_cast<uint64_t>(a.*m), std::bit_cast<uint64_t>(b.*m));
}

// The checksum of a file edited by hand made right again.
void Reseal(Bytes& file) {
  // The last four bytes hold the checksum of all bytes before them, so the file must have at least
  // four. Sealing an edited file lets the decoder get past the checksum to the value under test.
  const std::size_t body = file.size() - 4;
  le::Put32(file.data() + body, Crc32(std::span<const uint8_t>(file.data(), body)));
}

TEST(Crc32, IsTheCrcOfZlibAndPng) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The nine digits are the customary check input for this CRC; polynomial, bit order, start value
  // and final inversion must all be right to give this result.
  EXPECT_EQ(Crc32(digits), 0xCBF43926u);
  // With no input the start value of all ones is only inverted at the end, which leaves 0.
  EXPECT_EQ(Crc32({}), 0u);
  // A PNG chunk's CRC covers its type and data but not its length. This chunk has no data, so the
  // four letters are the whole input.
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};  // a PNG's last chunk
  EXPECT_EQ(Crc32(iend), 0xAE426082u);
}

// The offsets are literals and not the codec's LabOffset constants, so moving a field in the codec
// fails here instead of moving the expectation with it.
TEST(LabFile, HeaderAndFieldsLieWhereTheFormatPutsThem) {
  auto gs = MakeLabState(3, 10);
  gs->Particles[1].Pos[0] = 1.25e-9f;
  gs->Particles[3].Vel[2] = -417.5f;
  const Bytes file = EncodeLabFile(*gs);
  // 862 bytes of header and fields, 24 for each particle and 4 of checksum: 866 + 72 = 938 for
  // three particles.
  ASSERT_EQ(file.size(), 866u + 3 * 24);
  const uint8_t* p = file.data();
  // The carriage return and line feed in the magic are altered when a file is copied as text with
  // line ends translated, so such a copy fails at the first check.
  EXPECT_EQ(Bytes(p, p + 8), (Bytes{'I', 'G', 'L', 'A', 'B', 0x0D, 0x0A, 0x1A}));
  EXPECT_EQ(p[8], 1);  // version 1, little-endian
  EXPECT_EQ(p[9], 0);
  EXPECT_EQ(le::Get32(p + 10), file.size());
  // The count left in the box, not the 10 the run began with.
  EXPECT_EQ(le::Get16(p + 14), 3);
  EXPECT_EQ(le::Get16(p + 16), 300);
  EXPECT_EQ(le::Get32(p + 18), 101325u);
  // A length byte, then a fixed field of 255 bytes: 35 + 255 = 290, where the next value starts
  // whatever the length of the name. The byte behind the name is zero.
  EXPECT_EQ(p[34], 10);  // "Sauerstoff"
  EXPECT_EQ(std::memcmp(p + 35, "Sauerstoff", 10), 0);
  EXPECT_EQ(p[35 + 10], 0);
  EXPECT_EQ(le::Get32(p + 290), 123456u);
  EXPECT_TRUE(SameBits(le::GetExtended(p + 298), gs->SimTime));
  EXPECT_TRUE(SameBits(le::GetExtended(p + 318), gs->BoxEdge));
  // Bins are numbered from 1, so bin 60 lies 59 places of four bytes on, at 564, the last before
  // offset 568.
  EXPECT_EQ(le::Get32(p + 328 + 59 * 4), 180u);  // bin 60
  EXPECT_EQ(p[572], 1);                          // averaging on
  EXPECT_EQ(p[590], 1);                          // shaped
  EXPECT_TRUE(SameBits(le::GetExtended(p + 591), gs->Lab.Height));
  EXPECT_TRUE(SameBits(le::GetExtended(p + 601), Extended(-20)));
  EXPECT_TRUE(SameBits(le::GetExtended(p + 621 + 5 * 10), Extended(100000)));  // wall z1
  EXPECT_TRUE(SameBits(le::GetExtended(p + 681 + 4 * 10), Extended(1)));       // hole z0
  EXPECT_EQ(le::GetDouble(p + 741 + 2 * 8), -2.25e-19);                        // heat of y0
  EXPECT_EQ(le::Get64(p + 789), 39u);
  EXPECT_EQ(le::Get64(p + 797), 7u);
  EXPECT_EQ(p[805], 1);
  EXPECT_EQ(le::Get64(p + 806 + 24), gs->Lab.Random.s[3]);
  EXPECT_EQ(le::GetDouble(p + 854), 1.0001e5);
  // Particle 1 is the first record in the file, with no gap for an index 0. A record is six
  // floats, position before velocity.
  EXPECT_EQ(le::GetFloat(p + 862), 1.25e-9f);               // particle 1, x
  // 862 + 48 + 20 = 930, the last float before the checksum at 934.
  EXPECT_EQ(le::GetFloat(p + 862 + 2 * 24 + 20), -417.5f);  // particle 3, v_z
  EXPECT_EQ(le::Get32(p + file.size() - 4), Crc32(std::span<const uint8_t>(p, file.size() - 4)));
}

TEST(LabFile, RoundTripIsBitForBit) {
  const struct {
    const char* name;
    // A file with fewer particles than the run began with must load, so the decoder cannot demand
    // the volume of the stored count; it still refuses one that no permitted count gives.
    int16_t count, made;
  } cases[] = {{"a few left of many", 10, 1000}, {"none left", 0, 300}, {"the most", 2600, 2600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto gs = MakeLabState(c.count, c.made);
    // A codec that passed the time through a double would keep 53 bits of the significand and lose
    // this one.
    ExtendedBits time = BitsOf(gs->SimTime);
    time.Significand |= 1;  // the lowest of the 80 bits set
    gs->SimTime = ExtendedFromBits(time);
    // The longest name a length byte can count, made of bytes above 0x7f that must come back
    // unchanged.
    gs->GasName = std::string("\x8e\x99\x9a\xe1 ") + std::string(250, '\xdb');  // 255 bytes
    const Bytes file = EncodeLabFile(*gs);
    EXPECT_EQ(file.size(), LabFileSize(c.count));

    auto rec = std::make_unique<LabRecord>();
    ASSERT_EQ(DecodeLabFile(file, *rec), SlotRefusal::None);
    auto back = std::make_unique<GasState>();
    // The comparison adds 1 where there is room: index 11 for 10 particles, 1 for none. For 2600
    // it stays at 2600, a particle in use, which the load overwrites.
    back->Particles[c.count + (c.count < MaxParticles)].Pos[0] = 42.0f;  // behind the count
    // Values a load must leave alone, set before it so that a reset would show in the last checks.
    back->OutputOn = true;
    back->SlotChar = '?';
    ApplyLabRecord(*rec, *back);
    // Encoding again covers every stored field at once. The checks below name the field that
    // differs and look at what the file does not hold, such as the records behind the count.
    EXPECT_TRUE(EncodeLabFile(*back) == file);
    EXPECT_EQ(back->ParticleCount, c.count);
    EXPECT_TRUE(SameParticleBits(back->Particles, gs->Particles, c.count));
    for (int i = c.count + 1; i <= MaxParticles; ++i)
      ASSERT_EQ(back->Particles[i].Pos[0], 0.0f) << "no particle behind the count: " << i;
    EXPECT_TRUE(SameBits(back->SimTime, gs->SimTime));
    EXPECT_TRUE(SameBits(back->Volume, gs->Volume));
    EXPECT_TRUE(SameBits(back->BoxEdge, gs->BoxEdge));
    EXPECT_EQ(back->GasName, gs->GasName);
    EXPECT_EQ(back->AverageHistogram, gs->AverageHistogram);
    EXPECT_EQ(back->AverageSamples, gs->AverageSamples);
    EXPECT_TRUE(back->AveragingOn);
    ExpectSameLab(back->Lab, gs->Lab);
    // What a stored state does not hold stays as it was.
    EXPECT_TRUE(back->OutputOn && !back->TheoryOn);
    EXPECT_EQ(back->SlotChar, '?');
  }
}

// What a run leaves may lie at the limits: the top wall at 5 edges or at 0.2 as the step
// reads it, moving a little past its target at the event before it stops there, the
// fastest a heat leaves, a wall at 100000 K, the whole wall open.
TEST(LabFile, AcceptsStatesAtTheLimitsARunReaches) {
  const struct {
    const char* name;
    std::function<void(GasState&)> edit;
  } cases[] = {
      {"at rest at 5 edges",
       [](GasState& gs) {
         // A speed of 0 goes with a height equal to the target; at rest anywhere else is refused,
         // as a case of the next test shows.
         gs.Lab.Height = gs.Lab.PistonTarget = 5 * gs.BoxEdge;
         gs.Lab.PistonSpeed = 0;
       }},
      {"at rest at 0.2 edges",
       [](GasState& gs) {
         gs.Lab.Height = gs.Lab.PistonTarget = Decimal("0.2") * gs.BoxEdge;
         gs.Lab.PistonSpeed = 0;
         // MakeLabState has already scaled z by 0.6, so the centres now lie at no more than 0.12
         // edges, under the wall at 0.2.
         for (int i = 1; i <= gs.ParticleCount; ++i) gs.Particles[i].Pos[2] *= 0.2f;
       }},
      {"a few units past the target of 0.2 edges",
       [](GasState& gs) {
         gs.Lab.PistonTarget = Decimal("0.2") * gs.BoxEdge;
         gs.Lab.Height = gs.Lab.PistonTarget;
         // Steps the height four representable values down, below the lower limit. It is accepted
         // because the wall is still moving at -20 m/s; a target even one unit below the limit is
         // refused.
         for (int k = 0; k < 4; ++k) gs.Lab.Height = NextExtended(gs.Lab.Height, false);
       }},
      {"a cube with the experiments at rest", [](GasState& gs) { gs.Lab = LabState{}; }},
      {"speeds beyond a slot's",
       [](GasState& gs) {
         // Far above what a slot takes, where 2e6 m/s is already too fast, but below the 2e17 the
         // lab file refuses.
         for (int i = 1; i <= gs.ParticleCount; ++i)
           for (float& v : gs.Particles[i].Vel) v = 1e15f;
       }},
      {"the walls at their limits",
       [](GasState& gs) {
         gs.Lab.WallTemperature.fill(100000);
         gs.Lab.HoleFraction.fill(1);
       }},
      {"a journey that began with no molecule",
       [](GasState& gs) { gs.Lab.JourneyTemperature = std::numeric_limits<double>::quiet_NaN(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto gs = MakeLabState(10, 10);
    c.edit(*gs);
    auto rec = std::make_unique<LabRecord>();
    EXPECT_EQ(DecodeLabFile(EncodeLabFile(*gs), *rec), SlotRefusal::None);
  }
}

// One corrupted file per case, each refused for its reason: the header and the checksum
// by the bytes, every other value by a state no run leaves, sealed with a right checksum.
TEST(LabFile, RefusesEveryFileARunCannotGoOnFrom) {
  namespace O = LabOffset;
  using Edit = std::function<void(GasState&)>;
  using Spoil = std::function<void(Bytes&)>;
  // Makes an edit that overwrites two bytes and seals the file again. Offset and value are
  // captured by copy because the edit runs long after this call has returned.
  const auto put16 = [](std::size_t at, uint16_t v) {
    return [=](Bytes& f) {
      le::Put16(f.data() + at, v);
      Reseal(f);
    };
  };
  const Extended nan = ExtendedFromBits({0xC000000000000000, 0x7fff});
  // The expected reasons also fix the order of the checks. Version 2 and the extra byte are not
  // sealed again yet get their own reasons, so those checks come before the checksum; a count of
  // 2601 in a file for 10 is refused for its range before its length.
  const struct {
    const char* name;
    SlotRefusal why;
    Edit edit;    // on the state before it is encoded
    Spoil spoil;  // on the file's bytes
  } cases[] = {
      {"a slot file", SlotRefusal::LabMagic, {}, [](Bytes& f) { f.assign(SaveRecordSize, 0); }},
      {"the magic's line end changed", SlotRefusal::LabMagic, {}, [](Bytes& f) { f[5] = '\n'; }},
      {"shorter than a file of no particle",
       SlotRefusal::TooShort,
       {},
       [](Bytes& f) { f.resize(865); }},
      {"the magic alone", SlotRefusal::TooShort, {}, [](Bytes& f) { f.resize(8); }},
      {"version 2", SlotRefusal::LabVersion, {}, [](Bytes& f) { f[O::Version] = 2; }},
      {"a byte more than the header says",
       SlotRefusal::LabLength,
       {},
       [](Bytes& f) { f.push_back(0); }},
      {"a count for another length", SlotRefusal::LabLength, {}, put16(O::ParticleCount, 11)},
      {"a particle's byte changed",
       SlotRefusal::LabChecksum,
       {},
       [](Bytes& f) { f[O::Particles + 5] ^= 0x10; }},
      {"the checksum's byte changed",
       SlotRefusal::LabChecksum,
       {},
       [](Bytes& f) { f.back() ^= 1; }},
      {"a negative count", SlotRefusal::ParticleCount, {}, put16(O::ParticleCount, 0xFFFF)},
      {"2601 particles", SlotRefusal::ParticleCount, {}, put16(O::ParticleCount, 2601)},
      {"1000 K", SlotRefusal::Temperature, [](GasState& gs) { gs.Temperature = 1000; }, {}},
      {"no pressure", SlotRefusal::Pressure, [](GasState& gs) { gs.Pressure = 0; }, {}},
      {"a diameter of 1 um", SlotRefusal::Diameter, [](GasState& gs) { gs.Diameter = 1e-6f; }, {}},
      {"no mass", SlotRefusal::Mass, [](GasState& gs) { gs.MolarMass = 0; }, {}},
      {"no rms speed", SlotRefusal::Speed, [](GasState& gs) { gs.RmsSpeed = 0; }, {}},
      {"a volume one unit off",
       SlotRefusal::Volume,
       [](GasState& gs) { gs.Volume = NextExtended(gs.Volume, true); },
       {}},
      {"a volume no count gives",
       SlotRefusal::Volume,
       [](GasState& gs) { gs.Volume = GasVolume(2601, 300, 101325); },
       {}},
      {"an edge one unit off",
       SlotRefusal::BoxEdge,
       [](GasState& gs) { gs.BoxEdge = NextExtended(gs.BoxEdge, false); },
       {}},
      {"a cube's top wall with a height",
       SlotRefusal::BoxHeight,
       [](GasState& gs) {
         // LabState{} makes the box a plain cube, which may not carry a height, not even one equal
         // to its edge.
         gs.Lab = LabState{};
         gs.Lab.Height = gs.BoxEdge;
       },
       {}},
      {"the top wall at 6 edges",
       SlotRefusal::BoxHeight,
       [](GasState& gs) { gs.Lab.Height = 6 * gs.BoxEdge; },
       {}},
      {"the top wall at 0.1 edges",
       SlotRefusal::BoxHeight,
       [](GasState& gs) { gs.Lab.Height = Decimal("0.1") * gs.BoxEdge; },
       {}},
      {"the top wall nowhere",
       SlotRefusal::BoxHeight,
       [nan](GasState& gs) { gs.Lab.Height = nan; },
       {}},
      {"a cube's piston moving",
       SlotRefusal::Piston,
       [](GasState& gs) {
         // The same rule for the piston: a plain cube has none, so any speed is refused.
         gs.Lab = LabState{};
         gs.Lab.PistonSpeed = 1;
       },
       {}},
      {"the piston at 200000 m/s",
       SlotRefusal::Piston,
       [](GasState& gs) { gs.Lab.PistonSpeed = -200000; },
       {}},
      {"a target below 0.2 edges as the step reads it",
       SlotRefusal::Piston,
       [](GasState& gs) { gs.Lab.PistonTarget = NextExtended(Decimal("0.2") * gs.BoxEdge, false); },
       {}},
      {"at rest off its target",
       SlotRefusal::Piston,
       [](GasState& gs) { gs.Lab.PistonSpeed = 0; },
       {}},
      {"a journey from a negative temperature",
       SlotRefusal::Piston,
       [](GasState& gs) { gs.Lab.JourneyTemperature = -1; },
       {}},
      {"a journey from an infinite volume",
       SlotRefusal::Piston,
       [](GasState& gs) { gs.Lab.JourneyVolume = std::numeric_limits<double>::infinity(); },
       {}},
      {"a wall at 100001 K",
       SlotRefusal::WallTemperature,
       [](GasState& gs) { gs.Lab.WallTemperature[3] = 100001; },
       {}},
      {"a wall below 0 K",
       SlotRefusal::WallTemperature,
       [](GasState& gs) { gs.Lab.WallTemperature[0] = -1; },
       {}},
      {"a hole larger than its wall",
       SlotRefusal::Hole,
       [](GasState& gs) { gs.Lab.HoleFraction[1] = Decimal("1.5"); },
       {}},
      {"a hole of no number",
       SlotRefusal::Hole,
       [nan](GasState& gs) { gs.Lab.HoleFraction[0] = nan; },
       {}},
      {"infinite heat",
       SlotRefusal::LabCounters,
       [](GasState& gs) { gs.Lab.WallHeat[4] = std::numeric_limits<double>::infinity(); },
       {}},
      {"molecules escaped less than none",
       SlotRefusal::LabCounters,
       [](GasState& gs) { gs.Lab.Escaped = -1; },
       {}},
      {"molecules pumped less than none",
       SlotRefusal::LabCounters,
       [](GasState& gs) { gs.Lab.Pumped = -3; },
       {}},
      {"a seeded generator of zeros",
       SlotRefusal::LabRandom,
       [](GasState& gs) {
         // Seeded is still true from MakeLabState; it is the two together that are refused.
         gs.Lab.Random = {{0, 0, 0, 0}};
       },
       {}},
      {"a negative clock", SlotRefusal::Time, [](GasState& gs) { gs.SimTime = -1; }, {}},
      // Far above the top wall, though within the same reach of a cube's.
      {"a centre far above the top wall",
       SlotRefusal::ParticlePosition,
       [](GasState& gs) { gs.Particles[4].Pos[2] = float(0x1p20 * gs.BoxEdge); },
       {}},
      {"the speeds beyond a heat's",
       SlotRefusal::ParticleVelocity,
       [](GasState& gs) { gs.Particles[2].Vel[1] = 2e17f; },
       {}},
      {"more pair collisions than events",
       SlotRefusal::Counters,
       [](GasState& gs) { gs.PairCollisions = gs.EventCount + 1; },
       {}},
      {"a negative bin",
       SlotRefusal::Average,
       [](GasState& gs) { gs.AverageHistogram[7] = -1; },
       {}},
      {"no scale", SlotRefusal::Scale, [](GasState& gs) { gs.AverageScale = 0; }, {}},
      {"no bins", SlotRefusal::BinWidth, [](GasState& gs) { gs.CurrentBinsPerJoule = 0; }, {}},
  };
  // Collects the reasons the table expects, while the comparison in the loop ties each to what the
  // decoder returns.
  std::set<SlotRefusal> reached;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto gs = MakeLabState(10, 10);
    // Runs before encoding, so the file gets a right checksum and only the value can be refused.
    // An empty function means no edit of that kind.
    if (c.edit) c.edit(*gs);
    Bytes file = EncodeLabFile(*gs);
    if (c.spoil) c.spoil(file);
    auto rec = std::make_unique<LabRecord>();
    EXPECT_EQ(DecodeLabFile(file, *rec), c.why);
    reached.insert(c.why);
  }
  // Every reason but the file system's (a missing or an unreadable file).
  std::set<SlotRefusal> all;
  // Starts at 1 because 0 is no refusal, and includes the last value. A reason counted in
  // SlotRefusalCount fails here until the table has a case for it.
  for (std::size_t k = 1; k <= SlotRefusalCount; ++k) all.insert(SlotRefusal(k));
  all.erase(SlotRefusal::Missing);
  all.erase(SlotRefusal::Unreadable);
  EXPECT_EQ(reached, all);
}

// The store's choice: the slot file for a state its record holds (and whose experiments
// rest), the lab file for any other.
TEST(LabFile, SlotRecordHoldsOnlyWhatItsLoadTakesWithTheExperimentsAtRest) {
  // The two answers are separate: the last three gases have their experiments at rest and still do
  // not fit a slot.
  const struct {
    const char* name;
    std::function<void(GasState&)> edit;
    bool atRest, slot;
  } cases[] = {
      {"a gas of the dialogs", [](GasState&) {}, true, true},
      {"a gas after the experiments rested again",
       [](GasState& gs) {
         // Heat already counted and a seeded generator are leftovers, not experiments under way,
         // so they do not keep the gas out of a slot.
         gs.Lab.WallHeat[0] = 1e-18;
         gs.Lab.Seeded = true;
         SeedRandom(gs.Lab.Random, 5);
       },
       true, true},
      {"a shaped box at rest at its edge",
       [](GasState& gs) {
         // The box has the form of the cube, but the flag alone decides: a shaped box is not at
         // rest.
         gs.Lab.Shaped = true;
         gs.Lab.Height = gs.Lab.PistonTarget = gs.BoxEdge;
       },
       false, false},
      {"a thermal wall", [](GasState& gs) { gs.Lab.WallTemperature[2] = 300; }, false, false},
      {"an open hole", [](GasState& gs) { gs.Lab.HoleFraction[5] = Decimal("0.01"); }, false,
       false},
      {"a molecule out", [](GasState& gs) { gs.ParticleCount = 9; }, true, false},
      {"no molecule", [](GasState& gs) { gs.ParticleCount = 0; }, true, false},
      {"heated beyond a slot's speeds", [](GasState& gs) { gs.Particles[1].Vel[0] = 2e6f; }, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the plain sample with no experiment begun. Its volume is that of 10 particles,
    // and a slot's volume must match its count, so lowering the count to 9 is enough to need the
    // lab file.
    auto gs = slottest::MakeSampleState(10);
    c.edit(*gs);
    EXPECT_EQ(LabAtRest(gs->Lab), c.atRest);
    EXPECT_EQ(SlotRecordHolds(*gs), c.slot);
  }
}

}  // namespace
}  // namespace idealgas
