// The web page around the program (page.js): what the program tells the page.
#pragma once

#include <cstdint>
#include <string>

#include "screen/Canvas.h"

namespace idealgas {

// The state the page shows its tests (window.idealgasState).
struct PageState {
  bool Ready = false;       // the program is running
  bool ScriptDone = false;  // every key of the link typed
  bool Waiting = false;     // waiting for a key with nothing typed
  int32_t EventCount = 0, PairCollisions = 0;
  std::string SimTime;    // s, 14 decimals
  double SimSeconds = 0;  // s, the same to a double's precision
  // The run as the box view paces it (box=1; otherwise at full speed).
  bool Paused = false;
  int Pace = 0;         // the step of the pace scale
  double PaceRate = 0;  // simulated s per real s; 0: full speed
};
void PublishState(const PageState& state);

// Offers the canvas, brought up to date, as the PNG file `name` (a download, and
// window.idealgasShots).
void OfferPng(Canvas& cv, const std::string& name);

// Keeps the slot file `path` in the browser's storage under its file name; returns
// once the browser has it stored, false when it refused or, for a store the link's keys
// typed (fromLink) into a slot already held, the user kept the slot as it was.  A slot
// not kept is put back into `path` as the storage holds it.
bool KeepSlotFile(const std::string& path, bool fromLink);

// The program has ended: the page shows its last picture and says so, with a way to
// start again.
void ShowProgramEnd(Canvas& cv);

// Shows why the program cannot start (a wrong link) beside the canvas.
void ShowPageError(const std::string& text);

}  // namespace idealgas
