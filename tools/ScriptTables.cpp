/*
 * Turns the state of a run into tables, text and names for scripts: the four tables of a csv step,
 * the stats line, the trace's header and rows, and the lists that document their columns.
 * MakeTables reads the gas, the measurements and the energy bins, lets EnergyTable fill both
 * histograms and fills the speed and particle tables itself; CsvText then turns a table into text.
 * A missing value travels as NaN until Number makes an empty string of it. In the tables and the
 * trace, names and cells are matched by position alone, so a change to one side needs the same
 * change to the other. StatsNames and TraceColumns read their names back from the text that
 * StatsLine and TraceHeader produce.
 */
#include "ScriptTables.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>

#include "charts/Charts.h"
#include "charts/EnergyBins.h"

namespace idealgas {

namespace {

// NaN marks a cell without a value, because 0 is a real result here: an empty bin has count 0. It
// compares false with everything, itself included, so test for it with std::isnan, as Number does.
constexpr double Empty = std::numeric_limits<double>::quiet_NaN();

// Must keep the order in which EnergyTable pushes its cells when it gets no average: eight names,
// eight cells. Nothing compares the two lengths at run time.
const std::vector<std::string> CurrentColumns = {"bin",
                                                 "E_low_J",
                                                 "E_high_J",
                                                 "count",
                                                 "theory_count",
                                                 "theory_curve_count",
                                                 "theory_count_T_kinetic",
                                                 "run"};
// The same list with average_count in fifth place, where EnergyTable pushes average[k] between the
// count and the theory.
const std::vector<std::string> AverageColumns = {"bin",
                                                 "E_low_J",
                                                 "E_high_J",
                                                 "count",
                                                 "average_count",
                                                 "theory_count",
                                                 "theory_curve_count",
                                                 "theory_count_T_kinetic",
                                                 "run"};
// Seven names for the seven cells of the two braced rows in MakeTables, the bins' and the one
// beyond; a new column has to go into both.
const std::vector<std::string> SpeedColumns = {"bin",   "v_low_m_per_s", "v_high_m_per_s",
                                               "count", "theory_count",  "theory_count_T_kinetic",
                                               "run"};
// Ten names in the order of the particle row in MakeTables, which takes the speed before its three
// components.
const std::vector<std::string> ParticleColumns = {
    "particle",   "E_J", "v_m_per_s", "vx_m_per_s", "vy_m_per_s",
    "vz_m_per_s", "x_m", "y_m",       "z_m",        "run"};

// Expected particles per bin of a histogram of bins per joule bpj, at bin middle t (in
// bins): the charts' theory curve with one pixel per particle.
double TheoryCount(const GasState& gs, float bpj, double t) {
  // ChartTheory supplies the inputs for this gas; the two fields set below replace its bin width
  // and scale. The bin width has to come from the caller because the two energy histograms divide
  // the joule differently, and with a scale of 1 the curve's height reads directly as particles.
  TheoryInputs in = ChartTheory(gs);
  in.BinsPerJoule = bpj;
  in.Scale = 1.0f;
  return double(TheoryHeight(in, Extended(t)));
}

// Particles of mass `mass` (kg) at temperature t (K) faster than v, by Maxwell.
double FractionFaster(double v, double t, double mass) {
  // The complement of the probability from 0 to v, so the bins up to v and this tail share out the
  // whole distribution.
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
  // Index 0 of count and average is the overflow, not the first bin, while bound[0] is the lower
  // edge of bin 1. The arrays must therefore hold bins + 1 entries each, and the table gets bins +
  // 1 rows.
  Table t;
  // Whether average is null decides the heading here and the extra cell in both places below; the
  // three tests must agree or the cells slip against their names.
  t.Columns = average ? AverageColumns : CurrentColumns;
  const double n = gs.ParticleCount, tSet = gs.Temperature;
  // The test is false for 0 and for NaN alike, so a gas without a kinetic temperature gets an
  // empty cell and no probability is computed for it.
  const auto atKinetic = [&](double lo, double hi) {
    return tKinetic > 0 ? n * MaxwellEnergyProbability(lo, hi, tKinetic) : Empty;
  };
  // Bin k lies between bound[k - 1] and bound[k]: with 20 bins, k = 1 uses bound[0] and bound[1],
  // and k = 20 uses bound[19] and bound[20]. Neighbours share an edge, so the probabilities join
  // without gap or overlap.
  for (int k = 1; k <= bins; ++k) {
    const double lo = double(bound[k - 1]), hi = double(bound[k]);
    std::vector<double> row = {double(k), lo, hi, double(count[k])};
    if (average) row.push_back(average[k]);
    row.push_back(n * MaxwellEnergyProbability(lo, hi, tSet));
    // In units of bins, bin k reaches from k - 1 to k, so its middle is k - 0.5: 0.5 for the first
    // bin, 19.5 for the twentieth.
    row.push_back(TheoryCount(gs, bpj, k - 0.5));
    row.push_back(atKinetic(lo, hi));
    row.push_back(runNumber);
    t.Rows.push_back(row);
  }
  // Beyond the last bin: the tail of the distribution; the curve is not drawn there.
  const double top = double(bound[bins]), infinite = std::numeric_limits<double>::infinity();
  // Numbered one past the last bin, for example 21 after 20 bins. It starts at the edge where the
  // last bin ends and has no upper edge, and its count comes from index 0.
  std::vector<double> row = {double(bins + 1), top, Empty, double(count[0])};
  if (average) row.push_back(average[0]);
  // The infinite upper limit takes in the whole tail, which is what lets the theory column account
  // for the energies beyond the bins too.
  row.push_back(n * MaxwellEnergyProbability(top, infinite, tSet));
  row.push_back(Empty);
  row.push_back(atKinetic(top, infinite));
  row.push_back(runNumber);
  t.Rows.push_back(row);
  return t;
}

// Nine significant digits bring back a float exactly, but round a double and a large integer:
// 1234567890 becomes 1.23456789e+09. The longest such text, a negative number with a three-digit
// exponent, has 16 characters and fits the buffer. snprintf takes the decimal sign from the
// numeric locale, so the '.' of the CSV rests on that being "C".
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
  // Owns the bins made here, if any. It has to live as long as eb, which is read down to the
  // particle table at the end.
  std::unique_ptr<EnergyBins> rebuilt;
  // The run is const, so bins that do not fit the gas are left as they are and new ones are built
  // beside them. From here on eb is the one source of edges, counts and energies, which keeps the
  // tables consistent with each other.
  if (!EnergyBinsFit(gs, *eb)) {
    rebuilt = std::make_unique<EnergyBins>();
    RebuildEnergyBins(gs, *rebuilt);
    eb = rebuilt.get();
  }
  const int n = gs.ParticleCount;
  const Measurements& m = run.Measure;
  // Taken once and used for all the kinetic theory columns, so the energy and speed tables refer
  // to the same temperature.
  const double tKinetic = Figures(m, gs).TKineticK;
  // The null average selects the columns without average_count.
  tables.Current = EnergyTable(gs, eb->CurrentBound.data(), eb->CurrentCount.data(), CurrentBins,
                               gs.CurrentBinsPerJoule, nullptr, tKinetic, runNumber);

