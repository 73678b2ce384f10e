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
  // Speeds at or above the range share the extra index SpeedBins. Comparing as a double first
  // keeps a huge quotient from overflowing the int conversion.
  return int16_t(b < SpeedBins ? int(b) : SpeedBins);
}

// Takes particle i's new speed into the sums and the histogram.
void Renote(Measurements& m, const GasState& gs, int i) {
  const double s = SpeedOf(gs.Particles[i]);
  const double old = m.Speed[i];
  // The sums change by new minus old, so Speed[i] must still hold exactly what was added for i
  // before; it is overwritten afterwards.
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

double Density(const GasState& gs) { return gs.ParticleCount / double(BoxVolume(gs)); }

// The wall area over the time since the last event (linear in time while a piston moves:
// the mean of both ends), once the box is no cube.
void NoteArea(Measurements& m, const GasState& gs, double now) {
  if (!m.Shaped && !gs.Lab.Shaped) return;
  const double area = WallAreaOf(gs);
  if (!m.Shaped) {
    m.Shaped = true;
    m.AreaTime = m.WallArea * (m.Time - m.StartTime);
    for (int b = 0; b <= WindowBlocks; ++b)
      m.BlockAreaTime[b] = m.WallArea * (m.BlockTime[b] - m.StartTime);
    m.Area = m.WallArea;
  }
  m.AreaTime += 0.5 * (m.Area + area) * (now - m.Time);
  m.Area = area;
}

void EndBlock(Measurements& m, double now) {
  if (m.Events % WindowBlockEvents == 0) {
    const int slot = m.BlocksDone % (WindowBlocks + 1);
    m.BlockMomentum[slot] = m.WallMomentum;
    m.BlockTime[slot] = now;
    m.BlockAreaTime[slot] = m.AreaTime;
    ++m.BlocksDone;
  }
}

// The time since the last event: distance travelled, wall area.
double Advance(Measurements& m, const GasState& gs) {
  const double now = double(gs.SimTime);
  m.Distance += m.SpeedSum * (now - m.Time);
  NoteArea(m, gs, now);
  m.Time = now;
  return now;
}

// Maxwell's cumulative distribution of speeds: erf(x) - 2/sqrt(pi) x exp(-x^2), x = v / v_p.
double MaxwellCumulative(double v, double t, double mass) {
  const double x = v / std::sqrt(2 * Boltzmann() * t / mass);
  return std::erf(x) - 2 * std::numbers::inv_sqrtpi * x * std::exp(-x * x);
}

// The regularised incomplete gamma functions of order 3/2, P(3/2, x) below and
// Q(3/2, x) = 1 - P(3/2, x) above: the fraction of Maxwell-Boltzmann molecules with
// less, and with more, kinetic energy than x kT.  Each is summed where it is small, so
// that neither loses its digits to a difference with 1.
//
// Below 1 the series P(a, x) = x^a e^-x / Gamma(a + 1) sum_k x^k / ((a + 1) ... (a + k)),
// Gamma(5/2) = 3 sqrt(pi) / 4: its terms fall at least by the factor x / 2.5 < 0.4, so 40
// of them are far beyond a double's 53 bits.  (Closed, P = erf(sqrt x) - 2 sqrt(x/pi)
// e^-x, its two terms nearly cancel for small x.)
double LowerGammaThreeHalves(double x) {
  double term = 1, sum = 1;
  for (int k = 1; k < 40; ++k) {
    term *= x / (1.5 + k);
    sum += term;
  }
  return std::pow(x, 1.5) * std::exp(-x) * sum * (4 * std::numbers::inv_sqrtpi / 3);
}

// From 1 on, the closed form Q = erfc(sqrt x) + 2 sqrt(x/pi) e^-x, two positive terms.
double UpperGammaThreeHalves(double x) {
  if (std::isinf(x)) return 0;
  return std::erfc(std::sqrt(x)) + 2 * std::sqrt(x) * std::numbers::inv_sqrtpi * std::exp(-x);
}

double BelowThreeHalves(double x) {
  return x < 1 ? LowerGammaThreeHalves(x) : 1 - UpperGammaThreeHalves(x);
}

}  // namespace

bool FluidBranch(double eta) { return eta >= 0 && eta <= FluidPackingLimit; }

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
  if (gs.Lab.Shaped) {
    m.Shaped = true;
    m.Area = WallAreaOf(gs);
  }
}

void NoteEvent(Measurements& m, const GasState& gs, int first, int partnerCode) {
  // Every particle moved at its old speed since the last event.
  const double now = Advance(m, gs);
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
  EndBlock(m, now);
}

void NoteWallEvent(Measurements& m, const GasState& gs, int first, double impulse) {
  const double now = Advance(m, gs);
  ++m.Events;
  ++m.Walls;
  m.WallMomentum += impulse;
  Renote(m, gs, first);
  EndBlock(m, now);
}

void NoteEscape(Measurements& m, const GasState& gs, int first, int last) {
  const double now = Advance(m, gs);
  ++m.Events;
  ++m.Escapes;
  const double old = m.Speed[first];
  m.SpeedSum -= old;
  m.SquareSum -= old * old;
  --m.SpeedCounts[m.Bin[first]];
  m.Speed[first] = m.Speed[last];
  m.Bin[first] = m.Bin[last];
  m.Speed[last] = 0;
  m.Bin[last] = 0;
  EndBlock(m, now);
}

void NoteTime(Measurements& m, const GasState& gs) { Advance(m, gs); }

