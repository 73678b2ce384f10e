// Golden trajectories: what this build computes, pinned to the bit.
//
// For each setup of the table below the gas is built as the program builds it (the
// generator seeded once, the setup dialog answered key by key, ComputeBox and
// InitVelocities) and run with the run loop's own pass (control/Run.h: CarryOutNextEvent
// with the pruned search, then FinishEvent), output off and averaging on.  What it computes is
// compared, line by line, with golden/trajectories.txt, recorded once on x86-64:
//
//   setup NAME seed=... gas=... T=... N=... p=... dist=... events=...   the setup
//   e N FIRST PARTNER TIME    event N in full (the first FullEvents events)
//   b A-B DIGEST              events A..B: FNV-1a 64 of FIRST, PARTNER and TIME
//   s N time=T pairs=P particles=X average=Y
//                             the state after event N (N = 0 and every 1000 events):
//                             SimTime, PairCollisions, FNV-1a 64 of the float bits of
//                             Pos and Vel of particles 1..N, and of the average histogram
//   none N                    no event found at event N (the run ends there)
//   heat N F                  the gas heated by F after event N (a lab run, below)
//
// A time is written as sign, 15-bit biased exponent and 64-bit significand (integer
// bit included) in hex, as the 80-bit extended format holds them, e.g. 0.5 is
// +3ffe.8000000000000000; the fields are computed from the value, never copied from
// memory, so the text means the same on any processor.  Digests take the little-endian
// bytes: FIRST and PARTNER as 16-bit, a time as 16 bits sign and exponent then the
// 64-bit significand, floats by their 32-bit patterns.
//
// A change of arithmetic anywhere on the road of an event shows here as the first
// event (or block, or state) that differs.  To record the file again after a change
// meant to change results (say why in the commit):
//
//   IDEALGAS_RECORD_GOLDEN=tests/control/golden/trajectories.txt
//     build/tests/test_control --gtest_filter=GoldenTrajectoryFile.Record
//
// (one command line).  More events for a setup change only the end of its part.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/Program.h"
#include "control/Run.h"
#include "control/RunLoop.h"
#include "model/InitialConditions.h"
#include "numeric/Decimal.h"
#include "setup/ScriptedKeyboard.h"
#include "setup/Setup.h"
#include "TestExtended.h"

using namespace idealgas;

