// The pictures of a run painted when they are shown against those of drawing after every
// event: the same long runs, every key of a run typed, once each way, and the screen
// compared at every moment a picture is shown (after a key, a png step, the run's start,
// stop and end, the waits, after an experiment and a piston's stop) and at a sample of
// moments forced between them (the polls of the keyboard inside a pass, where the window
// presents, and the ends of passes).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "TestGas.h"
#include "control/Program.h"
#include "boxview/BoxView.h"
#include "control/Run.h"
#include "headless/ScriptKeyboard.h"
#include "screen/ViewPort.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

// The screen at one moment: its pixels and its drawing state, hashed, and whether drawing
// was owed to it before it was brought up to date.
struct Shown {
  std::string What;  // the kind of moment and the events counted then
  size_t Hash = 0;
  bool Owed = false;
};

size_t PictureHash(const Canvas& cv) {
  const std::string_view pixels(reinterpret_cast<const char*>(cv.Pixels.data()), sizeof(cv.Pixels));
  const int state[] = {cv.Color,     cv.FillPattern, cv.FillColor, cv.Font,
                       cv.Direction, cv.CharSize,    cv.CurX,      cv.CurY};
  const std::string_view drawing(reinterpret_cast<const char*>(state), sizeof(state));
  return std::hash<std::string_view>{}(pixels)*31 + std::hash<std::string_view>{}(drawing);
}

// The gaps between forced moments: 1 to 150 polls or passes, from a fixed sequence.
class Gaps {
 public:
  bool Due() {
    if (--left_ > 0) return false;
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    left_ = 1 + int((state_ >> 33) % 150);
    return true;
  }

 private:
  uint64_t state_ = 12345;
  int left_ = 1;
};

// The script's keys, and the screen noted (brought up to date first, as a window
// presents it) at every moment a picture is shown.
class ShowingKeyboard final : public Keyboard {
 public:
  ShowingKeyboard(ScriptKeyboard& keys, Canvas& cv, const int32_t& events,
                  std::vector<Shown>& shown)
      : keys_(keys), cv_(cv), events_(events), shown_(shown) {}

  void Show(const char* what) {
    const bool owed = cv_.Owed.Debt != nullptr;
    cv_.Settle();
    shown_.push_back({std::string(what) + " at event " + std::to_string(events_), PictureHash(cv_),
                      owed});
  }
  bool KeyPressed() override {
    AfterKey();
    if (polls_.Due()) Show("poll");
    return keys_.KeyPressed();
  }
  uint8_t ReadKey() override {
    afterKey_ = true;
    return keys_.ReadKey();
  }
  void WaitForKey() override {
    AfterKey();
    Show("wait");
    keys_.WaitForKey();
  }
  void DiscardTypeahead() override { keys_.DiscardTypeahead(); }
  void Reached(RunMoment m) override {
    static constexpr const char* Names[] = {"start", "pass", "stop", "end"};
    AfterKey();
    if (m != RunMoment::EventShown || passes_.Due()) Show(Names[size_t(m)]);
    keys_.Reached(m);
  }

 private:
  ScriptKeyboard& keys_;
  Canvas& cv_;
  const int32_t& events_;
  std::vector<Shown>& shown_;
  Gaps polls_, passes_;
  bool afterKey_ = false;  // a key was read since the last look

  // The picture once the keys read have acted.
  void AfterKey() {
    if (afterKey_) Show("after a key");
    afterKey_ = false;
  }
};

