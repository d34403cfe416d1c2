// The X11 backend on libX11 alone: one X window per top level, its pixels pushed from the
// top level's buffer with XPutImage (after a paint, and on Expose). Every Xlib call here is
// made under the solar mutex: the toolkit's calls hold it, and the main loop holds it
// while it reads the connection; it only polls the connection's descriptor without it.
#include <vcl/imagefile.hxx>
#include <vcl/svapp.hxx>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windowimpl.hxx"

#include <vcl/xlib.hxx>

namespace vcl::detail {

namespace {

// MakeX11Backend opens the display, accepts it only if its pixel format matches the toolkit's
// buffers, and returns a backend that shares the connection with each frame it creates. A frame
// enters its window in the connection's map and leaves it on destruction; Dispatch drains the
// event queue, finds the frame in that map and passes the event on through WindowAccess. Pixels
// travel the other way, from the frame's surface through Present to the server. The error handler
// returns 0 so that a protocol error doesn't end the process, as Xlib's default handler would.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The display connection; each frame keeps it open while it lives.
struct Connection {
  Display* display = nullptr;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  XWindow root = 0;
  Atom protocols = 0, deleteWindow = 0, wmState = 0, netWmName = 0, netWmIcon = 0, utf8 = 0;
  Atom netWmState = 0, netWmStateFullScreen = 0;
  // Pointers that own nothing: X11Frame's constructor adds the entry and its destructor erases it,
  // so an event still queued for a destroyed window finds no frame.
  std::map<XWindow, Frame*> frames;
  // Runs when the backend and the last frame have let go, and also on MakeX11Backend's early
  // returns; the display is null if it could not be opened.
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

std::string Utf8(const String& text) { return ByteString(text, RTL_TEXTENCODING_UTF8).str(); }

using IconFunction = void (*)(char***, char***, char***, char***);

// _NET_WM_ICON: width, height and ARGB pixels of each picture of vcl_customIcon<N>.
std::vector<unsigned long> IconProperty(sal_uInt16 icon) {
  // Xlib takes 32-bit property data as an array of long, even where long has 64 bits, hence
  // unsigned long and not a 32-bit type.
  std::vector<unsigned long> data;
  const std::string name = "vcl_customIcon" + std::to_string(icon);
  // Searches the symbols of the objects already loaded. Without such a function the result is
  // empty and Show sets no icon property.
  auto function = reinterpret_cast<IconFunction>(::dlsym(RTLD_DEFAULT, name.c_str()));
  if (!function) return data;
  char** xpm[4] = {};
  function(&xpm[0], &xpm[1], &xpm[2], &xpm[3]);
  for (char** lines : xpm) {
    Bitmap bitmap, mask;
    // A picture that is absent or can't be read is skipped; the others still go into the property.
    if (!lines || !vcl::ReadXpm(lines, bitmap, &mask)) continue;
    const Size size = bitmap.GetSizePixel();
    data.push_back(unsigned(size.Width()));
    data.push_back(unsigned(size.Height()));
    for (long y = 0; y < size.Height(); ++y) {
      for (long x = 0; x < size.Width(); ++x) {
        // ReadXpm fills the mask only if some pixel is transparent, and marks those white. An
        // opaque pixel with colour 0xFF0000 becomes 0xFFFF0000, a transparent one 0.
        const bool clear = !mask.IsEmpty() && mask.GetPixel(x, y) == COL_WHITE;
        data.push_back(clear ? 0 : 0xFF000000ul | bitmap.GetPixel(x, y).GetColor());
      }
    }
  }
  return data;
}

class X11Frame : public NativeFrame {
 public:
  X11Frame(std::shared_ptr<Connection> connection, Frame& frame) : c_(std::move(connection)), frame_(frame) {
    XSetWindowAttributes attributes{};
    // With no background the server leaves exposed areas alone until Present draws them, so they
    // don't flash in another colour first.
    attributes.background_pixmap = None;
    // Without a window manager nothing else frames a dialog over its parent.
    attributes.border_pixel = 0x8C8983;
    const unsigned border = frame.owner ? 1 : 0;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
                            PropertyChangeMask | FocusChangeMask;
    // The window starts unmapped at 1 by 1, since X refuses a zero size; SetPosSize and Show do
    // the rest.
    window_ = XCreateWindow(c_->display, c_->root, 0, 0, 1, 1, border, c_->depth, InputOutput, c_->visual,
                            CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    gc_ = XCreateGC(c_->display, window_, 0, nullptr);
    c_->frames[window_] = &frame;
    // Asks the window manager to send a message for the close box, which Handle turns into
    // WindowAccess::Close, instead of cutting the client's connection.
    XSetWMProtocols(c_->display, window_, &c_->deleteWindow, 1);
    const std::string appName = Utf8(Application::GetAppName());
    std::string resName = appName.empty() ? "suite" : appName;
    XClassHint hint{resName.data(), resName.data()};
    XSetClassHint(c_->display, window_, &hint);
    if (frame.owner) {
      // The owner's frame may have no native window yet; then no transient hint is set.
      if (Frame* owner = WindowAccess::GetFrame(*frame.owner); owner && owner->native) {
        XSetTransientForHint(c_->display, window_, XWindow(owner->native->Handle()));
      }
    }
  }

  // The image goes first, without its borrowed pixels. The connection is released only after this
  // body, so the display is still open for these calls.
  ~X11Frame() override {
    DropImage();
    c_->frames.erase(window_);
    XFreeGC(c_->display, gc_);
    XDestroyWindow(c_->display, window_);
    XFlush(c_->display);
  }

  void SetTitle(const String& title) override {
    const std::string text = Utf8(title);
    XChangeProperty(c_->display, window_, c_->netWmName, c_->utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    int(text.size()));
    // WM_NAME in Latin-1, for window managers without the UTF-8 name.
    const std::string latin = ByteString(title, RTL_TEXTENCODING_ISO_8859_1).str();
    XStoreName(c_->display, window_, latin.c_str());
  }

  void SetPosSize(const Point& pos, const Size& size) override {
    // X rejects a width or height of 0, so an empty size becomes 1 by 1.
    const unsigned w = unsigned(std::max(size.Width(), 1L)), h = unsigned(std::max(size.Height(), 1L));
    XMoveResizeWindow(c_->display, window_, int(pos.X()), int(pos.Y()), w, h);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | USSize;
    hints->x = int(pos.X()), hints->y = int(pos.Y()), hints->width = int(w), hints->height = int(h);
    // Equal minimum and maximum sizes tell the window manager that the user can't resize this
    // window. They are set anew on each call, so the program itself still can.
    if (!(frame_.top->GetStyle() & WB_SIZEABLE)) {
      hints->flags |= PMinSize | PMaxSize;
      hints->min_width = hints->max_width = int(w);
      hints->min_height = hints->max_height = int(h);
    }
    XSetWMNormalHints(c_->display, window_, hints);
    XFree(hints);
  }

  void Show(bool visible) override {
    if (visible) {
      // The icon is looked up at the first Show only, and the flag is set before the lookup, so a
      // missing icon isn't searched for again.
      if (!iconSet_) {
        iconSet_ = true;
        std::vector<unsigned long> icon = IconProperty(frame_.icon);
        if (!icon.empty()) {
          XChangeProperty(c_->display, window_, c_->netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
        }
      }
      XMapRaised(c_->display, window_);
    } else {
      XUnmapWindow(c_->display, window_);
    }
    XFlush(c_->display);
  }

  void Present(const Region& area) override {
    const Surface& surface = frame_.surface;
    if (surface.pixels.empty()) return;
    // The image wraps the surface's buffer without copying it. It is reused only while size and
    // address both match, because a reallocated buffer would leave it pointing at freed memory.
    if (!image_ || image_->width != surface.width || image_->height != surface.height ||
        image_->data != reinterpret_cast<const char*>(surface.pixels.data())) {
      DropImage();
      image_ = XCreateImage(c_->display, c_->visual, unsigned(c_->depth), ZPixmap, 0,
                            reinterpret_cast<char*>(const_cast<std::uint32_t*>(surface.pixels.data())), unsigned(surface.width),
                            unsigned(surface.height), 32, int(surface.width * 4));
      if (!image_) return;
      image_->byte_order = LSBFirst;  // the buffer holds 0x00RRGGBB words in the machine's order
    }
    for (const Rectangle& r : area.GetRects()) {
      // Keeps XPutImage inside the buffer. On a surface 200 wide, an area starting at 150 and 100
      // wide is cut to the 50 columns from 150 on. Source and target positions are the same.
      const Rectangle part = r.GetIntersection(surface.Bounds());
      if (part.IsEmpty()) continue;
      XPutImage(c_->display, window_, gc_, image_, int(part.Left()), int(part.Top()), int(part.Left()), int(part.Top()),
                unsigned(part.GetWidth()), unsigned(part.GetHeight()));
    }
    XFlush(c_->display);
  }

  void ToTop() override {
    XRaiseWindow(c_->display, window_);
    XFlush(c_->display);
  }

  // The state property for a window not yet mapped; the request to the root window for a
  // window manager that manages it already.
  void SetFullScreen(bool fullScreen) override {
    if (fullScreen) {
      XChangeProperty(c_->display, window_, c_->netWmState, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&c_->netWmStateFullScreen), 1);
    } else {
      XDeleteProperty(c_->display, window_, c_->netWmState);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = c_->netWmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = long(c_->netWmStateFullScreen);
    // Window managers select these substructure events on the root window, which is how the
    // request reaches them although it names this window.
    XSendEvent(c_->display, c_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(c_->display);
  }

  unsigned long Handle() const override { return window_; }

 private:
  // XDestroyImage would free the pixel data along with the structure, so the pointer is cleared
  // first. Calling this without an image does nothing.
  void DropImage() {
    if (!image_) return;
    image_->data = nullptr;  // the buffer is the frame's
    XDestroyImage(image_);
    image_ = nullptr;
  }

  std::shared_ptr<Connection> c_;
  // Held by reference, as in the connection's map: the Frame must outlive this object.
  Frame& frame_;
  XWindow window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  bool iconSet_ = false;
};

// Returns 0 for a key without a code of its own; the KeyPress case then relies on the character
// alone. Shift+Tab usually arrives as XK_ISO_Left_Tab and gives KEY_TAB too, with Shift reported
// in the modifiers.
unsigned short KeyCodeOf(KeySym sym) {
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter: return KEY_RETURN;
    case XK_Escape: return KEY_ESCAPE;
    case XK_Tab:
    case XK_ISO_Left_Tab: return KEY_TAB;
    case XK_BackSpace: return KEY_BACKSPACE;
    case XK_space: return KEY_SPACE;
    case XK_Delete: return KEY_DELETE;
    case XK_Left: return KEY_LEFT;
    case XK_Right: return KEY_RIGHT;
    case XK_Up: return KEY_UP;
    case XK_Down: return KEY_DOWN;
    case XK_Home: return KEY_HOME;
    case XK_End: return KEY_END;
    default: return 0;
  }
}

class X11Backend : public Backend {
 public:
  explicit X11Backend(std::shared_ptr<Connection> connection) : c_(std::move(connection)) {}

  bool IsHeadless() const override { return false; }
  std::unique_ptr<NativeFrame> CreateFrame(Frame& frame) override { return std::make_unique<X11Frame>(c_, frame); }
  int ConnectionFd() const override { return ConnectionNumber(c_->display); }
  // Waits until the server has processed all requests sent so far; False keeps the events already
  // queued.
  void Sync() override { XSync(c_->display, False); }
  // A depth of 32 still has only 24 bits of colour, so it reports 1 << 24 as well.
  unsigned long ColorCount() const override { return c_->depth >= 24 ? 1ul << 24 : 1ul << c_->depth; }

  bool Dispatch() override {
    bool any = false;
    // XPending sends buffered requests and reads what has arrived without waiting, so XNextEvent
    // doesn't block here. Events that come in while one is handled are taken in the same run.
    while (XPending(c_->display)) {
      XEvent event;
      XNextEvent(c_->display, &event);
      Handle(event);
      any = true;
    }
    return any;
  }

 private:
  void Handle(XEvent& event) {
    // Looked up afresh for each event, since handling an earlier one may have removed the frame.
    // For the same reason nothing below touches the frame after its WindowAccess call.
    auto found = c_->frames.find(event.xany.window);
    if (found == c_->frames.end()) return;
    Frame& frame = *found->second;
    switch (event.type) {
      case Expose:
        WindowAccess::Exposed(frame, Rectangle(Point(event.xexpose.x, event.xexpose.y), Size(event.xexpose.width, event.xexpose.height)));
        break;
      case ClientMessage:
        if (event.xclient.message_type == c_->protocols && Atom(event.xclient.data.l[0]) == c_->deleteWindow) WindowAccess::Close(frame);
        break;
      case KeyPress: {
        char text[16] = {};
        KeySym sym = NoSymbol;
        // XLookupString writes no terminator; the result is its length, and one byte of the zeroed
        // array stays free.
        const int length = XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr);
        unsigned short modifiers = 0;
        if (event.xkey.state & ShiftMask) modifiers |= KEY_SHIFT;
        if (event.xkey.state & ControlMask) modifiers |= KEY_CONTROL;
        if (event.xkey.state & Mod1Mask) modifiers |= KEY_ALT;
        const unsigned short code = KeyCodeOf(sym);
        // XLookupString gives Latin-1 text.
        const sal_Unicode c = length == 1 ? sal_Unicode(static_cast<unsigned char>(text[0])) : 0;
        // Return, Tab and Escape also yield control characters, which are dropped so that they
        // don't count as typed text. The letter a has code 0 and its character, Space has both,
        // and Shift alone has neither and isn't dispatched.
        if (code || c) WindowAccess::DispatchKey(frame, KeyEvent(code == KEY_RETURN || code == KEY_TAB || code == KEY_ESCAPE ? 0 : c, KeyStroke(code, modifiers)));
        break;
      }
      case ButtonPress:
      case ButtonRelease: {
        // Other buttons, such as 4 and 5 that X uses for the wheel, give 0 and are ignored.
        const unsigned short buttons = event.xbutton.button == Button1 ? MOUSE_LEFT : event.xbutton.button == Button3 ? MOUSE_RIGHT : 0;
        if (buttons) WindowAccess::DispatchMouse(frame, Point(event.xbutton.x, event.xbutton.y), event.type == ButtonPress, buttons);
        break;
      }
      case ConfigureNotify:
        WindowAccess::SetScreenPos(frame, Point(event.xconfigure.x, event.xconfigure.y));
        break;
      case PropertyNotify:
        // Every property change on the window arrives here, including those made by SetTitle and
        // Show; only WM_STATE matters.
        if (event.xproperty.atom == c_->wmState) ReadState(frame, event.xproperty.window);
        break;
      default:
        break;
    }
  }

  // WM_STATE's first word: 3 is the iconic (minimized) state.
  void ReadState(Frame& frame, XWindow window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool minimized = false;
    // If the property is missing or has another type, the call can succeed with no items, so the
    // count is checked too and the frame then counts as not minimized.
    if (XGetWindowProperty(c_->display, window, c_->wmState, 0, 2, False, c_->wmState, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 1) {
      // Items of format 32 are returned as longs, whatever the size of long.
      minimized = reinterpret_cast<unsigned long*>(data)[0] == IconicState;
    }
    if (data) XFree(data);
    WindowAccess::SetMinimized(frame, minimized);
  }

  std::shared_ptr<Connection> c_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
  // Has to come before any other Xlib call in the process to make Xlib's locking work.
  XInitThreads();
  auto c = std::make_shared<Connection>();
  c->display = XOpenDisplay(nullptr);
  // On this and the later null returns no backend exists; dropping the connection closes the
  // display if it was opened.
  if (!c->display) return nullptr;
  c->screen = DefaultScreen(c->display);
  c->visual = DefaultVisual(c->display, c->screen);
  c->depth = DefaultDepth(c->display, c->screen);
  c->root = RootWindow(c->display, c->screen);
  // The buffers are 0x00RRGGBB words: only a true-colour visual of those masks shows them.
  if ((c->depth != 24 && c->depth != 32) || c->visual->red_mask != 0xFF0000 || c->visual->green_mask != 0xFF00 ||
      c->visual->blue_mask != 0xFF) {
    return nullptr;
  }
  int formats = 0;
  bool fits = false;
  if (XPixmapFormatValues* list = XListPixmapFormats(c->display, &formats)) {
    for (int i = 0; i < formats; ++i) {
      // A depth of 24 may be stored in 24 or 32 bits per pixel. Present passes rows of width * 4
      // bytes, so only 32 fits.
      if (list[i].depth == c->depth && list[i].bits_per_pixel == 32) fits = true;
    }
    XFree(list);
  }
  if (!fits) return nullptr;
  // The handler applies to the whole process, so it is installed only once the display has been
  // accepted.
  XSetErrorHandler(IgnoreErrors);
  // False creates an atom the server doesn't know yet, so none of these is 0 merely because no
  // window manager has used the name.
  c->protocols = XInternAtom(c->display, "WM_PROTOCOLS", False);
  c->deleteWindow = XInternAtom(c->display, "WM_DELETE_WINDOW", False);
  c->wmState = XInternAtom(c->display, "WM_STATE", False);
  c->netWmName = XInternAtom(c->display, "_NET_WM_NAME", False);
  c->netWmIcon = XInternAtom(c->display, "_NET_WM_ICON", False);
  c->utf8 = XInternAtom(c->display, "UTF8_STRING", False);
  c->netWmState = XInternAtom(c->display, "_NET_WM_STATE", False);
  c->netWmStateFullScreen = XInternAtom(c->display, "_NET_WM_STATE_FULLSCREEN", False);
  return std::make_unique<X11Backend>(std::move(c));
}

}  // namespace vcl::detail
