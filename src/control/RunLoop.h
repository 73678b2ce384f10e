// The run loop (one collision event per pass, control/Run.h) and the command keys.
#pragma once
#include <vector>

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

// The experiments a key or a button of the box view asks of the gas as it is, as the run
// loop hands them to RunExperiment one after the other:
//   Heat, Cool   heat 2, heat 0.5
//   PistonIn     piston 0.5 U, PistonOut piston 1 U: the top wall to half the start edge
//                or back to it at U = 1/50 of the rms speed of the set temperature (slow
//                beside the molecules, so that the gas follows it through its equilibria)
//   Walls        every wall thermal at the set temperature, or, when one is thermal,
//                every wall reflecting again
//   Hole         a hole of 1 % of wall x1 (a tenth of its edge across), or, when one is
//                open, every hole closed
//   Pump         a tenth of the molecules (at least one, at most as many as the box has
//                room for) at the set temperature
std::vector<LabCommand> ViewLabCommands(const GasState& gs, ViewAction action);

}  // namespace idealgas
