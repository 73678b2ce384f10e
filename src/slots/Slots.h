// Save slots: the complete state in one 62,976-byte record per file save0.dat ..
// save9.dat, or, for a state the record cannot hold (slots/LabFile.h), in the lab file
// save0.lab .. save9.lab beside it.  A digit holds one of the two: a store removes the
// other kind once its own file is in place, and a load takes the lab file first.
#pragma once
#include <filesystem>
#include <string>
#include "model/GasState.h"
#include "slots/SlotRefusal.h"

namespace idealgas {

// Why a store failed: a value, which the programs word on standard error
// (StoreFailureText); the panel shows only that the store failed.
enum class StoreFailure {
  None,         // stored
  ForeignLink,  // a symbolic link on the way is another user's in a shared directory
  ReadOnly,     // the slot file's permission bits do not let the storing user write it
  Unreachable,  // the way to the slot file cannot be gone: no such directory, a loop of
                // links, a name that is no directory, a directory under the slot's name
  NoNewFile,    // no new file could be made beside the slot (nor the slot written in place)
  WriteFailed,  // the record could not be written or flushed to disk (a full disk, say)
  NotReplaced,  // the new file could not be renamed over the slot
  NotKept,      // the page's browser storage refused the record
  NotAFile,     // the slot's final target is there but no regular file (a device, a pipe)
  NotRemoved,   // the digit's file of the other kind could not be removed from its directory
  NotLoadable,  // the state is beyond what a lab file may hold (its load would refuse it)
};

// What a store did, for the panel to show (ShowSlotStore) and the programs to report.
struct SlotStore {
  char Digit = 0;       // the slot asked for, '0'..'9'
  bool Stored = false;  // the record is in the slot file
  char SlotChar = 0;    // the slot that holds the run now (gs.SlotChar): Digit once stored
  StoreFailure Failure = StoreFailure::None;  // why not stored
  int Error = 0;                              // the system's error number of it, or 0
  std::filesystem::path Where;                // the file or link it concerns, or empty
  bool Lab = false;  // the state is (or was to be) in the lab file, not the slot file
  // Failure concerns the removal of the digit's file of the other kind, after the new file
  // was in place.  A lab file stored is the digit's all the same (a load takes it first):
  // Stored stays true, and Failure says why its old slot file is left.  A slot file stored
  // beside a lab file that stays is not the digit's: the store failed, and the digit keeps
  // the state of its lab file.
  bool Removal = false;
};

// Stores the state into slot `digit` ('0'..'9'); gs.SlotChar becomes the digit.  A state
// the slot record holds (SlotRecordHolds) goes into the slot file, any other into the
// lab file; then the digit's file of the other kind is removed (through its links, by
// the same rules).
// A slot that is a symbolic link stays one and its final target gets the record, as
// long as every link on the way is the storing user's or root's or lies in a directory
// that is neither sticky nor writable by all; another user's link there is not
// followed.  The replaced file keeps its permission bits; a slot file whose bits do
// not let the user write it (root: no write bit at all) is not replaced.  A store that
// fails keeps the old slot file and gs.SlotChar, but where the slot is written in place
// (a directory that refuses the replace): there a failed store leaves a file too short
// to load.  Stale temporary files of killed stores of the slot are removed.  Draws
// nothing: the caller shows the result in the panel.
SlotStore SaveSlot(GasState& gs, char digit, const std::filesystem::path& slotDir);

// "slot 5 not stored: " and why, in English, for standard error, or for a lab file stored
// whose old slot file is left, "slot 5 stored in its lab file, but ..."; empty for a
// store that worked and left nothing.
std::string StoreFailureText(const SlotStore& store);

// Loads slot `digit`: its lab file if there is one, else its slot file (then with the
// experiments at rest, gs.Lab as a new gas has it).  On success returns None and the state
// holds the file's; else returns why the file was refused (a lab file that is there but
// refused is not passed over for the slot file) and leaves gs untouched.
SlotRefusal LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir);

// "save" + digit + ".dat".
std::string SlotFileName(char digit);
// "save" + digit + ".lab".
std::string LabFileName(char digit);

}  // namespace idealgas