  // The mean count per accumulation, as the right chart's bars: sum / AverageSamples * N.
  double average[AverageBins + 1] = {};
  // Without samples the array keeps its zeros, so the column shows 0 instead of a division by
  // zero.
  if (gs.AverageSamples > 0) {
    int64_t inBins = 0;
    for (int k = 1; k <= AverageBins; ++k) {
      // AverageSamples counts particles, not accumulations. With N = 100 and 5 accumulations it is
      // 500, and a bin that gathered 50 gives 50 / 500 * 100 = 10 particles per accumulation. The
      // conversion to Extended comes before the division, which between integers would give 0.
      average[k] = double(Extended(gs.AverageHistogram[k]) / gs.AverageSamples * n);
      inBins += gs.AverageHistogram[k];
    }
    // Samples found in no bin were beyond the last one. If the bins hold 480 of 500 samples and N
    // is 100, the overflow is 20 / 500 * 100 = 4, and the column adds up to N again. The loop must
    // have finished summing inBins first.
    average[0] = double(Extended(double(gs.AverageSamples - inBins)) / gs.AverageSamples * n);
  }
  // Two different counts go in: AverageCount sorts the particles of this moment into the wider
  // range of bins, while average holds the mean over the accumulations.
  tables.Average = EnergyTable(gs, eb->AverageBound.data(), eb->AverageCount.data(), AverageBins,
                               gs.AverageBinsPerJoule, average, tKinetic, runNumber);

