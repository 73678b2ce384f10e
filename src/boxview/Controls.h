// The box view's buttons, for a mouse or a finger: the pacing's beside the pace (pause,
// one event, slower, faster) and the experiments' under the box, where the view's layout
// (boxview/ViewLayout.h) puts them: in one row in the standard one, three a row in the
// compact one.  Each button is big enough for a fingertip at the view's usual sizes, and
// answers a click up to half the gap to its neighbours, so that a tap between two buttons
// still hits one.
#pragma once

#include <array>
#include <cstdint>

#include "screen/ViewPort.h"

namespace idealgas {

struct ViewLayout;  // boxview/ViewLayout.h

enum class ViewButton : uint8_t {
  Pause,   // as Space
  Step,    // as '.'
  Slower,  // as '-'
  Faster,  // as '+'
  Heat,
  Cool,
  PistonIn,
  PistonOut,
  Walls,
  Hole,
  Pump,
};
constexpr int ViewButtonCount = 11;
constexpr int PaceButtonCount = 4;  // the first four

// A button's place on the canvas: its face, both corners included.
struct ButtonPlace {
  ViewButton Button;
  int Left, Top, Right, Bottom;
};
// Every button in `layout`, in the order of ViewButton.
std::array<ButtonPlace, ViewButtonCount> ViewButtons(const ViewLayout& layout);
// How far beyond its face a button answers a click, pixels: half the gap between two.
constexpr int ButtonReach = 4;
// The button a click at the canvas's pixel (x, y) hits in `layout`; false when it hits none.
bool ButtonAt(const ViewLayout& layout, int x, int y, ViewButton& button);

// The experiment of a button, None for the pacing's.
ViewAction ActionOf(ViewButton b);
// The key a button stands for, as the character typed: Space, '.', '-' and '+' for the
// pacing's, the first of ViewActionKeys for each experiment's.
char32_t ButtonKey(ViewButton b);
// A pacing button's click as the commands of its key (Space, '.', '-', '+'); nothing
// for the experiments' buttons.
void AddPaceClick(ViewButton b, ViewCommands& cmd);

}  // namespace idealgas
