// Thermal walls, holes and the pump: what each does to the molecules, drawn from the lab's
// own generator.  The draws are checked against the distributions they sample (with a
// fixed seed the sums are fixed numbers: the bounds are several standard errors wide).
#include "lab/Walls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "TestGas.h"

using namespace idealgas;

namespace {

std::unique_ptr<GasState> Gas(int count = 400) {
  auto gs = std::make_unique<GasState>();
  test::MakeGas(*gs, count, 0.032f, 3.6e-10f, 300, 100000, 11, 'A');
  return gs;
}

// R T / M, the variance of one velocity component at T.
double Variance(const GasState& gs, double t) {
  return double(GasConstant) * t / double(gs.MolarMass);
}

// A molecule sent back by a thermal wall at T has the flux distribution of a gas at T: its
// normal component the density v exp(-v^2 / 2 s^2) / s^2 (mean square 2 s^2, pointing into
// the box), the others normal of variance s^2; so its mean kinetic energy is 2 k T.
TEST(ThermalWall, SendsMoleculesBackWithTheFluxOfAGasAtItsTemperature) {
  for (const WallSide side : {WallSide::X0, WallSide::Y1, WallSide::Z1}) {
    SCOPED_TRACE(WallSideNames[int(side)]);
    auto gs = Gas();
    const double t = 500, s2 = Variance(*gs, t);
    const int axis = int(side) / 2, draws = 40000;
    const bool upper = int(side) % 2 == 1;
    double normal2 = 0, tangent2 = 0, tangent = 0, energy = 0;
    for (int n = 0; n < draws; ++n) {
      LeaveThermalWall(*gs, 1, side, Extended(t));
      const auto v = gs->Particles[1].Vel;
      ASSERT_TRUE(upper ? v[axis] < 0 : v[axis] > 0) << "out of the box";
      normal2 += double(v[axis]) * v[axis];
      for (int k = 0; k < 3; ++k)
        if (k != axis) {
          tangent += v[k];
          tangent2 += double(v[k]) * v[k];
        }
      energy += ParticleKineticEnergy(*gs, 1);
    }
    EXPECT_NEAR(normal2 / draws / (2 * s2), 1, 0.02);
    EXPECT_NEAR(tangent2 / (2.0 * draws) / s2, 1, 0.02);
    EXPECT_NEAR(tangent / (2.0 * draws) / std::sqrt(s2), 0, 0.02);
    // 2 k T per molecule, k = R / N_A: in R T / M and the molecule's mass, 2 s^2 M / N_A.
    const double mass = double(gs->MolarMass) / double(Avogadro);
    EXPECT_NEAR(energy / draws / (2 * s2 * mass), 1, 0.02);
  }
}

// The heat a wall gives is the energy after the molecule left it minus that before.
TEST(ThermalWall, ReturnsTheEnergyItGave) {
  auto gs = Gas();
  const double before = ParticleKineticEnergy(*gs, 7);
  const double given = LeaveThermalWall(*gs, 7, WallSide::X1, Extended(50));
  EXPECT_DOUBLE_EQ(given, ParticleKineticEnergy(*gs, 7) - before);
  EXPECT_LT(given, 0);  // a cold wall takes energy from a molecule at 300 K (most draws)
}

// The draws are the generator's: the same seed, the same velocities to the bit; and the
// seed comes from the gas, so the same gas draws the same.
TEST(ThermalWall, DrawsAreRepeatable) {
  auto a = Gas(), b = Gas();
  for (int n = 0; n < 50; ++n) {
    LeaveThermalWall(*a, 3, WallSide::Z0, Extended(300));
    LeaveThermalWall(*b, 3, WallSide::Z0, Extended(300));
  }
  EXPECT_TRUE(SameParticleBits(a->Particles[3], b->Particles[3]));
  EXPECT_TRUE(a->Lab.Seeded);
}

TEST(Walls, SideOfAWallEvent) {
  auto gs = Gas();
  gs->Particles[1].Vel[0] = 5;
  gs->Particles[1].Vel[1] = -5;
  gs->Particles[1].Vel[2] = 5;
  EXPECT_EQ(SideOfWallEvent(*gs, 1, -1), WallSide::X1);
  EXPECT_EQ(SideOfWallEvent(*gs, 1, -2), WallSide::Y0);
  EXPECT_EQ(SideOfWallEvent(*gs, 1, -3), WallSide::Z1);
  gs->Particles[1].Vel[2] = -5;  // caught up by the top wall moving in
  EXPECT_EQ(SideOfWallEvent(*gs, 1, -int(PistonAxis)), WallSide::Z1);
}

// A hole of area A is the centred square of side sqrt(A) E on its wall; on the top wall
// of a box a piston flattened, the extents of x and y; on a side wall, the height too.
TEST(Walls, HoleIsTheCentredSquare) {
  auto gs = Gas();
  const double e = double(gs->BoxEdge);
  gs->Lab.Shaped = true;
  gs->Lab.Height = gs->BoxEdge / 2;
  gs->Lab.HoleFraction[int(WallSide::Z0)] = Extended(0.25);  // side e / 2 around e / 2
  gs->Lab.HoleFraction[int(WallSide::X1)] = Extended(0.04);  // 0.2 e by 0.2 e / 2
  const struct {
    WallSide side;
    double x, y, z;  // in box edges
    bool in;
  } cases[] = {
      {WallSide::Z0, 0.5, 0.5, 0, true},   {WallSide::Z0, 0.74, 0.26, 0, true},
      {WallSide::Z0, 0.76, 0.5, 0, false}, {WallSide::Z0, 0.5, 0.24, 0, false},
      {WallSide::X1, 1, 0.5, 0.25, true},  {WallSide::X1, 1, 0.59, 0.25, true},
      {WallSide::X1, 1, 0.5, 0.30, false}, {WallSide::X1, 1, 0.5, 0.26, true},
      {WallSide::Y0, 0.5, 0, 0.25, false},  // no hole there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << WallSideNames[int(c.side)] << " " << c.x << " " << c.y << " " << c.z);
    gs->Particles[1].Pos[0] = float(c.x * e);
    gs->Particles[1].Pos[1] = float(c.y * e);
    gs->Particles[1].Pos[2] = float(c.z * e);
    EXPECT_EQ(InHole(*gs, 1, c.side), c.in);
  }
}

TEST(Walls, RemoveParticleMovesTheLastIntoItsPlace) {
  auto gs = Gas(10);
  const Particle last = gs->Particles[10];
  RemoveParticle(*gs, 4);
  EXPECT_EQ(gs->ParticleCount, 9);
  EXPECT_TRUE(SameParticleBits(gs->Particles[4], last));
  RemoveParticle(*gs, 9);  // the last itself
  EXPECT_EQ(gs->ParticleCount, 8);
}

// The pump places molecules inside the box, a diameter or more from every centre, with
// Maxwell's velocities at its temperature; a pump beyond the box's room leaves the gas as
// it was.
TEST(Pump, AddsMoleculesAtFreePlacesWithMaxwellVelocities) {
  auto gs = Gas(100);
  const double t = 900, s2 = Variance(*gs, t);
  ASSERT_TRUE(PumpMolecules(*gs, 2000, Extended(t)));
  ASSERT_EQ(gs->ParticleCount, 2100);
  double square = 0;
  const double d = gs->Diameter;
  for (int i = 101; i <= 2100; ++i) {
    const Particle& p = gs->Particles[i];
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(p.Pos[k], 0);
      EXPECT_LE(p.Pos[k], double(BoxExtent(*gs, k)));
      square += double(p.Vel[k]) * p.Vel[k];
    }
    for (int j = 1; j < i; j += 37) {  // a sample of the others
      double r2 = 0;
      for (int k = 0; k < 3; ++k) r2 += std::pow(double(p.Pos[k]) - gs->Particles[j].Pos[k], 2);
      EXPECT_GE(r2, d * d * (1 - 1e-6));
    }
  }
  EXPECT_NEAR(square / (3.0 * 2000) / s2, 1, 0.04);
}

