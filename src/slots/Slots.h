// Save slots: the complete state in one 62,976-byte record per file
// save0.dat .. save9.dat.
#pragma once
#include <filesystem>
#include <string>
#include "model/GasState.h"
#include "slots/SlotRefusal.h"

namespace idealgas {

// What a store did, for the panel to show (ShowSlotStore).
struct SlotStore {
  char Digit = 0;       // the slot asked for, '0'..'9'
  bool Stored = false;  // the record is in the slot file
  char SlotChar = 0;    // the slot that holds the run now (gs.SlotChar): Digit once stored
};

// Stores the state into slot `digit` ('0'..'9'); gs.SlotChar becomes the digit.
// A slot that is a symbolic link stays one and its final target gets the record;
// the replaced file keeps its permission bits.  A store that fails keeps the old
// slot file and gs.SlotChar, but where the slot is written in place (a directory that
// refuses the replace): there a failed store leaves a file too short to load.  Stale temporary files of killed stores of the slot
// are removed.  Draws nothing: the caller shows the result in the panel.
SlotStore SaveSlot(GasState& gs, char digit, const std::filesystem::path& slotDir);

// Loads slot `digit`.  On success returns None and the state holds the record; else
// returns why the slot was refused and leaves gs untouched.
SlotRefusal LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir);

// "save" + digit + ".dat".
std::string SlotFileName(char digit);

}  // namespace idealgas
