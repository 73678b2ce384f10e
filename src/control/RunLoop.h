// The run loop (one collision event per pass) and the command keys.
#pragma once
#include "charts/EnergyBins.h"
#include "control/Program.h"
#include "dynamics/EventSearch.h"
#include "dynamics/Prediction.h"

namespace idealgas {

// Runs the gas event by event until a key sets StopRun.
void RunSimulation(GasState& gs, Services& sv);
// Draws the whole chart area and the three counters for the current state.
void RedrawCharts(const GasState& gs, Canvas& cv, ChartCache& cc);
// Acts on every waiting key, in the order typed.
void HandleKeys(GasState& gs, Services& sv, ChartCache& cc);
// Enlarge / reduce both histogram scales by 6/5 (within limits), then redraw both charts.
void ScaleUp(GasState& gs, Canvas& cv, ChartCache& cc);
void ScaleDown(GasState& gs, Canvas& cv, ChartCache& cc);
// Counts one finished event; the 32-bit counters stop at their largest value.
void CountEvent(GasState& gs, bool pairEvent);

// The two halves of a pass of the run loop, with the keys between them.
// First: finds the next event (with the pruned search, or the full scan when search is
// null), moves the gas to it, carries it out and re-bins the particles it changed;
// false when there is no event (then nothing has changed).
bool CarryOutNextEvent(GasState& gs, EventSearch* search, ChartCache& cc, Event& ev);
// Then: counts the event, adds to the average while averaging, and while OutputOn
// redraws what it changed (after a pair event the charts) and the time and wall count.
void FinishEvent(GasState& gs, ChartCache& cc, Canvas& cv, const Event& ev);

}  // namespace idealgas
