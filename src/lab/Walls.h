// What a wall that is more than a mirror does to the molecule that reaches it: a thermal
// wall sends it back with a velocity drawn for its temperature, a hole lets it out; and
// the pump, which brings molecules in.  Pure: the run's owner calls these and brings the
// search, the bins and the measurements up to date after them.
//
// Every number drawn comes from gs.Lab.Random and is worked out in the extended type
// (Log and Sqrt of numeric/Extended.h), each velocity component and coordinate rounded to
// float as every stored one is: the same draw on every processor.
#pragma once

#include "model/GasState.h"

namespace idealgas {

// The wall of a wall event (PartnerCode < 0) of particle i, before it is carried out: the
// upper wall of axis k if the particle moves to it (v_k > 0), else the lower; the moving
// top wall for PistonAxis.
WallSide SideOfWallEvent(const GasState& gs, int i, int partnerCode);

// Seeds gs.Lab.Random from the gas as it is (its particles and their count) unless it is
// seeded already.
void SeedLabRandom(GasState& gs);

// A uniformly distributed number in (0, 1), never 0 or 1: (m + 1/2) 2^-63 for 63 random
// bits m, exact in the extended type.
Extended UniformOpen(RandomGenerator& rng);
// A normally distributed number of mean 0 and variance 1: Leva's ratio of uniforms, whose
// quadratic bounds decide all but about one draw in a hundred without a logarithm (the
// rest by Log), so that a thermal wall costs the run little.
Extended Normal(RandomGenerator& rng);

// Particle i leaves thermal wall `side` (temperature T > 0 K) with a velocity of the flux
// of a gas at T through the wall: normal component |v_n| into the box with the density
// proportional to v_n exp(-M v_n^2 / 2RT) (Rayleigh's: the length of a pair of normal
// numbers of variance R T / M), the two others normal of variance R T / M, in the frame of
// the wall (the moving top wall's speed added to v_z).
// Returns the kinetic energy the wall gave, J (after minus before, as TotalKineticEnergy
// sums it).
double LeaveThermalWall(GasState& gs, int i, WallSide side, Extended T);

// Whether particle i, on wall `side`, is within the wall's centred square hole of
// gs.Lab.HoleFraction[side] times its area: on each of the other two axes
// |x - E/2| <= sqrt(A) E / 2 with E that axis's extent.
bool InHole(const GasState& gs, int i, WallSide side);

// The kinetic energy of particle i in joules, in double as TotalKineticEnergy sums it.
double ParticleKineticEnergy(const GasState& gs, int i);

// Takes particle i out of the box: particle N takes its place, N falls by one.
void RemoveParticle(GasState& gs, int i);

// Adds `count` molecules at temperature T (K) at random places of the box, each at least
// a diameter from every centre already in it, with velocities of the Maxwell distribution
// at T.  False (and the gas as it was) when the box would hold more than MaxParticles or no
// free place was found for one of them in MaxPumpTries draws.
constexpr int MaxPumpTries = 1000;
bool PumpMolecules(GasState& gs, int count, Extended T);

}  // namespace idealgas
