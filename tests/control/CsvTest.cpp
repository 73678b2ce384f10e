// The measurements as files, read back as a spreadsheet would: the tables of a csv step
// against one another and against the particles, and the rows of a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "Scenario.h"
#include "model/GasState.h"
#include "setup/GasCatalogue.h"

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
  double At(size_t row, const std::string& column) const {
    for (size_t c = 0; c < header.size(); ++c)
      // strtod, not stod: a tail's count far below the smallest normal double is a number too.
      if (header[c] == column) return std::strtod(rows.at(row).at(c).c_str(), nullptr);
    ADD_FAILURE() << "no column " << column;
    return 0;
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
// counts hold every particle once, and the particle table says what the histograms count.
TEST(CsvStep, TablesAgreeWithEachOtherAndWithTheParticles) {
  const fs::path dir = idealgas::testing::FreshDir();
  const Outcome o = RunTool("--seed 11 -e '" + Oxygen300 + "wait 5000 csv " +
                            (dir / "gas.csv").string() + " <Esc>'");
  ASSERT_EQ(o.status, 0) << o.output;
  const Csv current = ReadCsv(dir / "gas-current.csv"), average = ReadCsv(dir / "gas-average.csv"),
            speeds = ReadCsv(dir / "gas-speeds.csv"),
            particles = ReadCsv(dir / "gas-particles.csv");
  EXPECT_EQ(current.header, (std::vector<std::string>{"bin", "E_low_J", "E_high_J", "count",
                                                      "theory_count", "theory_curve_count"}));
  EXPECT_EQ(average.header,
            (std::vector<std::string>{"bin", "E_low_J", "E_high_J", "count", "average_count",
                                      "theory_count", "theory_curve_count"}));
  EXPECT_EQ(speeds.header, (std::vector<std::string>{"bin", "v_low_m_per_s", "v_high_m_per_s",
                                                     "count", "theory_count"}));
  EXPECT_EQ(particles.header, (std::vector<std::string>{"particle", "E_J", "v_m_per_s",
                                                        "vx_m_per_s", "vy_m_per_s", "vz_m_per_s"}));
  ASSERT_EQ(particles.rows.size(), size_t(Particles));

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
    double counted = 0, expected = 0, curve = 0;
    for (size_t r = 0; r <= h.bins; ++r) {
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
    if (energies) {
      EXPECT_NEAR(curve, Particles, 0.02 * Particles);
      EXPECT_EQ(t.Cell(h.bins, t.header.size() - 1), "") << "no curve beyond the last bin";
    }
  }

  // Averaging went on from the start: the mean counts hold N particles in all.
  double averaged = 0;
  for (size_t r = 0; r < average.rows.size(); ++r) averaged += average.At(r, "average_count");
  EXPECT_NEAR(averaged, Particles, 1e-6);

  // Every particle's energy is m v^2 / 2 of its speed, and its speed that of its velocity.
  const double mass = double(idealgas::GasCatalogue[1].MolarMass) / double(idealgas::Avogadro);
  for (size_t p = 0; p < particles.rows.size(); ++p) {
    SCOPED_TRACE("particle " + particles.Cell(p, 0));
    EXPECT_EQ(particles.At(p, "particle"), double(p + 1));
    const double v = particles.At(p, "v_m_per_s"), vx = particles.At(p, "vx_m_per_s"),
                 vy = particles.At(p, "vy_m_per_s"), vz = particles.At(p, "vz_m_per_s");
    EXPECT_NEAR(v, std::sqrt(vx * vx + vy * vy + vz * vz), 1e-7 * v);
    EXPECT_NEAR(particles.At(p, "E_J"), mass * v * v / 2, 1e-6 * mass * v * v / 2);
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
  EXPECT_EQ(trace.header,
            (std::vector<std::string>{"events", "time_s", "T_kinetic_K", "p_wall_Pa", "p_window_Pa",
                                      "p_ideal_Pa", "p_cs_Pa", "collision_rate_per_s",
                                      "collision_rate_theory_per_s", "mean_free_path_m",
                                      "mean_free_path_theory_m", "H", "H_equilibrium"}));
  // The slot is stored between event 4000 and 4001: rows at 250 .. 4000.
  ASSERT_EQ(trace.rows.size(), 16u);
  for (size_t r = 0; r < trace.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    EXPECT_EQ(trace.At(r, "events"), 250.0 * double(r + 1));
    EXPECT_GT(trace.At(r, "p_wall_Pa"), 0);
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
