// A box view that nobody sees: drawn like any other, presented nowhere.  For the
// benchmark (the view's cost) and the script program (pictures of the view).
#pragma once

#include <chrono>
#include <functional>

#include "screen/ViewPort.h"

namespace idealgas {

class OffscreenView : public ViewPort {
 public:
  // waitForKey: what a wait without limit does (the script's keyboard waits for its next
  // key); none: it returns at once.
  explicit OffscreenView(int width, int height, std::function<void()> waitForKey = {})
      : waitForKey_(std::move(waitForKey)) {
    canvas_.Resize(width, height);
  }
  RgbCanvas& Canvas() override { return canvas_; }
  bool Open() override { return true; }
  void Present() override { ++Presents; }
  ViewCommands TakeCommands() override { return {}; }
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Wait(double maxSeconds) override {
    if (maxSeconds < 0 && waitForKey_) waitForKey_();
  }
  long Presents = 0;

 private:
  RgbCanvas canvas_;
  std::function<void()> waitForKey_;
};

}  // namespace idealgas
