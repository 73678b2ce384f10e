// The run loop (one collision event per pass, control/Run.h) and the command keys.
#pragma once
#include "control/Program.h"
#include "control/Run.h"

namespace idealgas {

// Runs the gas event by event until a key sets StopRun.
void RunSimulation(GasState& gs, Services& sv);
// Draws the whole chart area and the three counters for the current state, from the
// run's kept energies and bins.
void RedrawCharts(const GasState& gs, Canvas& cv, Run& run);
// Acts on every waiting key, in the order typed; charts are redrawn from the run's cache.
void HandleKeys(GasState& gs, Services& sv, Run& run);
// Enlarge / reduce both histogram scales by 6/5 (within limits), then redraw both charts.
void ScaleUp(GasState& gs, Canvas& cv, Run& run);
void ScaleDown(GasState& gs, Canvas& cv, Run& run);

}  // namespace idealgas