namespace {

const char* const GoldenPath = IDEALGAS_SOURCE_DIR "/tests/control/golden/trajectories.txt";
constexpr int FullEvents = 300;   // events written in full
constexpr int BlockEvents = 100;  // events per digest after them
constexpr int StateEvery = 1000;  // events between two state lines

struct GoldenSetup {
  const char* name;
  uint64_t seed;
  char gas;               // menu key 'A'..'R'; 'A' is the user-defined gas
  int massU, diameterPm;  // the user-defined gas only
  int temperature, count, pressure;
  char distribution;  // 'A', 'B' or 'C'
  int events;
};

void PrintTo(const GoldenSetup& s, std::ostream* os) { *os << s.name; }

// Every start distribution, catalogue and user-defined gases, dilute and dense, spheres
// that overlap in part and spheres far wider than the box (only wall events then).
const GoldenSetup Setups[] = {
    {"oxygen-100-dilute", 1, 'B', 0, 0, 300, 100, 100000, 'A', 4000},
    {"argon-500-linear", 2, 'I', 0, 0, 500, 500, 1000000, 'B', 4000},
    {"helium-1000-quadratic", 3, 'G', 0, 0, 80, 1000, 50000, 'C', 4000},
    {"user-44u-350pm", 4, 'A', 44, 350, 250, 400, 200000, 'B', 4000},
    {"oxygen-2600-dense", 5, 'B', 0, 0, 300, 2600, 9999999, 'A', 4000},
    {"butane-100-overlapping", 6, 'P', 0, 0, 600, 100, 9999999, 'C', 2000},
    {"user-9999pm-1K-100-overlapping", 7, 'A', 100, 9999, 1, 100, 9999999, 'C', 1000},
    {"user-9999pm-1K-2600-overlapping", 8, 'A', 100, 9999, 1, 2600, 9999999, 'A', 4000},
    {"xenon-1-particle", 9, 'K', 0, 0, 999, 1, 1, 'B', 2000},
};

// Lab runs: a setup of the same kind, its gas changed by experiment steps (as a script
// spells them, carried out by the run's owner) after some of its events, then run on to
// its `events`.  Their headers name the steps, so no setup above changes.  The first,
// heated only, keeps the header and lines it was recorded with (heat=F after=N).
struct LabStep {
  int after;         // carried out after this event
  const char* step;  // "piston 0.5 20"
};

struct GoldenLabRun {
  GoldenSetup setup;
  std::vector<LabStep> steps;
};

void PrintTo(const GoldenLabRun& r, std::ostream* os) { *os << r.setup.name; }

const GoldenLabRun LabRuns[] = {
    {{"lab-argon-500-heat-2", 10, 'I', 0, 0, 300, 500, 200000, 'A', 4000}, {{1500, "heat 2"}}},
    // In to half the height and out to twice it, faster than slowly (20 m/s).
    {{"lab-nitrogen-300-piston", 11, 'C', 0, 0, 300, 300, 1000000, 'B', 24000},
     {{1000, "piston 0.5 20"}, {9000, "piston 2 20"}}},
    // A warm and a cold wall, then the warm one a mirror again.
    {{"lab-oxygen-400-thermal-walls", 12, 'B', 0, 0, 300, 400, 1000000, 'A', 12000},
     {{500, "wall x0 600"}, {500, "wall z1 100"}, {8000, "wall x0 off"}}},
    // A hole in the floor the gas leaks through; closed again.
    {{"lab-helium-500-hole", 13, 'G', 0, 0, 300, 500, 1000000, 'C', 16000},
     {{1000, "hole z0 0.05"}, {12000, "hole z0 0"}}},
    // Hot molecules pumped in.
    {{"lab-neon-200-pump", 14, 'H', 0, 0, 300, 200, 1000000, 'A', 8000}, {{2000, "pump 300 900"}}},
    // All at once: a thermal piston moving in with a hole in a side wall.
    {{"lab-argon-300-all", 15, 'I', 0, 0, 300, 300, 1000000, 'B', 12000},
     {{800, "wall z1 300"}, {800, "hole x1 0.1"}, {800, "piston 0.4 30"}, {6000, "heat 0.5"}}},
};

bool OnlyHeat(const GoldenLabRun& r) {
  return r.steps.size() == 1 && std::string(r.steps[0].step).rfind("heat ", 0) == 0;
}

std::string Header(const GoldenSetup& s) {
  std::ostringstream o;
  o << "setup " << s.name << " seed=" << s.seed << " gas=" << s.gas;
  if (s.gas == 'A') o << " mass=" << s.massU << "u diameter=" << s.diameterPm << "pm";
  o << " T=" << s.temperature << " N=" << s.count << " p=" << s.pressure
    << " dist=" << s.distribution << " events=" << s.events;
  return o.str();
}

// ---- bit patterns and digests ------------------------------------------------

// The fields of an 80-bit extended value: sign, biased exponent, 64-bit significand.
struct ExtendedFields {
  bool negative;
  uint16_t exponent;
  uint64_t significand;
};

ExtendedFields Fields(Extended x) {
  const ExtendedBits b = BitsOf(x);
  ExtendedFields f{(b.SignExponent & ExtendedSignBit) != 0,
                   uint16_t(b.SignExponent & ExtendedExponentMask), b.Significand};
  if (IsNan(x)) f.significand = 0xc000000000000000ULL;  // every NaN written alike
  return f;
}

std::string Bits(Extended x) {
  const ExtendedFields f = Fields(x);
  char text[32];
  std::snprintf(text, sizeof text, "%c%04x.%016llx", f.negative ? '-' : '+', unsigned(f.exponent),
                static_cast<unsigned long long>(f.significand));
  return text;
}

std::string Hex64(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

struct Fnv1a {
  uint64_t h = 0xcbf29ce484222325ULL;
  void Bytes(uint64_t v, int n) {  // the n low bytes of v, little-endian
    for (int k = 0; k < n; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 0x100000001b3ULL;
    }
  }
  void Add(int16_t v) { Bytes(uint16_t(v), 2); }
  void Add(int32_t v) { Bytes(uint32_t(v), 4); }
  void Add(float v) { Bytes(std::bit_cast<uint32_t>(v), 4); }
  void Add(Extended v) {
    const ExtendedFields f = Fields(v);
    Bytes(uint16_t(f.negative << 15 | f.exponent), 2);
    Bytes(f.significand, 8);
  }
};

std::string StateLine(const GasState& gs) {
  Fnv1a particles, average;
  for (int i = 1; i <= gs.ParticleCount; ++i) {
    for (float x : gs.Particles[i].Pos) particles.Add(x);
    for (float v : gs.Particles[i].Vel) particles.Add(v);
  }
  for (int k = 1; k <= AverageBins; ++k) average.Add(gs.AverageHistogram[k]);
  average.Add(gs.AverageSamples);
  return "s " + std::to_string(gs.EventCount) + " time=" + Bits(gs.SimTime) +
         " pairs=" + std::to_string(gs.PairCollisions) + " particles=" + Hex64(particles.h) +
         " average=" + Hex64(average.h);
}

// ---- the run -----------------------------------------------------------------

// The answers to the setup dialog, one batch per question the program waits at.
std::vector<std::string> SetupKeys(const GoldenSetup& s) {
  const std::string enter(1, char(KeyEnter));
  std::vector<std::string> keys = {"", "n", std::string(1, s.gas)};
  if (s.gas == 'A') {
    keys.push_back(std::to_string(s.massU) + enter);
    keys.push_back(std::to_string(s.diameterPm) + enter);
  }
  keys.push_back(std::to_string(s.temperature) + enter);
  keys.push_back(std::to_string(s.count) + enter);
  keys.push_back(std::to_string(s.pressure) + enter);
  keys.push_back(std::string(1, s.distribution));
  return keys;
}

// What the experiments hold of the gas, for the lab runs' state lines: the particle count,
// the top wall's plane and speed, escaped and pumped, the walls' heat and the piston's work
// as the bits of their doubles.
std::string LabLine(const GasState& gs) {
  Fnv1a heat;
  for (double q : gs.Lab.WallHeat) heat.Bytes(std::bit_cast<uint64_t>(q), 8);
  heat.Bytes(std::bit_cast<uint64_t>(gs.Lab.PistonWork), 8);
  return "l " + std::to_string(gs.EventCount) + " N=" + std::to_string(gs.ParticleCount) +
         " top=" + Bits(TopWall(gs)) + " speed=" + Bits(gs.Lab.PistonSpeed) +
         " escaped=" + std::to_string(gs.Lab.Escaped) + " pumped=" + std::to_string(gs.Lab.Pumped) +
         " heat=" + Hex64(heat.h);
}

// The lines of one setup: its header, then what the run computes, with the lab steps
// carried out after their events.
std::vector<std::string> Trajectory(const GoldenSetup& s, const std::vector<LabStep>& steps = {},
                                    bool heatOnly = false) {
  std::vector<std::string> lines = {Header(s)};
  std::vector<LabCommand> commands;
  for (const LabStep& step : steps) {
    std::istringstream words(step.step);
    std::string word, arg;
    std::vector<std::string> args;
    words >> word;
    while (words >> arg) args.push_back(arg);
    LabCommand cmd;
    std::string why;
    if (!ParseLabCommand(word, args, cmd, why)) {
      ADD_FAILURE() << s.name << ": " << why;
      return lines;
    }
    commands.push_back(cmd);
    if (heatOnly)
      lines[0] += " heat=" + args[0] + " after=" + std::to_string(step.after);
    else
      lines[0] += std::string(" [") + step.step + " after=" + std::to_string(step.after) + "]";
  }
  auto gs = std::make_unique<GasState>();
  Canvas cv;  // no fonts: the setup and the opening charts draw no text pixels
  // The start of a cycle of the program.
  RandomGenerator rng;
  SeedRandom(rng, s.seed);
  ResetState(*gs);
  test::ScriptedKeyboard kb(SetupKeys(s));
  SetupDialog(*gs, cv, kb, "/nonexistent/idealgas-slots");
  if (!kb.UsedUp() || gs->StateLoaded) {
    ADD_FAILURE() << s.name << ": the setup did not take the answers as typed";
    return lines;
  }
  ComputeBox(*gs);
  InitVelocities(*gs, rng);
  // The run, as after the keys "a" (averaging) and "k" (output off).
  auto run = std::make_unique<Run>();
  ParticlesChanged(*run, *gs);
  RedrawCharts(*gs, cv, *run);
  gs->AveragingOn = true;
  gs->OutputOn = false;
  lines.push_back(StateLine(*gs));
  Fnv1a block;
  Event ev;
  for (int n = 1; n <= s.events; ++n) {
    if (!CarryOutNextEvent(*run, *gs, ev)) {
      lines.push_back("none " + std::to_string(n));
      break;
    }
    FinishEvent(*run, *gs, cv, ev);
    if (n <= FullEvents) {
      lines.push_back("e " + std::to_string(n) + " " + std::to_string(ev.FirstIndex) + " " +
                      std::to_string(ev.PartnerCode) + " " + Bits(ev.EventTime));
    } else {
      block.Add(ev.FirstIndex);
      block.Add(ev.PartnerCode);
      block.Add(ev.EventTime);
      if ((n - FullEvents) % BlockEvents == 0 || n == s.events) {
        const int from = n - (n - FullEvents - 1) % BlockEvents;
        lines.push_back("b " + std::to_string(from) + "-" + std::to_string(n) + " " +
                        Hex64(block.h));
        block = Fnv1a{};
      }
    }
    if (n % StateEvery == 0 || n == s.events) {
      lines.push_back(StateLine(*gs));
      if (!heatOnly && !steps.empty()) lines.push_back(LabLine(*gs));
    }
    for (size_t k = 0; k < steps.size(); ++k) {
      if (steps[k].after != n) continue;
      const LabRefusal why = RunExperiment(*run, *gs, commands[k]);
      if (why != LabRefusal::None) ADD_FAILURE() << s.name << ": " << LabRefusalText(why);
      if (heatOnly) {
        lines.push_back("heat " + std::to_string(n) + " " + LabCommandText(commands[k]).substr(5));
      } else {
        lines.push_back("lab " + std::to_string(n) + " " + steps[k].step);
        lines.push_back(LabLine(*gs));
      }
      lines.push_back(StateLine(*gs));
    }
  }
  return lines;
}

// ---- the file ----------------------------------------------------------------

// The recorded lines of every setup, by name (the header line first).
std::map<std::string, std::vector<std::string>> ReadGolden(const char* path) {
  std::map<std::string, std::vector<std::string>> sections;
  std::ifstream in(path);
  std::string line;
  std::vector<std::string>* current = nullptr;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("setup ", 0) == 0) {
      const std::string name = line.substr(6, line.find(' ', 6) - 6);
      current = &sections[name];
    }
    if (current) current->push_back(line);
  }
  return sections;
}

