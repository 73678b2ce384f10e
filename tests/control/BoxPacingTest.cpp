// The run loop paced by the box view: pause, single events, slow motion and the closed
// view, through a view port with a scripted clock and scripted commands that never
// sleeps.  Whatever the pacing, the gas and the screen end as in a run without the view
// after the same number of events: the view reads, it never writes.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "TestGas.h"
#include "boxview/BoxView.h"
#include "control/Program.h"
#include "control/RunLoop.h"
#include "headless/ScriptKeyboard.h"

using namespace idealgas;

namespace {

struct Stuck {};  // the loop waited for ever with nothing left to come

// Commands that arrive at scripted real times; the clock moves only by Wait and by a
// small tick at each look.
class FakeView : public ViewPort {
 public:
  struct Arrival {
    double At;
    ViewCommands Cmd;
  };
  std::deque<Arrival> Script;
  bool IsOpen = true;
  double Clock = 0;
  double Tick = 1e-6;
  std::vector<double> Waits;  // each Wait's limit
  int Presents = 0;
  // Called when the loop waits without limit and no command is to come; may script more
  // (or type keys).  None: the test is stuck.
  std::function<void()> OnIdle;
  std::function<void()> OnPresent;

  RgbCanvas& Canvas() override { return canvas_; }
  bool Open() override { return IsOpen; }
  void Present() override {
    ++Presents;
    if (OnPresent) OnPresent();
  }
  ViewCommands TakeCommands() override {
    ViewCommands c;
    while (!Script.empty() && Script.front().At <= Clock) {
      const ViewCommands& s = Script.front().Cmd;
      c.PauseToggles += s.PauseToggles;
      c.Steps += s.Steps;
      c.PaceSteps += s.PaceSteps;
      c.ScaleToggles += s.ScaleToggles;
      c.Yaw += s.Yaw;
      c.Pitch += s.Pitch;
      Script.pop_front();
    }
    return c;
  }
  double Now() override { return Clock += Tick; }
  void Wait(double maxSeconds) override {
    Waits.push_back(maxSeconds);
    const double next = Script.empty() ? std::numeric_limits<double>::infinity()
                                       : Script.front().At;
    if (maxSeconds >= 0) {
      Clock = std::min(Clock + maxSeconds, std::max(Clock, next));
      return;
    }
    if (Script.empty()) {
      if (!OnIdle) throw Stuck{};
      OnIdle();
      return;
    }
    Clock = std::max(Clock, next);
  }
  void Later(double at, ViewCommands c) { Script.push_back({at, std::move(c)}); }

 private:
  RgbCanvas canvas_;
};

ViewCommands Pause() { return {.PauseToggles = 1}; }
ViewCommands Step(int n = 1) { return {.Steps = n}; }
ViewCommands Slower(int n) { return {.PaceSteps = -n}; }
ViewCommands OtherColours(int n = 1) { return {.ScaleToggles = n}; }

// Keys typed when a test says so.
class QueueKeyboard : public Keyboard {
 public:
  std::deque<uint8_t> Codes;
  bool KeyPressed() override { return !Codes.empty(); }
  uint8_t ReadKey() override {
    if (Codes.empty()) throw ProgramEnd{3};
    const uint8_t c = Codes.front();
    Codes.pop_front();
    return c;
  }
  void WaitForKey() override {
    if (Codes.empty()) throw ProgramEnd{3};
  }
};

// A run as the program starts it: 100 molecules of oxygen at 300 K and 100000 Pa.
struct Gas {
  GasState gs;
  Canvas cv = test::FontCanvas();
  std::filesystem::path dir = idealgas::testing::FreshDir();
  Gas() {
    ResetState(gs);
    test::MakeGas(gs, 100, 100000, 3.6e-10f, 11);
  }
};

// Runs the gas until `events` events were carried out (then Esc), without a view.
void RunPlain(Gas& g, int events) {
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("wait " + std::to_string(events - 1) + " <Esc>", steps, error));
  ScriptKeyboard kb(std::move(steps), &g.gs.EventCount, [](const std::string&) {});
  Services sv{g.cv, kb, g.dir};
  RunSimulation(g.gs, sv);
}

