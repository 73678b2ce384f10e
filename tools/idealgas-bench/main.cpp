// idealgas-bench: events per second of the run loop, no window.
//
//   idealgas-bench [--quick]
//   idealgas-bench --rate COUNT PRESSURE SECONDS   (the run loop alone, as the web page's)
//   idealgas-bench --pruned [GAS] COUNT PRESSURE [EPOCH [OCCUPANCY]]   (for profiling)
//   idealgas-bench --lab COUNT PRESSURE SECONDS   (the lab's loop beside the plain one)
//
// For oxygen at 300 K, distribution A, 100 / 300 / 1000 / 2600 particles at
// 100000 Pa and 9999999 Pa, and for two gases at 1 K whose spheres overlap (a user
// gas of 32 u and 9999 pm, wider than the box's diagonal, and butane, wider than
// the box's edge), 2600 particles at 9999999 Pa: the gas is first relaxed with the
// pruned search, then
// the loop (find, advance, resolve, count, accumulate) runs from that state with
// the pruned search and with the full scan, output off, and with the pruned search
// and output on (drawing into a canvas in memory, brought up to date at most 60 times a
// second as the window shows it), with the charts' cached routines.
// Both searches must deliver the same events, bit for bit, over every event both ran.
// The floor is AdvanceParticles alone at 2600 particles.  With the hardware extended
// type, the pruned loop at 2600 particles, 100000 Pa also runs with the software type,
// alternately with the hardware one (the best of three turns each), and a line near the
// end gives their ratio.  A line gives the loop with output on against output off at
// 100 particles, 9999999 Pa, where drawing weighs most.  The third line from the end sums
// up 2600, 100000 Pa; then the lab's cost there: the loop with a piston going in and out and
// two thermal walls against the plain loop on the same gas.  The last line is the advance
// alone at 2600 particles with the vector kernel chosen for the processor against the
// x87's extended step (the best of five turns each).
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "charts/Charts.h"
#include "charts/EnergyBins.h"
#include "control/Program.h"
#include "control/Run.h"
#include "dynamics/AdvanceKernels.h"
#include "dynamics/EventSearch.h"
#include "dynamics/Execution.h"
#include "dynamics/Prediction.h"
#include "panel/Panel.h"
#include "screen/Canvas.h"
#include "screen/Fonts.h"
#include "RunLoopRate.h"
#include "texts/Texts.h"
#include "setup/GasCatalogue.h"
#include "setup/Setup.h"

using namespace idealgas;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A catalogue gas at `temperature` K, distribution A; the count and pressure come later.
GasChoice Catalogue(char key, int temperature) {
  const CatalogueGas& gas = GasCatalogue[key - 'A'];
  return {gas.MolarMass, gas.Diameter, GermanTexts.GasNames[key - 'A'], temperature};
}

// The user-defined gas, converted as its dialog converts the typed numbers.
GasChoice UserGas(int massU, int diameterPm, int temperature) {
  return {UserMolarMass(massU), UserDiameter(diameterPm), GermanTexts.GasNames[0], temperature};
}

GasState MakeGas(GasChoice gas, int count, int pressure) {
  gas.ParticleCount = count;
  gas.Pressure = pressure;
  return bench::StartedGas(gas);
}

GasState Oxygen(int count, int pressure) {
  return bench::StartedGas(bench::Oxygen(count, pressure));
}

// The time between two pictures of a display, s.
constexpr double DisplayFrame = 1.0 / 60;

struct Recorded {
  Extended time;
  int16_t first, partner;
};

struct LoopResult {
  long events = 0;
  double seconds = 0;
  std::vector<Recorded> record;
  double Rate() const { return seconds > 0 ? events / seconds : 0; }
};

// One pass of the program's run loop without keys; with screen == nullptr output is off.
bool Pass(GasState& gs, Run& run, Canvas* screen, Event& ev) {
  static Canvas unused;  // never drawn on: output is off without a screen
  gs.OutputOn = screen != nullptr;
  if (!CarryOutNextEvent(run, gs, ev)) return false;
  FinishEvent(run, gs, screen ? *screen : unused, ev);
  return true;
}

