// winshot: what an X window shows, taken from the X server, for the window tests.
//
//   winshot WINDOW-ID --compare CANVAS.png [--keep DIR]
//       The window must show the 640 x 480 picture at the largest whole scale
//       that fits it, centred on black.  Prints "WxH scale S: N pixels differ"
//       and ends with status 0 only when N is 0; with --keep it then also writes
//       DIR/window.png (the whole window) for a look at what was shown.
//   winshot WINDOW-ID --save OUT.png
//       Writes the whole window as an RGB picture.
//
// Status 2 for a wrong call, a window that cannot be read or a picture that
// cannot be read or written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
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

// Pixels of the window that differ from the canvas shown at the fitting whole
// scale, centred on black.
long Differences(const Picture& pic, const Canvas& cv, int& scale) {
  scale = std::min(pic.W / ScreenWidth, pic.H / ScreenHeight);
  if (scale < 1) return long(pic.W) * pic.H;
  int ox = (pic.W - ScreenWidth * scale) / 2, oy = (pic.H - ScreenHeight * scale) / 2;
  long differ = 0;
  for (int y = 0; y < pic.H; ++y)
    for (int x = 0; x < pic.W; ++x) {
      int cx = x - ox, cy = y - oy;
      bool inside = cx >= 0 && cy >= 0 && cx < ScreenWidth * scale && cy < ScreenHeight * scale;
      uint32_t want = inside ? Palette[cv.At(cx / scale, cy / scale) & 15] : 0;
      differ += pic.At(x, y) != want;
    }
  return differ;
}

int Usage() {
  std::fprintf(stderr, "usage: winshot WINDOW-ID --compare CANVAS.png [--keep DIR]\n"
                       "       winshot WINDOW-ID --save OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string mode = argv[2], file = argv[3], keep;
  if (mode == "--compare" && argc == 6 && std::string(argv[4]) == "--keep")
    keep = argv[5];
  else if (argc != 4 || (mode != "--compare" && mode != "--save"))
    return Usage();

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
  int scale = 0;
  long differ = Differences(pic, *cv, scale);
  std::printf("%dx%d scale %d: %ld pixels differ\n", pic.W, pic.H, scale, differ);
  if (differ != 0 && !keep.empty() && !SaveRgb(pic, keep + "/window.png")) {
    std::fprintf(stderr, "winshot: cannot write %s/window.png\n", keep.c_str());
    return 2;
  }
  return differ == 0 ? 0 : 1;
}
