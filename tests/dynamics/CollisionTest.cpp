// Collision times of pairs and walls, the choice of the next event, and the
// velocity changes of a collision; then a small gas run that must keep the
// conservation laws of elastic hard spheres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "dynamics/Execution.h"
#include "dynamics/DoubleStepOracle.h"
#include "dynamics/Prediction.h"
#include "TestGas.h"
#include "TestExtended.h"

using namespace idealgas;

namespace {

Particle P(float x, float y, float z, float u = 0, float v = 0, float w = 0) {
  return Particle{{x, y, z}, {u, v, w}};
}

constexpr float Oxygen = 3e-10f;  // m, the diameter used in most cases

struct PairCase {
  const char* name;
  Particle a, b;
  Extended expected;  // s; -1 for none, otherwise compared to float rounding
};

TEST(PairCollisionTime, Cases) {
  const PairCase cases[] = {
      {"head-on", P(0, 0, 0, 500), P(1e-9f, 0, 0, -500), X(7e-13L)},
      {"moving apart", P(0, 0, 0, -500), P(1e-9f, 0, 0, 500), -1},
      {"apart however far", P(0, 0, 0, -1), P(1, 0, 0, 1e-3f), -1},
      {"equal velocities", P(0, 0, 0, 300, 20, 1), P(1e-9f, 0, 0, 300, 20, 1), -1},
      {"both at rest", P(0, 0, 0), P(2e-10f, 0, 0), -1},
      {"overlapping and approaching", P(0, 0, 0, 500), P(1e-10f, 0, 0, -500), -1},
      {"closest approach wider than d", P(0, 0, 0, 500), P(1e-9f, 4e-10f, 0, -500), -1},
      {"grazing from above", P(0, 2e-10f, 0, 400), P(1e-9f, 0, 0),
       (X(1e-9L) - X(2.2360679774997896964e-10L)) / 400},
      {"at contact, approaching", P(0, 0, 0, 500), P(Oxygen, 0, 0, -500), 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Extended t = PairCollisionTime(c.a, c.b, Oxygen);
    if (c.expected < 0) {
      EXPECT_EQ(t, X(-1.0L));
    } else if (c.expected == 0) {
      EXPECT_GE(t, 0);
      EXPECT_LT(t, X(1e-20L));
    } else {
      EXPECT_EQ(t, Extended(float(t))) << "a pair time is a float";
      EXPECT_NEAR(double(t / c.expected), 1.0, 1e-5);
    }
  }
}

// The exchange of A and B swaps the sign of every difference: the time stays.
TEST(PairCollisionTime, SymmetricInThePair) {
  const Particle a = P(1e-9f, 2e-9f, 3e-9f, 310, -20, 45),
                 b = P(2e-9f, 2.1e-9f, 3.1e-9f, -100, -20, 45);
  EXPECT_GT(PairCollisionTime(a, b, Oxygen), 0);
  EXPECT_EQ(PairCollisionTime(a, b, Oxygen), PairCollisionTime(b, a, Oxygen));
}

struct WallCase {
  const char* name;
  Particle p;
  Extended time;  // s, exact
  int axis;       // 0: the axis must stay unwritten
};

TEST(WallCollisionTime, Cases) {
  const Extended edge = X(4e-8L);
  const WallCase cases[] = {
      {"at rest", P(1e-8f, 1e-8f, 1e-8f), -1, 0},
      {"towards the far wall", P(1e-8f, 2e-8f, 2e-8f, 400), (edge - 1e-8f) / 400, 1},
      {"towards the wall at 0", P(1e-8f, 2e-8f, 2e-8f, -400), (0 - Extended(1e-8f)) / -400, 1},
      {"only z moves", P(2e-8f, 2e-8f, 3e-8f, 0, 0, 250), (edge - 3e-8f) / 250, 3},
      {"into an edge", P(2e-8f, 2e-8f, 1e-8f, 500, 500), (edge - 2e-8f) / 500, 1},
      {"into a corner", P(1e-8f, 1e-8f, 1e-8f, -300, -300, -300), (0 - Extended(1e-8f)) / -300, 1},
      {"beyond x, leaving", P(-1e-12f, 2e-8f, 2e-8f, -10, 300), 0, 1},
      {"beyond x and z, leaving", P(-1e-12f, 2e-8f, 5e-8f, -10, 300, 7), 0, 3},
      {"beyond x, a later axis cannot displace the 0", P(-1e-12f, 3.9e-8f, 2e-8f, -10, 3e9f), 0, 1},
      {"on the plane, leaving: that axis gives nothing", P(0, 2e-8f, 2e-8f, -10, 200),
       (edge - 2e-8f) / 200, 2},
      {"beyond x but returning", P(-1e-12f, 2e-8f, 2e-8f, 10), (edge - Extended(-1e-12f)) / 10, 1},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t axis = 0;
    const Extended t = WallCollisionTime(c.p, edge, axis);
    EXPECT_EQ(t, c.time);
    EXPECT_EQ(axis, c.axis);
  }
}

GasState Box(Extended edge, float diameter) {
  GasState gs;
  gs.BoxEdge = edge;
  gs.Diameter = diameter;
  return gs;
}

TEST(FindNextEvent, OneParticleHasOnlyWalls) {
  GasState gs = Box(X(4e-8L), Oxygen);
  gs.ParticleCount = 1;
  gs.Particles[1] = P(1e-8f, 2e-8f, 3e-8f, 100, 0, 300);
  Event ev;
  FindNextEvent(gs, ev);
  EXPECT_EQ(ev.EventTime, (X(4e-8L) - 3e-8f) / 300);
  EXPECT_EQ(ev.FirstIndex, 1);
  EXPECT_EQ(ev.PartnerCode, -3);
}

TEST(FindNextEvent, NoEventLeavesTheIndicesUnwritten) {
  GasState gs = Box(X(4e-8L), Oxygen);
  gs.ParticleCount = 3;
  gs.Particles[1] = P(1e-8f, 1e-8f, 1e-8f);
  gs.Particles[2] = P(2e-8f, 1e-8f, 1e-8f);
  gs.Particles[3] = P(0, 1e-8f, 1e-8f, -5);  // on the plane, leaving
  Event ev;
  ev.FirstIndex = 77;
  ev.PartnerCode = 88;
  FindNextEvent(gs, ev);
  EXPECT_EQ(ev.EventTime, X(-1.0L));
  EXPECT_EQ(ev.FirstIndex, 77);
  EXPECT_EQ(ev.PartnerCode, 88);
}

// A pair time and a wall time equal to the bit: the pair is found first and
// kept, even when the wall particle has the lower index.
TEST(FindNextEvent, PairBeatsAnEqualWallTime) {
  const Particle a = P(1e-9f, 5e-9f, 5e-9f, 500), b = P(2e-9f, 5e-9f, 5e-9f, -500);
  const Extended pair = PairCollisionTime(a, b, Oxygen);
  ASSERT_GT(pair, 0);
  // The first particle reaches the far x wall after exactly `pair`.
  GasState gs = Box(Extended(5e-9f) + pair, Oxygen);
  gs.ParticleCount = 3;
  gs.Particles[1] = P(5e-9f, 1e-9f, 1e-9f, 1);
  gs.Particles[2] = a;
  gs.Particles[3] = b;
  uint8_t axis = 0;
  ASSERT_EQ(WallCollisionTime(gs.Particles[1], gs.BoxEdge, axis), pair);
  Event ev;
  FindNextEvent(gs, ev);
  EXPECT_EQ(ev.EventTime, pair);
  EXPECT_EQ(ev.FirstIndex, 2);
  EXPECT_EQ(ev.PartnerCode, 3);
}

// Several centres outside the box at once: the lowest index is reflected first.
TEST(FindNextEvent, LowestIndexOutsideTheBoxFirst) {
  GasState gs = Box(X(4e-8L), Oxygen);
  gs.ParticleCount = 3;
  gs.Particles[1] = P(2e-8f, 2e-8f, 2e-8f, 100);
  gs.Particles[2] = P(2e-8f, 4.1e-8f, 2e-8f, 0, 10);
  gs.Particles[3] = P(-1e-9f, 2e-8f, 2e-8f, -10);
  Event ev;
  FindNextEvent(gs, ev);
  EXPECT_EQ(ev.EventTime, 0);
  EXPECT_EQ(ev.FirstIndex, 2);
  EXPECT_EQ(ev.PartnerCode, -2);
}

struct ExchangeCase {
  const char* name;
  Particle one, two;
  float v1[3], v2[3];  // velocities after the collision
};

TEST(ResolveEvent, PairExchangesTheNormalComponents) {
  const float d = 0.5f;  // a diameter that keeps the normals exact
  const ExchangeCase cases[] = {
      {"head-on along x", P(1, 1, 1, 300), P(1.5f, 1, 1, -300), {-300, 0, 0}, {300, 0, 0}},
      {"partner at rest", P(1, 1, 1, 300), P(1.5f, 1, 1), {0, 0, 0}, {300, 0, 0}},
      {"normal across the motion (s = 0)",
       P(1, 1, 1, 0, 250, -40),
       P(1.5f, 1, 1, 0, -20, 60),
       {0, 250, -40},
       {0, -20, 60}},
      {"along y, tangential part kept",
       P(1, 1, 1, 70, 200, 5),
       P(1, 1.5f, 1, 30, -100, 5),
       {70, -100, 5},
       {30, 200, 5}},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GasState gs = Box(4, d);
    gs.ParticleCount = 2;
    gs.Particles[1] = c.one;
    gs.Particles[2] = c.two;
    ResolveEvent(gs, 1, 2);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(gs.Particles[1].Vel[k], c.v1[k]) << k;
      EXPECT_EQ(gs.Particles[2].Vel[k], c.v2[k]) << k;
    }
    EXPECT_EQ(gs.Particles[1].Pos[0], c.one.Pos[0]);
  }
}

TEST(ResolveEvent, WallNegatesOneComponent) {
  GasState gs = Box(4, Oxygen);
  gs.ParticleCount = 1;
  const Particle before = P(1, 2, 3, 10, -20, 30);
  gs.Particles[1] = before;
  ResolveEvent(gs, 1, -2);
  EXPECT_EQ(gs.Particles[1].Vel[0], 10);
  EXPECT_EQ(gs.Particles[1].Vel[1], 20);
  EXPECT_EQ(gs.Particles[1].Vel[2], 30);
  ResolveEvent(gs, 1, -2);
  EXPECT_TRUE(SameParticleBits(gs.Particles[1], before));
  ResolveEvent(gs, 1, -6);  // no such wall: nothing changes
  EXPECT_TRUE(SameParticleBits(gs.Particles[1], before));
  // The moving top wall reflects in its own frame: v_z' = 2u - v_z, rounded to float.
  gs.Lab.PistonSpeed = Extended(-0.1);
  ResolveEvent(gs, 1, -int(PistonAxis));
  EXPECT_EQ(gs.Particles[1].Vel[2], float(2 * Extended(-0.1) - 30));
  EXPECT_EQ(gs.Particles[1].Vel[0], 10);
}

TEST(AdvanceParticles, ZeroLeavesEveryPositionAndFormsOneRounding) {
  GasState gs = Box(4, Oxygen);
  gs.ParticleCount = 2;
  gs.Particles[1] = P(0.1f, 0.2f, 0.3f, 1e-7f, -3, 7);
  gs.Particles[2] = P(1e-30f, 3.3f, 1, -1, 0, 1e30f);
  const auto before = gs.Particles;
  AdvanceParticles(gs, 0);
  EXPECT_EQ(0, std::memcmp(&gs.Particles, &before, sizeof before));
  gs.ParticleCount = 1;  // only particles in use move
  AdvanceParticles(gs, X(0.1L));
  EXPECT_EQ(gs.Particles[1].Pos[1], float(X(0.1L) * -3 + Extended(0.2f)));
  EXPECT_TRUE(SameParticleBits(gs.Particles[2], before[2]));
}

// A small gas, many thousand events: energy kept to float rounding, time
// always forward, and a centre found outside the box reflected
// before anything moves again.
TEST(GasRun, KeepsTheConservationLaws) {
  GasState gs;
  test::MakeGas(gs, 60, 9999999, 3.6e-10f, 12345);  // dense, so that pairs collide often

  auto energy = [&] {
    Extended e = 0;
    for (int i = 1; i <= gs.ParticleCount; ++i)
      for (int k = 0; k < 3; ++k) e += Extended(gs.Particles[i].Vel[k]) * gs.Particles[i].Vel[k];
    return e;
  };
  const Extended e0 = energy();

  int pairs = 0;
  Extended simTime = 0;
  Event ev;
  for (int n = 0; n < 8000; ++n) {
    FindNextEvent(gs, ev);
    ASSERT_GE(ev.EventTime, 0);
    for (int i = 1; i <= gs.ParticleCount; ++i) {
      for (int k = 0; k < 3; ++k) {
        const float x = gs.Particles[i].Pos[k];
        const float v = gs.Particles[i].Vel[k];
        const bool leaving = (x < 0 && v < 0) || (x > gs.BoxEdge && v > 0);
        if (leaving) {
          // The reflection comes at once, for this or a lower particle out of the box.
          ASSERT_EQ(ev.EventTime, 0) << "particle " << i << " left the box";
          ASSERT_LE(ev.FirstIndex, i);
        }
      }
    }
    AdvanceParticles(gs, ev.EventTime);
    simTime += ev.EventTime;
    ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
    if (ev.PartnerCode > 0) ++pairs;
  }
  EXPECT_GT(pairs, 1000);
  EXPECT_GT(simTime, 0);

  // Wall reflections keep the energy exactly; pair collisions change it only by
  // the contact distance's deviation from the diameter, which float positions
  // leave at some 1e-7 relative per collision.
  EXPECT_NEAR(double(energy() / e0), 1.0, 1e-3);
}

// A pair collision keeps the total momentum, and at exact contact the energy.
TEST(ResolveEvent, PairKeepsMomentumAndAtContactEnergy) {
  GasState gs = Box(4, 0.5f);
  gs.ParticleCount = 2;
  gs.Particles[1] = P(1, 1, 1, 300, 120, -7);
  gs.Particles[2] = P(1.3f, 1.4f, 1, -50, 10, 60);  // 0.5 apart: 0.3, 0.4, 0
  const Particle a = gs.Particles[1], b = gs.Particles[2];
  ResolveEvent(gs, 1, 2);
  Extended e0 = 0, e1 = 0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(double(gs.Particles[1].Vel[k]) + gs.Particles[2].Vel[k],
                double(a.Vel[k]) + b.Vel[k], 1e-4);
    e0 += Extended(a.Vel[k]) * a.Vel[k] + Extended(b.Vel[k]) * b.Vel[k];
    e1 += Extended(gs.Particles[1].Vel[k]) * gs.Particles[1].Vel[k] +
          Extended(gs.Particles[2].Vel[k]) * gs.Particles[2].Vel[k];
  }
  EXPECT_NEAR(double(e1 / e0), 1.0, 1e-6);
}

}  // namespace

// The double steps give the extended step's floats: gases, any bit patterns, and sums on
// and next to midpoints between floats (the long run takes 10^9 coordinates).
TEST(AdvanceParticlesInDoubles, GivesTheExtendedStep) {
  steporacle::Rng rng{2026};
  auto batch = std::make_unique<steporacle::Batch>();
  auto gs = std::make_unique<GasState>();
  int printed = 0;
  long wrong = 0, coordinates = 0;
  for (int round = 0; round < 150; ++round) {
    const int kind = round % 3;
    steporacle::MakeBatch(rng, kind, 1 + rng.Below(MaxParticles), *batch);
    wrong += steporacle::CompareBatch(*batch, *gs, printed);
    coordinates += 3 * batch->Count;
  }
  EXPECT_EQ(wrong, 0) << "of " << coordinates;
}