// Runs until maxEvents or maxSeconds (checked every few events), recording up to
// keep events; with the pruned search or the full scan.  `tuned`, if given, is the run
// to use (its search's settings chosen, its statistics read afterwards).  With output on
// the canvas is brought up to date as a window presents it, at most once a display frame
// (a 60th of a second, the clock looked at every 64 events), and at the end.
LoopResult Loop(GasState gs, bool pruned, Canvas* cv, long maxEvents, double maxSeconds,
                size_t keep, Run* tuned = nullptr) {
  LoopResult r;
  auto own = std::make_unique<Run>();
  Run& run = tuned ? *tuned : *own;
  run.Pruned = pruned;
  ParticlesChanged(run, gs);
  Event ev;
  const auto start = Clock::now();
  double shown = 0;  // s from the start to the last picture
  while (r.events < maxEvents) {
    if (!Pass(gs, run, cv, ev)) break;
    if (r.record.size() < keep) r.record.push_back({ev.EventTime, ev.FirstIndex, ev.PartnerCode});
    ++r.events;
    if ((r.events & 63) == 0 || !pruned) {
      const double now = Seconds(start, Clock::now());
      if (cv && now - shown >= DisplayFrame) {
        cv->Settle();
        shown = now;
      }
      if (now > maxSeconds) break;
    }
  }
  if (cv) cv->Settle();
  r.seconds = Seconds(start, Clock::now());
  return r;
}

// How many leading events of a and b agree, bit for bit; -1 if all of the shorter.
long FirstDifference(const LoopResult& a, const LoopResult& b) {
  const size_t n = std::min(a.record.size(), b.record.size());
  for (size_t i = 0; i < n; ++i) {
    const Recorded &x = a.record[i], &y = b.record[i];
    if (std::memcmp(&x.time, &y.time, 10) != 0 || x.first != y.first || x.partner != y.partner)
      return long(i);
  }
  return -1;
}

void Relax(GasState& gs, long events) {
  auto run = std::make_unique<Run>();
  ParticlesChanged(*run, gs);
  Event ev;
  for (long e = 0; e < events; ++e)
    if (!Pass(gs, *run, nullptr, ev)) break;
  gs.EventCount = gs.PairCollisions = 0;
  gs.SimTime = 0;
  gs.AverageHistogram.fill(0);
  gs.AverageSamples = 0;
}

// Advances per second of gs, back and forth by a typical event time of the gas (so that
// the positions move as in a run), with the given kernel or AdvanceParticles's own.
double AdvanceRate(GasState gs, double maxSeconds, const AdvanceKernel* kernel = nullptr) {
  Event ev;
  EventSearch search;
  PrepareEventSearch(search, gs);
  FindNextEventPruned(search, gs, ev);
  const Extended dt = ev.EventTime > 0 ? ev.EventTime : Extended(1e-14);
  long n = 0;
  const auto start = Clock::now();
  double seconds = 0;
  do {
    for (int k = 0; k < 256; ++k) {
      const Extended step = (n + k) % 2 ? -dt : dt;
      if (kernel != nullptr)
        AdvanceWith(*kernel, gs, step);
      else
        AdvanceParticles(gs, step);
    }
    n += 256;
    seconds = Seconds(start, Clock::now());
  } while (seconds < maxSeconds);
  return n / seconds;
}

double AdvanceFloor(const GasState& gs, double maxSeconds) { return AdvanceRate(gs, maxSeconds); }

// The advance alone at 2600 particles with the kernel chosen for this processor against
// the x87's (the extended step itself), turn about, the best of five turns each.
void PrintAdvanceRatio(double seconds) {
  const GasState gs = Oxygen(2600, 100000);
  const AdvanceKernel vector = ChosenAdvanceKernel(), x87 = AdvanceKernel::X87;
  double fast = 0, slow = 0;
  for (int turn = 0; turn < 5; ++turn) {
    fast = std::max(fast, AdvanceRate(gs, seconds, &vector));
    slow = std::max(slow, AdvanceRate(gs, seconds, &x87));
  }
  const std::string name(AdvanceKernelName(vector));
  std::printf("vector/x87 advance at 2600 particles: %.2f (%s %.0f against x87 %.0f advances/s)\n",
              slow > 0 ? fast / slow : 0, name.c_str(), fast, slow);
}