double WallAreaOf(const GasState& gs) {
  const double e = double(gs.BoxEdge), h = double(TopWall(gs));
  return 2 * e * e + 4 * e * h;
}

double PackingFraction(double n, double d) { return n * std::numbers::pi * d * d * d / 6; }

// Tends to 1 in a dilute gas and diverges as eta nears 1; eta = 0.1 gives 0.95 / 0.729, about
// 1.30.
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

double MaxwellEnergyProbability(double e0, double e1, double t) {
  if (!(t > 0)) return NotAvailable;
  const double kt = Boltzmann() * t, x0 = e0 / kt, x1 = e1 / kt;
  // Where both lie high up, as the difference of the upper tails.
  if (x0 >= 1) return UpperGammaThreeHalves(x0) - UpperGammaThreeHalves(x1);
  return BelowThreeHalves(x1) - LowerGammaThreeHalves(x0);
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

// Probabilities are taken over total, so particles in the overflow bin lower their sum below 1
// rather than being redistributed.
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
  f.TKineticK = count > 0 ? m.Mass * m.SquareSum / (3 * k * count) : NotAvailable;
  const double t = f.TKineticK;
  const bool timed = f.TimeS > 0;
  // Before any time has passed nothing is measured per second.
  f.PWallPa = !timed     ? NotAvailable
              : m.Shaped ? m.WallMomentum / m.AreaTime
                         : m.WallMomentum / (m.WallArea * f.TimeS);
  f.CollisionRate = timed && count > 0 ? 2.0 * m.Pairs / (count * f.TimeS) : NotAvailable;
  // The window: from the oldest block end kept to now (the whole run until it is full).
  const int oldest = m.BlocksDone > WindowBlocks ? m.BlocksDone % (WindowBlocks + 1) : 0;
  const double span = m.Time - m.BlockTime[oldest];
  const double areaTime = m.Shaped ? m.AreaTime - m.BlockAreaTime[oldest] : m.WallArea * span;
  f.PWindowPa = span > 0 ? (m.WallMomentum - m.BlockMomentum[oldest]) / areaTime : NotAvailable;
  f.PIdealPa = n * k * t;
  f.PackingFraction = PackingFraction(n, d);
  // The hard spheres' corrections only where the spheres can be a fluid.
  const bool fluid = FluidBranch(f.PackingFraction);
  f.PCsPa = fluid ? CarnahanStarlingPressure(n, d, t) : NotAvailable;
  f.Enskog = fluid ? EnskogFactor(f.PackingFraction) : NotAvailable;
  f.CollisionRateTheory = fluid && t > 0 ? CollisionRateTheory(n, d, t, m.Mass) : NotAvailable;
  // The free path is measured from the first pair collision on; before, no molecule has
  // ended one.
  f.MeanFreePath = m.Pairs > 0 ? m.Distance / (2.0 * m.Pairs) : NotAvailable;
  f.MeanFreePathTheory = fluid ? MeanFreePathTheory(n, d) : NotAvailable;
  f.H = count > 0 ? HFromCounts(m.SpeedCounts.data(), SpeedBins, count, m.BinWidth) : NotAvailable;
  f.HEquilibrium = NotAvailable;
  if (t > 0) {
    std::array<double, SpeedBins> p{};
    for (int b = 0; b < SpeedBins; ++b)
      p[b] = MaxwellSpeedProbability(b * m.BinWidth, (b + 1) * m.BinWidth, t, m.Mass);
    f.HEquilibrium = HFromProbabilities(p.data(), SpeedBins, m.BinWidth);
  }
  f.HeatInJ = m.HeatIn;
  // p V = N k T: at a fixed volume p / T stays N k / V whatever the gas is heated to (for
  // hard spheres times the compressibility p / (n k T), which does not depend on T).
  f.POverTPaPerK = t > 0 ? f.PWallPa / t : NotAvailable;
  f.VolumeM3 = double(BoxVolume(gs));
  // A piston's journey: the adiabat p V^(5/3) = const of a monatomic gas (T V^(2/3) =
  // const) and the isotherm p V = const through the gas where it began.
  const LabState& lab = gs.Lab;
  f.AdiabatTK = f.AdiabatPa = f.IsothermPa = NotAvailable;
  if (lab.JourneyVolume > 0) {
    const double ratio = lab.JourneyVolume / f.VolumeM3;
    f.AdiabatTK = lab.JourneyTemperature * std::cbrt(ratio * ratio);
    f.AdiabatPa = lab.JourneyPressure * ratio * std::cbrt(ratio * ratio);
    f.IsothermPa = lab.JourneyPressure * ratio;
  }
  // Effusion: a molecule reaches a piece of wall of area A at the rate n <v> A / 4.
  double holeArea = 0;
  for (int side = 0; side < WallSides; ++side) {
    const double fraction = double(lab.HoleFraction[size_t(side)]);
    const int axis = side / 2;
    double wall = 1;
    for (int k = 0; k < 3; ++k)
      if (k != axis) wall *= double(BoxExtent(gs, k));
    holeArea += fraction * wall;
  }
  f.EffusionRatePerS = holeArea > 0 && t > 0 ? n * MeanSpeed(t, m.Mass) * holeArea / 4
                                             : NotAvailable;
  f.EscapeRatePerS = holeArea > 0 && timed ? m.Escapes / f.TimeS : NotAvailable;
  double wallHeat = 0;
  for (double q : lab.WallHeat) wallHeat += q;
  f.WallHeatJ = wallHeat;
  return f;
}

}  // namespace idealgas
