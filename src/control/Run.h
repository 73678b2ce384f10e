// One run of the gas: the state derived from its particles, and the only ways to change
// the particles while the run lasts.
//
// Three things follow the particles of a run: the event search (bounds, cells and heap
// over positions and velocities), the kept energies and bins of the charts, and the
// records of the histograms as last painted, against which the canvas watches tell a
// bar-wise repaint from a full one.  Each goes wrong silently when particles change
// behind its back, so nothing changes them during a run but these three:
//
//   - the pass of the run loop, CarryOutNextEvent then FinishEvent, with the keys
//     between them: moves the gas to its next event, carries it out and brings all
//     three up to date;
//   - ParticlesChanged, after anything else that set positions or velocities (a load,
//     say): builds all three afresh.  A run starts with it;
//   - RunExperiment (and HeatGas), between passes: an experiment on the gas, followed by
//     ParticlesChanged.  The experiments' walls (a thermal wall, a hole, the moving top
//     wall) act within a pass, in CarryOutEvent, which keeps all three up to date.
#pragma once
#include "boxview/Track.h"
#include "charts/EnergyBins.h"
#include "dynamics/EventSearch.h"
#include "dynamics/Prediction.h"
#include "lab/LabCommand.h"
#include "measure/Measurements.h"
#include "model/GasState.h"
#include "screen/Canvas.h"

namespace idealgas {

// What a run owes the screen while output is on: the parts the passes changed since the
// screen was last brought up to date, each with what drawing it after every event would
// have drawn there last (the counts, the time, the bins of the last pair event).
//
// Why painting these once gives the very pixels of drawing them after every event:
//   - Each part lies in a rectangle of its own that its paint determines whole, whatever
//     the rectangle showed before: a counter or the time erases its field (rows y .. y+6,
//     wide enough for the longest text) and writes its text into it, and no glyph of the
//     digits, signs and letters a number is written in has a pixel in its eighth row; a
//     histogram paints area, bars and overlay (title, curve, black row 0) over its chart,
//     the bar-wise repaint rebuilding a changed bar's column and the same overlay on top,
//     so that either leaves the picture of a full paint of the same bars; the particle
//     view paints its whole area each time.  Nothing but these paints draws in the
//     rectangles between two pictures, so the last paint of each decides its pixels.
//   - The last paint of each part is drawn from what it was drawn from then: the time and
//     the counts are kept with the marks, the bins and energies of the last pair event
//     with it (a later wall event adds to the average, a thermal wall moves a bin, and
//     between a pass's event and its counting the next event is already carried out, but
//     the screen shows the pass before).  Whatever else a paint reads of the gas (its
//     scales, the theory's inputs, the view, the number of particles) changes only by a
//     key, an experiment or a molecule leaving through a hole, and the run pays its debt
//     before each of these.
//   - The drawing state left behind is that of the part drawn last after the last event:
//     the wall count, or the time after a piston's stop.
struct OwedPicture {
  bool Time = false, Walls = false, Pairs = false, Charts = false;
  bool TimeLast = false;  // the last pass drew the time only (the piston's stop)
  Extended SimTime = 0;
  int32_t EventCount = 0, PairCollisions = 0;
  // The charts of the last pair event: the view, and its counts or energies.
  bool ParticleView = false, Averaging = false;
  std::array<int32_t, CurrentBins + 1> Current{};
  std::array<int32_t, AverageBins + 1> Average{};
  int32_t AverageSamples = 0;
  std::array<float, chartpaint::MostParticleBars + 1> Energy{};
};

struct Run final : CanvasDebt {
  Run() = default;
  // A run that goes owes nothing any more: its canvas forgets the debt unpaid (the run
  // loop pays it at the run's end).
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  Run(Run&&) = delete;
  Run& operator=(Run&&) = delete;

