// Every kernel of the advance this processor has against the extended step: real runs of
// 2600 molecules compared coordinate by coordinate after each advance, batches of gases,
// bit patterns and sums next to float midpoints, and a table of crafted coordinates put
// at every place of a vector, up to the last partial one.  Kernels the processor (or
// this build) lacks are skipped, saying so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "dynamics/AdvanceKernels.h"
#include "dynamics/DoubleStepOracle.h"
#include "dynamics/EventSearch.h"
#include "TestGas.h"

using namespace idealgas;

namespace {

class Kernel : public ::testing::TestWithParam<AdvanceKernel> {
 protected:
  void SetUp() override {
    if (!AdvanceKernelAvailable(GetParam()))
      GTEST_SKIP() << "no " << AdvanceKernelName(GetParam())
                   << " kernel on this processor or in this build";
  }
};

// The kernel and the x87 step the same gas side by side, event after event: both stores
// hold the same bits after every advance.  A dilute and a dense gas of 2600 molecules.
TEST_P(Kernel, RealRunsGiveTheExtendedStep) {
  for (const int pressure : {100000, 9999999}) {
    SCOPED_TRACE(pressure);
    auto gs = std::make_unique<GasState>();
    test::MakeGas(*gs, MaxParticles, pressure, 3.6e-10f, 20260102);
    auto ref = std::make_unique<GasState>(*gs);
    auto search = std::make_unique<EventSearch>();
    PrepareEventSearch(*search, *gs);
    Event ev;
    for (int n = 0; n < 2500; ++n) {
      FindNextEventPruned(*search, *gs, ev);
      AdvanceWith(GetParam(), *gs, ev.EventTime);
      AdvanceWith(AdvanceKernel::X87, *ref, ev.EventTime);
      ASSERT_TRUE(SameParticleBits(gs->Particles, ref->Particles, MaxParticles)) << "event " << n;
      ResolveEvent(*gs, ev.FirstIndex, ev.PartnerCode);
      ResolveEvent(*ref, ev.FirstIndex, ev.PartnerCode);
      NoteEventResolved(*search, *gs, ev);
    }
  }
}

// Gases, any bit patterns and sums on or next to midpoints, in columns of every length
// modulo 16; the entries behind the count are never written.
TEST_P(Kernel, BatchesGiveTheExtendedStep) {
  steporacle::Rng rng{0x5eed0fa11};
  auto batch = std::make_unique<steporacle::Batch>();
  auto gs = std::make_unique<GasState>();
  int printed = 0;
  long wrong = 0, coordinates = 0;
  for (int round = 0; round < 96; ++round) {
    const int count = round < 48 ? 16 * int(rng.Below(162)) + round % 16 + 1
                                 : 1 + int(rng.Below(MaxParticles));
    steporacle::MakeBatch(rng, round % 3, count, *batch);
    for (int k = 0; k < 3; ++k)
      for (int e = count; e < ParticleColumnLength; ++e) gs->Particles.Pos(k)[e] = 1234.5f;
    wrong += steporacle::CompareBatch(*batch, *gs, printed, GetParam());
    coordinates += 3 * count;
    for (int k = 0; k < 3; ++k)
      for (int e = count; e < ParticleColumnLength; ++e)
        ASSERT_EQ(gs->Particles.Pos(k)[e], 1234.5f) << "entry " << e << " behind " << count;
  }
  EXPECT_EQ(wrong, 0) << "of " << coordinates;
}

struct Crafted {
  const char* name;
  Extended Dt;  // s
  float v, x;   // m/s, m
};

// Where the two roundings of the x87 decide, where the double's ends straddle zero, and
// steps at and beyond the ends of the doubles' range.
const Crafted CraftedCases[] = {
    {"sum on a midpoint", 1, 0x1p-24f, 1},
    {"sum next to a midpoint, past the double's bits", Extended(0x1p-24) + Extended(0x1p-60), 1, 1},
    {"sum just below a midpoint", Extended(0x1p-24) - Extended(0x1p-62), 1, 1},
    {"midpoint of the smallest floats", 0x1p-150, 1, 0x1p-149f},
    {"positive zero plus negative zero", 1e-9, 0, -0.0f},
    {"negative zero plus negative zero", 1e-9, -0.0f, -0.0f},
    {"lands on zero", 1, -0x1p-20f, 0x1p-20f},
    {"rounds to zero from above", Extended(1) - Extended(0x1p-60), -0x1p-126f, 0x1p-126f},
    {"rounds to a denormal", 1, -0x1.000002p-126f, 0x1p-126f},
    {"no time", 0, 300, 0.3f},
    {"no time on negative zero", 0, 5, -0.0f},
    {"backwards", -1e-9, 300, 1e-7f},
    {"tiny step", 0x1p-790, 1e30f, 0.5f},
    {"step too small for a double's product", 0x1p-801, 1e30f, 0.5f},
    {"huge step", 0x1p999, 1e-30f, 1},
    {"step too large for a double", 0x1p1001, 1e-30f, 1},
    {"to infinity", 1e30, 1e30f, 1},
    {"from infinity", 1, 1, INFINITY},
    {"NaN", 1, NAN, 1},
};

// Each crafted coordinate at places 0, 5, 15, 16 and 36 of a column of 37 (two whole
// vectors of 16 and a partial one), among ordinary ones stepped by the same time.
TEST_P(Kernel, CraftedCoordinatesAtEveryPlaceOfAVector) {
  auto gs = std::make_unique<GasState>();
  constexpr int Count = 37;
  for (const Crafted& c : CraftedCases) {
    for (const int place : {0, 5, 15, 16, 36}) {
      SCOPED_TRACE(std::string(c.name) + ", place " + std::to_string(place));
      gs->ParticleCount = Count;
      float x[Count], v[Count];
      for (int e = 0; e < Count; ++e) {
        x[e] = 1e-8f * float(e + 1);
        v[e] = 10.0f * float(e % 7) - 30;
      }
      x[place] = c.x, v[place] = c.v;
      for (int k = 0; k < 3; ++k)
        for (int e = 0; e < ParticleColumnLength; ++e) {
          gs->Particles.Pos(k)[e] = e < Count ? x[(e + k) % Count] : -7.0f;
          gs->Particles.Vel(k)[e] = e < Count ? v[(e + k) % Count] : 1.0f;
        }
      AdvanceWith(GetParam(), *gs, c.Dt);
      const SoftExtended dt = steporacle::Soft(c.Dt);
      for (int k = 0; k < 3; ++k)
        for (int e = 0; e < ParticleColumnLength; ++e) {
          const float want =
              e < Count ? steporacle::Reference(dt, v[(e + k) % Count], x[(e + k) % Count]) : -7.0f;
          ASSERT_TRUE(steporacle::Same(gs->Particles.Pos(k)[e], want))
              << "axis " << k << " entry " << e << ": " << gs->Particles.Pos(k)[e] << ", want "
              << want;
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AdvanceKernels, Kernel, ::testing::ValuesIn(AdvanceKernels),
                         [](const ::testing::TestParamInfo<AdvanceKernel>& info) {
                           return std::string(AdvanceKernelName(info.param));
                         });

// The kernel AdvanceParticles takes is one the processor has, and IDEALGAS_ADVANCE names it.
TEST(AdvanceKernels, TheChosenOneIsAvailable) {
  const AdvanceKernel chosen = ChosenAdvanceKernel();
  EXPECT_TRUE(AdvanceKernelAvailable(chosen));
  if (const char* name = std::getenv("IDEALGAS_ADVANCE")) {
    for (const AdvanceKernel k : AdvanceKernels) {
      if (AdvanceKernelName(k) == name && AdvanceKernelAvailable(k)) {
        EXPECT_EQ(chosen, k);
      }
    }
  }
}

}  // namespace
