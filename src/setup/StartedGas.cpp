/*
 * Brings a GasState to the start of a run: defaults first, then the answers, then the box and the
 * particles. The setup dialog writes its answers itself and needs only the StartGas that takes no
 * GasChoice; the other two overloads do the whole sequence and end in that one.
 */
#include "setup/StartedGas.h"

#include "model/InitialConditions.h"

namespace idealgas {

void ResetState(GasState& gs) {
  gs.SimTime = 0.0;
  gs.PairCollisions = 0;
  gs.EventCount = 0;
  gs.CurrentScale = 8.0f;
  gs.AverageScale = 24.0f;
  gs.CurrentBinsPerJoule = 1e21f;
  gs.AverageBinsPerJoule = 3e21f;
  gs.ShowParticleEnergies = false;
  gs.AverageHistogram.fill(0);
  gs.AverageSamples = 0;
  gs.QuitProgram = false;
  gs.StopRun = false;
  gs.AveragingOn = false;
  gs.OutputOn = true;
  gs.TheoryOn = true;
  // Not a digit, so it cannot be taken for a slot's character.
  gs.SlotChar = '?';
  gs.Lab = LabState{};  // a plain cube, the experiments at rest
}

// At most one flag is set; a lower-case letter clears all three.
void SetDistribution(GasState& gs, char key) {
  gs.DistFlat = key == 'A';
  gs.DistLinear = key == 'B';
  gs.DistQuadratic = key == 'C';
}

void StartGas(GasState& gs, RandomGenerator& rng) {
  // The box comes first, since the particles are placed in it.
  ComputeBox(gs);
  InitVelocities(gs, rng);
}

void StartGas(GasState& gs, const GasChoice& choice, RandomGenerator& rng) {
  ResetState(gs);
  gs.MolarMass = choice.MolarMass;
  gs.Diameter = choice.Diameter;
  gs.GasName = choice.GasName;
  gs.Temperature = int16_t(choice.Temperature);
  gs.ParticleCount = int16_t(choice.ParticleCount);
  gs.Pressure = choice.Pressure;
  SetDistribution(gs, choice.Distribution);
  StartGas(gs, rng);
}

void StartGas(GasState& gs, const GasChoice& choice, uint64_t seed) {
  // A fresh generator for each call, so equal choices and seeds draw the same numbers.
  RandomGenerator rng;
  SeedRandom(rng, seed);
  StartGas(gs, choice, rng);
}

}  // namespace idealgas
