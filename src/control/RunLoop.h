// The run loop (one collision event per pass) and the command keys.
#pragma once
#include "charts/EnergyBins.h"
#include "control/Program.h"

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
// The same, each with a chart cache of its own for this one call.
void RedrawCharts(const GasState& gs, Canvas& cv);
void HandleKeys(GasState& gs, Services& sv);
void ScaleUp(GasState& gs, Canvas& cv);
void ScaleDown(GasState& gs, Canvas& cv);
// Counts one finished event; the 32-bit counters stop at their largest value.
void CountEvent(GasState& gs, bool pairEvent);

}  // namespace idealgas
