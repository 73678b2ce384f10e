// The measurements as files, read back as a spreadsheet would: the tables of a csv step
// against one another and against the particles, and the rows of a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "Scenario.h"
#include "model/GasState.h"
#include "setup/GasCatalogue.h"
#include "slots/Slots.h"

namespace fs = std::filesystem;

namespace {

using idealgas::testing::Outcome;
using idealgas::testing::RunCommand;

Outcome RunTool(const std::string& arguments) {
  return idealgas::testing::RunScriptTool(arguments);
}

// A CSV file as its header and its rows of cells (no quoting: the tables need none).
struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  size_t Column(const std::string& name) const {
    const size_t c = size_t(std::find(header.begin(), header.end(), name) - header.begin());
    if (c == header.size()) ADD_FAILURE() << "no column " << name;
    return c;
  }
  // strtod, not stod: a tail's count far below the smallest normal double is a number too.
  double At(size_t row, const std::string& column) const {
    return std::strtod(Text(row, column).c_str(), nullptr);
  }
  const std::string& Text(size_t row, const std::string& column) const {
    return rows.at(row).at(Column(column));
  }
  const std::string& Cell(size_t row, size_t column) const { return rows.at(row).at(column); }
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

Csv ReadCsv(const fs::path& file) {
  Csv csv;
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  std::string line;
  if (std::getline(in, line)) csv.header = Cells(line);
  while (std::getline(in, line)) {
    csv.rows.push_back(Cells(line));
    EXPECT_EQ(csv.rows.back().size(), csv.header.size()) << file << ": " << line;
  }
  return csv;
}

// Oxygen at 300 K and 100000 Pa, start C, averaging from the start.
constexpr int Particles = 300;
const std::string Oxygen300 = "n b 300<Enter> 300<Enter> 100000<Enter> C a ";

// The four tables of one csv step: each histogram's edges run on without a gap from 0, its
// counts hold every particle once, and the particle table says what the histograms count
// and holds every particle as the gas has it (the slot stored at the same moment).
TEST(CsvStep, TablesAgreeWithEachOtherAndWithTheParticles) {
  const fs::path dir = idealgas::testing::FreshDir();
  // The slot is stored in the pass after the wait, the tables written at its end: the
  // same particles.
  const Outcome o = RunTool("--seed 11 --dir " + dir.string() + " -e '" + Oxygen300 +
                            "wait 5000 7 csv " + (dir / "gas.csv").string() + " <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  const Csv current = ReadCsv(dir / "gas-current.csv"), average = ReadCsv(dir / "gas-average.csv"),
            speeds = ReadCsv(dir / "gas-speeds.csv"),
            particles = ReadCsv(dir / "gas-particles.csv");
  EXPECT_EQ(current.header,
            (std::vector<std::string>{"bin", "E_low_J", "E_high_J", "count", "theory_count",
                                      "theory_curve_count", "theory_count_T_kinetic", "run"}));
  EXPECT_EQ(average.header,
            (std::vector<std::string>{"bin", "E_low_J", "E_high_J", "count", "average_count",
                                      "theory_count", "theory_curve_count",
                                      "theory_count_T_kinetic", "run"}));
  EXPECT_EQ(speeds.header,
            (std::vector<std::string>{"bin", "v_low_m_per_s", "v_high_m_per_s", "count",
                                      "theory_count", "theory_count_T_kinetic", "run"}));
  EXPECT_EQ(particles.header,
            (std::vector<std::string>{"particle", "E_J", "v_m_per_s", "vx_m_per_s", "vy_m_per_s",
                                      "vz_m_per_s", "x_m", "y_m", "z_m", "run"}));
  ASSERT_EQ(particles.rows.size(), size_t(Particles));
  for (const Csv* t : {&current, &average, &speeds, &particles})
    for (size_t r = 0; r < t->rows.size(); ++r) EXPECT_EQ(t->At(r, "run"), 1) << "row " << r + 1;

  // Each histogram: bins and the row beyond, edges contiguous, counts summing to N, and
  // the counts those of the particle table binned by the table's own edges.
  const struct {
    const char* name;
    const Csv& table;
    size_t bins;
    const char* quantity;  // column of the particle table the histogram bins
  } histograms[] = {{"current", current, 20, "E_J"},
                    {"average", average, 60, "E_J"},
                    {"speeds", speeds, 40, "v_m_per_s"}};
  for (const auto& h : histograms) {
    SCOPED_TRACE(h.name);
    const Csv& t = h.table;
    ASSERT_EQ(t.rows.size(), h.bins + 1);
    EXPECT_EQ(t.At(0, t.header[1]), 0);
    EXPECT_EQ(t.Cell(h.bins, 2), "") << "the row beyond has no upper edge";
    std::vector<int> binned(h.bins + 1, 0);
    for (size_t p = 0; p < particles.rows.size(); ++p) {
      const double x = particles.At(p, h.quantity);
      size_t b = 0;
      while (b < h.bins && x >= t.At(b, t.header[2])) ++b;
      ++binned[b];
    }
    const bool energies = std::string(h.name) != "speeds";
    double counted = 0, expected = 0, curve = 0, atKinetic = 0;
    for (size_t r = 0; r <= h.bins; ++r) {
      atKinetic += t.At(r, "theory_count_T_kinetic");
      EXPECT_EQ(t.At(r, "bin"), double(r + 1));
      if (r < h.bins) {
        EXPECT_EQ(t.Cell(r, 2), t.Cell(r + 1, 1)) << "edge after bin " << r + 1;
      }
      EXPECT_EQ(t.At(r, "count"), binned[r]) << "bin " << r + 1;
      counted += t.At(r, "count");
      expected += t.At(r, "theory_count");
      EXPECT_GE(t.At(r, "theory_count"), 0);
      if (energies) curve += t.At(r, r < h.bins ? "theory_curve_count" : "theory_count");
    }
    EXPECT_EQ(counted, Particles);
    // The theory: every particle in a bin or beyond, by the probabilities of the bins; the
    // charts' curve at the bins' middles only approximates them (with the tail beyond the
    // last bin, where the curve stops).
    EXPECT_NEAR(expected, Particles, 1e-6);
    EXPECT_NEAR(atKinetic, Particles, 1e-6);
    if (energies) {
      EXPECT_NEAR(curve, Particles, 0.02 * Particles);
      EXPECT_EQ(t.Text(h.bins, "theory_curve_count"), "") << "no curve beyond the last bin";
    }
  }

  // Averaging went on from the start: the mean counts hold N particles in all.
  double averaged = 0;
  for (size_t r = 0; r < average.rows.size(); ++r) averaged += average.At(r, "average_count");
  EXPECT_NEAR(averaged, Particles, 1e-6);

  // Every particle's energy is m v^2 / 2 of its speed, and its speed that of its velocity;
  // its velocity and its centre are the stored floats, which 9 digits give back exactly.
  auto stored = std::make_unique<idealgas::GasState>();
  ASSERT_EQ(idealgas::LoadSlot(*stored, '7', dir), idealgas::SlotRefusal::None);
  ASSERT_EQ(stored->ParticleCount, Particles);
  const double mass = double(idealgas::GasCatalogue[1].MolarMass) / double(idealgas::Avogadro);
  for (size_t p = 0; p < particles.rows.size(); ++p) {
    SCOPED_TRACE("particle " + particles.Cell(p, 0));
    EXPECT_EQ(particles.At(p, "particle"), double(p + 1));
    const double v = particles.At(p, "v_m_per_s"), vx = particles.At(p, "vx_m_per_s"),
                 vy = particles.At(p, "vy_m_per_s"), vz = particles.At(p, "vz_m_per_s");
    EXPECT_NEAR(v, std::sqrt(vx * vx + vy * vy + vz * vz), 1e-7 * v);
    EXPECT_NEAR(particles.At(p, "E_J"), mass * v * v / 2, 1e-6 * mass * v * v / 2);
    const auto state = stored->Particles[p + 1];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(float(particles.At(p, std::string(1, char('x' + k)) + "_m")), state.Pos[k]);
      EXPECT_EQ(float(particles.At(p, "v" + std::string(1, char('x' + k)) + "_m_per_s")),
                state.Vel[k]);
    }
  }
}

// The energy tables' theory_count is what a gas in equilibrium at the set temperature puts
// into each bin: for every gas, at the lowest, a room and the highest temperature, the
// column adds up to N (at 1 K every molecule lies in the first bin, far narrower than kT is
// wide there, which the curve's value at the bin's middle missed by ten orders), and the
// first bin holds N P(3/2, E/kT) of its upper edge E.
TEST(CsvStep, EnergyTheoryCountsAreTheBinsProbabilities) {
  constexpr int N = 2600;
  const fs::path dir = idealgas::testing::FreshDir();
  for (char gas = 'a'; gas <= 'r'; ++gas)
    for (int temperature : {1, 300, 999}) {
      const std::string name = std::string(1, gas) + "-" + std::to_string(temperature);
      SCOPED_TRACE(name);
      const std::string user = gas == 'a' ? "44<Enter> 350<Enter> " : "";
      const Outcome o = RunTool("--seed 2 -e 'n " + std::string(1, gas) + " " + user +
                                std::to_string(temperature) + "<Enter> " + std::to_string(N) +
                                "<Enter> 100000<Enter> A wait 1 csv " +
                                (dir / (name + ".csv")).string() + " <Esc>'");
      ASSERT_EQ(o.status, 0) << o.output;
      const double kt = double(idealgas::GasConstant) / double(idealgas::Avogadro) * temperature;
      for (const char* table : {"-current.csv", "-average.csv"}) {
        SCOPED_TRACE(table);
        const Csv t = ReadCsv(dir / (name + table));
        double sum = 0;
        for (size_t r = 0; r < t.rows.size(); ++r) sum += t.At(r, "theory_count");
        EXPECT_NEAR(sum, N, 1e-6 * N);
        const double x = t.At(0, "E_high_J") / kt;
        const double first = N * (std::erf(std::sqrt(x)) - 2 * std::sqrt(x / M_PI) * std::exp(-x));
        EXPECT_NEAR(t.At(0, "theory_count") / first, 1, 1e-7);
      }
    }
}

// theory_count_T_kinetic follows the gas where it leaves its set temperature: after a
// heat by 4 the energy tables' first bin holds N P(3/2, E/kT) at the kinetic temperature
// the stats step gives at the same moment, while theory_count stays that of the set one.
TEST(CsvStep, KineticTheoryCountsFollowAHeatedGas) {
  const fs::path dir = idealgas::testing::FreshDir();
  const Outcome o = RunTool("--seed 3 -e '" + Oxygen300 + "wait 1000 heat 4 wait 1500 stats csv " +
                            (dir / "hot.csv").string() + " <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  const size_t at = o.output.find(" T_kinetic_K=") + 13;
  const double tKinetic = std::stod(o.output.substr(at));
  // Start C: (N + 1) (2N + 1) / (2 N^2) times the set temperature, then four times that.
  const double n = Particles;
  EXPECT_NEAR(tKinetic, 4 * 300 * (n + 1) * (2 * n + 1) / (2 * n * n), 0.01);
  const double k = double(idealgas::GasConstant) / double(idealgas::Avogadro);
  for (const char* table : {"-current.csv", "-average.csv", "-speeds.csv"}) {
    SCOPED_TRACE(table);
    const Csv t = ReadCsv(dir / ("hot" + std::string(table)));
    double sum = 0;
    for (size_t r = 0; r < t.rows.size(); ++r) sum += t.At(r, "theory_count_T_kinetic");
    EXPECT_NEAR(sum, Particles, 1e-6);
    if (std::string(table) == "-speeds.csv") continue;
    for (const double temperature : {tKinetic, 300.0}) {
      const double x = t.At(0, "E_high_J") / (k * temperature);
      const double first =
          Particles * (std::erf(std::sqrt(x)) - 2 * std::sqrt(x / M_PI) * std::exp(-x));
      EXPECT_NEAR(t.At(0, temperature == 300 ? "theory_count" : "theory_count_T_kinetic") / first,
                  1, 1e-7);
    }
  }
}

// A trace: the stats step's names, one row every K measured events with the time going
// on, and a run traced the same run to the last bit (the same slot stored).
TEST(Trace, RowsEveryKEventsAndTheRunUnchanged) {
  const fs::path dir = idealgas::testing::FreshDir();
  const fs::path traced = dir / "traced", plain = dir / "plain";
  fs::create_directories(traced);
  fs::create_directories(plain);
  const std::string script = " -e '" + Oxygen300 + "wait 4000 7 <Esc>'";
  const Outcome t = RunTool("--seed 5 --dir " + traced.string() + " --trace " +
                            (dir / "trace.csv").string() + " --every 250" + script);
  ASSERT_EQ(t.status, 0) << t.output;
  const Outcome p = RunTool("--seed 5 --dir " + plain.string() + script);
  ASSERT_EQ(p.status, 0) << p.output;

  const Csv trace = ReadCsv(dir / "trace.csv");
  std::string names;
  for (const std::string& name : trace.header) names += (names.empty() ? "" : ",") + name;
  EXPECT_EQ(names, "events,time_s,T_kinetic_K,p_wall_Pa,p_window_Pa,p_ideal_Pa,p_cs_Pa,"
                   "collision_rate_per_s,collision_rate_theory_per_s,mean_free_path_m,"
                   "mean_free_path_theory_m,H,H_equilibrium,"
                   "N,V_m3,box_z_m,heat_in_J,wall_heat_J,escaped,pumped,T_adiabat_K,p_adiabat_Pa,"
                   "p_isotherm_Pa,effusion_rate_per_s,escape_rate_per_s,p_over_T_Pa_per_K,"
                   "T_mean_K,piston_work_J,escapes_measured,escapes_expected,"
                   "run,gas_events,gas_time_s,experiment");
  // The slot is stored between event 4000 and 4001: rows at 250 .. 4000.
  ASSERT_EQ(trace.rows.size(), 16u);
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    EXPECT_EQ(trace.At(r, "events"), 250.0 * double(r + 1));
    EXPECT_GT(trace.At(r, "p_wall_Pa"), 0);
    // No experiment: the measuring ran from the run's start, as the gas's own counters.
    EXPECT_EQ(trace.Text(r, "gas_events"), trace.Text(r, "events"));
    EXPECT_EQ(trace.Text(r, "gas_time_s"), trace.Text(r, "time_s"));
    EXPECT_EQ(trace.At(r, "run"), 1);
    EXPECT_EQ(trace.Text(r, "experiment"), "");
    EXPECT_EQ(trace.At(r, "N"), Particles);
    if (r == 0) continue;
    EXPECT_GT(trace.At(r, "time_s"), trace.At(r - 1, "time_s"));
    // Collisions keep the energy: the kinetic temperature stays what it was.
    EXPECT_NEAR(trace.At(r, "T_kinetic_K"), trace.At(0, "T_kinetic_K"), 1e-5 * 300);
  }
  std::ifstream a(traced / "save7.dat", std::ios::binary), b(plain / "save7.dat", std::ios::binary);
  const std::string slotTraced{std::istreambuf_iterator<char>(a), {}};
  const std::string slotPlain{std::istreambuf_iterator<char>(b), {}};
  EXPECT_EQ(slotTraced.size(), 62976u);
  EXPECT_TRUE(slotTraced == slotPlain) << "the trace changed the run";
}

// A trace leaves a figure without a value empty, its column kept: the hard spheres'
// theory of ethanol at 9999999 Pa (packing fraction 1.26), and the free path until the
// first pair collision.
TEST(Trace, EmptyCellsForFiguresWithoutAValue) {
  const fs::path dir = idealgas::testing::FreshDir();
  const Outcome o = RunTool("--seed 4 --trace " + (dir / "dense.csv").string() +
                            " --every 1 -e 'n q 300<Enter> 100<Enter> 9999999<Enter> A wait 300 "
                            "<Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  const Csv trace = ReadCsv(dir / "dense.csv");
  ASSERT_GE(trace.rows.size(), 300u);
  auto column = [&](const std::string& name) {
    return size_t(std::find(trace.header.begin(), trace.header.end(), name) - trace.header.begin());
  };
  bool pairSeen = false;
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    for (const char* name : {"p_cs_Pa", "collision_rate_theory_per_s", "mean_free_path_theory_m"})
      EXPECT_EQ(trace.Cell(r, column(name)), "") << name;
    // The free path is empty exactly as long as no pair has collided (the rate is 0).
    const bool paired = trace.At(r, "collision_rate_per_s") > 0;
    EXPECT_EQ(trace.Cell(r, column("mean_free_path_m")).empty(), !paired);
    pairSeen = pairSeen || paired;
    for (const char* name : {"time_s", "T_kinetic_K", "p_wall_Pa", "p_ideal_Pa", "H"})
      EXPECT_NE(trace.Cell(r, column(name)), "") << name;
  }
  EXPECT_TRUE(pairSeen);
}

}  // namespace

