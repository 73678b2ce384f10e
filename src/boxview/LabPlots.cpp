/*
 * Keeps a ring of samples, each holding measured values beside the law's. A sample's pressure
 * comes from differences: the running totals in Measurements less those stored at the sample
 * before. StartLabPlots must come first to set these baselines; after that NoteLabEvent counts
 * events and calls SampleLab when enough have passed.
 */
#include "boxview/LabPlots.h"

#include <algorithm>
#include <cmath>

namespace idealgas {

double ThermalWallTemperature(const GasState& gs) {
  double sum = 0;
  int thermal = 0;
  // Walls at 0 are left out of the mean: 300, 0 and 500 K give 400 K.
  for (const Extended& t : gs.Lab.WallTemperature)
    if (t > 0) {
      sum += static_cast<double>(t);
      ++thermal;
    }
  return thermal > 0 ? sum / thermal : 0;
}

LabLaws LawsOf(const GasState& gs, const GasFigures& f) {
  LabLaws laws;
  const double walls = ThermalWallTemperature(gs);
  const bool journey = gs.Lab.JourneyVolume > 0;
  if (walls > 0) {
    laws.TLaw = LabLaw::Walls;
    laws.T = walls;
  } else if (journey) {
    laws.TLaw = LabLaw::Adiabat;
    laws.T = f.AdiabatTK;
  }
  if (journey) {
    laws.PLaw = walls > 0 ? LabLaw::Isotherm : LabLaw::Adiabat;
    laws.P = walls > 0 ? f.IsothermPa : f.AdiabatPa;
  } else {
    laws.PLaw = LabLaw::Ideal;
    laws.P = f.VolumeM3 > 0 ? gs.ParticleCount * Boltzmann() * f.TKineticK / f.VolumeM3
                            : NotAvailable;
  }
  return laws;
}

double AreaTimeOf(const Measurements& m) {
  return m.Shaped ? m.AreaTime : m.WallArea * (m.Time - m.StartTime);
}

void SampleLab(LabPlots& lp, const GasState& gs, const Measurements& m) {
  // The measuring began afresh since the last sample: the stretch starts there.
  if (m.StartTime != lp.StartTime || m.Events < lp.Events) {
    lp.StartTime = m.StartTime;
    lp.Events = 0;
    lp.Momentum = 0;
    lp.AreaTime = 0;
  }
  const GasFigures f = Figures(m, gs);
  const LabLaws laws = LawsOf(gs, f);
  const double now = static_cast<double>(gs.SimTime);
  const double areaTime = AreaTimeOf(m) - lp.AreaTime;
  // Nothing happened since the last sample (experiments one after the other): the gas
  // as they left it takes that sample's place, with its pressure.
  const int last = (lp.Next + LabSamples - 1) % LabSamples;
  // `last` is the slot before Next, wrapping from 0 to 319; the Count test keeps an empty ring
  // from reusing it.
  const bool again = lp.Count > 0 && lp.Samples[size_t(last)].Time == now && !(areaTime > 0);
  LabSample& s = lp.Samples[size_t(again ? last : lp.Next)];
  s.Time = now;
  // 6 kg m/s over 2 m^2 s gives 3 Pa; without area time there is nothing to divide by.
  if (!again) s.P = areaTime > 0 ? (m.WallMomentum - lp.Momentum) / areaTime : NotAvailable;
  s.T = f.TKineticK;
  s.V = f.VolumeM3;
  s.TLaw = laws.T;
  s.PLaw = laws.P;
  if (!again) {
    lp.Next = (lp.Next + 1) % LabSamples;
    lp.Count = std::min(lp.Count + 1, LabSamples);
  }
  lp.Events = m.Events;
  lp.Momentum = m.WallMomentum;
  lp.AreaTime = AreaTimeOf(m);
  lp.Since = 0;
  // 20 particles give a sample every 64 events, 500 particles one every 500.
  lp.SampleEvents = std::max<int>(gs.ParticleCount, LabSampleEvents);
}

void StartLabPlots(LabPlots& lp, const GasState& gs, const Measurements& m) {
  lp = LabPlots{};
  // These baselines equal m's present totals, so SampleLab finds no area time and no pressure.
  // StartTime must match too, or it would reset them to zero.
  lp.StartTime = m.StartTime;
  lp.Events = m.Events;
  lp.Momentum = m.WallMomentum;
  lp.AreaTime = AreaTimeOf(m);
  SampleLab(lp, gs, m);
}

void NoteLabEvent(LabPlots& lp, const GasState& gs, const Measurements& m) {
  if (++lp.Since >= lp.SampleEvents) SampleLab(lp, gs, m);
}

const LabSample& LabSampleAt(const LabPlots& lp, int k) {
  // Once the ring is full, Next is the slot overwritten next and so the oldest: with Next at 5, k
  // = 0 reads slot 5 and k = 319 slot 4.
  const int oldest = lp.Count < LabSamples ? 0 : lp.Next;
  return lp.Samples[size_t((oldest + k) % LabSamples)];
}

}  // namespace idealgas