// What a line of the file stands for, for the failure message.
std::string Meaning(const std::string& line) {
  std::istringstream in(line);
  std::string kind, what;
  in >> kind >> what;
  if (kind == "setup") return "the setup line (the table and the file disagree)";
  if (kind == "e") return "event " + what;
  if (kind == "b") return "the digest of events " + what + " (raise FullEvents to see which)";
  if (kind == "s") return "the state after event " + what;
  if (kind == "none") return "no event found at event " + what;
  if (kind == "l") return "what the experiments hold after event " + what;
  if (kind == "lab") return "the experiment step after event " + what;
  return "line \"" + line + "\"";
}

// The recorded lines of a run against what this build computes.
void CompareWithGolden(const GoldenSetup& s, const std::vector<std::string>& got) {
  const auto golden = ReadGolden(GoldenPath);
  ASSERT_TRUE(golden.count(s.name)) << GoldenPath << " holds no setup " << s.name;
  const std::vector<std::string>& expected = golden.at(s.name);
  for (size_t k = 0; k < std::max(expected.size(), got.size()); ++k) {
    const std::string e = k < expected.size() ? expected[k] : "(end)";
    const std::string g = k < got.size() ? got[k] : "(end)";
    if (e != g) {
      ADD_FAILURE() << "setup " << s.name << ": first difference at "
                    << Meaning(k < expected.size() ? e : g) << "\n  expected: " << e
                    << "\n  got:      " << g;
      return;
    }
  }
}