// What the summary line needs of a row.
struct Row {
  double ratio = 0, pruned = 0;
  long identical = -1;  // events compared, -1 if the searches differ
};

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A whole number in [lo, hi], or a number > 0 (whole == false), from a command-line value.
bool NumberArgument(const std::string& text, double lo, double hi, bool whole, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0 || !(value >= lo && value <= hi)) return false;
  return !whole || value == std::floor(value);
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "idealgas-bench: %s\n(idealgas-bench --help lists the options)\n",
               why.c_str());
  return cli::UsageStatus;
}

// COUNT and PRESSURE of --rate and --pruned: false with the reason.
bool GasArguments(const std::string& option, const std::string& countText,
                  const std::string& pressureText, int& count, int& pressure, std::string& error) {
  double value;
  if (!NumberArgument(countText, 1, MaxParticles, true, value)) {
    error = option + ": COUNT is a whole number from 1 to " + std::to_string(MaxParticles) +
            ", not '" + countText + "'";
    return false;
  }
  count = int(value);
  if (!NumberArgument(pressureText, 1, 9999999, true, value)) {
    error = option + ": PRESSURE is a whole number of pascals from 1 to 9999999, not '" +
            pressureText + "'";
    return false;
  }
  pressure = int(value);
  return true;
}

// The lab's loop against the plain one on the same gas, turn about, the best of three
// turns each: "lab at COUNT particles, PRESSURE Pa: RATIO of the plain loop (...)".
void PrintLabCost(int count, int pressure, long relaxEvents, double seconds) {
  double plain = 0, lab = 0;
  long turns = 0;
  for (int turn = 0; turn < 3; ++turn) {
    plain = std::max(plain, bench::LabLoopRate(count, pressure, relaxEvents, seconds, false));
    long turned = 0;
    const double rate = bench::LabLoopRate(count, pressure, relaxEvents, seconds, true, &turned);
    if (rate > lab) lab = rate, turns = turned;
  }
  std::printf("lab at %d particles, %d Pa: %.2f of the plain loop (%.0f against %.0f events/s; "
              "piston at %g m/s between %g and %g edges, turned %ld times; walls x0, x1 at %g K)\n",
              count, pressure, plain > 0 ? lab / plain : 0, lab, plain, bench::LabPistonSpeed,
              bench::LabLow, bench::LabHigh, turns, bench::LabWallTemperature);
}

const char* const Footer =
    "Without an option: the full table, some 30 s (--quick: a few seconds).\n"
    "\n"
    "Exit status:\n"
    "  0 the measurements ran (and the pruned search and the full scan gave the same\n"
    "  events), 1 the two searches differ, 2 a wrong command line.";

}  // namespace

