// The title screen and the questions for gas, temperature, particle count,
// pressure and initial distribution, or the load of a save slot.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include "model/GasState.h"
#include "model/Random.h"
#include "screen/Canvas.h"
#include "screen/Keyboard.h"
#include "slots/SlotRefusal.h"
#include "texts/Texts.h"

namespace idealgas {

// The user-defined gas's typed numbers in SI units, as its dialog converts them.
float UserMolarMass(int32_t u);  // kg/mol from u
float UserDiameter(int32_t pm);  // m from pm

// A whole number 1..MaxValue typed into the field at (X, Y), the answer to `question`
// (the text left of the field, which the keyboard is told with the digits typed).
int32_t ReadNumber(Canvas& cv, Keyboard& kb, int32_t X, int32_t Y, int32_t MaxValue,
                   int32_t MaxDigits, std::string_view question = {});

// The whole setup; afterwards gs.StateLoaded tells whether a slot was loaded, and if not,
// gs holds the answers for a new gas (not yet started: no box, no particles).
// slotDir is the directory of the slot files save0.dat .. save9.dat.
void SetupDialog(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir);
// The setup of a cycle of the program: the run variables at their defaults (ResetState),
// the dialog, and the new gas of its answers started with rng (setup/StartedGas.h); a
// loaded slot stays as it was stored.
void SetUpGas(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir,
              RandomGenerator& rng);

bool AskLoadSlot(GasState& gs, Canvas& cv, Keyboard& kb, const std::filesystem::path& slotDir);
// The words for a refused slot, behind tx.SlotLead and the digit; empty for None.
std::string_view SlotRefusalText(const Texts& tx, SlotRefusal why);
void ChooseGas(GasState& gs, Canvas& cv, Keyboard& kb);
void AskTemperature(GasState& gs, Canvas& cv, Keyboard& kb);
void AskParticleCount(GasState& gs, Canvas& cv, Keyboard& kb);
void AskPressure(GasState& gs, Canvas& cv, Keyboard& kb);
void ChooseDistribution(GasState& gs, Canvas& cv, Keyboard& kb);

}  // namespace idealgas
