// Carrying out an event: move every particle to it, then reflect at the wall or
// exchange the normal velocity components of the colliding pair.
#pragma once
#include <cstdint>
#include "model/GasState.h"

namespace idealgas {

// Pos[k] = Dt * Vel[k] + Pos[k] for every particle in use, rounded once.
void AdvanceParticles(GasState& gs, Extended Dt);
// Wall (PartnerCode < 0) or pair event.
void ResolveEvent(GasState& gs, int16_t FirstIndex, int16_t PartnerCode);

}  // namespace idealgas
