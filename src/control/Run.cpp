#include "control/Run.h"

#include <cstdint>
#include <limits>

#include "dynamics/Execution.h"
#include "lab/Heat.h"
#include "panel/Panel.h"

namespace idealgas {

void ParticlesChanged(Run& run, const GasState& gs) {
  if (run.Pruned) PrepareEventSearch(run.Search, gs);
  RebuildEnergyBins(gs, run.Charts.Bins);
  StartMeasuring(run.Measure, gs);
  // What the screen showed was drawn from other particles: paint each histogram whole.
  run.Charts.CurrentPainted.Screen = nullptr;
  run.Charts.AveragePainted.Screen = nullptr;
}

void HeatGas(Run& run, GasState& gs, Extended factor) {
  const double before = TotalKineticEnergy(gs);
  Heat(gs, factor);
  const double heatIn = run.Measure.HeatIn + (TotalKineticEnergy(gs) - before);
  ParticlesChanged(run, gs);
  run.Measure.HeatIn = heatIn;
}

void CountEvent(GasState& gs, bool pairEvent) {
  // A fast machine reaches 2^31 events within hours.  The counters then stay at
  // their largest value together (the wall count stays right) while the gas runs on.
  if (gs.EventCount == std::numeric_limits<int32_t>::max()) return;
  ++gs.EventCount;
  if (pairEvent) ++gs.PairCollisions;
}

bool FindEvent(Run& run, const GasState& gs, Event& ev) {
  if (run.Pruned)
    FindNextEventPruned(run.Search, gs, ev);
  else
    FindNextEvent(gs, ev);
  return ev.EventTime >= 0;
}

bool CarryOutNextEvent(Run& run, GasState& gs, Event& ev) {
  if (!FindEvent(run, gs, ev)) return false;
  CarryOutEvent(run, gs, ev);
  return true;
}

void CarryOutEvent(Run& run, GasState& gs, const Event& ev) {
  AdvanceParticles(gs, ev.EventTime);
  gs.SimTime = gs.SimTime + ev.EventTime;
  ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
  if (run.Pruned) NoteEventResolved(run.Search, gs, ev);
  RefreshEnergyBins(gs, run.Charts.Bins, ev.FirstIndex, ev.PartnerCode);
  if (run.Measuring) NoteEvent(run.Measure, gs, ev.FirstIndex, ev.PartnerCode);
}

void FinishEvent(Run& run, GasState& gs, Canvas& cv, const Event& ev) {
  ChartCache& cc = run.Charts;
  const bool pairEvent = ev.PartnerCode > 0;
  CountEvent(gs, pairEvent);
  if (gs.AveragingOn) AccumulateAverage(gs, cc);
  if (!gs.OutputOn) return;
  if (pairEvent) {
    ShowPairCollisions(gs, cv);
    if (gs.ShowParticleEnergies) {
      DrawParticleEnergies(gs, cc, cv);
    } else {
      DrawCurrentHistogram(gs, cc, cv);
      if (gs.AveragingOn) DrawAverageHistogram(gs, cc, cv);
    }
  }
  ShowSimTime(gs, cv);
  ShowWallCollisions(gs, cv);
}

}  // namespace idealgas
