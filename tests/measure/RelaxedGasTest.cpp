// Relaxed gases against kinetic theory: the measured pressure, collision rate and mean
// free path beside their hard-sphere values, the kinetic temperature beside the one the
// start implies, and H falling to its Maxwell-Boltzmann value.
#include <gtest/gtest.h>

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

enum class Start { A, B, C };
char MenuKey(Start start) { return char('A' + int(start)); }

// Oxygen at 300 K: `count` particles at `pressure` Pa from the given start, the run begun.
struct Gas {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  std::unique_ptr<Run> run = std::make_unique<Run>();
  Gas(int count, int pressure, Start start, uint64_t seed) {
    test::MakeGas(*gs, count, 0.032f, 3.61e-10f, 300, pressure, seed, MenuKey(start));
    ParticlesChanged(*run, *gs);
  }
  void Events(long count) {
    Event ev;
    for (long e = 0; e < count; ++e) ASSERT_TRUE(CarryOutNextEvent(*run, *gs, ev));
  }
  GasFigures Figures() const { return idealgas::Figures(run->Measure, *gs); }
};

// The kinetic-theory values hold in the bulk of a gas.  In the box a sphere's centre
// is turned back at the wall, so a particle within d of a wall has part of its contact
// sphere outside the box, where no partner can be: averaged over the box, the fraction
// of the contact sphere inside is 1 - 1.5 d/L to first order in d/L (per axis the
// sphere reaches out by d |u_k| on the mean, E|u_k| = 1/2).  The collision rate is
// compared with the bulk value times this factor.
double BoxFactor(const GasState& gs) { return 1 - 1.5 * double(gs.Diameter) / double(gs.BoxEdge); }

// Tolerances from the run length, five standard deviations each:
//   - pair collisions as a Poisson count: the rate (and the free path) to 1/sqrt(P);
//   - wall pressure: W reflections, each handing over 2 m |v_x| with |v_x| drawn from the
//     flux-weighted Maxwell density (relative spread 0.52) and their number spreading
//     like a Poisson count: the sum to sqrt(1 + 0.52^2)/sqrt(W) = 1.13/sqrt(W);
//   - the first-order box factor: good to half its own size (the dense gas layers at the
//     walls, which the first order leaves out).
// The virial theorem ties pressure and collisions together exactly: the excess of the
// wall pressure over n k T is the collisions' virial, proportional to their rate, so
// p_wall/p_ideal - 1 = (p_cs/p_ideal - 1) * rate/rate_theory up to the two counts' spreads.
TEST(RelaxedGas, PressureCollisionRateAndFreePathAgreeWithTheory) {
  const struct {
    const char* name;
    int pressure;
  } cases[] = {{"dilute oxygen, 100000 Pa", 100000}, {"dense oxygen, 9999999 Pa", 9999999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gas g(600, c.pressure, Start::A, 11);
    g.Events(100 * 600);  // relaxed: more than ten pair collisions per particle
    StartMeasuring(g.run->Measure, *g.gs);
    g.Events(300000);
    const GasFigures f = g.Figures();
    const double pairs = double(g.run->Measure.Pairs), walls = double(g.run->Measure.Walls);
    const double box = BoxFactor(*g.gs), boxSlack = 0.5 * (1 - box);
    const double rateSpread = 1 / std::sqrt(pairs), wallSpread = 1.13 / std::sqrt(walls);
    const double excess = f.PCsPa / f.PIdealPa - 1;
    const double rate = f.CollisionRate / (f.CollisionRateTheory * box);
    EXPECT_NEAR(rate, 1, 5 * rateSpread + boxSlack);
    EXPECT_NEAR(f.MeanFreePath * box / f.MeanFreePathTheory, 1, 5 * rateSpread + boxSlack + 0.01);
    // Free path times rate: the mean speed, Maxwell's at the kinetic temperature.
    EXPECT_NEAR(f.MeanFreePath * f.CollisionRate / MeanSpeed(f.TKineticK, g.run->Measure.Mass), 1,
                0.01);
    EXPECT_NEAR(f.PWallPa / f.PIdealPa - 1, excess * rate * box,
                5 * wallSpread + 5 * excess * rateSpread);
    EXPECT_NEAR(f.PWallPa / f.PCsPa, 1, 5 * wallSpread + excess * (1 - box) * 1.5);
    EXPECT_NEAR(f.PWindowPa / f.PWallPa, 1, 5 * 1.13 / std::sqrt(walls * 100000 / 300000));
  }
}

// T = 2 <E> / (3 k): start A puts every particle at the rms speed of the set temperature,
// B and C give mean squared speeds (N+1)/N and (N+1)(2N+1)/(2 N^2) times its square; each
// stays so through the run up to the rounding of the velocities to floats at each event.
TEST(RelaxedGas, KineticTemperatureIsTheOneTheStartImplies) {
  const int n = 600;
  const struct {
    Start start;
    double factor;
  } cases[] = {{Start::A, 1.0},
               {Start::B, (n + 1.0) / n},
               {Start::C, (n + 1.0) * (2 * n + 1.0) / (2.0 * n * n)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.start));
    Gas g(n, 9999999, c.start, 5);
    const double rms = g.gs->RmsSpeed;
    const double t = g.run->Measure.Mass * rms * rms / (3 * Boltzmann()) * c.factor;
    EXPECT_NEAR(t / (g.gs->Temperature * c.factor), 1, 1e-6);  // the float rms speed
    EXPECT_NEAR(g.Figures().TKineticK / t, 1, 1e-6);
    g.Events(50 * n);
    EXPECT_NEAR(g.Figures().TKineticK / t, 1, 2e-5);
  }
}