// An exception that nothing here handles (out of memory, say) ends the program through
// std::terminate, with its message: the end wanted for it.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  CLI::App app{
      "Events per second of the run loop, without a window: oxygen at 300 K and two gases\n"
      "whose spheres overlap, with the pruned event search, the full scan and output on,\n"
      "and the floor that moving the particles alone sets.",
      "idealgas-bench"};
  app.footer(Footer);
  cli::AddHelpAndVersion(app);
  bool quick = false;
  std::vector<std::string> rateArgs, prunedArgs;
  CLI::Option* quickOpt = app.add_flag("--quick", quick, "a short run of the full table");
  CLI::Option* rateOpt =
      app.add_option("--rate", rateArgs,
                     "the run loop alone for SECONDS, relaxed for 6 events per\n"
                     "particle, as the web page measures it: prints 'native EV/S'\n"
                     "(and 'native-soft EV/S' with the software extended type)")
          ->option_text("COUNT PRESSURE SECONDS")
          ->expected(3);
  std::vector<std::string> labArgs;
  CLI::Option* labOpt =
      app.add_option("--lab", labArgs,
                     "the loop for SECONDS with a piston going in and out and two\n"
                     "thermal walls, and without them, each the best of three turns:\n"
                     "prints their ratio, as the full table's line before the last")
          ->option_text("COUNT PRESSURE SECONDS")
          ->expected(3);
  CLI::Option* prunedOpt =
      app.add_option("--pruned", prunedArgs,
                     "the pruned loop alone for 4 s, with the event search's\n"
                     "statistics (for profiling): oxygen at 300 K, or GAS at 1 K,\n"
                     "butane or user9999 (a user gas of 32 u, 9999 pm); EPOCH\n"
                     "events between rebuilds, OCCUPANCY particles per cell")
          ->option_text("[GAS] COUNT PRESSURE [EPOCH [OCCUPANCY]]")
          ->expected(2, 5);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  }
  if ((quickOpt->count() > 0) + (rateOpt->count() > 0) + (prunedOpt->count() > 0) +
          (labOpt->count() > 0) >
      1)
    return Refuse("give one of --quick, --rate, --pruned and --lab");
  std::string error;
  if (rateOpt->count()) {
    // --rate COUNT PRESSURE SECONDS: bench::RunLoopRate alone, as the web page's
    // idealgasBench measures it (relaxed for 6 events per particle), with this build's
    // extended type and, on the hardware type, the software type too.
    int count, pressure;
    double seconds;
    if (!GasArguments("--rate", rateArgs[0], rateArgs[1], count, pressure, error))
      return Refuse(error);
    if (!NumberArgument(rateArgs[2], 1e-9, 1e6, false, seconds))
      return Refuse("--rate: SECONDS is a number above 0, not '" + rateArgs[2] + "'");
    std::printf("native %.0f\n", bench::RunLoopRate(count, pressure, 6L * count, seconds));
#if IDEALGAS_BENCH_SOFT_TWIN
    std::printf("native-soft %.0f\n",
                idealgas_soft::bench::RunLoopRate(count, pressure, 6L * count, seconds));
#endif
    return 0;
  }
  if (labOpt->count()) {
    int count, pressure;
    double seconds;
    if (!GasArguments("--lab", labArgs[0], labArgs[1], count, pressure, error))
      return Refuse(error);
    if (!NumberArgument(labArgs[2], 1e-9, 1e6, false, seconds))
      return Refuse("--lab: SECONDS is a number above 0, not '" + labArgs[2] + "'");
    PrintLabCost(count, pressure, 6L * count, seconds);
    return 0;
  }
  if (prunedOpt->count()) {
    // --pruned [butane|user9999] COUNT PRESSURE [EPOCH [OCCUPANCY]]: the pruned loop
    // alone for a few seconds (for profiling); oxygen at 300 K unless a gas is named.
    size_t arg = 0;
    GasChoice gas = Catalogue('B', 300);
    if (prunedArgs[0] == "butane")
      gas = Catalogue('P', 1), ++arg;
    else if (prunedArgs[0] == "user9999")
      gas = UserGas(32, 9999, 1), ++arg;
    if (prunedArgs.size() < arg + 2)
      return Refuse("--pruned: give COUNT and PRESSURE (after the gas, if one is named)");
    int count, pressure;
    if (!GasArguments("--pruned", prunedArgs[arg], prunedArgs[arg + 1], count, pressure, error))
      return Refuse(error);
    auto run = std::make_unique<Run>();
    EventSearch& search = run->Search;
    double value;
    if (prunedArgs.size() > arg + 2) {
      if (!NumberArgument(prunedArgs[arg + 2], 1, 1e9, true, value))
        return Refuse("--pruned: EPOCH is a whole number of events from 1, not '" +
                      prunedArgs[arg + 2] + "'");
      search.EpochLength = int(value);
    }
    if (prunedArgs.size() > arg + 3) {
      if (!NumberArgument(prunedArgs[arg + 3], 1e-6, 1e6, false, value))
        return Refuse("--pruned: OCCUPANCY is a number of particles per cell above 0, not '" +
                      prunedArgs[arg + 3] + "'");
      search.CellOccupancy = value;
    }
    if (prunedArgs.size() > arg + 4)
      return Refuse("--pruned: more values than [GAS] COUNT PRESSURE [EPOCH [OCCUPANCY]]");
    GasState gs = MakeGas(gas, count, pressure);
    Relax(gs, 6L * gs.ParticleCount);
    const LoopResult r = Loop(gs, true, nullptr, 1L << 40, 4.0, 0, run.get());
    const double e = double(r.events);
    std::printf("%.0f events/s; per event: %.2f visits, %.2f cell changes, %.1f pair bounds, "
                "%.2f pairs evaluated, %.4f full rows, %.5f rebuilds, %.1f hot looks\n",
                r.Rate(), search.Visits / e, search.Exits / e, search.Bounds / e,
                search.PairsEvaluated / e, search.FullRows / e, search.Rebuilds / e,
                search.HotLooks / e);
    return 0;
  }
  const double prunedSeconds = quick ? 0.4 : 2.0;
  const double fullSeconds = quick ? 0.6 : 4.0;
  const double drawSeconds = quick ? 0.3 : 1.5;

  Fonts fonts;
  Canvas cv;
  if (LoadFonts(fonts, error)) cv.FontData = &fonts;

  std::printf("%9s %9s %14s %14s %14s %10s %10s %9s\n", "particles", "Pa", "pruned ev/s",
              "full ev/s", "drawn ev/s", "pruned/full", "identical", "peak MB");
  bool allIdentical = true;
  // One row: relaxes the gas, then measures; appends the label (if any) to the row.
  auto row = [&](const GasChoice& gas, int count, int pressure, const char* label) {
    GasState gs = MakeGas(gas, count, pressure);
    Relax(gs, quick ? 6L * count : 25L * count);
    Row r;
    const LoopResult pruned = Loop(gs, true, nullptr, 1L << 40, prunedSeconds, 200000);
    const LoopResult full = Loop(gs, false, nullptr, 200000, fullSeconds, 200000);
    const LoopResult drawn = Loop(gs, true, &cv, 1L << 40, drawSeconds, 0);
    const long diff = FirstDifference(pruned, full);
    const long compared = long(std::min(pruned.record.size(), full.record.size()));
    if (diff >= 0) allIdentical = false;
    r.ratio = full.Rate() > 0 ? pruned.Rate() / full.Rate() : 0;
    r.pruned = pruned.Rate();
    r.identical = diff < 0 ? compared : -1;
    std::printf("%9d %9d %14.0f %14.1f %14.0f %9.0fx %10s %9.1f%s\n", count, pressure,
                pruned.Rate(), full.Rate(), drawn.Rate(), r.ratio,
                diff < 0 ? std::to_string(compared).c_str()
                         : ("NO@" + std::to_string(diff)).c_str(),
                PeakKilobytes() / 1024.0, label);
    std::fflush(stdout);
    return r;
  };
  Row dilute2600;
  for (int pressure : {100000, 9999999}) {
    for (int count : {100, 300, 1000, 2600}) {
      const Row r = row(Catalogue('B', 300), count, pressure, "");
      if (count == 2600 && pressure == 100000) dilute2600 = r;
    }
  }
  // Spheres wider than the box's diagonal overlap all the time: no pair ever collides.
  // Butane's spheres are wider than the edge: most pairs overlap, the rest collide.
  row(UserGas(32, 9999, 1), 2600, 9999999, "   user gas 32 u, 9999 pm, 1 K");
  row(Catalogue('P', 1), 2600, 9999999, "   butane, 1 K");
