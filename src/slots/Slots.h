// Save slots: the complete state in one 62,976-byte record per file
// save0.dat .. save9.dat.
#pragma once
#include <filesystem>
#include <string>
#include "model/GasState.h"
#include "platform/Canvas.h"

namespace idealgas {

// Stores the state into slot `digit` ('0'..'9') and shows the digit in the panel.
// A slot that is a symbolic link stays one and its final target gets the record;
// the replaced file keeps its permission bits.  A store that fails keeps the old
// slot file and shows a message in the panel.  Stale temporary files of killed
// stores of the slot are removed.
void SaveSlot(GasState& gs, Canvas& cv, char digit, const std::filesystem::path& slotDir);

// Loads slot `digit`.  On success returns true and the state holds the record.
// On failure returns false, leaves gs untouched and puts a short German reason in `why`.
bool LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir, std::string& why);

// "save" + digit + ".dat".
std::string SlotFileName(char digit);

// Where a failed store says so in the panel: below the parameters, clear of the
// legend (which ends at row 457) and of the slot row.
constexpr int SlotMessageX = 356, SlotMessageY = 460;
constexpr int SlotMessageRight = 639, SlotMessageBottom = 467;

}  // namespace idealgas
