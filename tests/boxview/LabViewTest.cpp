// The box view's experiments: their keys and buttons, the plots' sampler on a gas set by
// hand, and the box drawn as the experiments shape it.  (The run loop carrying them out:
// tests/control/BoxLabTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TestFonts.h"
#include "TestGas.h"
#include "boxview/BoxView.h"
#include "boxview/Controls.h"
#include "boxview/Drawing.h"
#include "boxview/LabPlots.h"
#include "boxview/ViewLayout.h"

using namespace idealgas;

namespace {

// Both layouts, each test's table over them.
const ViewLayout Layouts[] = {StandardViewLayout(), CompactViewLayout()};
const char* LayoutName(const ViewLayout& l) {
  return l.Width == ViewWidth ? "standard layout" : "compact layout";
}

// The view's keys of the experiments, and keys that stay what they were: the view's own,
// and every key a screen of the program reads (the setup's letters and digits, the run's
// commands), which a view typed into hands to the program.
TEST(ViewKeys, EachExperimentHasItsKeysAndNoneTakesAnotherKey) {
  struct Row {
    char32_t key;
    ViewAction action;
  } rows[] = {
      {U'*', ViewAction::Heat},      {U'/', ViewAction::Cool},  {U'<', ViewAction::PistonIn},
      {U'>', ViewAction::PistonOut}, {U'w', ViewAction::Walls}, {U'W', ViewAction::Walls},
      {U'x', ViewAction::Hole},      {U'X', ViewAction::Hole},  {U'u', ViewAction::Pump},
      {U'U', ViewAction::Pump},      {U' ', ViewAction::None},  {U'.', ViewAction::None},
      {U'+', ViewAction::None},      {U'-', ViewAction::None},  {U'\r', ViewAction::None},
      {27, ViewAction::None},        {U'ä', ViewAction::None},
  };
  for (const Row& r : rows) EXPECT_EQ(ViewActionOfKey(r.key), r.action) << uint32_t(r.key);
  // The setup's gas and start letters (either case), the load prompt's n and digits, the
  // run's keys a o k v q: all the program's.
  for (char32_t c = U'a'; c <= U'r'; ++c) {
    EXPECT_EQ(ViewActionOfKey(c), ViewAction::None) << char(c);
    EXPECT_EQ(ViewActionOfKey(c - U'a' + U'A'), ViewAction::None) << char(c - U'a' + U'A');
  }
  for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_EQ(ViewActionOfKey(c), ViewAction::None);
  // Every experiment has a key.
  for (int a = int(ViewAction::Heat); a <= int(ViewAction::Pump); ++a)
    EXPECT_TRUE(std::any_of(std::begin(ViewActionKeys), std::end(ViewActionKeys),
                            [&](const ViewActionKey& k) { return int(k.Action) == a; }))
        << a;
}

// The key each button stands for is the one its label names in the tables (English:
// "Space", else the character) and does what the button does: an experiment's key asks for
// the button's experiment, a pacing button's key is none of the experiments'.
TEST(ViewButtons, EachStandsForTheKeyItsLabelNames) {
  for (const ButtonPlace& b : ViewButtons(StandardViewLayout())) {
    const char32_t key = ButtonKey(b.Button);
    const std::string_view named = EnglishTexts.Box.ButtonKeys[std::size_t(b.Button)];
    EXPECT_EQ(named, key == U' ' ? std::string("Space") : std::string(1, char(key)))
        << int(b.Button);
    EXPECT_EQ(ViewActionOfKey(key), ActionOf(b.Button)) << int(b.Button);
  }
}

struct Rect {
  int Left, Top, Right, Bottom;
};
Rect Reach(const ButtonPlace& b) {
  return {b.Left - ButtonReach, b.Top - ButtonReach, b.Right + ButtonReach, b.Bottom + ButtonReach};
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The buttons lie on the canvas beside or under the box's square (whose pixels are the
// molecules'), each big enough for a fingertip, none in another's reach, in both layouts.
TEST(ViewButtons, LieOutsideTheBoxBigEnoughAndApart) {
  for (const ViewLayout& l : Layouts) {
    SCOPED_TRACE(LayoutName(l));
    const auto buttons = ViewButtons(l);
    for (int k = 0; k < ViewButtonCount; ++k) {
      const ButtonPlace& b = buttons[size_t(k)];
      SCOPED_TRACE(k);
      EXPECT_EQ(int(b.Button), k);
      const Rect r = Reach(b);
      EXPECT_GE(r.Left, 0);
      EXPECT_GE(r.Top, 0);
      EXPECT_LT(r.Right, l.Width);
      EXPECT_LT(r.Bottom, l.Height);
      EXPECT_FALSE(Overlap(r, {0, 0, l.Box, l.Box - 1})) << "in the box's square";
      // 44 canvas pixels or more each way: some 30 screen pixels in the view's smallest
      // usual size (two thirds), a fingertip.
      EXPECT_GE(b.Right - b.Left + 1, 44);
      EXPECT_GE(b.Bottom - b.Top + 1, 44);
      for (int j = 0; j < k; ++j) EXPECT_FALSE(Overlap(r, Reach(buttons[size_t(j)]))) << j;
    }
  }
}

// Where a click lands in either layout: each button's face and reach, the gap between
// two (half to each), and nowhere near a button; and what each button asks for.
TEST(ViewButtons, AClickHitsTheButtonAtItsPixel) {
  for (const ViewLayout& l : Layouts) {
    SCOPED_TRACE(LayoutName(l));
    const auto b = ViewButtons(l);
    const ButtonPlace& heat = b[size_t(ViewButton::Heat)];
    const ButtonPlace& cool = b[size_t(ViewButton::Cool)];
    const int gap = cool.Left - heat.Right - 1;
    ASSERT_EQ(gap, 2 * ButtonReach);
    struct Row {
      int x, y;
      bool hit;
      ViewButton button;
    } rows[] = {
        {(heat.Left + heat.Right) / 2, (heat.Top + heat.Bottom) / 2, true, ViewButton::Heat},
        {heat.Left, heat.Top, true, ViewButton::Heat},
        {heat.Left - ButtonReach, heat.Bottom + ButtonReach, true, ViewButton::Heat},
        {heat.Left - ButtonReach - 1, heat.Top, false, ViewButton::Heat},
        {heat.Left, heat.Top - ButtonReach - 1, false, ViewButton::Heat},
        {heat.Right + ButtonReach, heat.Top, true, ViewButton::Heat},  // the gap's left half
        {cool.Left - ButtonReach, heat.Top, true, ViewButton::Cool},   // and its right
        {l.Box / 2, l.Box / 2, false, ViewButton::Heat},               // the box
        {-1, -1, false, ViewButton::Heat},
    };
    for (const Row& r : rows) {
      ViewButton got = ViewButton::Pump;
      EXPECT_EQ(ButtonAt(l, r.x, r.y, got), r.hit) << r.x << "," << r.y;
      if (r.hit) {
        EXPECT_EQ(got, r.button) << r.x << "," << r.y;
      }
    }
    for (const ButtonPlace& p : b) {
      ViewButton got = ViewButton::Pump;
      ASSERT_TRUE(ButtonAt(l, p.Right, p.Bottom, got));
      EXPECT_EQ(got, p.Button);
    }
  }
  const ViewAction actions[ViewButtonCount] = {
      ViewAction::None,  ViewAction::None, ViewAction::None,     ViewAction::None,
      ViewAction::Heat,  ViewAction::Cool, ViewAction::PistonIn, ViewAction::PistonOut,
      ViewAction::Walls, ViewAction::Hole, ViewAction::Pump};
  for (int k = 0; k < ViewButtonCount; ++k) EXPECT_EQ(ActionOf(ViewButton(k)), actions[k]) << k;
  // The pacing's buttons as their keys: Space, '.', '-', '+'.
  ViewCommands c;
  for (ViewButton p : {ViewButton::Pause, ViewButton::Step, ViewButton::Step, ViewButton::Slower,
                       ViewButton::Faster, ViewButton::Faster, ViewButton::Heat})
    AddPaceClick(p, c);
  EXPECT_EQ(c.PauseToggles, 1);
  EXPECT_EQ(c.Steps, 2);
  EXPECT_EQ(c.PaceSteps, 1);
}

// ---- The plots' sampler, on a gas whose measurements are set by hand.

struct Sampled {
  GasState gs;
  Measurements m;
  LabPlots lp;
  Sampled() {
    test::MakeGas(gs, 100, 100000, 3.6e-10f, 3);
    StartMeasuring(m, gs);
    StartLabPlots(lp, gs, m);
  }
  // The measurements moved on by `events` events and dt s, `momentum` more handed to the
  // walls; each event noted by the sampler.
  void Run(int events, double dt, double momentum) {
    for (int e = 0; e < events; ++e) {
      m.Events += 1;
      m.Time += dt / events;
      m.WallMomentum += momentum / events;
      gs.SimTime = gs.SimTime + Extended(dt / events);
      NoteLabEvent(lp, gs, m);
    }
  }
  const LabSample& Last() const { return LabSampleAt(lp, lp.Count - 1); }
};

TEST(LabPlots, EachSamplesPressureIsThatOfItsOwnStretch) {
  Sampled s;
  ASSERT_EQ(s.lp.Count, 1);
  EXPECT_TRUE(std::isnan(s.Last().P)) << "nothing measured at the start";
  EXPECT_EQ(s.lp.SampleEvents, std::max(100, LabSampleEvents));
  EXPECT_DOUBLE_EQ(s.Last().V, static_cast<double>(s.gs.Volume));
  const double area = s.m.WallArea;
  s.Run(s.lp.SampleEvents, 1e-9, 3e-18);
  ASSERT_EQ(s.lp.Count, 2);
  EXPECT_NEAR(s.Last().P, 3e-18 / (area * 1e-9), 1e-9 * s.Last().P);
  // The next stretch alone, not the run's mean.
  s.Run(s.lp.SampleEvents, 2e-9, 1e-18);
  ASSERT_EQ(s.lp.Count, 3);
  EXPECT_NEAR(s.Last().P, 1e-18 / (area * 2e-9), 1e-9 * s.Last().P);
  // One event short of a sample: none.
  s.Run(s.lp.SampleEvents - 1, 1e-9, 1e-18);
  EXPECT_EQ(s.lp.Count, 3);
}

TEST(LabPlots, AFreshStartOfTheMeasuringStartsTheStretchThere) {
  Sampled s;
  s.Run(s.lp.SampleEvents / 2, 1e-9, 5e-18);
  // An experiment: the measuring begins afresh at the gas's time.
  StartMeasuring(s.m, s.gs);
  s.Run(s.lp.SampleEvents - s.lp.SampleEvents / 2, 1e-9, 2e-18);
  ASSERT_EQ(s.lp.Count, 2);
  EXPECT_NEAR(s.Last().P, 2e-18 / (s.m.WallArea * 1e-9), 1e-6 * s.Last().P);
}

TEST(LabPlots, OnceTheBoxIsNoCubeThePressureIsOverTheAreaIntegratedInTime) {
  Sampled s;
  s.Run(10, 1e-10, 0);
  s.m.Shaped = true;  // as NoteArea makes it: the cube's area over the time so far
  s.m.AreaTime = AreaTimeOf(s.m);
  s.m.AreaTime = s.m.WallArea * (s.m.Time - s.m.StartTime);
  SampleLab(s.lp, s.gs, s.m);
  const int before = s.lp.Count;
  s.m.AreaTime += 7e-25;  // m^2 s
  s.m.WallMomentum += 2e-18;
  s.m.Time += 1e-9;
  s.m.Events += 1;
  s.gs.SimTime = s.gs.SimTime + Extended(1e-9);
  SampleLab(s.lp, s.gs, s.m);
  ASSERT_EQ(s.lp.Count, before + 1);
  EXPECT_NEAR(s.Last().P, 2e-18 / 7e-25, 1e-6 * s.Last().P);
}

TEST(LabPlots, SamplesAtOneMomentAreOneAndTheRingKeepsTheLatest) {
  Sampled s;
  s.Run(s.lp.SampleEvents, 1e-9, 3e-18);
  const double p = s.Last().P;
  // Experiments one after the other, nothing measured between them: one sample, the gas
  // as the last left it, with the pressure of the stretch before.
  for (double f : {2.0, 0.5, 4.0}) {
    for (int i = 1; i <= s.gs.ParticleCount; ++i)
      for (float& v : s.gs.Particles[size_t(i)].Vel) v = float(v * std::sqrt(f));
    StartMeasuring(s.m, s.gs);
    SampleLab(s.lp, s.gs, s.m);
  }
  EXPECT_EQ(s.lp.Count, 2);
  EXPECT_EQ(s.Last().P, p);
  EXPECT_NEAR(s.Last().T, 4 * 300, 1e-3);
  // The ring: the latest LabSamples, oldest first.
  for (int k = 0; k < LabSamples + 5; ++k) s.Run(s.lp.SampleEvents, 1e-12 * (k + 1), 1e-20);
  EXPECT_EQ(s.lp.Count, LabSamples);
  for (int k = 1; k < LabSamples; ++k)
    EXPECT_LT(LabSampleAt(s.lp, k - 1).Time, LabSampleAt(s.lp, k).Time) << k;
  EXPECT_EQ(s.Last().Time, static_cast<double>(s.gs.SimTime));
}

// The laws beside the measured values, for every way the experiments may hold the box.
TEST(LabPlots, TheLawsFollowTheExperimentsRunning) {
  struct Row {
    const char* name;
    double wall;   // K of the thermal walls x0 and x1; 0: mirrors
    bool journey;  // a piston's journey began at 1.5 V, 250 K, 80000 Pa
    LabLaw t, p;
  } rows[] = {
      {"a closed box of mirrors", 0, false, LabLaw::None, LabLaw::Ideal},
      {"thermal walls", 400, false, LabLaw::Walls, LabLaw::Ideal},
      {"a piston's journey", 0, true, LabLaw::Adiabat, LabLaw::Adiabat},
      {"a journey with thermal walls", 400, true, LabLaw::Walls, LabLaw::Isotherm},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GasState gs;
    test::MakeGas(gs, 100, 100000, 3.6e-10f, 3);
    gs.Lab.WallTemperature[0] = gs.Lab.WallTemperature[1] = r.wall;
    const double v = static_cast<double>(gs.Volume);
    if (r.journey) {
      gs.Lab.JourneyVolume = 1.5 * v;
      gs.Lab.JourneyTemperature = 250;
      gs.Lab.JourneyPressure = 80000;
    }
    Measurements m;
    StartMeasuring(m, gs);
    const GasFigures f = Figures(m, gs);
    const LabLaws laws = LawsOf(gs, f);
    EXPECT_EQ(laws.TLaw, r.t);
    EXPECT_EQ(laws.PLaw, r.p);
    switch (r.t) {
      case LabLaw::None: EXPECT_TRUE(std::isnan(laws.T)); break;
      case LabLaw::Walls: EXPECT_EQ(laws.T, r.wall); break;
      default: EXPECT_NEAR(laws.T, 250 * std::cbrt(1.5 * 1.5), 1e-9);
    }
    const double ideal = 100 * Boltzmann() * f.TKineticK / v;
    const double expected = r.p == LabLaw::Ideal     ? ideal
                            : r.p == LabLaw::Adiabat ? 80000 * 1.5 * std::cbrt(1.5 * 1.5)
                                                     : 80000 * 1.5;
    EXPECT_NEAR(laws.P, expected, 1e-9 * expected);
  }
}

// ---- The box as the experiments shape it.

// A few molecules of oxygen near the floor's middle, where no wall or edge is drawn over
// them whatever the experiments do.
struct Shaped {
  GasState gs;
  Measurements m;
  BoxTrack t;
  explicit Shaped(int count = 4) {
    test::MakeGas(gs, count, 100000, 3.6e-10f, 5);
    const double e = static_cast<double>(gs.BoxEdge);
    for (int i = 1; i <= count; ++i) {
      gs.Particles[size_t(i)].Pos[0] = float(e * (0.4 + 0.05 * i));
      gs.Particles[size_t(i)].Pos[1] = float(e * 0.5);
      gs.Particles[size_t(i)].Pos[2] = float(e * 0.1);
    }
    StartMeasuring(m, gs);
    StartTrack(t, gs, m);
  }
  double Edge() const { return static_cast<double>(gs.BoxEdge); }
  // The piston on its way from the cube's top to `target` start edges at `speed` m/s,
  // at `height` start edges now.
  void Piston(double height, double target, double speed) {
    gs.Lab.Shaped = true;
    gs.Lab.Height = Extended(height) * gs.BoxEdge;
    gs.Lab.PistonTarget = Extended(target) * gs.BoxEdge;
    gs.Lab.PistonSpeed = speed;
  }
  RgbCanvas Draw(double ahead = 0, const Camera& cam = Camera{}) const {
    RgbCanvas cv;
    cv.Resize(ViewWidth, ViewHeight);
    DrawBox(cv, gs, t, cam, ahead);
    return cv;
  }
};

int Count(const RgbCanvas& cv, uint32_t colour) {
  return int(std::count(cv.Pixels.begin(), cv.Pixels.end(), colour));
}

// Whether the picture shows `colour` at the middle of the line from (x0, y0, z0) to
// (x1, y1, z1) of the box, in m: within a pixel of where it projects (a line is drawn
// between its ends' nearest pixels).
bool AtEdge(const RgbCanvas& cv, const BoxShape& b, double x0, double y0, double z0, double x1,
            double y1, double z1, uint32_t colour) {
  const Projected p = ProjectInBox(Camera{}, b, (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  const int x = int(std::lround(p.X)), y = int(std::lround(p.Y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (cv.At(x + dx, y + dy) == colour) return true;
  return false;
}

TEST(BoxShapeDrawn, TheTopWallIsDrawnWhereThePistonHasMovedIt) {
  Shaped g;
  const double e = g.Edge();
  {
    const RgbCanvas cube = g.Draw();
    EXPECT_EQ(Count(cube, PistonColour), 0) << "no piston in the cube";
    const BoxShape b = ShapeShown(g.gs, 0);
    EXPECT_EQ(b.Top, e);
    EXPECT_TRUE(AtEdge(cube, b, 0, 0, e, e, 0, e, EdgeColour));
  }
  g.Piston(0.5, 0.25, -10);
  const BoxShape b = ShapeShown(g.gs, 0);
  EXPECT_EQ(b.Top, 0.5 * e);
  const RgbCanvas cv = g.Draw();
  // The top wall's four edges at half the height, in the piston's colour, and its rod.
  EXPECT_TRUE(AtEdge(cv, b, 0, 0, b.Top, e, 0, b.Top, PistonColour));
  EXPECT_TRUE(AtEdge(cv, b, e, 0, b.Top, e, e, b.Top, PistonColour));
  EXPECT_TRUE(AtEdge(cv, b, e / 2, e / 2, b.Top, e / 2, e / 2, e, PistonColour));
  // A vertical edge from the floor to the new top wall, nothing above it.
  EXPECT_TRUE(AtEdge(cv, b, 0, 0, 0, 0, 0, b.Top, EdgeColour));
  EXPECT_FALSE(AtEdge(cv, b, 0, 0, b.Top, 0, 0, e, EdgeColour));
  // The floor stays where it was: the picture's scale is the start edge's.
  const BoxShape cube{e, e};
  for (int k = 0; k < 4; ++k) {
    const Projected a = ProjectInBox(Camera{}, b, (k & 1) * e, (k >> 1) * e, 0);
    const Projected c = ProjectInBox(Camera{}, cube, (k & 1) * e, (k >> 1) * e, 0);
    EXPECT_NEAR(a.X, c.X, 1e-9);
    EXPECT_NEAR(a.Y, c.Y, 1e-9);
  }
}

TEST(BoxShapeDrawn, BetweenEventsThePistonMovesOnForThePictureUpToItsTarget) {
  Shaped g;
  const double e = g.Edge();
  struct Row {
    double height, target, speed, ahead, shown;  // start edges, m/s, s, start edges
  } rows[] = {
      {1, 0.5, -10, 0, 1},
      {1, 0.5, -10, 1e-3 * e, 0.99},  // 10 m/s for 1e-3 s per metre of edge: 1e-2 edges
      {1, 0.5, -10, 1, 0.5},          // never beyond the target
      {0.5, 2, 20, 0.5e-2 * e, 0.6},
      {0.5, 2, 20, 1, 2},
      {0.75, 0.75, 0, 1, 0.75},  // at rest
  };
  for (const Row& r : rows) {
    g.Piston(r.height, r.target, r.speed);
    EXPECT_NEAR(ShapeShown(g.gs, r.ahead).Top / e, r.shown, 1e-9)
        << r.height << " -> " << r.target << " after " << r.ahead << " s";
  }
  // Out beyond the start edge the whole box becomes smaller in the picture, still inside
  // the box's square however it is turned.
  g.Piston(5, 5, 0);
  const BoxShape tall = ShapeShown(g.gs, 0);
  for (double yaw = -3; yaw < 3.2; yaw += 0.5)
    for (double pitch : {-MaxPitch, 0.0, MaxPitch})
      for (int k = 0; k < 8; ++k) {
        const Projected p = ProjectInBox(Camera{yaw, pitch}, tall, (k & 1) * e, ((k >> 1) & 1) * e,
                                         (k >> 2) * tall.Top);
        EXPECT_GE(p.X, 0);
        EXPECT_LT(p.X, BoxArea);
        EXPECT_GE(p.Y, 0);
        EXPECT_LT(p.Y, BoxArea);
      }
}

TEST(BoxShapeDrawn, ThermalWallsAreTintedByTheirTemperatureBesideTheGas) {
  struct Row {
    double wall;  // K, the gas at 300 K
    uint32_t tint;
  } rows[] = {
      {300, EvenWallColour}, {600, WarmWallColour}, {6000, WarmWallColour},
      {150, ColdWallColour}, {10, ColdWallColour},
  };
  for (const Row& r : rows) EXPECT_EQ(WallTint(r.wall, 300), r.tint) << r.wall;
  EXPECT_GT(WallTint(400, 300) >> 16, WallTint(300, 300) >> 16) << "warmer: redder";
  EXPECT_GT(WallTint(200, 300) & 0xFF, WallTint(300, 300) & 0xFF) << "colder: bluer";
  // In the picture: the inside of a box of warm walls is reddish, of cold ones bluish.
  for (double wall : {900.0, 100.0}) {
    Shaped g;
    for (Extended& t : g.gs.Lab.WallTemperature) t = wall;
    const RgbCanvas cv = g.Draw();
    const BoxShape b = ShapeShown(g.gs, 0);
    const double e = g.Edge();
    const Projected p = ProjectInBox(Camera{}, b, 0.5 * e, 0.5 * e, 0.8 * e);
    const uint32_t c = cv.At(int(p.X), int(p.Y));
    const int red = int(c >> 16), blue = int(c & 0xFF);
    EXPECT_EQ(red > blue, wall > 300) << std::hex << c;
  }
}

TEST(BoxShapeDrawn, AHoleIsASquareCutIntoItsWall) {
  Shaped g;
  EXPECT_EQ(Count(g.Draw(), HoleColour), 0);
  // A quarter of wall x1: a square half the edge across, centred.
  g.gs.Lab.HoleFraction[size_t(WallSide::X1)] = Extended(1) / 4;
  const RgbCanvas cv = g.Draw();
  EXPECT_GT(Count(cv, HoleColour), 100);
  const BoxShape b = ShapeShown(g.gs, 0);
  const double e = g.Edge();
  // Its edges in the wall's plane, a quarter and three quarters across.
  EXPECT_TRUE(AtEdge(cv, b, e, 0.25 * e, 0.25 * e, e, 0.75 * e, 0.25 * e, HoleColour));
  EXPECT_TRUE(AtEdge(cv, b, e, 0.75 * e, 0.25 * e, e, 0.75 * e, 0.75 * e, HoleColour));
}

// ---- The panel under the box.

TEST(LabFigures, EachFigureBesideItsLawOrNone) {
  Shaped g(20);
  const BoxTexts& tx = EnglishTexts.Box;
  auto rows = LabFigureRows(g.gs, g.m, tx);
  const std::string none(tx.NotAvailable);
  EXPECT_EQ(rows[0].Law, "") << "no journey: no start volume";
  EXPECT_EQ(rows[1].Law, "") << "mirrors: no law for the temperature";
  EXPECT_NE(rows[2].Law.find("N k / V"), std::string::npos) << rows[2].Law;
  EXPECT_EQ(rows[3].Measured, "20");
  EXPECT_EQ(rows[7].Measured, none) << "no hole, no escape rate";
  EXPECT_EQ(rows[7].Law, "");
  // Thermal walls, a hole, a journey and molecules pumped in.
  for (Extended& t : g.gs.Lab.WallTemperature) t = 500;
  g.gs.Lab.HoleFraction[1] = Extended(1) / 100;
  g.gs.Lab.JourneyVolume = 2 * static_cast<double>(g.gs.Volume);
  g.gs.Lab.JourneyTemperature = 300;
  g.gs.Lab.JourneyPressure = 1e5;
  g.gs.Lab.Pumped = 7;
  g.gs.Lab.Escaped = 3;
  rows = LabFigureRows(g.gs, g.m, tx);
  EXPECT_EQ(rows[0].Law.rfind(std::string(tx.StartVolume), 0), 0u) << rows[0].Law;
  EXPECT_EQ(rows[1].Law, "500 K (walls)");
  EXPECT_EQ(rows[3].Law, "pumped 7");
  EXPECT_EQ(rows[6].Measured, "3");
  EXPECT_NE(rows[7].Law.find("(n <v> A / 4)"), std::string::npos) << rows[7].Law;
  for (const LabFigureRow& r : rows) {
    EXPECT_EQ(r.Measured.find("nan"), std::string::npos) << r.Name;
    EXPECT_EQ(r.Law.find("nan"), std::string::npos) << r.Name;
  }
}

// The longest note a refusal makes in a language: the longest label, the lead, the
// longest reason.
std::string LongestRefusal(const BoxTexts& tx) {
  std::string_view label, why;
  for (std::string_view l : tx.ButtonLabels)
    if (l.size() > label.size()) label = l;
  for (std::string_view w : tx.LabRefusals)
    if (w.size() > why.size()) why = w;
  return std::string(label) + ": " + std::string(tx.Refused) + std::string(why);
}

// Every text of the experiments fits its place in both layouts: the buttons' labels and
// keys their faces, the legend's lines the keys' part, the longest refusal the note's
// lines, the plots' titles their widths, H's title its plot.
TEST(LabTexts, FitTheirPlaces) {
  for (const ViewLayout& l : Layouts)
    for (const Texts* t : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts}) {
      SCOPED_TRACE(LayoutName(l));
      const BoxTexts& tx = t->Box;
      for (const ButtonPlace& b : ViewButtons(l)) {
        const size_t chars = size_t(b.Right - b.Left + 1 - 8) / 8;  // 4 pixels free each side
        EXPECT_LE(tx.ButtonLabels[size_t(b.Button)].size(), chars)
            << tx.ButtonLabels[size_t(b.Button)];
        EXPECT_LE(tx.ButtonKeys[size_t(b.Button)].size(), chars) << tx.ButtonKeys[size_t(b.Button)];
      }
      EXPECT_LE(tx.Resume.size(), 9u);
      for (std::string_view line : tx.LabKeys) EXPECT_LE(line.size(), 43u) << line;
      const std::string note = LongestRefusal(tx);
      EXPECT_LE(note.size(), size_t(l.NoteChars * l.NoteLines)) << note;
      EXPECT_LE(view::BreakLines(note, l.NoteChars).size(), size_t(l.NoteLines)) << note;
      for (std::string_view name : tx.LabNames) EXPECT_LE(name.size(), 13u) << name;
      for (int k = 0; k < 3; ++k) {
        const std::string_view title = std::array{tx.TPlotTitle, tx.PPlotTitle, tx.PVPlotTitle}[k];
        EXPECT_LE(title.size(), std::min(37u, unsigned(l.Plots[k].Width / 8))) << title;
      }
      EXPECT_LE(tx.HTitle.size(), size_t(l.HRight - l.HLeft + 1) / 8) << tx.HTitle;
      for (std::string_view law : tx.Laws) EXPECT_LE(law.size(), 12u) << law;
    }
}

// Both layouts: each part on the canvas, apart from every other; the buttons inside
// their parts; the compact one small enough to stand beside a program's window of
// 640 x 480 on a display of 1366 x 768.
TEST(ViewLayouts, ThePartsLieApartOnTheCanvas) {
  EXPECT_LE(CompactViewLayout().Width, 1366 - 640);
  EXPECT_LE(CompactViewLayout().Height, 768);
  for (const ViewLayout& l : Layouts) {
    SCOPED_TRACE(LayoutName(l));
    const std::vector<ViewPart> parts = ViewParts(l);
    for (size_t k = 0; k < parts.size(); ++k) {
      const ViewPart& p = parts[k];
      SCOPED_TRACE(p.Name);
      EXPECT_GE(p.Left, 0);
      EXPECT_GE(p.Top, 0);
      EXPECT_LT(p.Right, l.Width);
      EXPECT_LT(p.Bottom, l.Height);
      EXPECT_LE(p.Left, p.Right);
      EXPECT_LE(p.Top, p.Bottom);
      for (size_t j = 0; j < k; ++j)
        EXPECT_FALSE(Overlap({p.Left, p.Top, p.Right, p.Bottom},
                             {parts[j].Left, parts[j].Top, parts[j].Right, parts[j].Bottom}))
            << parts[j].Name;
    }
    // The panel's texts 43 characters wide, as its table and keys are.
    EXPECT_EQ(l.PanelRight - l.PanelLeft, 43 * 8);
  }
}

// The whole view draws with the experiments going on, in every language and both layouts,
// its note too; the buttons of what goes on look pressed; and every pixel drawn lies in
// one of the layout's parts, so that no text runs past its part (into the gaps between
// them).
TEST(LabView, TheWholeViewDrawsWithTheExperimentsGoingOn) {
  Shaped g(30);
  g.Piston(0.8, 0.5, -10);
  for (Extended& t : g.gs.Lab.WallTemperature) t = 350;
  g.gs.Lab.HoleFraction[0] = Extended(1) / 100;
  g.gs.Lab.JourneyVolume = static_cast<double>(g.gs.Volume);
  g.gs.Lab.JourneyTemperature = 300;
  g.gs.Lab.JourneyPressure = 1e5;
  g.gs.Lab.Pumped = 2600;
  g.gs.Lab.Escaped = 123456;
  for (int e = 0; e < 500; ++e) {
    g.m.Events += 1;
    g.m.Time += 1e-12;
    g.m.WallMomentum += 1e-22;
    g.gs.SimTime = g.gs.SimTime + Extended(1e-12);
    NoteTrackEvent(g.t, g.gs, g.m, 2, 3);
  }
  ASSERT_GT(g.t.Lab.Count, 2);
  for (const ViewLayout& l : Layouts)
    for (const Texts* tx : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts}) {
      SCOPED_TRACE(LayoutName(l));
      SCOPED_TRACE(tx->Box.Title);
      RgbCanvas cv;
      cv.FontData = &test::TestFonts();
      RgbCanvas plain = cv;
      DrawBoxView(plain, l, g.gs, g.m, g.t, Camera{}, PaceShown{}, 0, *tx);
      DrawBoxView(cv, l, g.gs, g.m, g.t, Camera{}, PaceShown{false, 0}, 0, *tx,
                  {LongestRefusal(tx->Box), true});
      EXPECT_EQ(cv.Width, l.Width);
      EXPECT_EQ(cv.Height, l.Height);
      EXPECT_NE(cv.Pixels, plain.Pixels) << "the note is shown";
      const auto buttons = ViewButtons(l);
      const auto pressed = [&](ViewButton b) {
        const ButtonPlace& p = buttons[size_t(b)];
        return cv.At(p.Left, p.Top) == 0xFFFFFF;  // a pressed button's white frame
      };
      EXPECT_TRUE(pressed(ViewButton::PistonIn));
      EXPECT_FALSE(pressed(ViewButton::PistonOut));
      EXPECT_TRUE(pressed(ViewButton::Walls));
      EXPECT_TRUE(pressed(ViewButton::Hole));
      EXPECT_FALSE(pressed(ViewButton::Heat));
      EXPECT_FALSE(pressed(ViewButton::Pause));
      const std::vector<ViewPart> parts = ViewParts(l);
      int outside = 0;
      for (int y = 0; y < cv.Height; ++y)
        for (int x = 0; x < cv.Width; ++x) {
          if (cv.At(x, y) == ViewBackground) continue;
          const bool in = std::any_of(parts.begin(), parts.end(), [&](const ViewPart& p) {
            return x >= p.Left && x <= p.Right && y >= p.Top && y <= p.Bottom;
          });
          if (!in && ++outside <= 3)
            ADD_FAILURE() << "drawn outside every part at " << x << "," << y;
        }
      EXPECT_EQ(outside, 0);
    }
}

}  // namespace
