/*
 * Connects a view canvas to the web page through small JavaScript functions. The constructor sizes
 * the canvas and has the page show a view of that size. After that, Present hands over the pixels
 * and TakeCommands collects the input gathered by the page, while waiting goes through the
 * keyboard object.
 */
#include "platform/WebView.h"

#include <emscripten.h>

namespace idealgas {

namespace {

// The page's side (page.js, window.idealgasPage.view).
EM_JS(void, PageViewShow, (int width, int height), {
  window.idealgasPage.view.show(width, height);
});
EM_JS(int, PageViewOpen, (), {
  return window.idealgasPage.view.open ? 1 : 0;
});
EM_JS(void, PageViewPresent, (const uint32_t* pixels, int width, int height), {
  window.idealgasPage.view.present(pixels, width, height);
});
// The view's input since the last call: counts[0..2] = pause toggles, steps, pace
// steps; turns[0..1] = yaw, pitch in units of KeyTurn.
EM_JS(void, PageViewTake, (int* counts, double* turns), {
  const t = window.idealgasPage.view.take();
  HEAP32[counts >> 2] = t[0];
  HEAP32[(counts >> 2) + 1] = t[1];
  HEAP32[(counts >> 2) + 2] = t[2];
  HEAPF64[turns >> 3] = t[3];
  HEAPF64[(turns >> 3) + 1] = t[4];
});

}  // namespace

WebViewPort::WebViewPort(int width, int height, WebKeyboard& kb) : Kb(kb) {
  Cv.Resize(width, height);
  PageViewShow(width, height);
}

bool WebViewPort::Open() { return PageViewOpen() != 0; }

void WebViewPort::Present() {
  // An empty canvas is not passed to the page.
  if (Cv.Width > 0 && Cv.Height > 0) PageViewPresent(Cv.Pixels.data(), Cv.Width, Cv.Height);
}

ViewCommands WebViewPort::TakeCommands() {
  int counts[3] = {0, 0, 0};
  double turns[2] = {0, 0};
  // The page writes into these two arrays through the heap views, indexing by address: shifted by
  // 2 for 4-byte ints, by 3 for 8-byte doubles.
  PageViewTake(counts, turns);
  ViewCommands c;
  c.PauseToggles = counts[0];
  c.Steps = counts[1];
  c.PaceSteps = counts[2];
  c.Yaw = turns[0] * KeyTurn;
  c.Pitch = turns[1] * KeyTurn;
  return c;
}

// emscripten_get_now counts milliseconds, so 1500 becomes 1.5 seconds.
double WebViewPort::Now() { return emscripten_get_now() / 1000; }

void WebViewPort::Wait(double maxSeconds) { Kb.WaitForInput(maxSeconds); }

}  // namespace idealgas