  const double tSet = gs.Temperature;
  // Like atKinetic in EnergyTable, these two helpers give an empty cell when the temperature is 0
  // or NaN. They serve both the set and the kinetic temperature.
  const auto faster = [&](double v, double t) {
    return t > 0 ? n * FractionFaster(v, t, m.Mass) : Empty;
  };
  const auto within = [&](double lo, double hi, double t) {
    return t > 0 ? n * MaxwellSpeedProbability(lo, hi, t, m.Mass) : Empty;
  };
  Table& sp = tables.Speeds;
  sp.Columns = SpeedColumns;
  // The speed counts are laid out differently from the energy counts: bins start at index 0 and
  // the overflow is the last entry, SpeedCounts[SpeedBins]. The printed number is b + 1, so both
  // kinds of table count from 1.
  for (int b = 0; b < SpeedBins; ++b) {
    // Both edges are multiples of the width, not running sums, so no rounding builds up and the
    // upper edge of one bin is exactly the lower edge of the next. With a width of 50, b = 3 gives
    // row 4 from 150 to 200.
    const double lo = b * m.BinWidth, hi = (b + 1) * m.BinWidth;
    sp.Rows.push_back({double(b + 1), lo, hi, double(m.SpeedCounts[b]), within(lo, hi, tSet),
                       within(lo, hi, tKinetic), double(runNumber)});
  }
  const double top = SpeedBins * m.BinWidth;
  // The row for speeds beyond the last bin, with its open upper edge left empty and the tails at
  // both temperatures as theory.
  sp.Rows.push_back({double(SpeedBins + 1), top, Empty, double(m.SpeedCounts[SpeedBins]),
                     faster(top, tSet), faster(top, tKinetic), double(runNumber)});

  Table& pt = tables.Particles;
  pt.Columns = ParticleColumns;
  // Particles are numbered from 1 and entry 0 is passed over, in the particles as in eb->Energy;
  // the same index must be used for both.
  for (int i = 1; i <= n; ++i) {
    const Particle& p = gs.Particles[size_t(i)];
    const double x = p.Vel[0], y = p.Vel[1], z = p.Vel[2];
    // The energy is the one kept with the bins, whereas the speed is worked out here from the
    // velocity.
    pt.Rows.push_back({double(i), double(eb->Energy[size_t(i)]), std::sqrt(x * x + y * y + z * z),
                       x, y, z, p.Pos[0], p.Pos[1], p.Pos[2], double(runNumber)});
  }
  return tables;
}

std::vector<std::string> TableFiles(const std::string& file) {
  std::string stem = file;
  // The strict comparison leaves a name that is nothing but ".csv" whole, so the stem is not empty
  // because of the cut. Case counts: "run.csv" gives "run-current.csv", but "run.CSV" gives
  // "run.CSV-current.csv".
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".csv") == 0)
    stem.resize(stem.size() - 4);
  // In the order of GasTables' members. CsvColumns repeats these endings for the documentation, so
  // change both together.
  return {stem + "-current.csv", stem + "-average.csv", stem + "-speeds.csv",
          stem + "-particles.csv"};
}

std::string CsvText(const Table& t) {
  std::string text;
  // The comma goes before every cell but the first, which leaves none at the line's end. Names are
  // written without quotes and so must contain no comma, quote or line break.
  for (size_t c = 0; c < t.Columns.size(); ++c) text += (c ? "," : "") + t.Columns[c];
  text += '\n';
  for (const std::vector<double>& row : t.Rows) {
    // An empty cell leaves two commas side by side, so the later cells keep their columns.
    for (size_t c = 0; c < row.size(); ++c) text += (c ? "," : "") + Number(row[c]);
    text += '\n';
  }
  return text;
}

std::string StatsLine(const GasFigures& f, const GasState& gs) {
  // The order here is the order of the line and of StatsNames. A name must contain neither a blank
  // nor '=', since StatsNames splits the line at those.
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
  // The event count stays out of the table of doubles because Number would round it beyond nine
  // digits.
  std::string line = "events=" + std::to_string(f.Events);
  for (const auto& [name, value] : figures) {
    // Unlike a CSV cell, a missing figure needs a visible word here: after the '=' there would
    // otherwise be nothing, and a reader splitting at blanks would get a name without a value.
    const std::string text = Number(value);
    line += std::string(" ") + name + "=" + (text.empty() ? "n/a" : text);
  }
  return line + "\n";
}

