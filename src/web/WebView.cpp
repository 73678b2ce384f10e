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
// The view's input since the last call: counts[0..3] = pause toggles, steps, pace
// steps, colour scale toggles; turns[0..1] = yaw, pitch in units of KeyTurn; inputs: at most `max` of them,
// in the order they came, as (action, x, y) (ViewInput); returns how many.
EM_JS(int, PageViewTake, (int* counts, double* turns, int* inputs, int max), {
  const t = window.idealgasPage.view.take(max);
  HEAP32[counts >> 2] = t[0];
  HEAP32[(counts >> 2) + 1] = t[1];
  HEAP32[(counts >> 2) + 2] = t[2];
  HEAP32[(counts >> 2) + 3] = t[3];
  HEAPF64[turns >> 3] = t[4];
  HEAPF64[(turns >> 3) + 1] = t[5];
  const list = t[6];
  for (let k = 0; k < list.length; ++k) {
    HEAP32[(inputs >> 2) + 3 * k] = list[k][0];
    HEAP32[(inputs >> 2) + 3 * k + 1] = list[k][1];
    HEAP32[(inputs >> 2) + 3 * k + 2] = list[k][2];
  }
  return list.length;
});
EM_JS(void, PageViewExperimented, (int done, int refused), {
  window.idealgasPage.view.done = done;
  window.idealgasPage.view.refused = refused;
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
  int counts[4] = {0, 0, 0, 0};
  double turns[2] = {0, 0};
  int inputs[3 * MaxInputs] = {};
  const int n = PageViewTake(counts, turns, inputs, MaxInputs);
  ViewCommands c;
  c.PauseToggles = counts[0];
  c.Steps = counts[1];
  c.PaceSteps = counts[2];
  c.ScaleToggles = counts[3];
  c.Yaw = turns[0] * KeyTurn;
  c.Pitch = turns[1] * KeyTurn;
  for (int k = 0; k < n; ++k) {
    const int action = inputs[3 * k];
    if (action < 0 || action > int(ViewAction::Pump)) continue;
    c.Inputs.push_back({ViewAction(action), inputs[3 * k + 1], inputs[3 * k + 2]});
  }
  return c;
}

void WebViewPort::Experimented(const ViewExperiments& e) {
  PageViewExperimented(e.Done, e.Refused);
}

double WebViewPort::Now() { return emscripten_get_now() / 1000; }

void WebViewPort::Wait(double maxSeconds) { Kb.WaitForInput(maxSeconds); }

}  // namespace idealgas
