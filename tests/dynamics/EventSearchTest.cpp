// The pruned event search against the full scan, event by event, bit for bit:
// random gases from the real initial conditions, dilute and dense, gases whose
// spheres overlap (up to spheres wider than the box's diagonal), and crafted
// states (overlaps, contacts, centres beyond a wall, rest, equal velocities, exact
// ties, a gas on one point, a centre far outside or leaving from a wall plane, no
// event at all, box edges beyond the range of doubles).  Both searches look at the
// same state; the gas is then moved on with the real execution.  Where the full scan is
// slow (the software, sanitizer and cross builds) its recorded events stand in for it
// (golden/full-scan.txt, dynamics/FullScanRecord.h); the native build checks them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "TestGas.h"
#include "dynamics/EventSearch.h"
#include "dynamics/FullScanRecord.h"
#include "dynamics/Execution.h"
#include "dynamics/Prediction.h"
#include "TestExtended.h"

using namespace idealgas;

namespace {

bool SameTime(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

struct RunResult {
  int events = 0;
  int pairEvents = 0;
  int zeroTimes = 0;
  bool stoppedWithoutEvent = false;
  long pairsEvaluated = 0;  // by the pruned search, exactly
};

// Both searches' events at one state: the same to the bit.
bool SameEvents(int e, const Event& full, const Event& pruned) {
  const bool same = SameTime(full.EventTime, pruned.EventTime) &&
                    full.FirstIndex == pruned.FirstIndex && full.PartnerCode == pruned.PartnerCode;
  EXPECT_TRUE(SameTime(full.EventTime, pruned.EventTime))
      << "event " << e << ": full " << double(full.EventTime) << " pruned "
      << double(pruned.EventTime);
  EXPECT_EQ(full.FirstIndex, pruned.FirstIndex) << "event " << e;
  EXPECT_EQ(full.PartnerCode, pruned.PartnerCode) << "event " << e;
  return same;
}

// The full scan's event at the state the pruned search just looked at, checked against
// the run's record: found live (into `full`, as the caller set it up) and compared with
// the pruned search's, or, where the record stands in for the full scan, the pruned
// search's own, held to the record.  False at the first difference.
bool FullScanEvent(int e, const GasState& gs, const Event& pruned, test::FullScanRecord& record,
                   bool live, Event& full) {
  if (!live) {
    full = pruned;
    return record.Check(pruned, "the pruned search");
  }
  FindNextEvent(gs, full);
  return SameEvents(e, full, pruned) && record.Check(full, "the full scan");
}

// Runs up to `events` events, comparing the pruned search with the full scan before every
// one (the recorded case `name` of it where the full scan is not run live).  Where the
// pruned search leaves the record, the run is made again from its start with the full
// scan live, which names the first event of the two searches that differ.
RunResult CompareRun(const std::string& name, GasState& gs, int events, int epochLength = 0,
                     bool* confined = nullptr, bool live = test::LiveFullScan()) {
  const auto start = std::make_unique<GasState>(gs);
  test::FullScanRecord record(name, gs);
  RunResult result;
  EventSearch search;
  if (epochLength > 0) search.EpochLength = epochLength;
  PrepareEventSearch(search, gs);
  if (confined) *confined = search.Confined;
  bool same = true;
  for (int e = 0; e < events; ++e) {
    Event full, pruned;
    full.FirstIndex = pruned.FirstIndex = 4321;
    full.PartnerCode = pruned.PartnerCode = -4321;
    FindNextEventPruned(search, gs, pruned);
    same = FullScanEvent(e, gs, pruned, record, live, full);
    if (!same) break;
    if (full.EventTime < 0) {
      result.stoppedWithoutEvent = true;
      break;
    }
    if (full.EventTime == 0) ++result.zeroTimes;
    AdvanceParticles(gs, full.EventTime);
    gs.SimTime = gs.SimTime + full.EventTime;
    ResolveEvent(gs, full.FirstIndex, full.PartnerCode);
    NoteEventResolved(search, gs, full);
    result.pairsEvaluated = search.PairsEvaluated;
    ++result.events;
    if (full.PartnerCode > 0) ++result.pairEvents;
  }
  if (same) record.Finish(live ? "the full scan" : "the pruned search");
  if (!live && record.Differs()) {
    gs = *start;
    return CompareRun(name, gs, events, epochLength, confined, true);
  }
  return result;
}

GasState RandomGas(int count, int pressure, uint64_t seed, float diameter = 2e-10f) {
  GasState gs;
  test::MakeGas(gs, count, pressure, diameter, seed);
  return gs;
}

// A gas as the setup dialogs start it: molar mass (kg/mol), diameter (m), K, Pa.
GasState SetupGas(int count, float molarMass, float diameter, int temperature, int pressure,
                  uint64_t seed) {
  GasState gs;
  test::MakeGas(gs, count, molarMass, diameter, temperature, pressure, seed);
  return gs;
}

Particle P(float x, float y, float z, float u = 0, float v = 0, float w = 0) {
  return Particle{{x, y, z}, {u, v, w}};
}

GasState Crafted(Extended edge, float diameter, std::initializer_list<Particle> particles) {
  GasState gs;
  gs.BoxEdge = edge;
  gs.Diameter = diameter;
  gs.MolarMass = 0.032f;
  int i = 0;
  for (const Particle& p : particles) gs.Particles[++i] = p;
  gs.ParticleCount = int16_t(i);
  return gs;
}

}  // namespace

// Long runs of small and middle gases; a short epoch exercises the rebuilds.
struct GasCase {
  int count, pressure, events, epoch;
  float diameter;
};

TEST(EventSearch, RandomGasesMatchTheFullScan) {
  const GasCase cases[] = {
      {2, 100000, 3000, 1024, 2e-10f},    {30, 100000, 20000, 1024, 2e-10f},
      {30, 9999999, 20000, 97, 2e-10f},   {100, 100000, 3000, 1024, 2e-10f},
      {100, 9999999, 3000, 1024, 2e-10f}, {300, 100000, 500, 256, 2e-10f},
      {300, 9999999, 500, 1024, 1.8e-9f}, {1000, 9999999, 30, 1024, 2e-10f},
      {1000, 100000, 30, 1024, 6e-11f},
  };
  uint64_t seed = 11;
  int pairEvents = 0;
  for (const GasCase& c : cases) {
    const std::string name = std::to_string(c.count) + " particles, " + std::to_string(c.pressure) +
                             " Pa, seed " + std::to_string(seed);
    SCOPED_TRACE(name);
    GasState gs = RandomGas(c.count, c.pressure, seed++, c.diameter);
    const RunResult r = CompareRun("random gas: " + name, gs, c.events, c.epoch);
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(r.events, c.events);
    pairEvents += r.pairEvents;
  }
  EXPECT_GT(pairEvents, 1000);
}

// The largest gas: only tens of events, the full scan being slow there.  The pruned
// search looks at a handful of the 3,378,700 pairs per event.
TEST(EventSearch, FullSizeGasMatchesTheFullScan) {
  for (int pressure : {100000, 9999999}) {
    SCOPED_TRACE(pressure);
    GasState gs = RandomGas(MaxParticles, pressure, 5);
    const RunResult r = CompareRun("full-size gas: " + std::to_string(pressure) + " Pa", gs, 10);
    EXPECT_EQ(r.events, 10);
    EXPECT_LT(r.pairsEvaluated, 10 * 1000);
  }
}

// Crafted states, each run on for many events.
TEST(EventSearch, CraftedStatesMatchTheFullScan) {
  const float d = 1e-9f;
  const Extended edge = X(2e-8L);
  struct CraftedCase {
    const char* name;
    GasState gs;
    int events;
  };
  CraftedCase cases[] = {
      {"overlapping, approaching and separating",
       Crafted(edge, d,
               {P(1e-8f, 1e-8f, 1e-8f, 300), P(1.0002e-8f, 1e-8f, 1e-8f, -300),
                P(5e-9f, 5e-9f, 5e-9f, -100, 20), P(5.5e-9f, 5e-9f, 5e-9f, 100, 20),
                P(1.5e-8f, 4e-9f, 6e-9f, 0, 0, 400), P(1.5e-8f, 4.3e-9f, 6e-9f, 0, 0, -400)}),
       3000},
      {"exact contact, approaching and grazing",
       Crafted(edge, d,
               {P(1e-8f, 1e-8f, 1e-8f, 500), P(1.1e-8f, 1e-8f, 1e-8f, -500),
                P(4e-9f, 4e-9f, 4e-9f, 0, 300), P(4e-9f, 5e-9f, 4e-9f, 0, 0, 300),
                P(1.6e-8f, 1.6e-8f, 1.6e-8f, 200, 200), P(1.6e-8f, 1.7e-8f, 1.6e-8f, 200, 200)}),
       3000},
      {"centres beyond walls",
       Crafted(edge, d,
               {P(-1e-10f, 5e-9f, 5e-9f, -300, 10, 10), P(2.01e-8f, 6e-9f, 5e-9f, 300, 1, 1),
                P(-1e-10f, -1e-10f, 9e-9f, -300, -300, 5), P(1e-8f, 1e-8f, 2.0001e-8f, 5, 5, 300),
                P(1e-8f, 2e-8f, 1e-8f, 10, 250, 10), P(0, 3e-9f, 3e-9f, -40, 30, 20)}),
       3000},
      {"rest and equal velocities",
       Crafted(edge, d,
               {P(5e-9f, 5e-9f, 5e-9f), P(7e-9f, 5e-9f, 5e-9f), P(3e-9f, 5e-9f, 5e-9f, 400),
                P(1e-8f, 1e-8f, 1e-8f, 100, 200, 300), P(1.05e-8f, 1e-8f, 1e-8f, 100, 200, 300),
                P(1.1e-8f, 1e-8f, 1e-8f, 100, 200, 300), P(1.5e-8f, 1.5e-8f, 1.5e-8f)}),
       3000},
      {"slow components and nearly equal velocities",
       Crafted(edge, d,
               {P(5e-9f, 5e-9f, 5e-9f, 1e-7f, 2e-30f, 300),
                P(5e-9f, 5e-9f, 6.5e-9f, 1.0000001e-7f, 0, 300),
                P(1e-8f, 1e-8f, 1e-8f, 3e-5f, 3e-5f, 3e-5f),
                P(1e-8f, 1.1e-8f, 1e-8f, 3.0000002e-5f, 3e-5f, 3e-5f),
                P(1.5e-8f, 5e-9f, 5e-9f, -250, 1e-38f, 1e-38f), P(3e-9f, 5e-9f, 5e-9f, 250, 0, 0)}),
       3000},
      {"a centre leaving the box from a wall plane, past the next power of two",
       Crafted(X(0.75L), 0.05f,
               {P(0.75f, 0.375f, 0.375f, 10, 0.1f, 0.1f), P(0.7f, 0.375f, 0.2f, 1),
                P(0.2f, 0.5f, 0.6f, 0.3f, -0.2f, 0.1f), P(0.4f, 0.1f, 0.3f, -0.1f, 0.25f, -0.3f)}),
       3000},
      {"a centre far beyond a wall",
       Crafted(edge, d,
               {P(1e-6f, 5e-9f, 5e-9f, -300, 100, 0), P(5e-9f, 5e-9f, 5e-9f, 200, 100, 50),
                P(1e-8f, 1e-8f, 1e-8f, -200, 100, -50), P(-3e-7f, 1e-8f, 1e-8f, -10, 0, 0)}),
       3000},
  };
  for (CraftedCase& c : cases) {
    SCOPED_TRACE(c.name);
    CompareRun(std::string("crafted: ") + c.name, c.gs, c.events);
    ASSERT_FALSE(testing::Test::HasFailure());
  }
}

// Spheres that overlap.  An overlapping pair never collides before it has separated;
// when the box's diagonal is shorter than the diameter (widened a little for the
// roundings) none ever can, and the search evaluates no pair at all.  Diameters are
// given as multiples of the box edge, or as the setup gives them.
TEST(EventSearch, OverlappingGasesMatchTheFullScan) {
  const double diagonal = std::sqrt(3.0);
  struct OverlapCase {
    const char* name;
    GasState gs;
    int events, epoch;
    bool confined;
    bool collisions;  // pair events expected (a confined gas has none)
  };
  auto relative = [](int count, double ratio, uint64_t seed) {
    GasState gs = RandomGas(count, 9999999, seed);
    gs.Diameter = float(double(gs.BoxEdge) * ratio);
    return gs;
  };
  OverlapCase cases[] = {
      {"overlapping pairs separate and collide later", relative(100, 0.45, 31), 3000, 0, false,
       true},
      {"most pairs overlap, the others collide", relative(100, 1.2, 32), 3000, 0, false, true},
      {"diagonal just longer than the diameter", relative(100, diagonal * (1 - 0x1p-20), 33), 2000,
       0, false, false},
      {"diagonal just shorter, within the rounding margin",
       relative(100, diagonal * (1 + 0x1p-20), 34), 2000, 0, false, false},
      {"diagonal shorter by a margin: confined", relative(100, diagonal * (1 + 0x1p-9), 35), 3000,
       64, true, false},
      {"user gas 9999 pm at 1 K", SetupGas(100, 0.032f, float(9999 / X(1e12L)), 1, 9999999, 36),
       3000, 0, true, false},
      {"butane at 1 K, 300 particles, 1250000 Pa", SetupGas(300, 0.05814f, 1.8e-9f, 1, 1250000, 37),
       600, 0, false, true},
  };
  for (OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool confined = false;
    const RunResult r =
        CompareRun(std::string("overlapping: ") + c.name, c.gs, c.events, c.epoch, &confined);
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(r.events, c.events);
    EXPECT_EQ(confined, c.confined);
    if (c.confined) {
      EXPECT_EQ(r.pairsEvaluated, 0);
      EXPECT_EQ(r.pairEvents, 0);
    }
    if (c.collisions) {
      EXPECT_GT(r.pairEvents, 0);
    }
  }
}

// A confined gas whose centres start on and beyond the walls, as a loaded record may
// have them: one on a wall plane moving out (it leaves the box), one beyond a wall, and
// two outside the widened box that meet there at their distance of one diameter.
TEST(EventSearch, ConfinedGasWithCentresOutsideTheBox) {
  GasState gs =
      Crafted(X(1.0L), 2.0f,
              {P(1, 0.5f, 0.5f, 1, 0.3f, 0.2f), P(-0.01f, 0.3f, 0.6f, -0.5f, 0.1f, 0.4f),
               P(1.95f, 0.5f, 0.5f, -1), P(-0.1f, 0.5f, 0.5f, 1),
               P(0.2f, 0.3f, 0.4f, 0.3f, -0.2f, 0.1f), P(0.7f, 0.8f, 0.1f, -0.1f, 0.25f, -0.3f)});
  bool confined = false;
  const RunResult r = CompareRun("confined, centres outside the box", gs, 3000, 0, &confined);
  EXPECT_TRUE(confined);
  EXPECT_EQ(r.events, 3000);
  EXPECT_GT(r.pairEvents, 0);
}

// Exact ties: a pair and two walls at the very same moment, and a lattice whose
// particles reach their walls together, again and again.
TEST(EventSearch, ExactTiesResolveAsInTheFullScan) {
  GasState gs = Crafted(X(8.0L), 1.0f,
                        {P(1, 4, 4, 1), P(4, 4, 4, -1), P(7, 1.5f, 1.5f, 1), P(7, 6.5f, 6.5f, 1)});
  Event ev;
  EventSearch search;
  PrepareEventSearch(search, gs);
  FindNextEventPruned(search, gs, ev);
  EXPECT_EQ(ev.EventTime, X(1.0L));
  EXPECT_EQ(ev.FirstIndex, 1);
  EXPECT_EQ(ev.PartnerCode, 2);
  CompareRun("ties: a pair and two walls", gs, 2000);

  GasState lattice;
  lattice.BoxEdge = X(8.0L);
  lattice.Diameter = 0.5f;
  int i = 0;
  for (int x = 1; x <= 7; x += 2)
    for (int y = 1; y <= 7; y += 2)
      for (int z = 1; z <= 7; z += 2)
        lattice.Particles[++i] = P(float(x), float(y), float(z), (x + y) % 4 ? 1.0f : -1.0f,
                                   z % 4 == 1 ? 0.5f : -0.5f, 0.25f);
  lattice.ParticleCount = int16_t(i);
  const RunResult r = CompareRun("ties: a lattice", lattice, 3000);
  EXPECT_EQ(r.events, 3000);
  EXPECT_GT(r.pairEvents, 0);
}

// All particles on one point; a gas with no event at all leaves the indices alone.
TEST(EventSearch, DegenerateGases) {
  GasState point = Crafted(X(2e-8L), 2e-10f, {});
  const float speeds[][3] = {{300, 10, -20}, {-200, 40, 0},   {0, 0, 0},      {100, -300, 250},
                             {0, 0, 500},    {-50, -50, -50}, {300, 10, -20}, {1, 2, 3}};
  for (const auto& v : speeds) {
    const auto p = point.Particles[++point.ParticleCount];
    p = P(1e-8f, 1e-8f, 1e-8f, v[0], v[1], v[2]);
  }
  EXPECT_EQ(CompareRun("degenerate: one point", point, 3000).events, 3000);

  GasState still = Crafted(Extended(2e-8f), 2e-10f,
                           {P(1e-8f, 1e-8f, 1e-8f), P(2e-8f, 1e-8f, 1e-8f, 300),
                            P(5e-9f, 0, 5e-9f, 0, -100, 0), P(5e-9f, 5e-9f, 5e-9f)});
  const RunResult r = CompareRun("degenerate: no event", still, 10);
  EXPECT_TRUE(r.stoppedWithoutEvent);
  EXPECT_EQ(r.events, 0);

  // Box edges whose doubles are infinite or zero, every centre at 0: no crash either.
  for (Extended edge : {LargestExtended, X(1e-4000L)}) {
    SCOPED_TRACE(double(edge));
    const char* name = double(edge) > 1 ? "degenerate: the largest edge"
                                        : "degenerate: an edge of 1e-4000 m";
    GasState odd = Crafted(
        edge, 2e-10f, {P(0, 0, 0, 300, 10, -20), P(0, 0, 0, -100, 50, 20), P(0, 0, 0, 0, 0, 5)});
    CompareRun(name, odd, 100);
  }
}

namespace {

// A run with the top wall moving: the full scan and the pruned search before every event,
// the wall's height carried on as the run's owner does (Height + u Dt), its direction
// turned over every `leg` events (a new journey: the search prepared again), and at every
// `shuffle`-th wall event a velocity of the wall's own drawn at random instead of the
// reflection (as a thermal wall sends molecules back).
RunResult ComparePistonRun(const std::string& name, GasState& gs, int events, Extended speed,
                           int leg, int shuffle, uint64_t seed, bool live = test::LiveFullScan()) {
  const auto start = std::make_unique<GasState>(gs);
  RunResult result;
  gs.Lab.Shaped = true;
  gs.Lab.Height = gs.BoxEdge;
  gs.Lab.PistonSpeed = speed;
  gs.Lab.PistonTarget = speed < 0 ? gs.BoxEdge / 2 : gs.BoxEdge * 2;
  test::FullScanRecord record(name, gs);
  EventSearch search;
  PrepareEventSearch(search, gs);
  uint64_t state = seed;
  auto draw = [&state] {  // a float in (-1, 1) from a small generator of the test's own
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return float(int32_t(state >> 32)) * 0x1p-31f;
  };
  int wallEvents = 0;
  bool same = true;
  for (int e = 0; e < events; ++e) {
    if (e > 0 && e % leg == 0) {
      gs.Lab.PistonSpeed = -gs.Lab.PistonSpeed;
      gs.Lab.PistonTarget = gs.Lab.PistonSpeed < 0 ? TopWall(gs) / 2 : TopWall(gs) * 2;
      PrepareEventSearch(search, gs);
    }
    Event full, pruned;
    FindNextEventPruned(search, gs, pruned);
    same = FullScanEvent(e, gs, pruned, record, live, full);
    if (!same || full.EventTime < 0) break;
    AdvanceParticles(gs, full.EventTime);
    gs.SimTime = gs.SimTime + full.EventTime;
    gs.Lab.Height = gs.Lab.Height + gs.Lab.PistonSpeed * full.EventTime;
    if (full.PartnerCode < 0 && ++wallEvents % shuffle == 0) {
      const float speed = float(gs.RmsSpeed);
      for (float& v : gs.Particles[full.FirstIndex].Vel) v = draw() * speed;
    } else {
      ResolveEvent(gs, full.FirstIndex, full.PartnerCode);
    }
    NoteEventResolved(search, gs, full);
    ++result.events;
    if (full.PartnerCode == -int(PistonAxis)) ++result.zeroTimes;  // here: piston hits
    if (full.PartnerCode > 0) ++result.pairEvents;
  }
  if (same) record.Finish(live ? "the full scan" : "the pruned search");
  if (!live && record.Differs()) {
    gs = *start;
    return ComparePistonRun(name, gs, events, speed, leg, shuffle, seed, true);
  }
  return result;
}

}  // namespace

// The moving top wall: in and out, slow and as fast as the molecules, dilute and dense, with
// velocities changed at the walls: every event of the pruned search is the full scan's.
TEST(EventSearch, MovingTopWallMatchesTheFullScan) {
  const struct {
    int count, pressure, events, leg;
    double speedPerRms;  // the piston's speed in rms speeds, negative inwards
  } cases[] = {
      {30, 100000, 6000, 1500, -0.05}, {30, 9999999, 6000, 1200, 0.3},
      {300, 100000, 500, 150, -1.0},   {300, 9999999, 400, 150, 0.02},
      {1000, 1000000, 12, 5, -0.5},
  };
  uint64_t seed = 41;
  int pistonHits = 0;
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.count) + " particles, " + std::to_string(c.pressure) +
                             " Pa, piston " + std::to_string(c.speedPerRms) + " rms speeds";
    SCOPED_TRACE(name);
    GasState gs = RandomGas(c.count, c.pressure, seed++);
    const Extended speed = Extended(c.speedPerRms) * gs.RmsSpeed;
    const RunResult r =
        ComparePistonRun("moving top wall: " + name, gs, c.events, speed, c.leg, 7, seed);
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(r.events, c.events);
    pistonHits += r.zeroTimes;
  }
  EXPECT_GT(pistonHits, 300);
}

