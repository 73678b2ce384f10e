// A run in words, for a reader that cannot see the screen (the page's live region): what
// the panel counts and what the box view measures, with the labels the screens give them.
#pragma once
#include <string>

#include "control/Run.h"
#include "model/GasState.h"

namespace idealgas {

// In code page 437, one line each (ended by '\n'), in the language of gs: the panel's three
// counters (collisions with the wall, between particles, the simulated time as the panel
// shows it), then each row of the box view's table of measurements: its name, the value
// measured and, after the table's head of that column, the value set or the theory's.
std::string RunReport(const GasState& gs, const Run& run);

}  // namespace idealgas