TEST(Pump, RefusesWhatTheBoxCannotHold) {
  auto gs = Gas(2000);
  const auto before = std::make_unique<GasState>(*gs);
  EXPECT_FALSE(PumpMolecules(*gs, 601, Extended(300)));  // beyond 2600
  EXPECT_EQ(gs->ParticleCount, 2000);
  EXPECT_EQ(0, std::memcmp(&gs->Particles, &before->Particles, sizeof gs->Particles));
  EXPECT_EQ(0, std::memcmp(&gs->Lab.Random, &before->Lab.Random, sizeof(RandomGenerator)));
}

// A box with no room left: spheres a box edge wide leave no free place.
TEST(Pump, FindsNoPlaceInAFullBox) {
  auto gs = Gas(20);
  gs->Diameter = float(gs->BoxEdge);
  const int count = gs->ParticleCount;
  const Particle first = gs->Particles[1];
  const RandomGenerator rng = gs->Lab.Random;
  gs->Lab.Seeded = true;
  EXPECT_FALSE(PumpMolecules(*gs, 5, Extended(300)));
  EXPECT_EQ(gs->ParticleCount, count);
  EXPECT_TRUE(SameParticleBits(gs->Particles[1], first));
  EXPECT_EQ(0, std::memcmp(&gs->Lab.Random, &rng, sizeof rng));
}

}  // namespace