class GoldenTrajectory : public testing::TestWithParam<GoldenSetup> {};

TEST_P(GoldenTrajectory, MatchesTheRecordedRun) {
  if (std::getenv("IDEALGAS_RECORD_GOLDEN")) GTEST_SKIP() << "recording, not comparing";
  CompareWithGolden(GetParam(), Trajectory(GetParam()));
}

class GoldenLab : public testing::TestWithParam<GoldenLabRun> {};

TEST_P(GoldenLab, MatchesTheRecordedRun) {
  if (std::getenv("IDEALGAS_RECORD_GOLDEN")) GTEST_SKIP() << "recording, not comparing";
  const GoldenLabRun& r = GetParam();
  CompareWithGolden(r.setup, Trajectory(r.setup, r.steps, OnlyHeat(r)));
}

INSTANTIATE_TEST_SUITE_P(LabRuns, GoldenLab, testing::ValuesIn(LabRuns),
                         [](const testing::TestParamInfo<GoldenLabRun>& info) {
                           std::string name = info.param.setup.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(Setups, GoldenTrajectory, testing::ValuesIn(Setups),
                         [](const testing::TestParamInfo<GoldenSetup>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The written fields of a time are those of the 80-bit format, whatever the processor.
TEST(GoldenTrajectoryFile, TimesAreWrittenByTheirFields) {
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {X(0.0L), "+0000.0000000000000000"},
      {X(0.5L), "+3ffe.8000000000000000"},
      {X(-1.0L), "-3fff.8000000000000000"},
      {X(1.0L) / 3, "+3ffd.aaaaaaaaaaaaaaab"},
      {Ldexp(Extended(19), -16445), "+0000.0000000000000013"},  // subnormal
  };
  for (const auto& c : cases) EXPECT_EQ(Bits(c.value), c.text);
}

// Writes the file anew from this build, when IDEALGAS_RECORD_GOLDEN names it.
TEST(GoldenTrajectoryFile, Record) {
  const char* path = std::getenv("IDEALGAS_RECORD_GOLDEN");
  if (!path) GTEST_SKIP() << "set IDEALGAS_RECORD_GOLDEN=path to record the golden file";
  std::ostringstream out;
  out << "# Golden trajectories of idealgas, recorded from the x86-64 build; the format is\n"
         "# described in tests/control/GoldenTrajectoryTest.cpp.  Record anew (only after a\n"
         "# change meant to change results) with\n"
         "#   IDEALGAS_RECORD_GOLDEN=tests/control/golden/trajectories.txt "
         "build/tests/test_control --gtest_filter=GoldenTrajectoryFile.Record\n";
  for (const GoldenSetup& s : Setups) {
    for (const std::string& line : Trajectory(s)) out << line << '\n';
  }
  for (const GoldenLabRun& r : LabRuns) {
    for (const std::string& line : Trajectory(r.setup, r.steps, OnlyHeat(r))) out << line << '\n';
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  ASSERT_TRUE(file) << "cannot write " << path;
}

}  // namespace
