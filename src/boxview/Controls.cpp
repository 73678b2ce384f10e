/*
 * Lays out the view's buttons, finds the one at a point and tells what it stands for. ButtonAt
 * tests the rectangles ViewButtons derives from the same layout, so places are worked out in one
 * function. The buttons fall into two groups: pace buttons count in AddPaceClick and give None in
 * ActionOf, the experiments' buttons the reverse. Nothing is kept between calls.
 */
#include "boxview/Controls.h"

#include "boxview/ViewLayout.h"

namespace idealgas {

namespace {

// The standard layout's row of the experiments' buttons, which the page's tests read
// from here (tests/web/test-web.mjs) to press them.
constexpr int LabLeft = 8, LabTop = 608, LabBottom = 664, LabWidth = 128, LabStep = 136;
constexpr ViewLayout Standard = StandardViewLayout();
// Ties the literals above to the layout at compile time, so neither can change alone. LabBottom is
// the last pixel row inside a button: 608 + 57 - 1 = 664.
static_assert(Standard.LabLeft == LabLeft && Standard.LabTop == LabTop &&
                  Standard.LabTop + Standard.LabHeight - 1 == LabBottom &&
                  Standard.LabWidth == LabWidth && Standard.LabStep == LabStep &&
                  Standard.LabPerRow == ViewButtonCount - PaceButtonCount,
              "the standard layout's experiments' buttons where the page's tests press them");

}  // namespace

std::array<ButtonPlace, ViewButtonCount> ViewButtons(const ViewLayout& l) {
  std::array<ButtonPlace, ViewButtonCount> all{};
  for (int k = 0; k < ViewButtonCount; ++k) {
    // The index doubles as the enum's value, so the pace buttons must keep the values below
    // PaceButtonCount.
    if (k < PaceButtonCount) {
      const int left = l.PaceLeft + k * l.PaceStep;
      all[k] = {ViewButton(k), left, l.PaceButtonsTop, left + l.PaceWidth - 1,
                l.PaceButtonsTop + l.PaceHeight - 1};
    } else {
      const int n = k - PaceButtonCount, row = n / l.LabPerRow, column = n % l.LabPerRow;
      // In the standard layout n = 2 gives left = 8 + 2 * 136 = 280 and right = 280 + 128 - 1 =
      // 407, both inclusive.
      const int left = l.LabLeft + column * l.LabStep, top = l.LabTop + row * l.LabRowStep;
      all[k] = {ViewButton(k), left, top, left + l.LabWidth - 1, top + l.LabHeight - 1};
    }
  }
  return all;
}

// Where two widened rectangles overlap, the earlier button wins; on a miss `button` is left as it
// was.
bool ButtonAt(const ViewLayout& layout, int x, int y, ViewButton& button) {
  for (const ButtonPlace& b : ViewButtons(layout))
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
  // The experiments' keys come from the shared table; a button whose action has no entry there
  // gives 0.
  for (const ViewActionKey& k : ViewActionKeys)
    if (k.Action == ActionOf(b)) return k.Key;
  return 0;
}

// Clicks add up in cmd: one Slower and one Faster cancel out in PaceSteps.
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