std::string TraceHeader() {
  // The 34 names must match TraceRow cell for cell. Their order is not that of StatsLine: N, for
  // instance, follows H_equilibrium here as well, but pumped comes before the adiabat's figures
  // instead of last.
  return "events,time_s,T_kinetic_K,p_wall_Pa,p_window_Pa,p_ideal_Pa,p_cs_Pa,"
         "collision_rate_per_s,collision_rate_theory_per_s,mean_free_path_m,"
         "mean_free_path_theory_m,H,H_equilibrium,N,V_m3,box_z_m,heat_in_J,wall_heat_J,"
         "escaped,pumped,T_adiabat_K,p_adiabat_Pa,p_isotherm_Pa,effusion_rate_per_s,"
         "escape_rate_per_s,p_over_T_Pa_per_K,T_mean_K,piston_work_J,escapes_measured,"
         "escapes_expected,run,gas_events,gas_time_s,experiment\n";
}

std::string TraceRow(const GasFigures& f, const GasState& gs, int runNumber,
                     const std::string& experiment) {
  std::string row = std::to_string(f.Events);
  // The braced list needs one common type, hence the conversions to double. These 29 values fill
  // the columns from time_s to escapes_expected; the event count before them and the four cells
  // after them are added separately.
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
  // The gas's event counter is written as an integer to keep all its digits. The step's text comes
  // last and unquoted; when it is empty the row ends in a comma, which still makes the 34th cell.
  row += "," + std::to_string(runNumber) + "," + std::to_string(gs.EventCount) + "," +
         Number(double(gs.SimTime)) + "," + experiment;  // words and numbers, no comma
  return row + "\n";
}

std::vector<std::string> StatsNames() {
  // A default gas is enough, as the values are thrown away and just the names are kept.
  const auto gs = std::make_unique<GasState>();
  std::istringstream pairs(StatsLine(GasFigures{}, *gs));
  std::vector<std::string> names;
  // Reading by blanks also drops the line end. From "events=0" the part before '=' remains,
  // "events"; this works for "n/a" too, since no value contains a blank.
  for (std::string pair; pairs >> pair;) names.push_back(pair.substr(0, pair.find('=')));
  return names;
}

std::vector<std::string> TraceColumns() {
  std::string header = TraceHeader();
  // Without this the last name would be "experiment" with a line feed attached, because getline
  // below splits at commas alone.
  header.pop_back();  // the line end
  std::istringstream cells(header);
  std::vector<std::string> names;
  for (std::string name; std::getline(cells, name, ',');) names.push_back(name);
  return names;
}

std::vector<TableColumns> CsvColumns() {
  // The bin numbers in these texts are written by hand and do not follow CurrentBins, AverageBins
  // or SpeedBins; a change to those needs a change here.
  return {{"-current.csv", "a bin of the left chart (20), and bin 21 for the energies beyond",
           CurrentColumns},
          {"-average.csv", "a bin of the right chart (60), and bin 61 beyond", AverageColumns},
          {"-speeds.csv",
           "a speed bin of the measurements (40, up to 3.5 times the rms speed of the set "
           "temperature), and bin 41 beyond",
           SpeedColumns},
          {"-particles.csv", "a particle (1 ... N)", ParticleColumns}};
}

