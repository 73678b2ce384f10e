#include "desktop/ViewPlace.h"

#include <algorithm>

namespace idealgas {

namespace {

// The largest whole multiple, at least 1, of w x h inside room w x h.
int WholeScale(int roomW, int roomH, int w, int h) {
  return std::max(1, std::min(roomW / w, roomH / h));
}

}  // namespace

ViewPlace PlaceView(const WindowRect& usable, const WindowRect& main, const WindowFrame& frame,
                    int mainW0, int mainH0, int viewW, int viewH) {
  const int fw = frame.Left + frame.Right, fh = frame.Top + frame.Bottom;
  const int innerH = usable.H - fh;  // the height a window's inside may have
  ViewPlace p;
  // Beside: the main window at its present size, then smaller by whole multiples.
  const int mainScale = std::max(1, main.W / mainW0);
  for (int s = mainScale; s >= 1; --s) {
    const int mw = s == mainScale ? main.W : mainW0 * s;
    const int mh = s == mainScale ? main.H : mainH0 * s;
    const int roomW = usable.W - (mw + fw) - fw;
    if (roomW < viewW || innerH < viewH || innerH < mh) continue;
    const int k = WholeScale(roomW, innerH, viewW, viewH);
    const int vw = viewW * k, vh = viewH * k;
    const int left = usable.X + (usable.W - (mw + fw) - (vw + fw)) / 2 + frame.Left;
    const int top = usable.Y + frame.Top, bottom = usable.Y + usable.H - frame.Bottom;
    const int my = std::clamp(main.Y, top, bottom - mh);
    p.Main = {left, my, mw, mh};
    p.View = {left + mw + fw, std::clamp(my, top, bottom - vh), vw, vh};
    return p;
  }
  // Below, the main window at its smallest if need be.
  for (int s = mainScale; s >= 1; --s) {
    const int mw = s == mainScale ? main.W : mainW0 * s;
    const int mh = s == mainScale ? main.H : mainH0 * s;
    const int roomH = usable.H - (mh + fh) - fh;
    if (roomH < viewH || usable.W - fw < std::max(mw, viewW)) continue;
    const int k = WholeScale(usable.W - fw, roomH, viewW, viewH);
    const int vw = viewW * k, vh = viewH * k;
    const int top = usable.Y + (usable.H - (mh + fh) - (vh + fh)) / 2 + frame.Top;
    p.Main = {usable.X + (usable.W - mw) / 2, top, mw, mh};
    p.View = {usable.X + (usable.W - vw) / 2, top + mh + fh, vw, vh};
    return p;
  }
  // No room for both: right of the smallest main window, from the area's top left.
  p.Inside = false;
  p.Main = {usable.X + frame.Left, usable.Y + frame.Top, mainW0, mainH0};
  p.View = {p.Main.X + mainW0 + fw, usable.Y + frame.Top, viewW, viewH};
  return p;
}

int ChooseViewSize(const WindowRect& usable, const WindowRect& main, const WindowFrame& frame,
                   int mainW0, int mainH0, std::span<const ViewSize> sizes) {
  for (size_t k = 0; k < sizes.size(); ++k)
    if (PlaceView(usable, main, frame, mainW0, mainH0, sizes[k].W, sizes[k].H).Inside)
      return int(k);
  return 0;
}

}  // namespace idealgas