void ExpectSameRun(const Gas& a, const Gas& b) {
  EXPECT_EQ(a.gs.EventCount, b.gs.EventCount);
  EXPECT_EQ(a.gs.PairCollisions, b.gs.PairCollisions);
  EXPECT_EQ(0, std::memcmp(&a.gs.SimTime, &b.gs.SimTime, 10)) << "simulated time";
  EXPECT_TRUE(SameParticleBits(a.gs.Particles, b.gs.Particles, a.gs.ParticleCount)) << "particles";
  EXPECT_TRUE(a.cv.Pixels == b.cv.Pixels) << "the program's screen";
}

struct PacingCase {
  const char* name;
  std::vector<FakeView::Arrival> script;
};

class SameRunWithTheView : public ::testing::TestWithParam<PacingCase> {};

// Whatever the pacing, the run ends as one without the view after as many events.
TEST_P(SameRunWithTheView, ParticlesCountersAndScreen) {
  Gas viewed;
  FakeView view;
  for (const auto& a : GetParam().script) view.Script.push_back(a);
  view.OnIdle = [&] { view.Later(view.Clock + 0.5, Pause()); };  // resume after a pause
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 400 <Esc>", steps, error));
  ScriptKeyboard kb(std::move(steps), &viewed.gs.EventCount, [](const std::string&) {});
  Services sv{viewed.cv, kb, viewed.dir};
  sv.View = &view;
  int noted = 0;  // the trace's hook sees every event, as without the view
  sv.EventDone = [&](const idealgas::Run&, const GasState&) { ++noted; };
  RunSimulation(viewed.gs, sv);
  ASSERT_GE(viewed.gs.EventCount, 400);
  EXPECT_GT(view.Presents, 0);
  EXPECT_EQ(noted, viewed.gs.EventCount);

  Gas plain;
  RunPlain(plain, viewed.gs.EventCount);
  ExpectSameRun(viewed, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Pacings, SameRunWithTheView,
    ::testing::Values(PacingCase{"FullSpeed", {}}, PacingCase{"SlowMotion", {{0, Slower(4)}}},
                      PacingCase{"OtherColours", {{0, OtherColours()}, {0.5, Slower(4)}}},
                      PacingCase{"SlowerAndFaster",
                                 {{0, Slower(3)}, {0.5, Slower(-2)}, {1.0, Slower(5)}}},
                      PacingCase{"PausedStepsAndTurns",
                                 {{0, Pause()}, {0, Step(5)}, {0.1, {.Yaw = 0.3, .Pitch = -0.2}}}},
                      PacingCase{"StepWhileRunning", {{0, Slower(2)}, {0.001, Step(2)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxPacing, PausedAtTheStartCarriesOutNothingAndTheKeysStillAct) {
  Gas g;
  FakeView view;
  view.Later(0, Pause());  // typed during the setup
  QueueKeyboard kb;
  int idle = 0;
  view.OnIdle = [&] {
    EXPECT_EQ(g.gs.EventCount, 0);
    if (++idle == 1)
      kb.Codes.push_back('3');  // store slot 3
    else if (idle == 2)
      kb.Codes.push_back(KeyEsc);  // and end the program
  };
  Services sv{g.cv, kb, g.dir};
  sv.View = &view;
  RunSimulation(g.gs, sv);
  EXPECT_EQ(idle, 2);
  EXPECT_EQ(g.gs.EventCount, 0);
  EXPECT_EQ(g.gs.SimTime, Extended(0));
  EXPECT_TRUE(g.gs.QuitProgram);
  EXPECT_TRUE(std::filesystem::exists(g.dir / "save3.dat"));
  ASSERT_FALSE(view.Waits.empty());
  for (double w : view.Waits) EXPECT_LT(w, 0) << "a paused loop waits without limit";
}

TEST(BoxPacing, EachStepCarriesOutExactlyOneEvent) {
  Gas g;
  FakeView view;
  view.Tick = 1e-3;
  view.Later(0.05, Step());  // while running at full speed: pauses, then one event
  QueueKeyboard kb;
  std::vector<int32_t> counts;  // at each idle wait
  view.OnIdle = [&] {
    counts.push_back(g.gs.EventCount);
    if (counts.size() < 4)
      view.Later(view.Clock, Step(int(counts.size())));
    else
      kb.Codes.push_back('q');
  };
  Services sv{g.cv, kb, g.dir};
  sv.View = &view;
  RunSimulation(g.gs, sv);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[1], counts[0] + 1);
  EXPECT_EQ(counts[2], counts[1] + 2);
  EXPECT_EQ(counts[3], counts[2] + 3);
  EXPECT_TRUE(g.gs.StopRun);
  EXPECT_FALSE(g.gs.QuitProgram);
}

TEST(BoxPacing, SlowMotionKeepsEveryEventBehindTheDisplayClockAndMovesThePicture) {
  Gas g;
  FakeView view;
  const int slow = 2;  // half a crossing of the box per real second
  view.Later(0, Slower(FullSpeed - slow));
  const double rate = PaceRate(g.gs, slow);
  ASSERT_GT(rate, 0);
  int32_t lastCount = -1;
  RgbCanvas lastPicture;
  int movedBetweenEvents = 0;
  view.OnPresent = [&] {
    // The run started at real time 0 or later: its display clock is at most rate * now.
    EXPECT_LE(static_cast<double>(g.gs.SimTime), rate * view.Clock);
    if (g.gs.EventCount == lastCount && view.Canvas().Pixels != lastPicture.Pixels)
      ++movedBetweenEvents;
    lastCount = g.gs.EventCount;
    lastPicture = view.Canvas();
  };
  // Ten real seconds of slow motion, then q.
  struct Quit : Keyboard {
    FakeView& v;
    explicit Quit(FakeView& view) : v(view) {}
    bool typed = false;
    bool KeyPressed() override { return !typed && v.Clock >= 10; }
    uint8_t ReadKey() override {
      typed = true;
      return 'q';
    }
    void WaitForKey() override {}
  } quit(view);
  Services qs{g.cv, quit, g.dir};
  qs.View = &view;
  RunSimulation(g.gs, qs);
  EXPECT_GT(g.gs.EventCount, 10) << "the gas moved on";
  EXPECT_LE(static_cast<double>(g.gs.SimTime), rate * view.Clock);
  EXPECT_GT(movedBetweenEvents, 10) << "frames between events show the molecules moving";
}

TEST(BoxPacing, AClosedViewLeavesTheRunGoingAtFullSpeed) {
  Gas viewed;
  FakeView view;
  view.Later(0, Slower(8));
  view.OnPresent = [&] {
    if (view.Presents == 5) view.IsOpen = false;
  };
  std::deque<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 3000 <Esc>", steps, error));
  ScriptKeyboard kb(std::move(steps), &viewed.gs.EventCount, [](const std::string&) {});
  Services sv{viewed.cv, kb, viewed.dir};
  sv.View = &view;
  RunSimulation(viewed.gs, sv);
  EXPECT_EQ(view.Presents, 5) << "nothing is drawn on a closed view";
  ASSERT_GE(viewed.gs.EventCount, 3000);
  Gas plain;
  RunPlain(plain, viewed.gs.EventCount);
  ExpectSameRun(viewed, plain);
}

// The view's key s: the molecules and the scale beside the box in the other colours, the
// choice kept in the services for the runs after (idealgas --colours sets it at the start).
TEST(BoxPacing, TheKeySDrawsTheOtherColourScaleAndKeepsIt) {
  const struct {
    const char* name;
    EnergyScale start;
    int toggles;
    EnergyScale shown;
  } cases[] = {
      {"standard, none", EnergyScale::Standard, 0, EnergyScale::Standard},
      {"standard, once", EnergyScale::Standard, 1, EnergyScale::Safe},
      {"standard, twice", EnergyScale::Standard, 2, EnergyScale::Standard},
      {"safe, none", EnergyScale::Safe, 0, EnergyScale::Safe},
      {"safe, once", EnergyScale::Safe, 1, EnergyScale::Standard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gas g;
    FakeView view;
    view.Later(0, OtherColours(c.toggles));
    std::deque<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript("wait 50 <Esc>", steps, error));
    ScriptKeyboard kb(std::move(steps), &g.gs.EventCount, [](const std::string&) {});
    Services sv{g.cv, kb, g.dir};
    sv.View = &view;
    sv.ViewScale = c.start;
    RunSimulation(g.gs, sv);
    EXPECT_EQ(sv.ViewScale, c.shown);
    // The scale's left end beside the box (its bar from row 20): the colour at rest.
    const RgbCanvas& cv = view.Canvas();
    ASSERT_EQ(cv.Width, ViewWidth);
    EXPECT_EQ(cv.Pixels[size_t(20 * ViewWidth + BoxArea + 8)], EnergyColour(0, 300, c.shown));
  }
}

}  // namespace
