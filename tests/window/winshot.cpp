// winshot: what an X window shows, taken from the X server, for the window tests.
//
//   winshot WINDOW-ID --compare CANVAS.png [--fill] [--keep DIR]
//       The window must show the 640 x 480 picture at the largest whole scale
//       that fits it, centred on black; with --fill as the largest 4:3 rectangle
//       that fits, centred, each of its pixels the colour of the canvas pixel
//       under its centre (nearest, no blend).  Prints "WxH shown at X,Y as
//       DWxDH: N pixels differ" and ends with status 0 only when N is 0; with
//       --keep it then also writes DIR/window.png (the whole window) for a look
//       at what was shown.
//   winshot WINDOW-ID --save OUT.png
//       Writes the whole window as an RGB picture.
//
// Status 2 for a wrong call, a window that cannot be read or a picture that
// cannot be read or written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "screen/Canvas.h"
#include "desktop/Png.h"

using namespace idealgas;

namespace {

struct Picture {
  int W = 0, H = 0;
  std::vector<uint32_t> Rgb;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return Rgb[size_t(y) * W + x]; }
};

int Shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

// An X error (a window gone or not viewable) is a failure to read, not a
// difference: the request that failed returns nothing, instead of Xlib's own
// handler ending the program with status 1.
int PassXError(Display*, XErrorEvent*) { return 0; }

// The window's contents as the server holds them (it must lie wholly on the screen).
bool Grab(const char* id, Picture& out) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "winshot: cannot open the display\n");
    return false;
  }
  XSetErrorHandler(PassXError);
  Window win = std::strtoul(id, nullptr, 0);
  XWindowAttributes attr;
  XImage* img = nullptr;
  if (XGetWindowAttributes(dpy, win, &attr))
    img = XGetImage(dpy, win, 0, 0, attr.width, attr.height, AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "winshot: cannot read window %s\n", id);
    XCloseDisplay(dpy);
    return false;
  }
  out.W = attr.width;
  out.H = attr.height;
  out.Rgb.resize(size_t(out.W) * out.H);
  int rs = Shift(img->red_mask), gs = Shift(img->green_mask), bs = Shift(img->blue_mask);
  for (int y = 0; y < out.H; ++y)
    for (int x = 0; x < out.W; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      uint32_t r = (p & img->red_mask) >> rs, g = (p & img->green_mask) >> gs,
               b = (p & img->blue_mask) >> bs;
      out.Rgb[size_t(y) * out.W + x] = (r << 16) | (g << 8) | b;
    }
  XDestroyImage(img);
  XCloseDisplay(dpy);
  return true;
}

bool SaveRgb(const Picture& pic, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, pic.W, pic.H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(pic.W) * 3);
  for (int y = 0; y < pic.H; ++y) {
    for (int x = 0; x < pic.W; ++x) {
      uint32_t c = pic.At(x, y);
      row[3 * x] = uint8_t(c >> 16), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

struct Shown {
  int X, Y, W, H;
};

// Where the canvas should be: the largest whole scale that fits, or (fill) the
// largest rectangle of its shape, centred.
Shown Expected(const Picture& pic, bool fill) {
  int w = 0, h = 0;
  if (fill && pic.W * ScreenHeight <= pic.H * ScreenWidth) {
    w = pic.W, h = pic.W * ScreenHeight / ScreenWidth;
  } else if (fill) {
    w = pic.H * ScreenWidth / ScreenHeight, h = pic.H;
  } else {
    int scale = std::min(pic.W / ScreenWidth, pic.H / ScreenHeight);
    w = ScreenWidth * scale, h = ScreenHeight * scale;
  }
  return {(pic.W - w) / 2, (pic.H - h) / 2, w, h};
}

// The canvas pixels (one, or two) along an axis of n canvas pixels shown in `size`
// window pixels under the centre of window pixel d, at (d + 1/2) * n / size: a
// centre within a fiftieth of a canvas pixel of the line between two (only at a
// scale that is not whole) may be drawn with either, as renderers round differently
// there (SDL's software renderer steps in fixed point).
void Under(int d, int n, int size, int& first, int& last) {
  const double u = (d + 0.5) * n / size, slack = 0.02;
  first = std::max(0, int(std::floor(u - slack)));
  last = std::min(n - 1, int(std::floor(u + slack)));
}

// Pixels of the window that differ from the canvas shown in `at` on black, each
// pixel there the canvas pixel under its centre.
long Differences(const Picture& pic, const Canvas& cv, const Shown& at) {
  if (at.W < ScreenWidth || at.H < ScreenHeight) return long(pic.W) * pic.H;
  long differ = 0;
  for (int y = 0; y < pic.H; ++y)
    for (int x = 0; x < pic.W; ++x) {
      int dx = x - at.X, dy = y - at.Y;
      if (dx < 0 || dy < 0 || dx >= at.W || dy >= at.H) {
        differ += pic.At(x, y) != 0;
        continue;
      }
      int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      Under(dx, ScreenWidth, at.W, x0, x1);
      Under(dy, ScreenHeight, at.H, y0, y1);
      bool same = false;
      for (int cy = y0; cy <= y1 && !same; ++cy)
        for (int cx = x0; cx <= x1 && !same; ++cx)
          same = pic.At(x, y) == Palette[cv.At(cx, cy) & 15];
      differ += !same;
    }
  return differ;
}

int Usage() {
  std::fprintf(stderr, "usage: winshot WINDOW-ID --compare CANVAS.png [--fill] [--keep DIR]\n"
                       "       winshot WINDOW-ID --save OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string mode = argv[2], file = argv[3], keep;
  bool fill = false;
  int next = 4;
  if (mode == "--compare" && next < argc && std::string(argv[next]) == "--fill")
    fill = true, ++next;
  if (mode == "--compare" && next + 1 < argc && std::string(argv[next]) == "--keep")
    keep = argv[next + 1], next += 2;
  if (next != argc || (mode != "--compare" && mode != "--save")) return Usage();

  Picture pic;
  if (!Grab(argv[1], pic)) return 2;
  if (mode == "--save") {
    if (SaveRgb(pic, file)) return 0;
    std::fprintf(stderr, "winshot: cannot write %s\n", file.c_str());
    return 2;
  }
  auto cv = std::make_unique<Canvas>();
  std::string error;
  if (!ReadPng(file, *cv, error)) {
    std::fprintf(stderr, "winshot: %s\n", error.c_str());
    return 2;
  }
  const Shown at = Expected(pic, fill);
  long differ = Differences(pic, *cv, at);
  std::printf("%dx%d shown at %d,%d as %dx%d: %ld pixels differ\n", pic.W, pic.H, at.X, at.Y, at.W,
              at.H, differ);
  if (differ != 0 && !keep.empty() && !SaveRgb(pic, keep + "/window.png")) {
    std::fprintf(stderr, "winshot: cannot write %s/window.png\n", keep.c_str());
    return 2;
  }
  return differ == 0 ? 0 : 1;
}
