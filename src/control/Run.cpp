#include "control/Run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dynamics/Execution.h"
#include "lab/Heat.h"
#include "lab/Walls.h"
#include "panel/Panel.h"

namespace idealgas {

namespace {

bool AnyLabWall(const GasState& gs) {
  if (gs.Lab.PistonSpeed != 0) return true;
  for (int s = 0; s < WallSides; ++s)
    if (gs.Lab.WallTemperature[size_t(s)] > 0 || gs.Lab.HoleFraction[size_t(s)] > 0) return true;
  return false;
}

}  // namespace

Run::~Run() {
  if (OwedTo && OwedTo->Owed.Debt == this) OwedTo->Owed.Debt = nullptr;
}

void Run::Forget(const OwedDrawing& owed) {
  if (OwedTo && &OwedTo->Owed == &owed) OwedTo = nullptr;
}

void SettleScreen(Run& run) {
  if (run.OwedTo) run.OwedTo->Settle();
}

void Run::Pay(Canvas& cv) {
  OwedPicture& o = Owed;
  if (!OwedGas) return;
  const GasState& gs = *OwedGas;
  // In the order of a pass's drawing: the pair count and the charts, the time and the
  // wall count (after a piston's stop, the time last).
  if (o.Pairs) ShowPairCount(cv, o.PairCollisions);
  if (o.Charts) {
    if (o.ParticleView) {
      DrawParticleEnergies(gs, o.Energy.data(), cv);
    } else {
      DrawCurrentHistogram(gs, Charts, o.Current.data(), cv);
      if (o.Averaging) DrawAverageHistogram(gs, Charts, o.Average.data(), o.AverageSamples, cv);
    }
  }
  if (o.Walls && o.TimeLast) ShowWallCount(cv, o.EventCount, o.PairCollisions);
  if (o.Time) ShowTime(cv, o.SimTime);
  if (o.Walls && !o.TimeLast) ShowWallCount(cv, o.EventCount, o.PairCollisions);
  o.Time = o.Walls = o.Pairs = o.Charts = false;
}

void ParticlesChanged(Run& run, const GasState& gs) {
  SettleScreen(run);  // the owed picture was drawn from the particles as they were
  run.LabWalls = AnyLabWall(gs);
  if (run.Pruned) PrepareEventSearch(run.Search, gs);
  RebuildEnergyBins(gs, run.Charts.Bins);
  StartMeasuring(run.Measure, gs);
  // What the screen showed was drawn from other particles: paint each histogram whole.
  run.Charts.CurrentPainted.Screen = nullptr;
  run.Charts.AveragePainted.Screen = nullptr;
}

namespace {

// ParticlesChanged, the sums that run on over the fresh start of the measuring kept.
void Restart(Run& run, const GasState& gs) {
  const double heatIn = run.Measure.HeatIn;
  ParticlesChanged(run, gs);
  run.Measure.HeatIn = heatIn;
}

// The top wall has come to its target: at rest there, the search prepared for the box.
void StopPiston(Run& run, GasState& gs) {
  gs.Lab.Height = gs.Lab.PistonTarget;
  gs.Lab.PistonSpeed = 0;
  Restart(run, gs);
}

// The time until the moving top wall reaches its target, s (extended, as the events').
Extended PistonTime(const GasState& gs) {
  const Extended t = (gs.Lab.PistonTarget - gs.Lab.Height) / gs.Lab.PistonSpeed;
  return t > 0 ? t : Extended(0);
}

}  // namespace

void HeatGas(Run& run, GasState& gs, Extended factor) {
  SettleScreen(run);  // before the gas changes under the owed picture
  const double before = TotalKineticEnergy(gs);
  Heat(gs, factor);
  run.Measure.HeatIn += TotalKineticEnergy(gs) - before;
  Restart(run, gs);
}

const char* LabRefusalText(LabRefusal why) {
  switch (why) {
    case LabRefusal::None: return "";
    case LabRefusal::NoGas: return "there is no molecule in the box";
    case LabRefusal::HeatTooHot:
      return "the heated speeds would pass 1e15 m/s, beyond what a stored state may hold";
    case LabRefusal::PumpFull: return "the box holds at most 2600 molecules";
    case LabRefusal::PumpNoRoom: return "no free place was found for a new molecule";
  }
  return "";
}

LabRefusal RunExperiment(Run& run, GasState& gs, const LabCommand& cmd) {
  SettleScreen(run);  // before the gas changes under the owed picture
  LabState& lab = gs.Lab;
  switch (cmd.kind) {
    case LabCommand::Heat: {
      if (gs.ParticleCount < 1) return LabRefusal::NoGas;
      const double root = std::sqrt(double(cmd.A));
      for (int i = 1; i <= gs.ParticleCount; ++i)
        for (float v : gs.Particles[size_t(i)].Vel)
          if (!(std::fabs(double(v)) * root <= LargestHeatedSpeed)) return LabRefusal::HeatTooHot;
      HeatGas(run, gs, cmd.A);
      return LabRefusal::None;
    }
    case LabCommand::Wall:
      lab.WallTemperature[size_t(cmd.Side)] = cmd.Off ? Extended(0) : cmd.A;
      Restart(run, gs);
      return LabRefusal::None;
    case LabCommand::Hole:
      lab.HoleFraction[size_t(cmd.Side)] = cmd.A;
      Restart(run, gs);
      return LabRefusal::None;
    case LabCommand::Piston: {
      if (!lab.Shaped) {
        lab.Shaped = true;
        lab.Height = gs.BoxEdge;
      }
      const Extended target = cmd.A * gs.BoxEdge;
      // Where the journey begins: the gas beside which its adiabat and isotherm are drawn.
      const GasFigures before = Figures(run.Measure, gs);
      lab.JourneyVolume = double(BoxVolume(gs));
      lab.JourneyTemperature = before.TKineticK;
      const double ideal = gs.ParticleCount * Boltzmann() * before.TKineticK / lab.JourneyVolume;
      lab.JourneyPressure = std::isfinite(before.PWallPa) ? before.PWallPa : ideal;
      lab.PistonTarget = target;
      lab.PistonSpeed = target > lab.Height ? cmd.B : target < lab.Height ? -cmd.B : Extended(0);
      Restart(run, gs);
      return LabRefusal::None;
    }
    case LabCommand::Pump: {
      const int count = int(cmd.A);
      if (gs.ParticleCount + count > MaxParticles) return LabRefusal::PumpFull;
      if (!PumpMolecules(gs, count, cmd.B)) return LabRefusal::PumpNoRoom;
      lab.Pumped += count;
      Restart(run, gs);
      return LabRefusal::None;
    }
  }
  return LabRefusal::None;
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
  // A moving piston that reaches its target first: that is the next event.
  if (gs.Lab.PistonSpeed != 0) {
    const Extended stop = PistonTime(gs);
    if (ev.EventTime < 0 || stop <= ev.EventTime) {
      ev.EventTime = stop;
      ev.FirstIndex = 0;
      ev.PartnerCode = PistonStops;
    }
  }
  return ev.EventTime >= 0;
}

bool CarryOutNextEvent(Run& run, GasState& gs, Event& ev) {
  if (!FindEvent(run, gs, ev)) return false;
  CarryOutEvent(run, gs, ev);
  return true;
}

namespace {

// A wall event on a wall that is more than a mirror: true when it was carried out here.
bool CarryOutLabWall(Run& run, GasState& gs, const Event& ev) {
  const int i = ev.FirstIndex;
  const WallSide side = SideOfWallEvent(gs, i, ev.PartnerCode);
  LabState& lab = gs.Lab;
  const size_t s = size_t(side);
  const int axis = int(side) / 2;
  if (lab.HoleFraction[s] > 0 && InHole(gs, i, side)) {
    const int last = gs.ParticleCount;
    if (run.Measuring) NoteEscape(run.Measure, gs, i, last);
    SettleScreen(run);  // the owed picture counts the molecule still
    RemoveParticle(gs, i);
    ++lab.Escaped;
    // Indices changed: the search and the bins afresh, the histograms painted whole.
    if (run.Pruned) PrepareEventSearch(run.Search, gs);
    RebuildEnergyBins(gs, run.Charts.Bins);
    run.Charts.CurrentPainted.Screen = nullptr;
    run.Charts.AveragePainted.Screen = nullptr;
    return true;
  }
  const bool thermal = lab.WallTemperature[s] > 0;
  if (!thermal && ev.PartnerCode != -PistonAxis) return false;
  const double mass = double(gs.MolarMass) / double(Avogadro);
  const double normalBefore = gs.Particles[size_t(i)].Vel[axis];
  if (thermal) {
    lab.WallHeat[s] += LeaveThermalWall(gs, i, side, lab.WallTemperature[s]);
  } else {
    const double before = ParticleKineticEnergy(gs, i);
    ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
    lab.PistonWork += ParticleKineticEnergy(gs, i) - before;
  }
  const double normalAfter = gs.Particles[size_t(i)].Vel[axis];
  if (run.Pruned) NoteEventResolved(run.Search, gs, ev);
  RefreshEnergyBins(gs, run.Charts.Bins, ev.FirstIndex, ev.PartnerCode);
  if (run.Measuring)
    NoteWallEvent(run.Measure, gs, i, mass * std::fabs(normalBefore - normalAfter));
  return true;
}

}  // namespace

void CarryOutEvent(Run& run, GasState& gs, const Event& ev) {
  AdvanceParticles(gs, ev.EventTime);
  gs.SimTime = gs.SimTime + ev.EventTime;
  if (gs.Lab.PistonSpeed != 0) {
    gs.Lab.Height = gs.Lab.Height + gs.Lab.PistonSpeed * ev.EventTime;
    if (ev.PartnerCode == PistonStops) {
      if (run.Measuring) NoteTime(run.Measure, gs);
      StopPiston(run, gs);
      return;
    }
  }
  if (ev.PartnerCode < 0 && run.LabWalls && CarryOutLabWall(run, gs, ev)) return;
  ResolveEvent(gs, ev.FirstIndex, ev.PartnerCode);
  if (run.Pruned) NoteEventResolved(run.Search, gs, ev);
  RefreshEnergyBins(gs, run.Charts.Bins, ev.FirstIndex, ev.PartnerCode);
  if (run.Measuring) NoteEvent(run.Measure, gs, ev.FirstIndex, ev.PartnerCode);
}

namespace {

// Notes in run.Owed what FinishEvent draws after this event, as it is now, and leaves
// the debt with cv.
void Owe(Run& run, const GasState& gs, Canvas& cv, bool pairEvent, bool pistonStop) {
  if (run.OwedTo != &cv) {
    SettleScreen(run);  // a debt to another canvas first
    run.OwedTo = &cv;
  }
  if (cv.Owed.Debt != &run) cv.Settle();  // and another's debt to this one
  run.OwedGas = &gs;
  OwedPicture& o = run.Owed;
  o.Time = true;
  o.SimTime = gs.SimTime;
  o.TimeLast = pistonStop;
  if (!pistonStop) {
    o.Walls = true;
    o.EventCount = gs.EventCount;
    o.PairCollisions = gs.PairCollisions;
  }
  if (pairEvent) {
    o.Pairs = o.Charts = true;
    o.ParticleView = gs.ShowParticleEnergies;
    o.Averaging = gs.AveragingOn;
    ChartCache& cc = run.Charts;
    EnsureEnergyBins(gs, cc.Bins);
    if (o.ParticleView) {
      // More particles than bars: the view shows a message, and no energy.
      const int n = gs.ParticleCount <= chartpaint::MostParticleBars ? gs.ParticleCount : 0;
      std::copy_n(cc.Bins.Energy.begin() + 1, n, o.Energy.begin() + 1);
    } else {
      o.Current = cc.Bins.CurrentCount;
      if (o.Averaging) {
        o.Average = gs.AverageHistogram;
        o.AverageSamples = gs.AverageSamples;
      }
    }
  }
  cv.Owed.Debt = &run;
}

}  // namespace

void FinishEvent(Run& run, GasState& gs, Canvas& cv, const Event& ev) {
  ChartCache& cc = run.Charts;
  const bool pairEvent = ev.PartnerCode > 0;
  // The piston's stop is no collision: nothing to count or draw but the clock.
  if (ev.PartnerCode == PistonStops) {
    if (!gs.OutputOn) return;
    if (run.DrawEveryEvent)
      ShowSimTime(gs, cv);
    else
      Owe(run, gs, cv, false, true);
    return;
  }
  CountEvent(gs, pairEvent);
  if (gs.AveragingOn) AccumulateAverage(gs, cc);
  if (!gs.OutputOn) return;
  if (!run.DrawEveryEvent) {
    Owe(run, gs, cv, pairEvent, false);
    return;
  }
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
