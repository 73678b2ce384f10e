// wmclose WINDOW-ID: asks a window to close the way a window manager's close
// button does, with the WM_DELETE_WINDOW message of the ICCCM.  Fails when the
// window does not take part in that protocol (it could then only be destroyed).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wmclose WINDOW-ID\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "wmclose: cannot open the display\n");
    return 2;
  }
  Window win = std::strtoul(argv[1], nullptr, 0);
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  Atom* list = nullptr;
  int count = 0;
  bool takesPart = false;
  if (XGetWMProtocols(dpy, win, &list, &count)) {
    for (int i = 0; i < count; ++i) takesPart = takesPart || list[i] == del;
    XFree(list);
  }
  if (!takesPart) {
    std::fprintf(stderr, "wmclose: window %s does not accept WM_DELETE_WINDOW\n", argv[1]);
    return 1;
  }
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(del);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return 0;
}
