// The box view's pacing on a fake clock: pause, single events, slow motion and its
// display clock, as the commands come.  (The run loop with it, against runs without the
// view: tests/control/BoxPacingTest.cpp.)
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "boxview/Pacing.h"

using namespace idealgas;

namespace {

ViewCommands Pause(int toggles = 1) { return {.PauseToggles = toggles}; }
ViewCommands Step(int n) { return {.Steps = n}; }
ViewCommands Slower(int n) { return {.PaceSteps = -n}; }
constexpr int OneCrossingPerSecond = 3;  // the pace step of one crossing per second
constexpr int ToOnePerSecond = FullSpeed - OneCrossingPerSecond;  // steps down to it

constexpr double Tick = 1.0 / 16;  // s, real: the fake clock's step

struct Row {
  const char* name;
  std::vector<std::pair<double, ViewCommands>> commands;  // at real times, whole ticks
  double until;                                           // s, real: when the answers are read
  double shown;  // s, simulated: the time the view shows then
  bool paused;
  int pace;
  int events;      // carried out by then
  double toEvent;  // s, real: how long the next event waits for the clock; -1: it does not
};

class PacingRows : public ::testing::TestWithParam<Row> {};

// A gas with an event every simulated second, whose molecules cross the box in one
// simulated second (so a pace's rate is its crossings per second), paced on a fake clock
// that moves by Tick: each tick the commands due first, then the events the pacing allows.
// The fake machine carries out one event a tick where nothing holds it back (at full
// speed, single events).
TEST_P(PacingRows, TimeShownPausedAndEvents) {
  const Row& row = GetParam();
  Pacing pc(1.0, 0.0);
  int events = 0;
  size_t next = 0;
  for (int k = 0; k * Tick <= row.until; ++k) {
    const double now = k * Tick;
    for (; next < row.commands.size() && row.commands[next].first <= now; ++next)
      pc.Take(row.commands[next].second, now, events, events + 1);
    while (!pc.Halted() && !(pc.ClockRuns() && pc.Waits(now, events + 1))) {
      ++events;
      pc.StepTaken();
      if (!pc.ClockRuns()) break;
    }
  }
  EXPECT_EQ(pc.Shown(row.until, events, events + 1), row.shown);
  EXPECT_EQ(pc.Paused(), row.paused);
  EXPECT_EQ(pc.Pace(), row.pace);
  EXPECT_EQ(events, row.events);
  EXPECT_EQ(pc.ClockRuns() ? pc.ToEvent(row.until, events + 1) : -1, row.toEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PacingRows,
    ::testing::Values(
        Row{"FullSpeedNothingWaits", {}, 1, 17, false, FullSpeed, 17, -1},
        Row{"SlowMotionOneEventPerSecond",
            {{0, Slower(ToOnePerSecond)}},
            10.5,
            10.5,
            false,
            OneCrossingPerSecond,
            10,
            0.5},
        Row{"PausedTheTimeShownStands",
            {{0, Slower(ToOnePerSecond)}, {4.5, Pause()}},
            10,
            4.5,
            true,
            OneCrossingPerSecond,
            4,
            -1},
        Row{"ResumedTheClockGoesOnFromThere",
            {{0, Slower(ToOnePerSecond)}, {4.5, Pause()}, {8, Pause()}},
            10,
            6.5,
            false,
            OneCrossingPerSecond,
            6,
            0.5},
        Row{"TwoTogglesAtOnceKeepItRunning",
            {{0, Slower(ToOnePerSecond)}, {3, Pause(2)}},
            5,
            5,
            false,
            OneCrossingPerSecond,
            5,
            1},
        Row{"SlowerFromTheTimeShown",
            {{0, Slower(ToOnePerSecond)}, {4, Slower(1)}},
            10,
            7,
            false,
            OneCrossingPerSecond - 1,
            7,
            2},
        Row{"FasterFromTheTimeShown",
            {{0, Slower(ToOnePerSecond)}, {2, Slower(-1)}},
            4.25,
            6.5,
            false,
            OneCrossingPerSecond + 1,
            6,
            0.25},
        Row{"SlowestStepEndsTheScale", {{0, Slower(40)}}, 16, 2, false, 0, 2, 8},
        Row{"FasterPastTheScaleIsFullSpeed",
            {{0, Slower(ToOnePerSecond)}, {0.5, Slower(-20)}},
            1,
            9,
            false,
            FullSpeed,
            9,
            -1},
        Row{"StepsWhilePausedOneEventEach",
            {{0, Pause()}, {1, Step(3)}},
            5,
            3,
            true,
            FullSpeed,
            3,
            -1},
        Row{"StepInSlowMotionPausesFirst",
            {{0, Slower(ToOnePerSecond)}, {2.5, Step(1)}},
            5,
            3,
            true,
            OneCrossingPerSecond,
            3,
            -1},
        // Paused at 2.5, two steps to 4, resumed at 4: the clock starts from the last event.
        Row{"ResumedAfterStepsFromTheLastEvent",
            {{0, Slower(ToOnePerSecond)}, {2.5, Pause()}, {3, Step(2)}, {4, Pause()}},
            5.5,
            5.5,
            false,
            OneCrossingPerSecond,
            5,
            0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The time shown stays within the event in hand however far the clock runs: a picture
// never shows the gas beyond an event not yet carried out.
TEST(Pacing, TheTimeShownStaysWithinTheEventInHand) {
  Pacing pc(1.0, 0.0);
  pc.Take(Slower(ToOnePerSecond), 0, 0, 1);
  EXPECT_EQ(pc.Shown(0.25, 0, 1), 0.25);
  EXPECT_EQ(pc.Shown(3, 0, 1), 1);         // held at the event, not yet carried out
  EXPECT_EQ(pc.Shown(3, 0.5, 0.5), 0.5);   // nothing in hand: the gas's time
  EXPECT_EQ(pc.Shown(0.25, 0.5, 1), 0.5);  // never before its last event
}

// Reading the real clock costs about an event: at full speed it is read once every
// ClockEvents events, in slow motion after every one.
TEST(Pacing, TheClockIsReadEveryClockEventsAtFullSpeed) {
  Pacing pc(1.0, 0.0);
  int looks = 0;
  for (int i = 0; i < 3 * ClockEvents; ++i) looks += pc.LookAtClock();
  EXPECT_EQ(looks, 3);
  pc.Take(Slower(1), 0, 0, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pc.LookAtClock());
}

}  // namespace