// A box view whose commands come in batches: each once the run has counted its events
// (at once while the run is paused and waits for one), its clock a count of its reads.
class BatchView final : public ViewPort {
 public:
  struct Batch {
    int32_t AtEvent;
    ViewCommands Commands;
  };
  BatchView(const int32_t& events, std::deque<Batch> batches, std::function<void()> experimented)
      : events_(events), batches_(std::move(batches)), experimented_(std::move(experimented)) {
    canvas_.FontData = &test::TestFonts();
    canvas_.Resize(ViewWidth, ViewHeight);
  }
  RgbCanvas& Canvas() override { return canvas_; }
  bool Open() override { return true; }
  void Present() override {}
  ViewCommands TakeCommands() override {
    if (batches_.empty() || (!due_ && events_ < batches_.front().AtEvent)) return {};
    due_ = false;
    ViewCommands c = std::move(batches_.front().Commands);
    batches_.pop_front();
    return c;
  }
  double Now() override { return clock_ += 1e-5; }
  void Wait(double maxSeconds) override {
    if (maxSeconds < 0) due_ = true;
  }
  void Experimented(const ViewExperiments& /*count*/) override { experimented_(); }

 private:
  const int32_t& events_;
  std::deque<Batch> batches_;
  std::function<void()> experimented_;
  bool due_ = false;
  double clock_ = 0;
  RgbCanvas canvas_;
};

struct Drive {
  std::vector<Shown> Moments;
  std::unique_ptr<GasState> Gas = std::make_unique<GasState>();
};

struct PictureCase {
  const char* Name;
  std::string Script;                   // the whole program's keys, the setup's too
  std::deque<BatchView::Batch> View{};  // none: no box view
};

// The program under c's keys, drawing after every event or on demand.
Drive RunCase(const PictureCase& c, bool everyEvent) {
  Drive d;
  auto cv = std::make_unique<Canvas>(test::FontCanvas());
  std::deque<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(c.Script, steps, error)) << error;
  ShowingKeyboard* showing = nullptr;
  // The png steps write the screen: one more moment.
  ScriptKeyboard keys(std::move(steps), &d.Gas->EventCount,
                      [&showing](const std::string&) { showing->Show("png"); });
  ShowingKeyboard kb(keys, *cv, d.Gas->EventCount, d.Moments);
  showing = &kb;
  Services sv{*cv, kb, FreshDir()};
  sv.DrawEveryEvent = everyEvent;
  keys.SetClock(&d.Gas->SimTime);
  keys.SetLab([&](const LabCommand& cmd) {
    ASSERT_TRUE(sv.CurrentRun);
    EXPECT_EQ(RunExperiment(*sv.CurrentRun, *d.Gas, cmd), LabRefusal::None) << LabCommandText(cmd);
    kb.Show("experiment");
  });
  bool pistonMoves = false;
  sv.EventDone = [&](const Run&, const GasState& gs) {
    if (pistonMoves && gs.Lab.PistonSpeed == 0) kb.Show("piston's stop");
    pistonMoves = gs.Lab.PistonSpeed != 0;
  };
  BatchView view(d.Gas->EventCount, c.View, [&kb] { kb.Show("experiment in the view"); });
  if (!c.View.empty()) sv.View = &view;
  try {
    RunProgram(*d.Gas, sv, 5);
  } catch (const ProgramEnd&) {
    ADD_FAILURE() << "the script ended while the program waited";
  }
  kb.Show("exit");
  return d;
}

ViewCommands Pause() { return {.PauseToggles = 1}; }
ViewCommands Steps(int n) { return {.Steps = n}; }
ViewCommands Asks(ViewAction a) { return {.Inputs = {ViewInput{a}}}; }

const std::string Dense = SetupKeys('B', 300, 100, 9999999, 'A');