// H falls from each start to its equilibrium value.  A finite sample of N speeds in K
// filled bins lies above the value of its bin probabilities by about (K - 1)/(2N) on
// the mean (some 0.02 for 600 particles in 25 bins), and spreads by about as much.
TEST(RelaxedGas, HFallsToItsMaxwellBoltzmannValue) {
  for (Start s : {Start::A, Start::B, Start::C}) {
    SCOPED_TRACE(int(s));
    Gas g(600, 9999999, s, 5);
    const GasFigures start = g.Figures();
    EXPECT_GT(start.H - start.HEquilibrium, 0.15);
    g.Events(600);
    const double early = g.Figures().H;
    EXPECT_LT(early, start.H);
    g.Events(40 * 600);
    const GasFigures late = g.Figures();
    EXPECT_LT(late.H, early + 0.03);  // once near equilibrium, H only fluctuates
    EXPECT_NEAR(late.H, late.HEquilibrium + 0.02, 0.05);
  }
}

// A catalogue gas at 300 K from the given start, the run begun.
struct CatalogueGasRun : Gas {
  CatalogueGasRun(const CatalogueGas& kind, int count, int pressure, Start start, uint64_t seed)
      : Gas(count, pressure, Start::A, seed) {
    test::MakeGas(*gs, count, kind.MolarMass, kind.Diameter, 300, pressure, seed, MenuKey(start));
    ParticlesChanged(*run, *gs);
  }
};

// The start sets sum v^2 = sum of the target squares S_i to the arithmetic of floats:
// the float rms speed is off by at most 2^-24 (2^-23 in its square), each S_i by 2^-24
// when stored, and the three pieces of S_i lose nothing to the cuts' rounding (the top
// piece takes the rest) but 2^-24 each in the rounding of their square roots to floats
// (2^-23 in their squares).  So T kinetic = T set x the start's factor to 2.5 x 2^-23.
// The factors, the means of S_i / rms^2 over i = 1..N: A 1; B 2/N sum i / N = (N+1)/N;
// C 3/N^3 sum i^2 = (N+1)(2N+1)/(2 N^2).
TEST(RelaxedGas, KineticTemperatureStartsAtTheSetOne) {
  const struct {
    const char* name;
    const CatalogueGas& kind;
    int count;
  } gases[] = {{"helium, 600", GasCatalogue[6], 600},
               {"xenon, 2600", GasCatalogue[10], 2600},
               {"xenon, 1", GasCatalogue[10], 1}};
  for (const auto& g : gases) {
    const double n = g.count;
    const struct {
      Start start;
      double factor;
    } starts[] = {
        {Start::A, 1}, {Start::B, (n + 1) / n}, {Start::C, (n + 1) * (2 * n + 1) / (2 * n * n)}};
    for (const auto& s : starts) {
      SCOPED_TRACE(testing::Message() << g.name << ", start " << int(s.start));
      CatalogueGasRun run(g.kind, g.count, 100000, s.start, 3);
      EXPECT_NEAR(run.Figures().TKineticK / (300 * s.factor), 1, 2.5 * 0x1p-23);
    }
  }
}

