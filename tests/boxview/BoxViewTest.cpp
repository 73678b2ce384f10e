// The box view's drawing, camera, colour scale, pace scale and track.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestGas.h"
#include "boxview/BoxView.h"
#include "boxview/ViewLayout.h"
#include "setup/GasCatalogue.h"

using namespace idealgas;

namespace {

// Six molecules of oxygen at 300 K and 100000 Pa, placed well apart (in box edges).
struct SixApart {
  GasState gs;
  Measurements m;
  BoxTrack t;
  // MakeGas has to run first because it computes BoxEdge, which turns the fractions below into
  // positions. Measuring and the track start only once the random positions have been overwritten.
  SixApart() {
    test::MakeGas(gs, 6, 100000, 3.6e-10f, 5);
    const double at[6][3] = {{0.2, 0.2, 0.2}, {0.8, 0.2, 0.5}, {0.5, 0.8, 0.3},
                             {0.2, 0.7, 0.8}, {0.8, 0.8, 0.8}, {0.5, 0.45, 0.55}};
    const double edge = static_cast<double>(gs.BoxEdge);
    for (int i = 1; i <= 6; ++i)
      for (int k = 0; k < 3; ++k) gs.Particles[i].Pos[k] = float(at[i - 1][k] * edge);
    StartMeasuring(m, gs);
    StartTrack(t, gs, m);
  }
};

// Groups of 4-connected pixels of colours other than the background and the edges.
int CountBlobs(const RgbCanvas& cv) {
  // A flood fill with its own stack. Discs that touch count as one group, and an edge line drawn
  // across a disc can split it in two, so the count equals the number of molecules only while they
  // lie well apart.
  std::vector<uint8_t> seen(cv.Pixels.size());
  int blobs = 0;
  std::vector<int> stack;
  auto part = [&](int p) {
    const uint32_t c = cv.Pixels[p];
    return c != ViewBackground && c != EdgeColour && !seen[p];
  };
  for (int start = 0; start < int(cv.Pixels.size()); ++start) {
    if (!part(start)) continue;
    ++blobs;
    // Marked when pushed, not when popped, so that no pixel goes on the stack twice.
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % cv.Width, y = p / cv.Width;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      // The range check comes before part(), which indexes without checking. Without the check on
      // x, the left neighbour of column 0 would be the last pixel of the row above.
      for (const auto& q : next)
        if (q[0] >= 0 && q[0] < cv.Width && q[1] >= 0 && q[1] < cv.Height &&
            part(q[1] * cv.Width + q[0])) {
          seen[q[1] * cv.Width + q[0]] = 1;
          stack.push_back(q[1] * cv.Width + q[0]);
        }
    }
  }
  return blobs;
}

}  // namespace

TEST(BoxView, OneDiscPerMoleculeAndTheyMoveOnlyInThePicture) {
  SixApart g;
  RgbCanvas cv;
  cv.Resize(ViewWidth, ViewHeight);
  DrawBox(cv, g.gs, g.t, Camera{}, 0);
  EXPECT_EQ(CountBlobs(cv), 6);
  const GasState before = g.gs;
  RgbCanvas later;
  later.Resize(ViewWidth, ViewHeight);
  // A little later along the free flights (about a hundredth of a crossing).
  DrawBox(later, g.gs, g.t, Camera{}, 0.01 * CrossingTime(g.gs));
  EXPECT_EQ(CountBlobs(later), 6);
  EXPECT_NE(cv.Pixels, later.Pixels);
  EXPECT_TRUE(SameParticleBits(before.Particles, g.gs.Particles, 6));
}

TEST(BoxView, TheWholeViewDrawsForEveryPaceLanguageAndLayout) {
  SixApart g;
  RgbCanvas cv;  // sized by the drawing
  for (const ViewLayout& l : {StandardViewLayout(), CompactViewLayout()})
    for (const Texts* tx : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts})
      for (PaceShown pace :
           {PaceShown{true, FullSpeed}, PaceShown{false, 0}, PaceShown{false, FullSpeed}}) {
        DrawBoxView(cv, l, g.gs, g.m, g.t, Camera{}, pace, 0, *tx);
        EXPECT_EQ(cv.Width, l.Width);
        EXPECT_EQ(cv.Height, l.Height);
      }
}

