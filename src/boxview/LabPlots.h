// What the box view plots of a run's experiments: the kinetic temperature and the
// pressure on the walls over simulated time, and the run's path in the p-V plane, each
// sample beside what the law of the experiment running says.  Sampled every so many
// events by the run loop while a view is open (through BoxTrack); it reads the gas and
// the measurements, never writes them.
//
// A sample's pressure is the momentum handed to the walls since the sample before over
// the wall area integrated over that time (Measurements::WallMomentum, AreaTime): the
// pressure of that stretch alone, however the box changed meanwhile.  Where the
// measuring began afresh in between (an experiment), the stretch starts there.
#pragma once

#include <array>
#include <cstdint>

#include "measure/Measurements.h"
#include "model/GasState.h"

namespace idealgas {

constexpr int LabSamples = 320;      // samples kept
constexpr int LabSampleEvents = 64;  // events between samples: the particles, at least this

// The laws the view sets beside the measured values.
enum class LabLaw : uint8_t {
  None,      // none holds (the temperature of a closed box of mirrors: whatever it is)
  Adiabat,   // a piston's journey without thermal walls: T V^(2/3), p V^(5/3) = const
  Isotherm,  // a piston's journey with thermal walls: p V = const
  Walls,     // thermal walls: the gas takes their temperature
  Ideal,     // p = N k T / V at the kinetic temperature
};
struct LabLaws {
  LabLaw TLaw = LabLaw::None, PLaw = LabLaw::Ideal;
  double T = NotAvailable;  // K
  double P = NotAvailable;  // Pa
};
// The laws for the gas as it is (f: its figures).  The temperature: the thermal walls'
// (the mean of those that are thermal), else the adiabat's for the volume reached on a
// piston's journey, else none.  The pressure: the isotherm's (thermal walls) or the
// adiabat's on a journey, else N k T / V at the kinetic temperature.
LabLaws LawsOf(const GasState& gs, const GasFigures& f);
// The thermal walls' mean temperature, K; 0 when every wall reflects.
double ThermalWallTemperature(const GasState& gs);

struct LabSample {
  double Time = 0;             // s, simulated
  double T = NotAvailable;     // K, kinetic
  double P = NotAvailable;     // Pa on the walls since the sample before
  double V = 0;                // m^3
  double TLaw = NotAvailable;  // K, LabLaws::T
  double PLaw = NotAvailable;  // Pa, LabLaws::P
};

struct LabPlots {
  std::array<LabSample, LabSamples> Samples{};  // oldest first from Next on once full
  int Count = 0, Next = 0;
  int SampleEvents = LabSampleEvents;  // events between samples, set at each sample
  int Since = 0;                       // events since the last sample
  // The measurements at the last sample: where the next sample's stretch begins.
  double StartTime = 0;  // s, Measurements::StartTime then
  int64_t Events = 0;
  double Momentum = 0;  // kg m/s
  double AreaTime = 0;  // m^2 s
};

// Begins afresh for the gas as it is: the first sample, without a pressure.
void StartLabPlots(LabPlots& lp, const GasState& gs, const Measurements& m);
// Notes one event carried out (m already noted it); a sample every SampleEvents events.
void NoteLabEvent(LabPlots& lp, const GasState& gs, const Measurements& m);
// Takes a sample now (after an experiment, say); where nothing was measured since the
// last sample, the gas as it is now takes that sample's place, keeping its pressure.
void SampleLab(LabPlots& lp, const GasState& gs, const Measurements& m);
// The k-th kept sample, 0 the oldest.
const LabSample& LabSampleAt(const LabPlots& lp, int k);
// The wall area integrated over the measured time, m^2 s, in the cube as in a shaped box.
double AreaTimeOf(const Measurements& m);

}  // namespace idealgas
