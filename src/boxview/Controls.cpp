#include "boxview/Controls.h"

namespace idealgas {

namespace {

// The pacing's buttons under the view's keys beside the box, the experiments' in one row
// under the box across the whole view (BoxView.cpp draws them there).
constexpr int PaceTop = 550, PaceBottom = 596, PaceLeft = 608, PaceWidth = 80, PaceStep = 88;
constexpr int LabTop = 608, LabBottom = 664, LabLeft = 8, LabWidth = 128, LabStep = 136;

constexpr std::array<ButtonPlace, ViewButtonCount> MakeButtons() {
  std::array<ButtonPlace, ViewButtonCount> all{};
  for (int k = 0; k < ViewButtonCount; ++k) {
    const bool pace = k < PaceButtonCount;
    const int column = pace ? k : k - PaceButtonCount;
    const int left = pace ? PaceLeft + column * PaceStep : LabLeft + column * LabStep;
    all[k] = {ViewButton(k), left, pace ? PaceTop : LabTop,
              left + (pace ? PaceWidth : LabWidth) - 1, pace ? PaceBottom : LabBottom};
  }
  return all;
}

constexpr std::array<ButtonPlace, ViewButtonCount> Buttons = MakeButtons();

}  // namespace

const std::array<ButtonPlace, ViewButtonCount>& ViewButtons() { return Buttons; }

bool ButtonAt(int x, int y, ViewButton& button) {
  for (const ButtonPlace& b : Buttons)
    if (x >= b.Left - ButtonReach && x <= b.Right + ButtonReach && y >= b.Top - ButtonReach &&
        y <= b.Bottom + ButtonReach) {
      button = b.Button;
      return true;
    }
  return false;
}

ViewAction ActionOf(ViewButton b) {
  switch (b) {
    case ViewButton::Heat: return ViewAction::Heat;
    case ViewButton::Cool: return ViewAction::Cool;
    case ViewButton::PistonIn: return ViewAction::PistonIn;
    case ViewButton::PistonOut: return ViewAction::PistonOut;
    case ViewButton::Walls: return ViewAction::Walls;
    case ViewButton::Hole: return ViewAction::Hole;
    case ViewButton::Pump: return ViewAction::Pump;
    case ViewButton::Pause:
    case ViewButton::Step:
    case ViewButton::Slower:
    case ViewButton::Faster: break;
  }
  return ViewAction::None;
}

char32_t ButtonKey(ViewButton b) {
  switch (b) {
    case ViewButton::Pause: return U' ';
    case ViewButton::Step: return U'.';
    case ViewButton::Slower: return U'-';
    case ViewButton::Faster: return U'+';
    default: break;
  }
  for (const ViewActionKey& k : ViewActionKeys)
    if (k.Action == ActionOf(b)) return k.Key;
  return 0;
}

void AddPaceClick(ViewButton b, ViewCommands& cmd) {
  switch (b) {
    case ViewButton::Pause: ++cmd.PauseToggles; break;
    case ViewButton::Step: ++cmd.Steps; break;
    case ViewButton::Slower: --cmd.PaceSteps; break;
    case ViewButton::Faster: ++cmd.PaceSteps; break;
    default: break;
  }
}

}  // namespace idealgas