// The table beside the box says "n/a" (German "k. A.") for a figure that has no value: the
// measured ones before any time has passed and the hard spheres' theory of ethanol at
// 9999999 Pa, whose spheres would fill more than the box (packing fraction 1.26).
TEST(BoxView, FiguresWithoutAValueAreShownAsSuch) {
  const CatalogueGas& ethanol = GasCatalogue[size_t('Q' - 'A')];
  GasState dense, dilute;
  test::MakeGas(dense, 50, ethanol.MolarMass, ethanol.Diameter, 300, 9999999, 5);
  test::MakeGas(dilute, 50, ethanol.MolarMass, ethanol.Diameter, 300, 100000, 5);
  for (const Texts* tx : {&GermanTexts, &EnglishTexts, &FrenchTexts, &SpanishTexts}) {
    const std::string none(tx->Box.NotAvailable);
    EXPECT_LE(none.size(), 13u) << "the table's columns are 14 characters apart";
    for (GasState* gs : {&dense, &dilute}) {
      Measurements m;
      StartMeasuring(m, *gs);
      const auto rows = FigureRows(*gs, m, tx->Box);
      const bool fluid = gs == &dilute;
      SCOPED_TRACE(std::string(fluid ? "dilute " : "dense ") + none);
      // Measured: pressure over the run and lately, temperature, collision rate, free path, H.
      const bool measured[FigureRowCount] = {false, false, true, false, false, true};
      for (int r = 0; r < FigureRowCount; ++r) EXPECT_EQ(rows[r].Measured == none, !measured[r]);
      // Set or theory: the pressure and temperature typed in, H's equilibrium always.
      EXPECT_EQ(rows[0].Set, std::to_string(gs->Pressure) + " Pa");
      EXPECT_EQ(rows[1].Set == none, !fluid) << "Carnahan-Starling";
      EXPECT_EQ(rows[2].Set, "300 K");
      EXPECT_EQ(rows[3].Set == none, !fluid) << "collision rate";
      EXPECT_EQ(rows[4].Set == none, !fluid) << "free path";
      EXPECT_NE(rows[5].Set, none);
      // No "nan", and no negative pressure, rate or path (H is a logarithm: negative).
      for (int r = 0; r < FigureRowCount; ++r) {
        EXPECT_EQ(rows[r].Measured.find("nan"), std::string::npos) << rows[r].Measured;
        if (r + 1 < FigureRowCount) {
          EXPECT_NE(rows[r].Set.front(), '-') << rows[r].Name << ": " << rows[r].Set;
        }
      }
    }
  }
}

TEST(BoxView, ColourScaleRunsFromBlueAtRestToRedAtFourKT) {
  const double kT = Boltzmann() * 300;
  struct Case {
    double e;
    uint32_t colour;
  } cases[] = {
      {-kT, 0x0040FF}, {0, 0x0040FF}, {2 * kT, 0x00DC00}, {4 * kT, 0xFF0000}, {100 * kT, 0xFF0000}};
  for (const Case& c : cases) EXPECT_EQ(EnergyColour(c.e, 300), c.colour) << c.e / kT << " kT";
  // Warmer in between: the red part grows from 2 kT to 4 kT.
  EXPECT_LT(EnergyColour(2.5 * kT, 300) >> 16, EnergyColour(3.5 * kT, 300) >> 16);
}

