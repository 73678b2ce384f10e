#include "RunLoopRate.h"

#include <chrono>
#include <memory>

#include "control/Program.h"
#include "control/Run.h"
#include "model/InitialConditions.h"
#include "platform/Canvas.h"
#include "platform/Texts.h"
#include "setup/GasCatalogue.h"

namespace idealgas::bench {

GasState StartedGas(float molarMass, float diameter, std::string_view name, int temperature,
                    int count, int pressure) {
  GasState gs;
  ResetState(gs);
  gs.ParticleCount = int16_t(count);
  gs.Temperature = int16_t(temperature);
  gs.Pressure = pressure;
  gs.MolarMass = molarMass;
  gs.Diameter = diameter;
  gs.GasName = name;
  gs.DistFlat = true;
  gs.AveragingOn = true;
  RandomGenerator rng;
  SeedRandom(rng, 1234567);
  ComputeBox(gs);
  InitVelocities(gs, rng);
  return gs;
}

double RunLoopRate(int count, int pressure, long relaxEvents, double seconds, bool measuring) {
  using Clock = std::chrono::steady_clock;
  const int oxygen = 'B' - 'A';
  GasState gs = StartedGas(GasCatalogue[oxygen].MolarMass, GasCatalogue[oxygen].Diameter,
                           GermanTexts.GasNames[oxygen], 300, count, pressure);

  auto run = std::make_unique<Run>();
  run->Measuring = measuring;
  ParticlesChanged(*run, gs);
  Canvas unused;  // output is off: never drawn on
  Event ev;
  for (long e = 0; e < relaxEvents && CarryOutNextEvent(*run, gs, ev); ++e)
    FinishEvent(*run, gs, unused, ev);
  long events = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (CarryOutNextEvent(*run, gs, ev)) {
    FinishEvent(*run, gs, unused, ev);
    if ((++events & 63) == 0 &&
        (elapsed = std::chrono::duration<double>(Clock::now() - start).count()) > seconds)
      break;
  }
  return elapsed > 0 ? events / elapsed : 0;
}

}  // namespace idealgas::bench
