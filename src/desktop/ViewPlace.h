// Where the box view's window opens: sized from the display, beside the program's window
// and never over it.  Pure: the sizes and the display's usable area in, the places out.
#pragma once

#include <span>

namespace idealgas {

struct WindowRect {
  int X = 0, Y = 0, W = 0, H = 0;  // the inside of a window, without its frame
};

// A window's frame, pixels (0 without a window manager).
struct WindowFrame {
  int Top = 0, Left = 0, Bottom = 0, Right = 0;
};

struct ViewPlace {
  WindowRect Main;     // the program's window, moved (and made smaller) to make room
  WindowRect View;     // the view's window
  bool Inside = true;  // false: no place for both on the display; the view runs off it
};

// The view of a canvas of viewW x viewH pixels at the largest whole multiple (at least 1,
// so that its 8 x 8 texts keep their size) that fits the usable area beside the program's
// window, whose screen is mainW0 x mainH0 shown at a whole multiple (its present size
// main.W x main.H).  The view's frame is taken to be the main window's.  In this order:
//   - beside it, right of it, both together centred across the usable area, the main
//     window at its height (kept on the area);
//   - the main window made smaller, by whole multiples of its screen down to one, until
//     the view fits beside it;
//   - below it, both centred together;
//   - else the view right of the main window, both from the area's left edge, the
//     main window at its smallest: the part of the view beyond the display is cut off
//     (the window can be moved or made smaller, it scales), and Inside is false.
// The two windows never overlap, frames included.
ViewPlace PlaceView(const WindowRect& usable, const WindowRect& main, const WindowFrame& frame,
                    int mainW0, int mainH0, int viewW, int viewH);

// A size the view's canvas may take, pixels (one of its layouts).
struct ViewSize {
  int W = 0, H = 0;
};
// Which of `sizes`, the one preferred first, the view takes: the first that PlaceView
// places on the display (beside or below the program's window, at a whole multiple of
// at least 1); the first of them when none fits.  0 for an empty list.
int ChooseViewSize(const WindowRect& usable, const WindowRect& main, const WindowFrame& frame,
                   int mainW0, int mainH0, std::span<const ViewSize> sizes);

}  // namespace idealgas