#if IDEALGAS_BENCH_SOFT_TWIN
  // The two types side by side, each relaxed alike, alternating to share the machine's mood.
  double hardware = 0, software = 0;
  const long relax = quick ? 6L * 2600 : 25L * 2600;
  for (int turn = 0; turn < 3; ++turn) {
    hardware = std::max(hardware, bench::RunLoopRate(2600, 100000, relax, prunedSeconds / 2));
    software = std::max(software,
                        idealgas_soft::bench::RunLoopRate(2600, 100000, relax, prunedSeconds / 2));
  }
  std::printf(
      "%9d %9d %14.0f %14s %14s %10s %10s %9.1f   software extended type (hardware: %.0f)\n", 2600,
      100000, software, "-", "-", "-", "-", PeakKilobytes() / 1024.0, hardware);
#endif
  const double floor = AdvanceFloor(Oxygen(2600, 100000), quick ? 0.3 : 1.5);
  std::printf("advance floor at 2600 particles: %.0f advances/s; peak memory %.1f MB\n", floor,
              PeakKilobytes() / 1024.0);
  // The measurements' cost: the loop with and without them, turn about, the best of each.
  double withThem = 0, without = 0;
  const long measureRelax = quick ? 6L * 2600 : 25L * 2600;
  for (int turn = 0; turn < 3; ++turn) {
    without =
        std::max(without, bench::RunLoopRate(2600, 100000, measureRelax, prunedSeconds / 2, false));
    withThem =
        std::max(withThem, bench::RunLoopRate(2600, 100000, measureRelax, prunedSeconds / 2, true));
  }
  std::printf("measurements at 2600 particles, 100000 Pa: %.2f of the loop without them "
              "(%.0f against %.0f events/s)\n",
              without > 0 ? withThem / without : 0, withThem, without);
  // The box view's cost: the whole loop with a view drawn 60 times a second and without.
  double viewed = 0, unviewed = 0;
  for (int turn = 0; turn < 3; ++turn) {
    unviewed = std::max(unviewed, bench::ProgramLoopRate(2600, 100000, measureRelax,
                                                         prunedSeconds / 2, false));
    viewed = std::max(viewed,
                      bench::ProgramLoopRate(2600, 100000, measureRelax, prunedSeconds / 2, true));
  }
  std::printf("box view at 2600 particles, 100000 Pa: %.2f of the loop without it "
              "(%.0f against %.0f events/s)\n",
              unviewed > 0 ? viewed / unviewed : 0, viewed, unviewed);
  // Drawing's cost where it weighs most, few molecules in a dense gas: the loop with
  // output on (pictures at display rate) against output off, turn about, the best of each.
  {
    GasState few = Oxygen(100, 9999999);
    Relax(few, quick ? 6L * 100 : 25L * 100);
    double on = 0, off = 0;
    for (int turn = 0; turn < 3; ++turn) {
      off = std::max(off, Loop(few, true, nullptr, 1L << 40, prunedSeconds / 2, 0).Rate());
      on = std::max(on, Loop(few, true, &cv, 1L << 40, prunedSeconds / 2, 0).Rate());
    }
    std::printf("output on/off at 100 particles, 9999999 Pa: %.2f (%.0f against %.0f events/s)\n",
                off > 0 ? on / off : 0, on, off);
  }
  if (!allIdentical) std::printf("THE SEARCHES DIFFER\n");
#if IDEALGAS_BENCH_SOFT_TWIN
  std::printf("software/hardware extended at 2600 particles, 100000 Pa: %.2f\n",
              hardware > 0 ? software / hardware : 0);
#endif
  if (dilute2600.identical >= 0)
    std::printf(
        "pruned/full at 2600 particles, 100000 Pa: %.0fx; %.2f of the advance floor; identical over %ld events\n",
        dilute2600.ratio, dilute2600.pruned / floor, dilute2600.identical);
  else
    std::printf(
        "pruned/full at 2600 particles, 100000 Pa: %.0fx; %.2f of the advance floor; NOT identical\n",
        dilute2600.ratio, dilute2600.pruned / floor);
  PrintLabCost(2600, 100000, measureRelax, prunedSeconds / 2);
  PrintAdvanceRatio(quick ? 0.05 : 0.3);
  return allIdentical ? 0 : 1;
}
