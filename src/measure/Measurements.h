// What the simulated gas does, measured event by event beside what kinetic theory says
// of hard spheres.  Pure and in doubles: the measurements read the particles and never
// change them, so no result of the simulation depends on them.
//
// Kept up by the run's owner: StartMeasuring when the particles were set, NoteEvent
// after each event was carried out.  The sums follow the particles the event changed:
// sum of speeds (for the distance travelled), sum of squared speeds (for the kinetic
// temperature) and the speed histogram (for Boltzmann's H).
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "model/GasState.h"

namespace idealgas {

constexpr int SpeedBins = 40;  // speed histogram: 0 .. SpeedRangeFactor * rms speed
constexpr double SpeedRangeFactor = 3.5;
constexpr int WindowBlocks = 100;        // sliding window: the last 100 blocks ...
constexpr int WindowBlockEvents = 1000;  // ... of 1000 events each

struct Measurements {
  double Mass = 0;          // kg, of one molecule
  double WallArea = 0;      // m^2, 6 L^2
  double StartTime = 0;     // s, SimTime when the measuring began
  double Time = 0;          // s, SimTime at the last event noted
  int64_t Events = 0;       // events noted
  int64_t Pairs = 0;        // pair collisions noted
  int64_t Walls = 0;        // wall reflections noted
  double WallMomentum = 0;  // kg m/s handed to the walls, 2 m |v_k| per reflection
  double Distance = 0;      // m travelled by all particles together
  double SpeedSum = 0;      // m/s, sum of |v_i|
  double SquareSum = 0;     // m^2/s^2, sum of |v_i|^2
  double BinWidth = 0;      // m/s, of the speed histogram
  std::array<double, MaxParticles + 1> Speed{};      // m/s, |v_i| as last noted
  std::array<int16_t, MaxParticles + 1> Bin{};       // speed bin of particle i (SpeedBins: beyond)
  std::array<int32_t, SpeedBins + 1> SpeedCounts{};  // [SpeedBins]: faster than the range
  // Sliding window: wall momentum and time at the last WindowBlocks + 1 block ends.
  std::array<double, WindowBlocks + 1> BlockMomentum{};
  std::array<double, WindowBlocks + 1> BlockTime{};
  int BlocksDone = 0;  // block ends recorded (the ring holds the last WindowBlocks+1)
  // Once the box is no cube (a piston moved or moves): the wall area integrated over the
  // time, m^2 s, at the last event and at the block ends, and the area at the last event.
  // The pressure is then the momentum over AreaTime; in the cube, over WallArea times the
  // time, as ever.
  bool Shaped = false;
  double Area = 0;      // m^2
  double AreaTime = 0;  // m^2 s
  std::array<double, WindowBlocks + 1> BlockAreaTime{};
  int64_t Escapes = 0;  // molecules out through a hole while measuring
  // J added to the gas by heat steps (negative: taken by cooling) since the run began or
  // the gas was loaded: carried over the fresh start of the measuring at each heat.
  double HeatIn = 0;
};

// Boltzmann's constant k = R / N_A of the program's constants, J/K.
double Boltzmann();

// Begins measuring afresh for the particles of gs as they are (start of a run, a load).
void StartMeasuring(Measurements& m, const GasState& gs);
// Notes one event carried out: first (1..N) and partnerCode as in Event (partner > first,
// or -axis for a wall); gs already at the event's time with the new velocities.
void NoteEvent(Measurements& m, const GasState& gs, int first, int partnerCode);
// The same for a wall event that changed the speed of particle `first` (a thermal wall,
// the moving top wall): the wall took `impulse` (kg m/s, m |v_n before - v_n after|).
void NoteWallEvent(Measurements& m, const GasState& gs, int first, double impulse);
// A molecule that left through a hole (an event, no momentum to a wall): particle `first`
// is leaving, and particle `last` (= N before it left) takes its place.  Noted before the
// particle leaves gs.
void NoteEscape(Measurements& m, const GasState& gs, int first, int last);
// The piston's stop (an event in time only).
void NoteTime(Measurements& m, const GasState& gs);
// Total wall area of the box now, m^2: 2 E^2 + 4 E H.
double WallAreaOf(const GasState& gs);

// The hard-sphere formulas of Carnahan and Starling (pressure) and of Enskog (the contact
// value chi, and with it the collision rate and the free path) describe the fluid.  Hard
// spheres are a fluid in equilibrium up to their freezing point, eta = 0.494 (found by
// simulations of hard spheres); there Carnahan-Starling still agrees with the simulated
// fluid's pressure to within a per cent or so.  Beyond it the equilibrium state is fluid and
// crystal side by side (up to 0.545), then the crystal alone, whose pressure the fluid's
// equation does not give; from close packing, pi / (3 sqrt 2) = 0.7405, no hard spheres fit
// at all, and at eta = 1 the formulas' (1 - eta)^3 vanishes and their values turn negative.
// So these figures are given up to the freezing point and have no value beyond it.
constexpr double FluidPackingLimit = 0.494;

// A figure that has no value: a theory's beyond the range where it holds, or a measured
// one before anything was measured (a rate before any time has passed, the free path
// before the first pair collision).  Shown as "n/a" by the stats step, an empty cell in
// the tables and the trace, tx.NotAvailable in the box view.
constexpr double NotAvailable = std::numeric_limits<double>::quiet_NaN();

// The results, in SI units; NotAvailable (NaN) where a figure has no value.
struct GasFigures {
  int64_t Events = 0;
  double TimeS = 0;                // s measured
  double TKineticK = 0;            // K, 2 <E> / (3 k)
  double PWallPa = 0;              // Pa, whole run
  double PWindowPa = 0;            // Pa, the sliding window (whole run until it is full)
  double PIdealPa = 0;             // Pa, n k T at T kinetic
  double PCsPa = 0;                // Pa, Carnahan-Starling at T kinetic; fluid only
  double PackingFraction = 0;      // eta = n pi d^3 / 6, always given
  double Enskog = 0;               // chi = (1 - eta/2) / (1 - eta)^3; fluid only
  double CollisionRate = 0;        // pair collisions per particle and s (2 per pair)
  double CollisionRateTheory = 0;  // sqrt(2) pi d^2 n <v> chi, <v> at T kinetic; fluid only
  double MeanFreePath = 0;         // m, distance travelled / (2 pair collisions)
  double MeanFreePathTheory = 0;   // m, 1 / (sqrt(2) pi d^2 n chi); fluid only
  double H = 0;                    // Boltzmann's H of the speed histogram (HFromCounts)
  double HEquilibrium = 0;         // the same sum for Maxwell's bin probabilities at T kinetic
  double HeatInJ = 0;              // J, Measurements::HeatIn
  double POverTPaPerK = 0;         // Pa/K, PWallPa / TKineticK: at fixed volume N k / V
  // The experiments beside their laws.  NotAvailable where none runs.
  double VolumeM3 = 0;          // m^3, the box now
  double AdiabatTK = 0;         // K, T0 (V0 / V)^(2/3) from the piston journey's start
  double AdiabatPa = 0;         // Pa, p0 (V0 / V)^(5/3): p V^(5/3) = const
  double IsothermPa = 0;        // Pa, p0 V0 / V
  double EffusionRatePerS = 0;  // 1/s, n <v> A / 4 over every open hole, <v> at T kinetic
  double EscapeRatePerS = 0;    // 1/s, molecules out through the holes while measuring
  double WallHeatJ = 0;         // J the thermal walls gave the gas since the run began
};
GasFigures Figures(const Measurements& m, const GasState& gs);
// True where the fluid's formulas hold: 0 <= eta <= FluidPackingLimit.
bool FluidBranch(double eta);

// Kinetic theory of hard spheres of diameter d (m) at number density n (1/m^3), molecular
// mass mass (kg) and temperature t (K).
double PackingFraction(double n, double d);                             // n pi d^3 / 6
double EnskogFactor(double eta);                                        // (1 - eta/2) / (1 - eta)^3
double MeanSpeed(double t, double mass);                                // sqrt(8 k T / (pi m)), m/s
double CollisionRateTheory(double n, double d, double t, double mass);  // 1/s, with chi
double MeanFreePathTheory(double n, double d);                          // m, with chi
double CarnahanStarlingPressure(double n, double d, double t);          // Pa
// Maxwell's density of speeds at v (m/s), s/m: 4 pi (m / (2 pi k T))^1.5 v^2 exp(-m v^2 / 2kT).
double MaxwellSpeedDensity(double v, double t, double mass);
// Probability of a speed in [v0, v1) under Maxwell's distribution.
double MaxwellSpeedProbability(double v0, double v1, double t, double mass);
// Probability of a kinetic energy in [e0, e1) (J, 0 <= e0 <= e1; e1 infinite for the
// tail) under the Maxwell-Boltzmann distribution at t (K): P(3/2, e1/kT) - P(3/2, e0/kT)
// with the regularised incomplete gamma function P, whatever the mass.
double MaxwellEnergyProbability(double e0, double e1, double t);
// Boltzmann's H = integral of f ln f d^3v of the velocity density f, taken as isotropic
// and constant on each shell of the speed histogram: the sum over bins b of
// p_b ln(p_b / V_b), p_b = count_b / total, V_b = 4 pi/3 (v_{b+1}^3 - v_b^3) the shell's
// volume in velocity space, bin b = [b dv, (b+1) dv).  In ln(s^3/m^3); smallest for
// Maxwell's distribution at a given energy (the plain speed sum of p ln(p/dv) is not).
// Counts beyond the bins are left out of the sum but counted in total.
double HFromCounts(const int32_t* counts, int bins, double total, double dv);
// The same sum for probabilities p[0..bins-1].
double HFromProbabilities(const double* p, int bins, double dv);

}  // namespace idealgas