const PictureCase Cases[] = {
    {"AveragingScalesAndTheory",
     Dense + "wait 300 a wait 900 <Up> wait 1500 v wait 2200 <Down> <Down> png p wait 3000 v "
             "wait 3800 o wait 4100 a wait 5200 <Up> <Up> <Up> wait 6500 <Down> v wait 8000 <Esc>"},
    {"ParticleViewAndOutputOffAndOn",
     Dense + "wait 200 <Enter> wait 1500 a <Up> v <Enter> wait 2500 k wait 3000 k wait 3600 "
             "<Enter> wait 4300 k <Enter> wait 4800 k wait 6000 <Enter> wait 8000 <Esc>"},
    {"SlotStoresAndANewRun",
     Dense + "wait 500 3 wait 900 a wait 1400 5 x wait 2000 q n B 300 <Enter> 100 <Enter> "
             "1000000 <Enter> B wait 700 a wait 1500 7 <Enter> wait 2500 <Esc>"},
    {"ExperimentsOnTheGas",
     Dense + "a wait 500 heat 2 wait 1000 wall x0 300 wait 1800 <Enter> wait 2200 <Enter> "
             "hole z1 0.05 wait 3000 piston 0.9 50 wait 3500 pump 20 300 wait 4000 "
             "hole z1 0 wait 4500 <Enter> wait 5000 piston 1 200 wait 6500 <Esc>"},
    {"ManyMoleculesInTheParticleView",
     SetupKeys('B', 300, 400, 9999999, 'A') + "<Enter> wait 1500 <Enter> a wait 3000 <Esc>"},
    {"BoxViewPausedAndStepping",
     Dense + "a wait 6000 <Esc>",
     {{800, Pause()},
      {0, Steps(3)},
      {0, Steps(2)},
      {0, Asks(ViewAction::Heat)},
      {0, Pause()},
      {2000, Asks(ViewAction::Hole)},
      {3000, Asks(ViewAction::Pump)},
      {3500, Asks(ViewAction::Walls)},
      {4000, Asks(ViewAction::PistonIn)}}},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.Name; }

class ShownPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShownPicture, AsDrawingAfterEveryEvent) {
  const Drive every = RunCase(GetParam(), true);
  const Drive shown = RunCase(GetParam(), false);
  EXPECT_EQ(every.Gas->EventCount, shown.Gas->EventCount);
  EXPECT_EQ(0, std::memcmp(&every.Gas->SimTime, &shown.Gas->SimTime, 10));
  ASSERT_EQ(every.Moments.size(), shown.Moments.size());
  int owed = 0;
  for (size_t k = 0; k < every.Moments.size(); ++k) {
    ASSERT_EQ(every.Moments[k].What, shown.Moments[k].What) << "moment " << k;
    ASSERT_EQ(every.Moments[k].Hash, shown.Moments[k].Hash)
        << "the first picture that differs: moment " << k << ", " << shown.Moments[k].What;
    EXPECT_FALSE(every.Moments[k].Owed) << every.Moments[k].What;
    owed += shown.Moments[k].Owed;
  }
  // Drawing was owed at many moments: the pictures were painted on demand.
  EXPECT_GT(owed, int(shown.Moments.size()) / 4) << "of " << shown.Moments.size() << " moments";
  EXPECT_GT(every.Gas->EventCount, 2000);
}

INSTANTIATE_TEST_SUITE_P(RunKeys, ShownPicture, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run and the canvas it owes drawing to may end in either order (a bench's canvas
// declared after its run goes first): neither is left pointing at the other.
TEST(OwedDrawing, TheRunOrTheCanvasMayGoFirst) {
  for (const bool canvasFirst : {true, false}) {
    SCOPED_TRACE(canvasFirst ? "the canvas first" : "the run first");
    auto gs = std::make_unique<GasState>();
    test::MakeGas(*gs, 50, 100000, 3.6e-10f, 11);
    gs->OutputOn = true;
    auto run = std::make_unique<idealgas::Run>();
    ParticlesChanged(*run, *gs);
    auto cv = std::make_unique<Canvas>();
    Event ev;
    for (int e = 0; e < 20 && CarryOutNextEvent(*run, *gs, ev); ++e)
      FinishEvent(*run, *gs, *cv, ev);
    ASSERT_EQ(run->OwedTo, cv.get());
    ASSERT_EQ(cv->Owed.Debt, run.get());
    if (canvasFirst) {
      cv.reset();
      EXPECT_EQ(run->OwedTo, nullptr);
      SettleScreen(*run);  // nothing left to pay into
    } else {
      run.reset();
      EXPECT_EQ(cv->Owed.Debt, nullptr);
      cv->Settle();
    }
  }
}

}  // namespace
