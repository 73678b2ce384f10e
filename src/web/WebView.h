// The box view in the web page (the link's box=1): a second canvas beside the
// program's, with a close button.  The page (page.js) collects the view's keys, its
// pointers' presses (a mouse's left button, a finger, a pen: clicks at the canvas's
// pixels) and drags while the program computes; keys typed in the view that are none
// of its own go to the page's keyboard as if typed on the program's canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/RgbCanvas.h"
#include "screen/ViewPort.h"
#include "web/WebKeyboard.h"

namespace idealgas {

class WebViewPort final : public ViewPort {
 public:
  // A cursor key turns the box by this much (rad, 5 degrees); page.js turns it by pi
  // for a drag across the whole width or height of the view.
  static constexpr double KeyTurn = 3.14159265358979323846 / 36;

  // A view of width x height pixels (the box view's size), shown at once; kb: the
  // page's keyboard, whose wait for the browser the view's Wait shares.
  WebViewPort(int width, int height, WebKeyboard& kb);

  RgbCanvas& Canvas() override { return Cv; }
  bool Open() override;
  void Present() override;
  ViewCommands TakeCommands() override;
  double Now() override;
  void Wait(double maxSeconds) override;
  void Paced(const ViewPacing& p) override { Shown = p; }
  void Experimented(const ViewExperiments& e) override;

  // The inputs taken from the page at most at once; the rest wait for the next take.
  static constexpr int MaxInputs = 64;

  // The pacing last shown.
  const ViewPacing& Pacing() const { return Shown; }

 private:
  RgbCanvas Cv;
  std::vector<uint32_t> Rgba;  // the picture last presented, as the page's canvas takes it
  WebKeyboard& Kb;
  ViewPacing Shown;
};

}  // namespace idealgas