// When a centre meets the moving top wall: at (Top - z) / (v_z - u) while it closes in, never
// while it falls behind, at once when it is beyond the plane and still closing in; the floor
// as ever.  At rest the wall is the plain one (codes -1..-3).
TEST(WallCollisionTime, MovingTopWall) {
  const Extended top = 1e-8, u = -100;
  const struct {
    float z, vz;
    Extended speed;
    Extended time;  // -1: none on z (x and y at rest)
    int axis;
  } cases[] = {
      {5e-9f, 50, u, (top - Extended(5e-9f)) / (Extended(50) - u), PistonAxis},
      {5e-9f, -30, u, (top - Extended(5e-9f)) / (Extended(-30) - u), PistonAxis},  // caught up
      {5e-9f, -150, u, (0 - Extended(5e-9f)) / Extended(-150), 3},  // outruns the wall to the floor
      {5e-9f, -100, u, (0 - Extended(5e-9f)) / Extended(-100), 3},  // as fast as the wall
      {1.1e-8f, 50, u, 0, PistonAxis},                              // beyond and closing in
      {1.1e-8f, -150, u, (0 - Extended(1.1e-8f)) / Extended(-150), 3},  // beyond, falling back
      {5e-9f, 0, u, (top - Extended(5e-9f)) / (0 - u), PistonAxis},     // at rest, met by the wall
      {5e-9f, 0, Extended(100), -1, 0},                                 // the wall moves away
      {5e-9f, 50, 0, (top - Extended(5e-9f)) / Extended(50), 3},        // at rest: the plain wall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " vz " << c.vz << " u " << double(c.speed));
    const bool hits = c.time >= 0;
    const Particle p = P(5e-9f, 5e-9f, c.z, 0, 0, c.vz);
    uint8_t axis = 0;
    const Extended t = WallCollisionTime(p, BoxWalls{Extended(1e-8), top, c.speed}, axis);
    EXPECT_TRUE(SameTime(t, c.time)) << double(t) << " vs " << double(c.time);
    if (hits) {
      EXPECT_EQ(axis, c.axis);
    }
  }
}
