// What tests of windows on an X server share: their own connection to the server, which
// reads what it shows and sends events as another program would (without the solar mutex),
// and where screenshots go.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <vcl/bitmap.hxx>

#include <vcl/xlib.hxx>

namespace vcl::test {

namespace detail {

// The tests' connections look at windows of other programs, which may go at any moment (a
// please-wait box, a dialog that ends): a request about a window that went is no error of
// the test. Errors on other connections go to the handler there was before.
struct ServerConnections {
  std::mutex lock;
  std::vector<Display*> displays;
  XErrorHandler previous = nullptr;

  static ServerConnections& Get() {
    static ServerConnections connections;
    return connections;
  }
  static int Forgive(Display* display, XErrorEvent* error) {
    ServerConnections& all = Get();
    XErrorHandler previous;
    bool ours;
    {
      std::lock_guard<std::mutex> guard(all.lock);
      ours = std::find(all.displays.begin(), all.displays.end(), display) != all.displays.end();
      previous = all.previous;
    }
    if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) return 0;
    return previous ? previous(display, error) : 0;
  }
  void Add(Display* display) {
    std::lock_guard<std::mutex> guard(lock);
    if (!previous) previous = XSetErrorHandler(&Forgive);
    displays.push_back(display);
  }
  void Remove(Display* display) {
    std::lock_guard<std::mutex> guard(lock);
    displays.erase(std::remove(displays.begin(), displays.end(), display), displays.end());
  }
};

}  // namespace detail

class Server {
 public:
  // The display of DISPLAY, or the one named.
  explicit Server(const char* display = nullptr) : display_(XOpenDisplay(display)) {
    if (display_) detail::ServerConnections::Get().Add(display_);
  }
  ~Server() {
    if (!display_) return;
    // What is still on its way is answered while the connection counts as ours.
    XSync(display_, False);
    detail::ServerConnections::Get().Remove(display_);
    XCloseDisplay(display_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  Display* get() const { return display_; }

  // Whether the server has the window mapped: the toolkit's requests travel on its own
  // connection, so what it created may not have reached the server yet.
  bool Viewable(XWindow window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
  }

  // The mapped top-level windows, bottom first.
  std::vector<XWindow> TopWindows() {
    std::vector<XWindow> windows;
    XWindow root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) && children) {
      for (unsigned i = 0; i < count; ++i)
        if (Viewable(children[i])) windows.push_back(children[i]);
      XFree(children);
    }
    return windows;
  }

  Bitmap Pixels(XWindow window, const Size& size) {
    XSync(display_, False);
    XImage* image = XGetImage(display_, window, 0, 0, unsigned(size.Width()), unsigned(size.Height()), AllPlanes, ZPixmap);
    if (!image) return Bitmap();
    Bitmap picture(size);
    for (long y = 0; y < size.Height(); ++y) {
      for (long x = 0; x < size.Width(); ++x) picture.SetPixel(x, y, Color(ColorData(XGetPixel(image, int(x), int(y)))));
    }
    XDestroyImage(image);
    return picture;
  }

  void SendKey(XWindow window, KeySym sym, unsigned state = 0) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event{};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.time = CurrentTime;
      event.xkey.same_screen = True;
      event.xkey.state = state;
      event.xkey.keycode = XKeysymToKeycode(display_, sym);
      XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display_);
  }

  void Type(XWindow window, const char* text) {
    for (const char* c = text; *c; ++c) SendKey(window, KeySym(static_cast<unsigned char>(*c)));
  }

  std::vector<unsigned long> Property(XWindow window, const char* name, Atom type, int* format = nullptr) {
    Atom actual = 0;
    int f = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False, type, &actual, &f, &count, &after, &data) ==
            Success &&
        data) {
      for (unsigned long i = 0; i < count; ++i) {
        values.push_back(f == 32 ? reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFFul : f == 16 ? reinterpret_cast<unsigned short*>(data)[i] : data[i]);
      }
      XFree(data);
    }
    if (format) *format = f;
    return values;
  }

  // The window's title as _NET_WM_NAME has it (UTF-8).
  std::string Title(XWindow window) {
    const std::vector<unsigned long> name = Property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False));
    return std::string(name.begin(), name.end());
  }

 private:
  Display* display_;
};

// A file for a screenshot: in the folder TOOLKIT_SCREENSHOTS names, else the temporary one.
inline std::string ScreenshotPath(const char* name) {
  const char* folder = std::getenv("TOOLKIT_SCREENSHOTS");
  std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace vcl::test