  EventSearch Search;  // the pruned search, prepared for the particles as they are
  ChartCache Charts;   // energies and bins, theory curve, histograms as painted
  // False: every event is found by the full scan and Search is left alone (the
  // reference the benchmark measures the pruned search against).  Set before
  // ParticlesChanged, kept for the run.
  bool Pruned = true;
  // What the gas does (pressure on the walls, kinetic temperature, collision rate, mean
  // free path, H), begun afresh by ParticlesChanged and noted by CarryOutNextEvent
  // while Measuring.  Read only: no result of the run depends on it.
  Measurements Measure;
  bool Measuring = true;
  // Whether a wall is more than a resting mirror (thermal, with a hole, or the moving top
  // wall): kept by ParticlesChanged and RunExperiment, so that a plain run's wall events
  // take the plain reflection without a look at the walls.
  bool LabWalls = false;
  // What the box view shows of the run's past (the marked particle's path, H over time):
  // begun and noted by the run loop only while a view is open.  Read only.
  BoxTrack Box;
  // False (the program's way): a pass with output on notes in Owed what it changed and
  // leaves the debt with its canvas, to be painted when a picture is about to be shown.
  // True: FinishEvent draws after every event, the tests' oracle for the other way.
  bool DrawEveryEvent = false;
  OwedPicture Owed;
  const GasState* OwedGas = nullptr;  // the gas and the canvas of the marks in Owed
  Canvas* OwedTo = nullptr;

  // Paints what Owed marks onto cv (the canvas calls it from Canvas::Settle).
  void Pay(Canvas& cv) override;
  void Forget(const OwedDrawing& owed) override;
};

// Brings the canvas the run owes drawing to up to date (nothing when it owes none).
void SettleScreen(Run& run);

// Builds the run's derived state afresh for the particles of gs: the search prepared,
// every particle binned, the measurements begun afresh, the next paint of each histogram
// a full one.  At the start of a
// run and after anything but a pass changed a position or a velocity.
void ParticlesChanged(Run& run, const GasState& gs);

// Heats the gas of the run by `factor` (cools it below 1): lab's Heat, then
// ParticlesChanged, so that the search, the bins and the measurements start from the new
// velocities.  The measuring begins afresh there (a wall pressure averaged over the gas
// before and after would describe neither), all but the heat let in, which adds the change
// of the kinetic energy (TotalKineticEnergy after minus before) to run.Measure.HeatIn.
// Between passes only, never between the halves of one.
void HeatGas(Run& run, GasState& gs, Extended factor);

// Why an experiment was not carried out (nothing changed then).
enum class LabRefusal : uint8_t {
  None,
  NoGas,       // no molecule in the box to act on
  HeatTooHot,  // the heated speeds would leave the range a stored state may hold
  PumpFull,    // the box holds MaxParticles molecules at most
  PumpNoRoom,  // no free place found for a new molecule
};
// The refusal in English words, for the script tool's messages ("" for None).
const char* LabRefusalText(LabRefusal why);

// Carries out an experiment on the gas of the run, between passes only: heat (HeatGas),
// a thermal wall on or off, a piston journey begun, a hole opened or closed, molecules
// pumped in.  The search, the bins and the measurements follow, as after ParticlesChanged:
// the measuring begins afresh at every experiment (and at the piston's stop), for the gas
// now has other conditions; the heat let in and the experiments' own sums in gs.Lab run on.
LabRefusal RunExperiment(Run& run, GasState& gs, const LabCommand& cmd);

// The two halves of a pass of the run loop, with the keys between them.
// First: finds the next event (pruned search or full scan as run.Pruned says), moves the
// gas to it, adds its EventTime to SimTime, carries it out and updates the search and the
// bins of the particles it changed and, while run.Measuring, notes it in run.Measure; false when there is no event (then nothing changed).
bool CarryOutNextEvent(Run& run, GasState& gs, Event& ev);
// CarryOutNextEvent in two parts, for a loop that waits between them (the box view's
// slow motion): FindEvent finds the next event and changes nothing (false: none);
// CarryOutEvent then carries out that event, unless the gas changed in between.
bool FindEvent(Run& run, const GasState& gs, Event& ev);
void CarryOutEvent(Run& run, GasState& gs, const Event& ev);
// Then: counts the event, adds to the average while averaging, and while OutputOn
// redraws what it changed (after a pair event the charts) and the time and wall count:
// at once while run.DrawEveryEvent, else noted in run.Owed, cv left owing it.
void FinishEvent(Run& run, GasState& gs, Canvas& cv, const Event& ev);
// Counts one finished event; the 32-bit counters stop at their largest value.
void CountEvent(GasState& gs, bool pairEvent);

}  // namespace idealgas
