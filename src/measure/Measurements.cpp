#include "measure/Measurements.h"

#include <cmath>
#include <numbers>

namespace idealgas {

namespace {

double SpeedOf(const Particle& p) {
  const double x = p.Vel[0], y = p.Vel[1], z = p.Vel[2];
  return std::sqrt(x * x + y * y + z * z);
}

int16_t BinOf(const Measurements& m, double speed) {
  const double b = speed / m.BinWidth;
  return int16_t(b < SpeedBins ? int(b) : SpeedBins);
}

// Takes particle i's new speed into the sums and the histogram.
void Renote(Measurements& m, const GasState& gs, int i) {
  const double s = SpeedOf(gs.Particles[i]);
  const double old = m.Speed[i];
  m.SpeedSum += s - old;
  m.SquareSum += s * s - old * old;
  m.Speed[i] = s;
  const int16_t b = BinOf(m, s);
  if (b != m.Bin[i]) {
    --m.SpeedCounts[m.Bin[i]];
    ++m.SpeedCounts[b];
    m.Bin[i] = b;
  }
}

double Density(const GasState& gs) { return gs.ParticleCount / double(gs.Volume); }

// Maxwell's cumulative distribution of speeds: erf(x) - 2/sqrt(pi) x exp(-x^2), x = v / v_p.
double MaxwellCumulative(double v, double t, double mass) {
  const double x = v / std::sqrt(2 * Boltzmann() * t / mass);
  return std::erf(x) - 2 * std::numbers::inv_sqrtpi * x * std::exp(-x * x);
}

}  // namespace

double Boltzmann() { return double(GasConstant) / double(Avogadro); }

void StartMeasuring(Measurements& m, const GasState& gs) {
  m = Measurements{};
  m.Mass = double(gs.MolarMass) / double(Avogadro);
  const double edge = double(gs.BoxEdge);
  m.WallArea = 6 * edge * edge;
  m.StartTime = m.Time = double(gs.SimTime);
  // Speeds up to SpeedRangeFactor times the rms speed of the set temperature.
  const double rms = gs.RmsSpeed > 0 ? gs.RmsSpeed : 1.0;
  m.BinWidth = SpeedRangeFactor * rms / SpeedBins;
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    const double s = SpeedOf(gs.Particles[i]);
    m.Speed[i] = s;
    m.SpeedSum += s;
    m.SquareSum += s * s;
    m.Bin[i] = BinOf(m, s);
    ++m.SpeedCounts[m.Bin[i]];
  }
  m.BlockTime[0] = m.Time;
  m.BlocksDone = 1;
}

void NoteEvent(Measurements& m, const GasState& gs, int first, int partnerCode) {
  const double now = double(gs.SimTime);
  // Every particle moved at its old speed since the last event.
  m.Distance += m.SpeedSum * (now - m.Time);
  m.Time = now;
  ++m.Events;
  if (partnerCode > 0) {
    ++m.Pairs;
    Renote(m, gs, first);
    Renote(m, gs, partnerCode);
  } else if (partnerCode < 0) {
    // A reflection turns v_k over: the wall took 2 m |v_k|; the speed is unchanged.
    ++m.Walls;
    m.WallMomentum += 2 * m.Mass * std::fabs(double(gs.Particles[first].Vel[-partnerCode - 1]));
  }
  if (m.Events % WindowBlockEvents == 0) {
    const int slot = m.BlocksDone % (WindowBlocks + 1);
    m.BlockMomentum[slot] = m.WallMomentum;
    m.BlockTime[slot] = now;
    ++m.BlocksDone;
  }
}

double PackingFraction(double n, double d) { return n * std::numbers::pi * d * d * d / 6; }

double EnskogFactor(double eta) {
  const double q = 1 - eta;
  return (1 - eta / 2) / (q * q * q);
}

double MeanSpeed(double t, double mass) {
  return std::sqrt(8 * Boltzmann() * t / (std::numbers::pi * mass));
}

