#include "web/WebView.h"

#include <emscripten.h>

#include <bit>

namespace idealgas {

namespace {

// The page's side (page.js, window.idealgasPage.view).
EM_JS(void, PageViewShow, (int width, int height),
      { window.idealgasPage.view.show(width, height); });
EM_JS(int, PageViewOpen, (), { return window.idealgasPage.view.open ? 1 : 0; });
// rgba: width x height pixels as the bytes R, G, B, A, as the page's canvas takes them;
// the page reads them at its next animation frame.
EM_JS(void, PageViewPresent, (const uint8_t* rgba, int width, int height),
      { window.idealgasPage.view.present(rgba, width, height); });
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
  if (Cv.Width <= 0 || Cv.Height <= 0 || !Open()) return;
  // 0xRRGGBB words to the bytes R, G, B, A: the word 0xAABBGGRR in WebAssembly's
  // little-endian memory.  Done here, where it is quickest.
  // Red and blue change places by a turn of the word by 16 bits.
  Rgba.resize(Cv.Pixels.size());
  const uint32_t* from = Cv.Pixels.data();
  uint32_t* to = Rgba.data();
  for (std::size_t i = 0, n = Rgba.size(); i < n; ++i) {
    const uint32_t c = from[i];
    to[i] = std::rotl(c & 0x00FF00FFu, 16) | (c & 0x0000FF00u) | 0xFF000000u;
  }
  PageViewPresent(reinterpret_cast<const uint8_t*>(Rgba.data()), Cv.Width, Cv.Height);
}

ViewCommands WebViewPort::TakeCommands() {
  int counts[3] = {0, 0, 0};
  double turns[2] = {0, 0};
  PageViewTake(counts, turns);
  ViewCommands c;
  c.PauseToggles = counts[0];
  c.Steps = counts[1];
  c.PaceSteps = counts[2];
  c.Yaw = turns[0] * KeyTurn;
  c.Pitch = turns[1] * KeyTurn;
  return c;
}

double WebViewPort::Now() { return emscripten_get_now() / 1000; }

void WebViewPort::Wait(double maxSeconds) { Kb.WaitForInput(maxSeconds); }

}  // namespace idealgas
