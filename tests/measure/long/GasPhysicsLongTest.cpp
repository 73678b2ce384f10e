// Relaxed gases of the catalogue over a million events and more: light and heavy,
// dilute and dense.  The measured wall pressure, collision rate and mean free path
// against kinetic theory of hard spheres, the wall pressure against the virial of the
// motion that produced it, and the kinetic temperature held through the run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "TestGas.h"
#include "control/Run.h"
#include "measure/Measurements.h"
#include "setup/GasCatalogue.h"

namespace idealgas {
namespace {

const CatalogueGas& Helium = GasCatalogue[6];  // menu G: 0.004 kg/mol, 6e-11 m
const CatalogueGas& Xenon = GasCatalogue[10];  // menu K: 0.13129 kg/mol, 5.5e-10 m

// A catalogue gas at 300 K, every particle at the rms speed (start A), the run begun.
struct Gas {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  Gas(const CatalogueGas& kind, int count, int pressure, uint64_t seed) {
    test::MakeGas(*gs, count, kind.MolarMass, kind.Diameter, 300, pressure, seed);
    ParticlesChanged(*run, *gs);
  }
};

// Beside the measurements, the test keeps its own account of the motion, event by event:
// the time integral of the squared speeds, the virial of the pair collisions and the
// interior density, and the contact errors that float positions leave.
struct Ledger {
  ParticleStore Before{};         // velocities as of the last event
  double LastSquareSum = 0;       // m^2/s^2, sum |v|^2 since the last event
  double SquareTime = 0;          // m^2/s, integral over time of sum |v|^2
  double PairVirial = 0;          // m^2/s, sum over pair collisions of (r1 - r2).(v1' - v1)
  double ContactSquares = 0;      // sum of (|r1 - r2|^2 / d^2 - 1)^2 over pair collisions
  double InteriorCount = 0;       // centres more than InteriorMargin d from every wall, summed
  double InteriorVolume = 0;      // m^3, the inner cube's volume, summed over the same samples
  std::vector<int> SampleCounts;  // the interior count of each sample
};

constexpr double InteriorMargin = 2.5;  // diameters

// Sum of r.v over the gas, r from the centre of the box: m^2/s.
double Virial(const GasState& gs) {
  const double half = double(gs.BoxEdge) / 2;
  double g = 0;
  for (int i = 1; i <= gs.ParticleCount; ++i)
    for (int k = 0; k < 3; ++k)
      g += (gs.Particles[i].Pos[k] - half) * double(gs.Particles[i].Vel[k]);
  return g;
}

void Open(Ledger& l, const GasState& gs, const Measurements& m) {
  l = Ledger{};
  l.Before = gs.Particles;
  l.LastSquareSum = m.SquareSum;
}

// Centres more than InteriorMargin diameters from every wall at the time t (s) of a free
// flight that ended at SimTime: each centre taken back along its velocity before the event.
int InteriorAt(const GasState& gs, const Ledger& l, double t) {
  const double margin = InteriorMargin * gs.Diameter, edge = double(gs.BoxEdge);
  const double back = double(gs.SimTime) - t;
  int inside = 0;
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    bool in = true;
    for (int k = 0; k < 3; ++k) {
      const double x = gs.Particles[i].Pos[k] - double(l.Before[i].Vel[k]) * back;
      in = in && x > margin && x < edge - margin;
    }
    inside += in;
  }
  return inside;
}

// Carries out `events` events, keeping the ledger; the interior is counted every
// `sampleTime` seconds of simulated time (not at events: at a wall event one centre is
// always on a wall).
void Follow(Gas& g, Ledger& l, long events, double sampleTime) {
  GasState& gs = *g.gs;
  const double d = gs.Diameter, edge = double(gs.BoxEdge);
  const double innerVolume = std::pow(edge - 2 * InteriorMargin * d, 3);
  double nextSample = double(gs.SimTime);
  Event ev;
  for (long e = 0; e < events; ++e) {
    const double before = double(gs.SimTime);
    ASSERT_TRUE(CarryOutNextEvent(*g.run, gs, ev));
    const double now = double(gs.SimTime);
    l.SquareTime += l.LastSquareSum * (now - before);
    l.LastSquareSum = g.run->Measure.SquareSum;
    for (; nextSample < now; nextSample += sampleTime) {
      l.InteriorVolume += innerVolume;
      l.SampleCounts.push_back(InteriorAt(gs, l, nextSample));
      l.InteriorCount += l.SampleCounts.back();
    }
    if (ev.PartnerCode > 0) {
      const Particle &a = gs.Particles[ev.FirstIndex], &b = gs.Particles[ev.PartnerCode];
      double r2 = 0;
      for (int k = 0; k < 3; ++k) {
        const double r = double(a.Pos[k]) - b.Pos[k];
        r2 += r * r;
        l.PairVirial += r * (double(a.Vel[k]) - l.Before[ev.FirstIndex].Vel[k]);
      }
      const double contact = r2 / (d * d) - 1;
      l.ContactSquares += contact * contact;
      l.Before[ev.PartnerCode] = b;
    }
    l.Before[ev.FirstIndex] = gs.Particles[ev.FirstIndex];
  }
}

// Relative standard deviation of the mean of xs, from the spread of its 20 block means
// (blocks long beside the time over which the samples stay correlated).
double BlockSpread(const std::vector<int>& xs) {
  constexpr int blocks = 20;
  const size_t per = xs.size() / blocks;
  double means[blocks], mean = 0;
  for (int b = 0; b < blocks; ++b) {
    double sum = 0;
    for (size_t i = b * per; i < (b + 1) * per; ++i) sum += xs[i];
    means[b] = sum / double(per);
    mean += means[b] / blocks;
  }
  double var = 0;
  for (double x : means) var += (x - mean) * (x - mean);
  return std::sqrt(var / (blocks - 1) / blocks) / mean;
}

// Relaxed: at least ten pair collisions per particle since the start.  The events it took.
long Relax(Gas& g) {
  Event ev;
  long events = 0;
  while (g.run->Measure.Pairs < 10 * g.gs->ParticleCount && CarryOutNextEvent(*g.run, *g.gs, ev))
    ++events;
  return events;
}

TEST(RelaxedGasLong, PressureCollisionRateAndFreePathAgreeWithKineticTheory) {
  const struct {
    const char* name;
    const CatalogueGas& kind;
    int count, pressure;
    long events;
  } cases[] = {
      {"helium, 100000 Pa", Helium, 600, 100000, 1000000},
      {"helium, 9999999 Pa", Helium, 600, 9999999, 1000000},
      {"xenon, 100000 Pa", Xenon, 600, 100000, 1000000},
      {"xenon, 9999999 Pa", Xenon, 600, 9999999, 1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gas g(c.kind, c.count, c.pressure, 11);
    const long relaxEvents = Relax(g);
    const double relaxPairs = double(g.run->Measure.Pairs);
    StartMeasuring(g.run->Measure, *g.gs);
    Ledger l;
    Open(l, *g.gs, g.run->Measure);
    const double virialStart = Virial(*g.gs);
    const double tStart = Figures(g.run->Measure, *g.gs).TKineticK;
    // Some 4000 samples over the run: the relaxation's time per event times 250.
    const double sampleTime = double(g.gs->SimTime) / double(relaxEvents) * 250;
    Follow(g, l, c.events, sampleTime);
    const Measurements& m = g.run->Measure;
    const GasFigures f = Figures(m, *g.gs);
    const GasState& gs = *g.gs;
    const double edge = double(gs.BoxEdge), d = gs.Diameter;
    const double pairs = double(m.Pairs), walls = double(m.Walls);
    const double box = 1 - 1.5 * d / edge;
    // The virial theorem of the box, with r from its centre: (L/2) x the impulses handed
    // to the walls = m x the time integral of sum v^2 + m x the pair collisions'
    // sum of (r1 - r2).(v1' - v1) - the change of m sum r.v over the run (here over m).
    const double lhs = edge / 2 * m.WallMomentum / m.Mass;
    const double rhs = l.SquareTime + l.PairVirial - (Virial(gs) - virialStart);
    const double rmsContact = std::sqrt(l.ContactSquares / pairs);
    // The virial of the motion: exact for hard spheres in a box but for the contacts
    // that float positions leave off by |n|^2 - 1 (random in sign, in the pair part only)
    // and the rounding of the sums and of the centres at the walls.
    EXPECT_NEAR(lhs / rhs, 1, 5 * rmsContact / std::sqrt(pairs) + 1e-7);
    // Float positions put the centres of a colliding pair d (1 + delta) apart, delta
    // from the rounding of coordinates of size L: |n|^2 - 1 of rms 0.63 .. 0.68 times
    // 2^-24 L/d in all four gases.  The temperature bound below rests on 0.8.
    const double contactBound = 0.8 * 0x1p-24 * edge / d;
    EXPECT_LT(rmsContact, contactBound);
    // The kinetic temperature stays at the set one.  Start A sets it to 2.5 * 2^-23
    // (see KineticTemperatureStartsAtTheSetOne); each collision then changes the energy
    // by 2 s^2 (|n|^2 - 1), s the normal relative speed, whose fourth moment over
    // collisions at equilibrium is 2 (4kT/m)^2: a relative step of (8 sqrt2 / 3) / N
    // times |n|^2 - 1, random in sign, adding up like a random walk over all the pair
    // collisions since the start.  Five of its standard deviations.
    const double allPairs = relaxPairs + pairs;
    const double drift = 8 * std::numbers::sqrt2 / 3 / c.count * contactBound * std::sqrt(allPairs);
    EXPECT_NEAR(f.TKineticK / 300, 1, 2.5 * 0x1p-23 + 5 * drift);
    EXPECT_NEAR(tStart / 300, 1,
                2.5 * 0x1p-23 + 5 * 8 * std::numbers::sqrt2 / 3 / c.count * contactBound *
                                    std::sqrt(relaxPairs));

    // Kinetic theory describes the bulk.  The walls hold a denser layer (at a hard wall
    // the density of centres is p / kT, 2.5 times the bulk's in dense xenon), so the
    // interior is thinner than N / V: the theory values are taken at the density of
    // the interior, measured.  Spreads, five standard deviations each (each of the
    // eleven comparisons then fails less than once in 10^6 runs, so the test less than
    // once in 10^4 whatever the seeds):
    //   - pair collisions are a Poisson count (their spread over 20 blocks of the run is
    //     0.85 .. 1.09 times 1/sqrt(P)): rate and free path to 1/sqrt(P);
    //   - wall pressure: W reflections handing over 2 m |v_x| each, with |v_x| from the
    //     flux-weighted Maxwell density (relative spread 0.52) and their number spread
    //     like a Poisson count: 1.13 / sqrt(W) if the reflections were independent.
    //     They are not: between pair collisions a particle gives each pair of walls
    //     2 m v_k^2 / L per second whatever the count, and the energy is conserved, so
    //     the spread is less (0.08 .. 0.64 of it over 20 blocks); 1.13 / sqrt(W) bounds it;
    //   - the interior density: the spread of its 20 block means, through the slope of
    //     each theory value in the density;
    //   - the free path times the rate is the mean speed, Maxwell's to 0.42 / sqrt(2 P)
    //     (its relative spread over the 2 P free flights) and 1/(12 N) (fixed energy);
    //   - the walls: the box factor 1 - 1.5 d/L of the rate good to half its size, and
    //     what the wall layers leave in the interior, half of the first-order size
    //     (d/L) (Z - 1) of their effect on the excess Z - 1 of the pressure.
    const double nb = l.InteriorCount / l.InteriorVolume;
    const double nbSpread = BlockSpread(l.SampleCounts);
    const double t = f.TKineticK, mass = m.Mass;
    auto slope = [&](auto value) { return std::fabs(value(nb * 1.001) / value(nb) - 1) / 0.001; };
    const double pCs = CarnahanStarlingPressure(nb, d, t);
    const double rateTheory = CollisionRateTheory(nb, d, t, mass) * box;
    const double freePathTheory = MeanFreePathTheory(nb, d) / box;
    const double excess = pCs / (nb * Boltzmann() * t) - 1;
    const double layers = 0.5 * excess * d / edge, boxSlack = 0.5 * (1 - box);
    const double rateSpread = 1 / std::sqrt(pairs), wallSpread = 1.13 / std::sqrt(walls);
    EXPECT_NEAR(f.PWallPa / pCs, 1,
                5 * wallSpread + 5 * nbSpread * slope([&](double x) {
                                   return CarnahanStarlingPressure(x, d, t);
                                 }) +
                    layers);
    const double rateSlope = slope([&](double x) { return CollisionRateTheory(x, d, t, mass); });
    EXPECT_NEAR(f.CollisionRate / rateTheory, 1,
                5 * rateSpread + 5 * nbSpread * rateSlope + boxSlack + layers);
    EXPECT_NEAR(f.MeanFreePath / freePathTheory, 1,
                5 * rateSpread + 5 * nbSpread * rateSlope + boxSlack + layers);
    EXPECT_NEAR(f.MeanFreePath * f.CollisionRate / MeanSpeed(t, mass), 1,
                5 * 0.42 / std::sqrt(2 * pairs) + 1.0 / (12 * c.count));
  }
}

}  // namespace
}  // namespace idealgas