TEST(BoxView, TheTurnedCubeStaysInsideItsAreaAndTurnsAboutItsCentre) {
  for (const int area : {BoxArea, CompactViewLayout().Box})
    for (double yaw = -3.2; yaw < 3.3; yaw += 0.4)
      for (double pitch = -MaxPitch; pitch <= MaxPitch; pitch += 0.25) {
        const Camera c{yaw, pitch};
        const Projected mid = Project(c, 0.5, 0.5, 0.5, area);
        EXPECT_NEAR(mid.X, area / 2.0, 1e-9);
        EXPECT_NEAR(mid.Y, area / 2.0, 1e-9);
        for (int k = 0; k < 8; ++k) {
          const Projected p = Project(c, k & 1, (k >> 1) & 1, (k >> 2) & 1, area);
          EXPECT_GE(p.X, 19) << area;  // 20 pixels inside, give or take the rounding
          EXPECT_LT(p.X, area - 19) << area;
          EXPECT_GE(p.Y, 19) << area;
          EXPECT_LT(p.Y, area - 19) << area;
        }
      }
  Camera c;
  TurnCamera(c, 0, 10);
  EXPECT_EQ(c.Pitch, MaxPitch);
  const Camera before = c;
  TurnCamera(c, 2 * M_PI, 0);  // a whole turn: the same picture
  const Projected a = Project(before, 1, 0, 0), b = Project(c, 1, 0, 0);
  EXPECT_NEAR(a.X, b.X, 1e-9);
  EXPECT_NEAR(a.Y, b.Y, 1e-9);
  Camera q;
  q.Pitch = 0;
  const Projected top = Project(q, 0.5, 0.5, 1), bottom = Project(q, 0.5, 0.5, 0);
  EXPECT_LT(top.Y, bottom.Y) << "the box's top is drawn above its bottom";
}

TEST(BoxView, PaceStepsGrowFromAnEightSecondCrossingToFullSpeed) {
  GasState gs;
  test::MakeGas(gs, 100, 100000, 3.6e-10f, 3);
  const double mass = double(gs.MolarMass) / static_cast<double>(Avogadro);
  // The edge is about 1.6e-8 m and the mean speed about 446 m/s, so a crossing takes some 3.6e-11
  // s. The absolute tolerance of 1e-20 is therefore a few parts in 1e10.
  EXPECT_NEAR(CrossingTime(gs), static_cast<double>(gs.BoxEdge) / MeanSpeed(300, mass), 1e-20);
  EXPECT_EQ(CrossingsPerSecond(0), 0.125);
  EXPECT_EQ(CrossingsPerSecond(FullSpeed - 1), 1000);
  // FullSpeed is left out because its rate is 0, which would break the strict growth.
  for (int p = 1; p < FullSpeed; ++p) EXPECT_GT(PaceRate(gs, p), PaceRate(gs, p - 1));
  EXPECT_EQ(PaceRate(gs, FullSpeed), 0);
  EXPECT_EQ(StepPace(FullSpeed, 1), FullSpeed);
  EXPECT_EQ(StepPace(FullSpeed, -1), FullSpeed - 1);
  // Steps are clamped at both ends: 1 - 5 would be -4 and becomes 0.
  EXPECT_EQ(StepPace(1, -5), 0);
}

TEST(BoxView, TheTrackKeepsTheMarkedMoleculesLastEventsAndSamplesH) {
  SixApart g;
  BoxTrack& t = g.t;
  ASSERT_EQ(t.PathCount, 1);
  ASSERT_EQ(t.HCount, 1);
  ASSERT_EQ(t.SampleEvents, 1);  // six molecules: a sample at every event
  // The path starts with one point and gains TrackLength + 5 more. Keeping the last TrackLength of
  // them drops six, the start and events 1 to 5, so the oldest one left is event 6.
  for (int e = 1; e <= TrackLength + 5; ++e) {
    g.gs.Particles[1].Pos[0] = float(e);  // where the marked one is at its e-th event
    NoteTrackEvent(t, g.gs, g.m, 1, -1);
    NoteTrackEvent(t, g.gs, g.m, 2, 3);  // an event without it
  }
  EXPECT_EQ(t.PathCount, TrackLength);
  EXPECT_EQ(PathPoint(t, 0)[0], float(6));  // the oldest kept
  EXPECT_EQ(PathPoint(t, TrackLength - 1)[0], float(TrackLength + 5));
  // Both events of each pass add a sample to the one from the start, until HSamples caps the
  // count.
  EXPECT_EQ(t.HCount, HSamples < 2 * (TrackLength + 5) + 1 ? HSamples : 2 * (TrackLength + 5) + 1);
}
