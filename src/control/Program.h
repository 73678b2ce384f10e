// Program entry: the setup-and-run cycle, the run loop and the command keys.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include "boxview/BoxView.h"
#include "boxview/ViewLayout.h"
#include "model/GasState.h"
#include "model/Language.h"
#include "model/Random.h"
#include "screen/Canvas.h"
#include "screen/Keyboard.h"
#include "screen/ViewPort.h"
#include "setup/StartedGas.h"  // ResetState, for those who start a run by hand
#include "slots/Slots.h"

namespace idealgas {

struct Run;        // control/Run.h
struct SlotStore;  // slots/Slots.h

// What the program needs from the world around it.
struct Services {
  Canvas& cv;
  Keyboard& kb;
  std::filesystem::path SlotDir;  // where the slot files live
  // Called after slot `digit` was stored, before the store is shown; false: the record
  // could not be kept beyond the slot file (the page's browser storage refused it), and
  // the store is shown as failed.  Empty on the desktop, where the file is the slot.
  std::function<bool(char digit)> KeepSlot{};
  Language Lang = Language::German;  // of every screen text
  // The run going on, for those who read its measurements between events (the script
  // program's stats step) and those who change its gas through the run's owner (HeatGas,
  // the script program's heat step) at the moments the keyboard is told of
  // (Keyboard::Reached), when no event is in hand; null outside a run.  Set by the run loop.
  Run* CurrentRun = nullptr;
  // Called after every event of a run, once it is counted and drawn, with the run and the
  // gas (the script program's --trace); empty: nothing is called.  Reads only.
  std::function<void(const Run&, const GasState&)> EventDone{};
  // The box view beside the screen (idealgas --box, the page's box=1); null: none, and
  // the run loop is exactly as without it.
  ViewPort* View = nullptr;
  // The colour scale of the box view's molecules (idealgas --colours); the view's key s
  // switches it, for the runs after too.
  EnergyScale ViewScale = EnergyScale::Standard;
  // Where the box view's parts lie on its canvas, and its size (idealgas --box-layout):
  // the standard layout, or the compact one on a small display.
  ViewLayout BoxLayout = StandardViewLayout();
  // Called after every store of a slot, with what it did, once it is shown in the panel (a
  // store KeepSlot refused counts as failed): the programs say why a store failed on
  // standard error, the script program also in its exit status.  Empty: nothing is called.
  std::function<void(const SlotStore&)> SlotStored{};
  // True: the run loop draws the time, the counters and the charts after every event
  // (Run::DrawEveryEvent), the tests' oracle; false, the programs' way: it paints them
  // when a picture is about to be shown, the same pixels.
  bool DrawEveryEvent = false;
};

// The whole program: seeds the generator with `seed`, runs the setup-and-run
// cycle until Esc, returns the exit status.
int RunProgram(GasState& gs, Services& sv, uint64_t seed);
// A seed from the time of day (nanoseconds): a new gas at every start.
uint64_t ClockSeed();

}  // namespace idealgas