namespace {

// A stats line's figures as printed, by name.
std::map<std::string, std::string> StatsFigures(const std::string& line) {
  std::map<std::string, std::string> said;
  std::istringstream pairs(line);
  for (std::string pair; pairs >> pair;) {
    const size_t eq = pair.find('=');
    said[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return said;
}

// Whether a trace's row says what a stats line printed at the same moment: every figure
// both have, to the last digit ("n/a" an empty cell).
void ExpectSameMoment(const Csv& trace, size_t row, const std::string& statsLine) {
  const std::map<std::string, std::string> said = StatsFigures(statsLine);
  size_t shared = 0;
  for (size_t c = 0; c < trace.header.size(); ++c) {
    const auto it = said.find(trace.header[c]);
    if (it == said.end()) continue;
    ++shared;
    EXPECT_EQ(it->second == "n/a" ? "" : it->second, trace.Cell(row, c)) << trace.header[c];
  }
  EXPECT_EQ(shared, 30u) << "the columns the trace shares with the stats line";
}

}  // namespace

// Each experiment step carried out has its row, written after the step acts, at the moment
// it is taken (after the event the wait released, as a stats step beside it); so has the
// piston's arrival at its target; a step refused (more molecules than the box may hold)
// has none.  Each begins the measuring afresh, and the rows every K events count from
// there, while the gas's own counter and clock go on.
TEST(Trace, ARowAtEachExperimentStepAtTheMomentItActs) {
  const fs::path dir = idealgas::testing::FreshDir();
  const Outcome o =
      RunTool("--seed 1 --trace " + (dir / "lab.csv").string() + " --every 500 -e '" + Oxygen300 +
              "wait 2000 pump 2400 300 wall x0 600 piston 0.9 100 stats wait 3000 "
              "stats heat 2 stats wait 4000 <Esc>'");
  ASSERT_EQ(o.status, 6) << o.output;
  EXPECT_NE(o.output.find("pump 2400 300: the box holds at most 2600 molecules"),
            std::string::npos);
  std::vector<std::string> lines;  // the stats lines
  std::istringstream output(o.output);
  for (std::string line; std::getline(output, line);)
    if (line.rfind("events=", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << o.output;
  const Csv trace = ReadCsv(dir / "lab.csv");

  std::vector<size_t> steps;  // the rows with an experiment
  for (size_t r = 0; r < trace.rows.size(); ++r)
    if (!trace.Text(r, "experiment").empty()) steps.push_back(r);
  ASSERT_EQ(steps.size(), 4u);
  const size_t wall = steps[0], piston = steps[1], stop = steps[2], heat = steps[3];
  EXPECT_EQ(trace.Text(wall, "experiment"), "wall x0 600");
  EXPECT_EQ(trace.Text(piston, "experiment"), "piston 0.9 100");
  EXPECT_EQ(trace.Text(stop, "experiment"), "piston stops");
  EXPECT_EQ(trace.Text(heat, "experiment"), "heat 2");

  // The wall and the piston's start: the measuring afresh each time, after event 2000 (the
  // row before them), the piston's row as the stats step after it.
  ASSERT_GT(wall, 0u);
  EXPECT_EQ(piston, wall + 1);
  EXPECT_EQ(trace.At(wall - 1, "events"), 2000);
  for (const size_t r : {wall, piston}) {
    EXPECT_EQ(trace.At(r, "events"), 0);
    EXPECT_EQ(trace.At(r, "time_s"), 0);
    EXPECT_EQ(trace.At(r, "gas_events"), 2000);
    EXPECT_EQ(trace.Text(r, "gas_time_s"), trace.Text(wall - 1, "gas_time_s"));
  }
  ExpectSameMoment(trace, piston, lines[0]);
  // At its target the top wall rests at 0.9 of the cube's edge, the first rows' height.
  EXPECT_EQ(trace.At(stop, "events"), 0);
  EXPECT_GT(trace.At(stop, "gas_events"), 2000);
  EXPECT_LT(trace.At(stop, "gas_events"), 3000);
  EXPECT_NEAR(trace.At(stop, "box_z_m") / trace.At(0, "box_z_m"), 0.9, 1e-7);
  // The heat: twice the temperature the stats step found just before, the energy let in.
  EXPECT_EQ(trace.At(heat, "gas_events"), 3000);
  EXPECT_NEAR(trace.At(heat, "T_kinetic_K") / std::stod(StatsFigures(lines[1])["T_kinetic_K"]), 2.0,
              1e-5);
  EXPECT_GT(trace.At(heat, "heat_in_J"), 0);
  ExpectSameMoment(trace, heat, lines[2]);

  // The rows every 500 events count from the last fresh start of the measuring.
  double began = 0;  // the gas's count where the measuring began
  size_t counted = 0;
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    if (r == wall || r == piston || r == stop || r == heat) {
      began = trace.At(r, "gas_events");
      continue;
    }
    EXPECT_EQ(std::fmod(trace.At(r, "events"), 500), 0);
    EXPECT_EQ(trace.At(r, "gas_events") - began, trace.At(r, "events"));
    if (r > 0) {
      EXPECT_GT(trace.At(r, "gas_time_s"), trace.At(r - 1, "gas_time_s"));
    }
    ++counted;
  }
  EXPECT_EQ(counted, 7u);  // 500 .. 2000, then 500 after the stop, 500 and 1000 after the heat
}

// Each run has its number in the trace and in the tables: the first started 1, the next
// (a slot loaded) 2, a new gas after it 3.  The gas's counter goes on from the slot in a
// loaded run and starts at 0 in a new one.
TEST(Trace, RunsAreNumberedAcrossTheProgramsLife) {
  const fs::path dir = idealgas::testing::FreshDir();
  const std::string csv = (dir / "run").string();
  const Outcome o =
      RunTool("--seed 2 --dir " + dir.string() + " --trace " + (dir / "runs.csv").string() +
              " --every 500 -e '" + Oxygen300 + "wait 1000 5 csv " + csv + "1 q 5 wait 1500 csv " +
              csv + "2 q " + Oxygen300 + "wait 1000 csv " + csv + "3 <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  const Csv trace = ReadCsv(dir / "runs.csv");
  std::vector<std::vector<double>> gasEvents(3);  // per run, of its rows
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    const double run = trace.At(r, "run");
    ASSERT_TRUE(run >= 1 && run <= 3) << trace.Text(r, "run");
    if (r > 0) {
      EXPECT_GE(run, trace.At(r - 1, "run"));
    }
    gasEvents[size_t(run) - 1].push_back(trace.At(r, "gas_events"));
    if (run == 2) {
      EXPECT_EQ(trace.At(r, "gas_events") - trace.At(r, "events"), 1000);
    }
  }
  EXPECT_EQ(gasEvents[0], (std::vector<double>{500, 1000}));
  EXPECT_EQ(gasEvents[1], (std::vector<double>{1500}));
  EXPECT_EQ(gasEvents[2], (std::vector<double>{500, 1000}));
  for (int run = 1; run <= 3; ++run)
    for (const char* table : {"-current.csv", "-average.csv", "-speeds.csv", "-particles.csv"}) {
      SCOPED_TRACE(std::to_string(run) + table);
      const Csv t = ReadCsv(csv + std::to_string(run) + table);
      ASSERT_FALSE(t.rows.empty());
      for (size_t r = 0; r < t.rows.size(); ++r) EXPECT_EQ(t.At(r, "run"), run);
    }
}
