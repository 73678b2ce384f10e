/*
 * Turns a gas state and its run's measurements into text: the four tables of a csv step, the stats
 * line and the rows of the trace. MakeTables gathers the numbers of one moment as doubles, with
 * NaN where a figure has no value, and CsvText formats them afterwards. Tables, stats line and
 * trace share one number format, in which NaN becomes an empty text; the stats line puts n/a in
 * its place. Column names and values stand in separate lists for the tables and the trace and are
 * paired by position alone, so a change to one list needs the same change in the other.
 */
#include "Tables.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "charts/Charts.h"
#include "charts/EnergyBins.h"

namespace idealgas {

namespace {

// The mark of a cell without a value. Test for it with std::isnan: NaN is unequal even to itself.
constexpr double Empty = std::numeric_limits<double>::quiet_NaN();

// Expected particles per bin of a histogram of bins per joule bpj, at bin middle t (in
// bins): the charts' theory curve with one pixel per particle.
double TheoryCount(const GasState& gs, float bpj, double t) {
  TheoryInputs in = ChartTheory(gs);
  // The two energy histograms differ in their bins per joule, so the caller's value replaces the
  // one ChartTheory set; with Scale at 1 the height reads directly as a count.
  in.BinsPerJoule = bpj;
  in.Scale = 1.0f;
  return double(TheoryHeight(in, Extended(t)));
}

// Particles of mass `mass` (kg) at temperature t (K) faster than v, by Maxwell.
double FractionFaster(double v, double t, double mass) {
  return 1 - MaxwellSpeedProbability(0, v, t, mass);
}

// An energy histogram of `bins` bins under bound[0..bins], counts count[1..bins] (count[0]:
// beyond), with average[k] when given.  theory_count is N times the Maxwell-Boltzmann
// probability of the bin's energies at the set temperature, so that the column adds up to
// N however wide the bins are against kT; theory_curve_count beside it is the charts'
// curve at the bin's middle, which the bars are drawn against; theory_count_T_kinetic the
// probabilities at tKinetic; run the run's number.
Table EnergyTable(const GasState& gs, const Extended* bound, const int32_t* count, int bins,
                  float bpj, const double* average, double tKinetic, int runNumber) {
  Table t;
  t.Columns = {"bin", "E_low_J", "E_high_J", "count"};
  // This condition must stay the same as at the two places below that push an average, or the
  // values slip under the wrong names.
  if (average) t.Columns.push_back("average_count");
  for (const char* c : {"theory_count", "theory_curve_count", "theory_count_T_kinetic", "run"})
    t.Columns.push_back(c);
  const double n = gs.ParticleCount, tSet = gs.Temperature;
  // No distribution exists at a temperature of zero. The comparison is also false for NaN, so a
  // missing kinetic temperature gives empty cells too.
  const auto atKinetic = [&](double lo, double hi) {
    return tKinetic > 0 ? n * MaxwellEnergyProbability(lo, hi, tKinetic) : Empty;
  };
  // Bin k lies between bound[k - 1] and bound[k], and its middle, counted in bins, is k - 0.5: bin
  // 1 has its middle at 0.5.
  for (int k = 1; k <= bins; ++k) {
    const double lo = double(bound[k - 1]), hi = double(bound[k]);
    std::vector<double> row = {double(k), lo, hi, double(count[k])};
    if (average) row.push_back(average[k]);
    row.push_back(n * MaxwellEnergyProbability(lo, hi, tSet));
    row.push_back(TheoryCount(gs, bpj, k - 0.5));
    row.push_back(atKinetic(lo, hi));
    row.push_back(runNumber);
    t.Rows.push_back(row);
  }
  // Beyond the last bin: the tail of the distribution; the curve is not drawn there.
  const double top = double(bound[bins]), infinite = std::numeric_limits<double>::infinity();
  // This row's upper edge is left empty, while the probability takes infinity as its limit. Slot 0
  // of count and average belongs here, not to a bin before the first.
  std::vector<double> row = {double(bins + 1), top, Empty, double(count[0])};
  if (average) row.push_back(average[0]);
  row.push_back(n * MaxwellEnergyProbability(top, infinite, tSet));
  row.push_back(Empty);
  row.push_back(atKinetic(top, infinite));
  row.push_back(runNumber);
  t.Rows.push_back(row);
  return t;
}

// Nine significant digits: 1234567890 becomes 1.23456789e+09. The longest result, with sign and a
// three-digit exponent, fits the buffer easily.
std::string Number(double v) {
  if (std::isnan(v)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

GasTables MakeTables(const Run& run, const GasState& gs, int runNumber) {
  GasTables tables;
  // The run's bins, built afresh only if they were not made for the gas as it is.
  const EnergyBins* eb = &run.Charts.Bins;
  // Declared out here because eb may point into it until the particle rows at the end read the
  // energies. The run is const, so its own bins stay as they were.
  std::unique_ptr<EnergyBins> rebuilt;
  if (!EnergyBinsFit(gs, *eb)) {
    rebuilt = std::make_unique<EnergyBins>();
    RebuildEnergyBins(gs, *rebuilt);
    eb = rebuilt.get();
  }
  const int n = gs.ParticleCount;
  const Measurements& m = run.Measure;
  const double tKinetic = Figures(m, gs).TKineticK;
  tables.Current = EnergyTable(gs, eb->CurrentBound.data(), eb->CurrentCount.data(), CurrentBins,
                               gs.CurrentBinsPerJoule, nullptr, tKinetic, runNumber);

  // The mean count per accumulation, as the right chart's bars: sum / AverageSamples * N.
  double average[AverageBins + 1] = {};
  // Without samples there is nothing to divide by; the array keeps its zeros, and the average
  // column then shows 0, not an empty cell.
  if (gs.AverageSamples > 0) {
    int64_t inBins = 0;
    for (int k = 1; k <= AverageBins; ++k) {
      // With 1000 particles, 50000 samples and a bin sum of 2500 this is 2500 / 50000 * 1000 = 50
      // particles.
      average[k] = double(Extended(gs.AverageHistogram[k]) / gs.AverageSamples * n);
      inBins += gs.AverageHistogram[k];
    }
    // Samples that no bin took lie beyond the last one: with 49500 of 50000 in bins, the other 500
    // give 10 of 1000 particles.
    average[0] = double(Extended(double(gs.AverageSamples - inBins)) / gs.AverageSamples * n);
  }
  tables.Average = EnergyTable(gs, eb->AverageBound.data(), eb->AverageCount.data(), AverageBins,
                               gs.AverageBinsPerJoule, average, tKinetic, runNumber);

  const double tSet = gs.Temperature;
  // Both helpers return expected particle counts, and leave the cell empty under the same
  // temperature condition as the energy tables.
  const auto faster = [&](double v, double t) {
    return t > 0 ? n * FractionFaster(v, t, m.Mass) : Empty;
  };
  const auto within = [&](double lo, double hi, double t) {
    return t > 0 ? n * MaxwellSpeedProbability(lo, hi, t, m.Mass) : Empty;
  };
  Table& sp = tables.Speeds;
  sp.Columns = {"bin",   "v_low_m_per_s", "v_high_m_per_s",
                "count", "theory_count",  "theory_count_T_kinetic",
                "run"};
  for (int b = 0; b < SpeedBins; ++b) {
    // Each edge is a fresh multiple of the width, so one bin's upper edge equals the next one's
    // lower edge exactly and no rounding error adds up.
    const double lo = b * m.BinWidth, hi = (b + 1) * m.BinWidth;
    sp.Rows.push_back({double(b + 1), lo, hi, double(m.SpeedCounts[b]), within(lo, hi, tSet),
                       within(lo, hi, tKinetic), double(runNumber)});
  }
  const double top = SpeedBins * m.BinWidth;
  // The speeds beyond the last bin are counted in the last slot, unlike the energy histograms,
  // which keep theirs in slot 0.
  sp.Rows.push_back({double(SpeedBins + 1), top, Empty, double(m.SpeedCounts[SpeedBins]),
                     faster(top, tSet), faster(top, tKinetic), double(runNumber)});

  Table& pt = tables.Particles;
  pt.Columns = {"particle",   "E_J", "v_m_per_s", "vx_m_per_s", "vy_m_per_s",
                "vz_m_per_s", "x_m", "y_m",       "z_m",        "run"};
  // Particles are numbered from 1 to n, and the energies in eb use the same index.
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[size_t(i)];
    const double x = p.Vel[0], y = p.Vel[1], z = p.Vel[2];
    pt.Rows.push_back({double(i), double(eb->Energy[size_t(i)]), std::sqrt(x * x + y * y + z * z),
                       x, y, z, p.Pos[0], p.Pos[1], p.Pos[2], double(runNumber)});
  }
  return tables;
}

// The caller pairs these names by index with the tables current, average, speeds and particles, so
// the order matters.
std::vector<std::string> TableFiles(const std::string& file) {
  std::string stem = file;
  // run.csv gives run-current.csv. The ending must be in lower case, and a name that is nothing
  // but .csv is kept whole, so that the stem is never empty by this cut.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".csv") == 0)
    stem.resize(stem.size() - 4);
  return {stem + "-current.csv", stem + "-average.csv", stem + "-speeds.csv",
          stem + "-particles.csv"};
}

// Nothing is quoted, so a column name must not contain a comma, a quote or a line end.
std::string CsvText(const Table& t) {
  std::string text;
  for (size_t c = 0; c < t.Columns.size(); ++c) text += (c ? "," : "") + t.Columns[c];
  text += '\n';
  for (const std::vector<double>& row : t.Rows) {
    for (size_t c = 0; c < row.size(); ++c) text += (c ? "," : "") + Number(row[c]);
    text += '\n';
  }
  return text;
}

std::string StatsLine(const GasFigures& f, const GasState& gs) {
  const struct {
    const char* name;
    double value;
  } figures[] = {{"time_s", f.TimeS},
                 {"T_set_K", double(gs.Temperature)},
                 {"T_kinetic_K", f.TKineticK},
                 {"p_set_Pa", double(gs.Pressure)},
                 {"p_wall_Pa", f.PWallPa},
                 {"p_window_Pa", f.PWindowPa},
                 {"p_ideal_Pa", f.PIdealPa},
                 {"p_cs_Pa", f.PCsPa},
                 {"packing_fraction", f.PackingFraction},
                 {"enskog_chi", f.Enskog},
                 {"collision_rate_per_s", f.CollisionRate},
                 {"collision_rate_theory_per_s", f.CollisionRateTheory},
                 {"mean_free_path_m", f.MeanFreePath},
                 {"mean_free_path_theory_m", f.MeanFreePathTheory},
                 {"H", f.H},
                 {"H_equilibrium", f.HEquilibrium},
                 {"N", double(gs.ParticleCount)},
                 {"V_m3", f.VolumeM3},
                 // A cube, unless a piston moved its top wall.
                 {"box_x_m", double(BoxExtent(gs, 0))},
                 {"box_y_m", double(BoxExtent(gs, 1))},
                 {"box_z_m", double(BoxExtent(gs, 2))},
                 {"mass_kg", double(gs.MolarMass) / double(Avogadro)},
                 {"diameter_m", double(gs.Diameter)},
                 {"heat_in_J", f.HeatInJ},
                 {"escaped", double(gs.Lab.Escaped)},
                 {"p_over_T_Pa_per_K", f.POverTPaPerK},
                 {"T_mean_K", f.TMeanK},
                 {"T_adiabat_K", f.AdiabatTK},
                 {"p_adiabat_Pa", f.AdiabatPa},
                 {"p_isotherm_Pa", f.IsothermPa},
                 {"wall_heat_J", f.WallHeatJ},
                 {"piston_work_J", f.PistonWorkJ},
                 {"effusion_rate_per_s", f.EffusionRatePerS},
                 {"escape_rate_per_s", f.EscapeRatePerS},
                 {"escapes_measured", f.MeasuredEscapes},
                 {"escapes_expected", f.ExpectedEscapes},
                 {"pumped", double(gs.Lab.Pumped)}};
  // The event count bypasses the table of doubles, because Number would round it from ten digits
  // on: 1234567891 would lose its last digit.
  std::string line = "events=" + std::to_string(f.Events);
  for (const auto& [name, value] : figures) {
    // An empty value would leave a bare name= in the line, hence n/a.
    const std::string text = Number(value);
    line += std::string(" ") + name + "=" + (text.empty() ? "n/a" : text);
  }
  return line + "\n";
}

// These names must match, in number and order, the values TraceRow writes: the events, the figures
// of its list, then run, gas_events, gas_time_s and experiment.
std::string TraceHeader() {
  return "events,time_s,T_kinetic_K,p_wall_Pa,p_window_Pa,p_ideal_Pa,p_cs_Pa,"
         "collision_rate_per_s,collision_rate_theory_per_s,mean_free_path_m,"
         "mean_free_path_theory_m,H,H_equilibrium,N,V_m3,box_z_m,heat_in_J,wall_heat_J,"
         "escaped,pumped,T_adiabat_K,p_adiabat_Pa,p_isotherm_Pa,effusion_rate_per_s,"
         "escape_rate_per_s,p_over_T_Pa_per_K,T_mean_K,piston_work_J,escapes_measured,"
         "escapes_expected,run,gas_events,gas_time_s,experiment\n";
}

// The row carries two event counts: first the measuring's, which can begin afresh within a run,
// and near the end the gas state's own. Both are written in full as integers.
std::string TraceRow(const GasFigures& f, const GasState& gs, int runNumber,
                     const std::string& experiment) {
  std::string row = std::to_string(f.Events);
  for (double v : {f.TimeS,
                   f.TKineticK,
                   f.PWallPa,
                   f.PWindowPa,
                   f.PIdealPa,
                   f.PCsPa,
                   f.CollisionRate,
                   f.CollisionRateTheory,
                   f.MeanFreePath,
                   f.MeanFreePathTheory,
                   f.H,
                   f.HEquilibrium,
                   double(gs.ParticleCount),
                   f.VolumeM3,
                   double(BoxExtent(gs, 2)),
                   f.HeatInJ,
                   f.WallHeatJ,
                   double(gs.Lab.Escaped),
                   double(gs.Lab.Pumped),
                   f.AdiabatTK,
                   f.AdiabatPa,
                   f.IsothermPa,
                   f.EffusionRatePerS,
                   f.EscapeRatePerS,
                   f.POverTPaPerK,
                   f.TMeanK,
                   f.PistonWorkJ,
                   f.MeasuredEscapes,
                   f.ExpectedEscapes})
    row += "," + Number(v);
  // The experiment text comes last and is empty for an ordinary row, which then ends with a comma.
  row += "," + std::to_string(runNumber) + "," + std::to_string(gs.EventCount) + "," +
         Number(double(gs.SimTime)) + "," + experiment;  // words and numbers, no comma
  return row + "\n";
}

}  // namespace idealgas
