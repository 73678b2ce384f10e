// The running gas as tables a spreadsheet opens: the two energy histograms of the charts,
// the speed histogram of the measurements and every particle, plus the row of figures
// the trace writes.  Pure: built from the run's kept state and the gas, never changing
// either, so that the tables say what the screen shows.
//
// Every number is in SI units (joules, metres per second); the column names say which.
// A table's text is CSV as RFC 4180 has it (a header row, commas, '.' decimals), with
// LF line ends; an empty cell stands for no value (the open upper edge of the last bin).
#pragma once

#include <string>
#include <vector>

#include "control/Run.h"
#include "measure/Measurements.h"
#include "model/GasState.h"

namespace idealgas {

struct Table {
  std::vector<std::string> Columns;
  std::vector<std::vector<double>> Rows;  // each as long as Columns; NaN: an empty cell
};

// The tables of one csv step, each written to a file of its own.  Each ends in the column
// run: the number of the run within the program's life (1 for the first run started).
struct GasTables {
  // The current histogram, 20 bins and a last row for the energies beyond them:
  // bin, E_low_J, E_high_J, count, theory_count, theory_curve_count,
  // theory_count_T_kinetic, run.
  Table Current;
  // The average histogram, 60 bins and the row beyond: bin, E_low_J, E_high_J, count
  // (particles now), average_count (mean count per accumulation, as the right chart
  // shows it; 0 while not averaging), theory_count, theory_curve_count,
  // theory_count_T_kinetic, run.
  Table Average;
  // The speed histogram of the measurements, 40 bins and the row beyond:
  // bin, v_low_m_per_s, v_high_m_per_s, count, theory_count (Maxwell at the set T),
  // theory_count_T_kinetic, run.
  Table Speeds;
  // One row per particle: particle, E_J, v_m_per_s, vx_m_per_s, vy_m_per_s, vz_m_per_s,
  // x_m, y_m, z_m (its centre), run.
  Table Particles;
};

// The tables of the run going on.  An energy bin k holds E_low <= E < E_high, the edges
// those the charts bin by; theory_count is the number of particles a gas following the
// Maxwell-Boltzmann distribution at the set temperature puts into the bin, N times the
// probability of its energies (of its speeds for the speed bins), the last row's that of
// the tail beyond; theory_curve_count of the energy bins is the curve the charts draw,
// N g(E) dE at the bin's middle (empty beyond the last bin); theory_count_T_kinetic is
// theory_count at the gas's kinetic temperature instead of the set one (the two part once
// the gas was heated or cooled, compressed, or met a thermal wall; empty while the gas has
// no temperature).  runNumber: the run's number, for the column run.
GasTables MakeTables(const Run& run, const GasState& gs, int runNumber);

// The file names of a csv step's tables: FILE without a last ".csv", then
// "-current.csv", "-average.csv", "-speeds.csv", "-particles.csv".
std::vector<std::string> TableFiles(const std::string& file);

// A table as CSV text.
std::string CsvText(const Table& t);

// The stats step's line: name=value pairs separated by blanks, ended by LF; "n/a" as the
// value of a figure that has none (GasFigures).
std::string StatsLine(const GasFigures& f, const GasState& gs);

// The trace's header and one row of figures (names and units as the stats step's); an
// empty cell for a figure that has no value.  A row also says where in the program's life
// it stands: the run's number (runNumber), the gas's own event counter and clock (which
// go on where the measuring begins afresh), and on a row of an experiment step the step
// as a script spells it (`experiment`; "" on the rows every K events).
std::string TraceHeader();
std::string TraceRow(const GasFigures& f, const GasState& gs, int runNumber,
                     const std::string& experiment);

// The names of the stats line in its order, of the trace's columns, and each csv table's
// file ending with its columns: the lists the manual page and the column reference show.
std::vector<std::string> StatsNames();
std::vector<std::string> TraceColumns();
struct TableColumns {
  const char* File;  // "-current.csv"
  const char* Rows;  // what a row is
  std::vector<std::string> Columns;
};
std::vector<TableColumns> CsvColumns();

// What every name of the stats line, the trace and the tables holds, with its unit
// (ASCII).  A name of the three lists above without a meaning here is an error of the
// manual's generator, which stops the build.
struct ColumnMeaning {
  const char* Name;
  const char* Meaning;
};
const std::vector<ColumnMeaning>& ColumnMeanings();

}  // namespace idealgas