double CollisionRateTheory(double n, double d, double t, double mass) {
  return std::numbers::sqrt2 * std::numbers::pi * d * d * n * MeanSpeed(t, mass) *
         EnskogFactor(PackingFraction(n, d));
}

double MeanFreePathTheory(double n, double d) {
  return 1 /
         (std::numbers::sqrt2 * std::numbers::pi * d * d * n * EnskogFactor(PackingFraction(n, d)));
}

double CarnahanStarlingPressure(double n, double d, double t) {
  const double eta = PackingFraction(n, d), q = 1 - eta;
  return n * Boltzmann() * t * (1 + eta + eta * eta - eta * eta * eta) / (q * q * q);
}

double MaxwellSpeedDensity(double v, double t, double mass) {
  const double kt = Boltzmann() * t;
  return 4 * std::numbers::pi * std::pow(mass / (2 * std::numbers::pi * kt), 1.5) * v * v *
         std::exp(-mass * v * v / (2 * kt));
}

double MaxwellSpeedProbability(double v0, double v1, double t, double mass) {
  return MaxwellCumulative(v1, t, mass) - MaxwellCumulative(v0, t, mass);
}

double HFromProbabilities(const double* p, int bins, double dv) {
  double h = 0;
  for (int b = 0; b < bins; ++b) {
    const double outer = b + 1.0, inner = b;
    const double shell =
        4 * std::numbers::pi / 3 * dv * dv * dv * (outer * outer * outer - inner * inner * inner);
    if (p[b] > 0) h += p[b] * std::log(p[b] / shell);
  }
  return h;
}

double HFromCounts(const int32_t* counts, int bins, double total, double dv) {
  std::array<double, SpeedBins> p{};
  const int used = bins < SpeedBins ? bins : SpeedBins;
  for (int b = 0; b < used; ++b) p[b] = counts[b] / total;
  return HFromProbabilities(p.data(), used, dv);
}

GasFigures Figures(const Measurements& m, const GasState& gs) {
  GasFigures f;
  const int count = gs.ParticleCount;
  const double n = Density(gs), d = gs.Diameter, k = Boltzmann();
  f.Events = m.Events;
  f.TimeS = m.Time - m.StartTime;
  // T = 2 <E> / (3 k) with <E> = m <v^2> / 2.
  f.TKineticK = count > 0 ? m.Mass * m.SquareSum / (3 * k * count) : 0;
  const double t = f.TKineticK;
  if (f.TimeS > 0) {
    f.PWallPa = m.WallMomentum / (m.WallArea * f.TimeS);
    f.CollisionRate = 2.0 * m.Pairs / (count * f.TimeS);
  }
  // The window: from the oldest block end kept to now (the whole run until it is full).
  const int oldest = m.BlocksDone > WindowBlocks ? m.BlocksDone % (WindowBlocks + 1) : 0;
  const double span = m.Time - m.BlockTime[oldest];
  f.PWindowPa = span > 0 ? (m.WallMomentum - m.BlockMomentum[oldest]) / (m.WallArea * span) : 0;
  f.PIdealPa = n * k * t;
  f.PCsPa = CarnahanStarlingPressure(n, d, t);
  f.PackingFraction = PackingFraction(n, d);
  f.Enskog = EnskogFactor(f.PackingFraction);
  f.CollisionRateTheory = t > 0 ? CollisionRateTheory(n, d, t, m.Mass) : 0;
  f.MeanFreePath = m.Pairs > 0 ? m.Distance / (2.0 * m.Pairs) : 0;
  f.MeanFreePathTheory = MeanFreePathTheory(n, d);
  f.H = HFromCounts(m.SpeedCounts.data(), SpeedBins, count, m.BinWidth);
  if (t > 0) {
    std::array<double, SpeedBins> p{};
    for (int b = 0; b < SpeedBins; ++b)
      p[b] = MaxwellSpeedProbability(b * m.BinWidth, (b + 1) * m.BinWidth, t, m.Mass);
    f.HEquilibrium = HFromProbabilities(p.data(), SpeedBins, m.BinWidth);
  }
  return f;
}

}  // namespace idealgas