// Mean and standard deviation of H over samples of N speeds drawn from the bin
// probabilities p: the mean exact (H is a sum over bins, each bin's count binomial), the
// spread to first order (sum p L^2 - (sum p L)^2) / N, L_b = ln(p_b / V_b).  For bins
// well filled the mean lies (bins - 1) / (2N) above the H of p itself.
struct HSampling {
  double Mean = 0, Spread = 0;
};
HSampling SampledH(const std::vector<double>& p, int count, double dv) {
  HSampling h;
  double sumL = 0, sumL2 = 0;
  for (size_t b = 0; b < p.size(); ++b) {
    const double shell = 4 * std::numbers::pi / 3 * dv * dv * dv * (3.0 * b * b + 3.0 * b + 1);
    for (int k = 1; k <= count; ++k) {
      const double logChance = std::lgamma(count + 1.0) - std::lgamma(k + 1.0) -
                               std::lgamma(count - k + 1.0) + k * std::log(p[b]) +
                               (count - k) * std::log1p(-p[b]);
      const double q = double(k) / count;
      h.Mean += std::exp(logChance) * q * std::log(q / shell);
    }
    if (p[b] > 0) {
      const double l = std::log(p[b] / shell);
      sumL += p[b] * l, sumL2 += p[b] * l * l;
    }
  }
  h.Spread = std::sqrt((sumL2 - sumL * sumL) / count);
  return h;
}

// H falls from each start to its equilibrium value and stays there.  H is taken every
// 200 events and averaged over blocks of ten; the band is the mean of H over samples
// from Maxwell's bins at the kinetic temperature, plus and minus five standard deviations
// of one sample (a block mean spreads less).  Until a block mean first lies in the band
// no block mean may rise above the one before by more than that deviation; from then
// on every block mean lies in the band.
TEST(RelaxedGas, HFallsMonotonelyIntoItsEquilibriumBand) {
  for (Start s : {Start::A, Start::B, Start::C}) {
    SCOPED_TRACE(int(s));
    // Dense xenon, 2600 particles: one sample's H spreads by 0.024, a fifth of how far
    // start B lies above equilibrium.
    CatalogueGasRun g(GasCatalogue[10], 2600, 9999999, s, 7);
    const Measurements& m = g.run->Measure;
    const double t = g.Figures().TKineticK;
    std::vector<double> p(SpeedBins);
    for (int b = 0; b < SpeedBins; ++b)
      p[b] = MaxwellSpeedProbability(b * m.BinWidth, (b + 1) * m.BinWidth, t, m.Mass);
    const HSampling eq = SampledH(p, 2600, m.BinWidth);
    const double band = 5 * eq.Spread;
    double previous = g.Figures().H;
    EXPECT_GT(previous, eq.Mean + band);  // every start is far from Maxwell's
    bool inBand = false;
    for (int block = 0; block < 40; ++block) {
      double sum = 0;
      for (int k = 0; k < 10; ++k) {
        g.Events(200);
        sum += g.Figures().H;
      }
      const double mean = sum / 10;
      inBand = inBand || std::fabs(mean - eq.Mean) < band;
      if (inBand)
        EXPECT_NEAR(mean, eq.Mean, band) << "block " << block;
      else
        EXPECT_LT(mean, previous + eq.Spread) << "block " << block;
      previous = mean;
    }
    EXPECT_TRUE(inBand);
  }
}

}  // namespace
}  // namespace idealgas
