// The start-up check of the X server's font path: a server whose path names a folder that
// has gone away refuses every later font request, so such elements are dropped.
#include "setupapp.hxx"

#include <setup/critical.hxx>

// X11 names its window and font handles Window and Font, as the toolkit names its classes:
// keep X11's under other names in this file.
#define Window XWindow
#define Font XFont
#include <X11/Xlib.h>
#undef Window
#undef Font

#include <cstdio>
#include <vector>

namespace {

bool b_xerror = false;
int (*OldErrorHandler)(Display*, XErrorEvent*) = nullptr;

int NewErrorHandler(Display*, XErrorEvent*) {
  b_xerror = true;
  return 0;
}

}  // namespace

bool check_fontpath(Display* display) {
  b_xerror = false;
  OldErrorHandler = XSetErrorHandler(NewErrorHandler);
  int count = 0;
  char** path = XGetFontPath(display, &count);
  bool dropped = false;
  if (path) {
    XSetFontPath(display, path, count);
    XSync(display, False);
    if (b_xerror) {
      std::vector<char*> kept;
      for (int i = 0; i < count; ++i) {
        kept.push_back(path[i]);
        b_xerror = false;
        XSetFontPath(display, kept.data(), int(kept.size()));
        XSync(display, False);
        if (b_xerror) {
          kept.pop_back();
          dropped = true;
        }
      }
      // Leave the server with the path that worked.
      b_xerror = false;
      XSetFontPath(display, kept.data(), int(kept.size()));
      XSync(display, False);
    }
    XFreeFontPath(path);
  }
  XSetErrorHandler(OldErrorHandler);
  return dropped;
}

namespace setup {

bool check_fontpath() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot connect to X server\n");
    SetupExit(-1);
  }
  bool dropped = ::check_fontpath(display);
  XCloseDisplay(display);
  return dropped;
}

}  // namespace setup
