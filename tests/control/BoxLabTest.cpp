// The experiments asked for in the box view, carried out by the run loop: an experiment's
// key or a click on its button, taken while the view has the run paused, leaves the gas
// and the screen to the bit where the same experiments handed to the run's owner at that
// event (as the script program's steps are) leave them; a refused one changes nothing
// and the view says why; those asked for before the run began are dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "TestGas.h"
#include "boxview/BoxView.h"
#include "boxview/Controls.h"
#include "boxview/ViewLayout.h"
#include "control/Program.h"
#include "control/Run.h"
#include "control/RunLoop.h"

using namespace idealgas;

namespace {

// Keys typed when a test says so; at each of the run's moments (Reached) a hook may act.
class HookKeyboard : public Keyboard {
 public:
  std::deque<uint8_t> Codes;
  std::function<void(RunMoment)> OnMoment;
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
  void Reached(RunMoment m) override {
    if (OnMoment) OnMoment(m);
  }
};

// A view that hands out its batches of commands one at a time: the first at the run's
// start, each other when the run loop waits for one without limit (paused); when none is
// left, Esc is typed.  Its clock moves a microsecond at each look.
class BatchView : public ViewPort {
 public:
  BatchView(HookKeyboard& kb, std::deque<ViewCommands> batches)
      : kb_(kb), batches_(std::move(batches)) {
    canvas_.FontData = &test::TestFonts();
  }
  ViewExperiments Told;  // as the run loop last told them
  int Tellings = 0;

  RgbCanvas& Canvas() override { return canvas_; }
  bool Open() override { return true; }
  void Present() override {}
  ViewCommands TakeCommands() override {
    if (!due_ || batches_.empty()) return {};
    due_ = false;
    ViewCommands c = std::move(batches_.front());
    batches_.pop_front();
    return c;
  }
  double Now() override { return clock_ += 1e-6; }
  void Wait(double maxSeconds) override {
    if (maxSeconds >= 0) return;
    if (batches_.empty())
      kb_.Codes.push_back(KeyEsc);
    else
      due_ = true;
  }
  void Experimented(const ViewExperiments& e) override {
    Told = e;
    ++Tellings;
  }