const std::vector<ColumnMeaning>& ColumnMeanings() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. One entry serves a name wherever it occurs: "count" covers three tables, "run" the
  // trace and all four. A column whose name is reused must therefore mean the same thing.
  static const std::vector<ColumnMeaning> meanings = {
      {"events", "events carried out since the measuring began"},
      {"time_s", "simulated time since the measuring began, s"},
      {"T_set_K", "the temperature typed in, K"},
      {"p_set_Pa", "the pressure typed in, Pa"},
      {"T_kinetic_K", "temperature from the mean kinetic energy, T = 2 <E> / (3 k), K"},
      {"p_wall_Pa",
       "pressure on the walls over the whole time measured: the momentum handed to them per "
       "wall area and time, Pa"},
      {"p_window_Pa", "the same over the last 100000 events, Pa"},
      {"p_ideal_Pa", "n k T at T_kinetic_K, n = N / V, Pa"},
      {"p_cs_Pa", "Carnahan-Starling: n k T (1 + e + e^2 - e^3) / (1 - e)^3 at T_kinetic_K, e the "
                  "packing fraction, Pa (a fluid's only)"},
      {"packing_fraction", "e = n pi d^3 / 6, no unit"},
      {"enskog_chi",
       "chi = (1 - e/2) / (1 - e)^3, the contact value of the pair distribution (a fluid's "
       "only)"},
      {"collision_rate_per_s", "pair collisions per particle and second, 1/s"},
      {"collision_rate_theory_per_s",
       "sqrt(2) pi d^2 n <v> chi with <v> = sqrt(8 k T / (pi m)) at T_kinetic_K, 1/s"},
      {"mean_free_path_m",
       "distance travelled by all particles over twice the number of pair collisions, m"},
      {"mean_free_path_theory_m", "1 / (sqrt(2) pi d^2 n chi), m"},
      {"H", "Boltzmann's H, the sum of p_b ln(p_b / V_b) over 40 speed bins (p_b the fraction of "
            "particles in bin b, V_b its shell's volume in velocity space), in ln(s^3/m^3)"},
      {"H_equilibrium", "the same sum over Maxwell's bin probabilities at T_kinetic_K"},
      {"N", "the number of molecules in the box"},
      {"V_m3", "the volume of the box, m^3"},
      {"box_x_m", "the box's edge along x, m"},
      {"box_y_m", "the box's edge along y, m"},
      {"box_z_m", "the top wall's height, m (the cube's edge until a piston moves it)"},
      {"mass_kg", "the mass of one molecule, M / N_A, kg"},
      {"diameter_m", "the diameter of the spheres, m"},
      {"heat_in_J",
       "the energy the heat steps have added to the gas (negative: taken by cooling), J"},
      {"escaped", "molecules that have left the box through a hole since the run began"},
      {"p_over_T_Pa_per_K", "p_wall_Pa over T_kinetic_K, Pa/K"},
      {"T_mean_K", "the kinetic temperature averaged over the time measured, K"},
      {"T_adiabat_K",
       "T0 (V0/V)^(2/3) through the start of the present piston journey, K (none before one)"},
      {"p_adiabat_Pa", "p0 (V0/V)^(5/3), the same adiabat's pressure, Pa"},
      {"p_isotherm_Pa", "p0 V0 / V, the isotherm through the journey's start, Pa"},
      {"wall_heat_J", "the energy the thermal walls have given the gas (negative: taken), J"},
      {"piston_work_J", "the energy the moving top wall has given the gas, -integral p dV, J"},
      {"effusion_rate_per_s", "n <v> A / 4 over the open holes of area A, 1/s"},
      {"escape_rate_per_s", "molecules out through the holes per second measured, 1/s"},
      {"escapes_measured", "molecules out through the holes over the time measured"},
      {"escapes_expected", "the integral of n <v> A / 4 over the time measured"},
      {"pumped", "molecules the pump steps have added since the run began"},
      {"run", "the number of the run within the program's life: 1 for the first run started"},
      {"gas_events",
       "the gas's own event counter, which the panel shows and wait waits for; it goes on "
       "where the measuring begins afresh"},
      {"gas_time_s", "the gas's own clock, s, which the panel shows and until waits for"},
      {"experiment",
       "on the row of an experiment step, the step as a script spells it (heat 2, wall x0 "
       "600); piston stops where the piston reaches its target; else empty"},
      {"bin", "the bin's number, from 1; the last row holds the values beyond the last bin"},
      {"E_low_J", "the bin's low energy edge, J"},
      {"E_high_J", "the bin's high energy edge, J (empty in the last row)"},
      {"v_low_m_per_s", "the bin's low speed edge, m/s"},
      {"v_high_m_per_s", "the bin's high speed edge, m/s (empty in the last row)"},
      {"count", "the molecules in the bin now; a table's counts add up to N"},
      {"average_count",
       "the bar of the right chart: the mean count per accumulation since averaging was "
       "switched on (a); 0 while averaging is off"},
      {"theory_count",
       "the molecules a gas in equilibrium at the set temperature puts into the bin, N times "
       "the probability of the bin's values"},
      {"theory_curve_count",
       "the theory curve the charts draw, N g(E) dE at the bin's middle (empty in the last "
       "row)"},
      {"theory_count_T_kinetic", "theory_count at the gas's kinetic temperature instead"},
      {"particle", "the molecule's number, 1 ... N"},
      {"E_J", "its kinetic energy m v^2 / 2, J"},
      {"v_m_per_s", "its speed, m/s"},
      {"vx_m_per_s", "its velocity along x, m/s"},
      {"vy_m_per_s", "its velocity along y, m/s"},
      {"vz_m_per_s", "its velocity along z, m/s"},
      {"x_m", "its centre's x, m, from 0 to the box's edge"},
      {"y_m", "its centre's y, m"},
      {"z_m", "its centre's z, m, from 0 to the top wall"},
  };
  return meanings;
}

}  // namespace idealgas