 private:
  HookKeyboard& kb_;
  std::deque<ViewCommands> batches_;
  bool due_ = true;
  double clock_ = 0;
  RgbCanvas canvas_;
};

// A run as the program starts it: oxygen at 300 K and 100000 Pa.
struct Gas {
  std::unique_ptr<GasState> gs = std::make_unique<GasState>();
  Canvas cv = test::FontCanvas();
  std::filesystem::path dir = idealgas::testing::FreshDir();
  explicit Gas(int count = 100) {
    ResetState(*gs);
    test::MakeGas(*gs, count, 100000, 3.6e-10f, 11);
  }
};

// The gas and the screen at one moment.
struct Moment {
  std::unique_ptr<GasState> gs;
  Canvas cv;
};

void ExpectSame(const GasState& a, const Canvas& acv, const GasState& b, const Canvas& bcv) {
  EXPECT_EQ(a.EventCount, b.EventCount);
  EXPECT_EQ(a.PairCollisions, b.PairCollisions);
  EXPECT_EQ(0, std::memcmp(&a.SimTime, &b.SimTime, 10)) << "simulated time";
  ASSERT_EQ(a.ParticleCount, b.ParticleCount);
  EXPECT_TRUE(SameParticleBits(a.Particles, b.Particles, a.ParticleCount)) << "particles";
  EXPECT_EQ(0, std::memcmp(&a.Lab.Height, &b.Lab.Height, 10)) << "the top wall";
  EXPECT_EQ(a.Lab.Escaped, b.Lab.Escaped);
  EXPECT_EQ(a.Lab.Pumped, b.Lab.Pumped);
  EXPECT_TRUE(acv.Pixels == bcv.Pixels) << "the program's screen";
}

// The centre of a button in `layout`.
ViewInput ClickOn(ViewButton b, const ViewLayout& layout = StandardViewLayout()) {
  const ButtonPlace p = ViewButtons(layout)[size_t(b)];
  return {ViewAction::None, (p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2};
}

// Experiments asked for in the view one after the other, Apart events apart from event
// At on: each by its key or a click on its button.  (The piston out from the cube changes
// nothing: it goes out after it went in.)
struct LabCase {
  const char* name;
  std::vector<std::pair<ViewAction, ViewInput>> asked;
};
constexpr int At = 40, Apart = 700;

// Runs the gas without a view, the experiments going to the run's owner after as many
// passes as the case has the view step through before it asks for them (a pass is an
// event: a collision, or the piston's stop, which the counters leave out); the gas and
// the screen once `until` passes are shown.
Moment RunWithSteps(Gas& g, const LabCase& c, int until) {
  HookKeyboard kb;
  Services sv{g.cv, kb, g.dir};
  Moment shown;
  int passes = 0;
  kb.OnMoment = [&](RunMoment m) {
    if (m != RunMoment::EventShown && m != RunMoment::Started) return;
    if (m == RunMoment::EventShown) ++passes;
    for (size_t k = 0; k < c.asked.size(); ++k)
      if (passes == At + int(k) * Apart) {
        for (const LabCommand& cmd : ViewLabCommands(*g.gs, c.asked[k].first)) {
          EXPECT_EQ(RunExperiment(*sv.CurrentRun, *g.gs, cmd), LabRefusal::None)
              << LabCommandText(cmd);
        }
      }
    if (passes == until && !shown.gs) {
      shown.gs = std::make_unique<GasState>(*g.gs);
      g.cv.Settle();  // the screen as shown at this moment
      shown.cv = g.cv;
      kb.Codes.push_back(KeyEsc);
    }
  };
  RunSimulation(*g.gs, sv);
  return shown;
}

class ViewExperiment : public ::testing::TestWithParam<LabCase> {};

TEST_P(ViewExperiment, AsTheSameStepsAtTheSameEvent) {
  const LabCase& c = GetParam();
  const int until = At + int(c.asked.size()) * Apart;
  Gas viewed;
  HookKeyboard kb;
  std::deque<ViewCommands> batches;
  batches.push_back({.Steps = At});  // paused at the start, At events
  for (const auto& [action, input] : c.asked)
    batches.push_back({.Steps = Apart, .Inputs = {input}});
  BatchView view(kb, std::move(batches));
  Services sv{viewed.cv, kb, viewed.dir};
  sv.View = &view;
  RunSimulation(*viewed.gs, sv);
  EXPECT_EQ(view.Tellings, int(c.asked.size()));
  EXPECT_EQ(view.Told.Done, int(c.asked.size()));
  EXPECT_EQ(view.Told.Refused, 0);

  Gas stepped, plain;
  const Moment same = RunWithSteps(stepped, c, until);
  ASSERT_TRUE(same.gs);
  ExpectSame(*viewed.gs, viewed.cv, *same.gs, same.cv);
  // And the experiments did something: the gas is not the one left alone.
  const Moment alone = RunWithSteps(plain, LabCase{"alone", {}}, until);
  ASSERT_TRUE(alone.gs);
  EXPECT_FALSE(SameParticleBits(viewed.gs->Particles, alone.gs->Particles, 100));
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndButtons, ViewExperiment,
    ::testing::Values(LabCase{"HeatByKey", {{ViewAction::Heat, {ViewAction::Heat}}}},
                      LabCase{"CoolByButton", {{ViewAction::Cool, ClickOn(ViewButton::Cool)}}},
                      LabCase{"PistonInByKeyOutByButton",
                              {{ViewAction::PistonIn, {ViewAction::PistonIn}},
                               {ViewAction::PistonOut, ClickOn(ViewButton::PistonOut)}}},
                      LabCase{"WallsOnByButtonOffByKey",
                              {{ViewAction::Walls, ClickOn(ViewButton::Walls)},
                               {ViewAction::Walls, {ViewAction::Walls}}}},
                      LabCase{"HoleByKey", {{ViewAction::Hole, {ViewAction::Hole}}}},
                      LabCase{"PumpByButton", {{ViewAction::Pump, ClickOn(ViewButton::Pump)}}}),
    [](const ::testing::TestParamInfo<LabCase>& i) { return std::string(i.param.name); });

// The view's pacing buttons are its keys: a click on "pause" and three on "one event"
// leave the run paused after three events; a click on "heat" heats.  In either layout,
// where its buttons lie in it, on its canvas.
TEST(ViewButtonsInTheRun, ThePacingButtonsPaceTheRunInEitherLayout) {
  for (const ViewLayout& layout : {StandardViewLayout(), CompactViewLayout()}) {
    SCOPED_TRACE(layout.Width);
    Gas g;
    HookKeyboard kb;
    std::deque<ViewCommands> batches;
    batches.push_back({.Inputs = {ClickOn(ViewButton::Pause, layout)}});
    batches.push_back({.Inputs = {ClickOn(ViewButton::Step, layout),
                                  ClickOn(ViewButton::Step, layout),
                                  ClickOn(ViewButton::Step, layout)}});
    batches.push_back({.Inputs = {ClickOn(ViewButton::Heat, layout)}});
    BatchView view(kb, std::move(batches));
    Services sv{g.cv, kb, g.dir};
    sv.View = &view;
    sv.BoxLayout = layout;
    RunSimulation(*g.gs, sv);
    EXPECT_EQ(g.gs->EventCount, 3);
    EXPECT_EQ(view.Tellings, 1);
    EXPECT_EQ(view.Told.Done, 1) << "heated";
    EXPECT_EQ(view.Canvas().Width, layout.Width);
    EXPECT_EQ(view.Canvas().Height, layout.Height);
  }
}

// Pumping into a full box is refused: the gas goes on as if nothing had been asked, and
// the view says why under its buttons.
TEST(ViewExperimentRefused, TheGasGoesOnAndTheViewSaysWhy) {
  Gas viewed(MaxParticles), plain(MaxParticles);
  HookKeyboard kb;
  std::deque<ViewCommands> batches;
  batches.push_back({.Steps = 5});
  batches.push_back({.Steps = 20, .Inputs = {{ViewAction::Pump}}});
  BatchView view(kb, std::move(batches));
  Services sv{viewed.cv, kb, viewed.dir};
  sv.View = &view;
  RunSimulation(*viewed.gs, sv);
  EXPECT_EQ(view.Told.Done, 0);
  EXPECT_EQ(view.Told.Refused, 1);
  const Moment alone = RunWithSteps(plain, LabCase{"alone", {}}, 25);
  ASSERT_TRUE(alone.gs);
  ExpectSame(*viewed.gs, viewed.cv, *alone.gs, alone.cv);
  // The note in the refusal's colour.
  const RgbCanvas& cv = view.Canvas();
  int red = 0;
  for (int y = NoteTop; y < NoteTop + 8; ++y)
    for (int x = 0; x < cv.Width; ++x) red += cv.At(x, y) == NoteRefusedColour;
  EXPECT_GT(red, 50);
}

// An experiment asked for in the view before the run began had no gas to act on: dropped.
TEST(ViewExperimentBeforeTheRun, IsDropped) {
  Gas viewed, plain;
  HookKeyboard kb;
  std::deque<ViewCommands> batches;
  batches.push_back({.Steps = 30, .Inputs = {{ViewAction::Heat}, ClickOn(ViewButton::Walls)}});
  BatchView view(kb, std::move(batches));
  Services sv{viewed.cv, kb, viewed.dir};
  sv.View = &view;
  RunSimulation(*viewed.gs, sv);
  EXPECT_EQ(view.Tellings, 0);
  const Moment alone = RunWithSteps(plain, LabCase{"alone", {}}, 30);
  ASSERT_TRUE(alone.gs);
  ExpectSame(*viewed.gs, viewed.cv, *alone.gs, alone.cv);
}

// What each key and button asks of the gas as it is.
TEST(ViewLabCommands, EachActionAsItsSteps) {
  GasState gs;
  test::MakeGas(gs, 100, 100000, 3.6e-10f, 3);
  const auto text = [&](ViewAction a) {
    std::string all;
    for (const LabCommand& c : ViewLabCommands(gs, a))
      all += (all.empty() ? "" : "; ") + LabCommandText(c);
    return all;
  };
  const std::string walls =
      "wall x0 300; wall x1 300; wall y0 300; wall y1 300; wall z0 300; wall z1 300";
  EXPECT_EQ(text(ViewAction::None), "");
  EXPECT_EQ(text(ViewAction::Heat), "heat 2");
  EXPECT_EQ(text(ViewAction::Cool), "heat 0.5");
  EXPECT_EQ(text(ViewAction::Walls), walls);
  EXPECT_EQ(text(ViewAction::Hole), "hole x1 0.01");
  EXPECT_EQ(text(ViewAction::Pump), "pump 10 300");
  for (ViewAction a : {ViewAction::PistonIn, ViewAction::PistonOut}) {
    const auto cmds = ViewLabCommands(gs, a);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, LabCommand::Piston);
    EXPECT_EQ(cmds[0].A, a == ViewAction::PistonIn ? Extended(0.5) : Extended(1));
    EXPECT_EQ(cmds[0].B, Extended(gs.RmsSpeed) / 50) << "a fiftieth of the rms speed";
  }
  // The toggles: one thermal wall turns all back into mirrors; open holes are closed.
  gs.Lab.WallTemperature[3] = 50;
  EXPECT_EQ(text(ViewAction::Walls),
            "wall x0 off; wall x1 off; wall y0 off; wall y1 off; wall z0 off; wall z1 off");
  gs.Lab.HoleFraction[0] = Extended(1) / 4;
  gs.Lab.HoleFraction[5] = Extended(1) / 100;
  EXPECT_EQ(text(ViewAction::Hole), "hole x0 0; hole z1 0");
  // The pump: a tenth, at least one, at most the room left (one more than there is room
  // for where none is, which the run's owner refuses).
  struct Pump {
    int count;
    const char* steps;
  } pumps[] = {
      {5, "pump 1 300"}, {2595, "pump 5 300"}, {2600, "pump 1 300"}, {1000, "pump 100 300"}};
  for (const Pump& p : pumps) {
    gs.ParticleCount = int16_t(p.count);
    EXPECT_EQ(text(ViewAction::Pump), p.steps) << p.count;
  }
}

}  // namespace
