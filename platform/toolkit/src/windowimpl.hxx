// What the windows, the dialogs and the display backends share inside the toolkit.
#pragma once

#include <memory>
#include <vector>

#include <vcl/window.hxx>

#include "surface.hxx"

namespace vcl::detail {

// A top level as the display shows it; the headless backend's does nothing.
class NativeFrame {
 public:
  virtual ~NativeFrame() = default;
  virtual void SetTitle(const String& title) = 0;
  virtual void SetPosSize(const Point& pos, const Size& size) = 0;
  virtual void Show(bool visible) = 0;
  // Shows these pixels of the buffer (buffer coordinates).
  virtual void Present(const Region& area) = 0;
  virtual void ToTop() = 0;
  virtual void SetFullScreen(bool) {}
  // The X window, for tests; 0 headless.
  virtual unsigned long Handle() const { return 0; }
};

struct Frame {
  Window* top = nullptr;
  Window* owner = nullptr;  // the window a dialog belongs to (transient for it)
  Surface surface;
  Region dirty;             // drawn but not yet shown
  bool paintPending = false;
  bool minimized = false;
  sal_uInt16 icon = 1;
  Window* focus = nullptr;
  std::unique_ptr<NativeFrame> native;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsHeadless() const = 0;
  virtual std::unique_ptr<NativeFrame> CreateFrame(Frame& frame) = 0;
  // The connection's descriptor the main loop polls; -1 for none.
  virtual int ConnectionFd() const { return -1; }
  // Handles the input that has arrived (under the solar mutex); true when there was any.
  virtual bool Dispatch() { return false; }
  // Waits until the display has done everything asked of it.
  virtual void Sync() {}
  // How many colours the display shows; the buffers hold 24-bit colour.
  virtual unsigned long ColorCount() const { return 1ul << 24; }
};

Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when no display can be opened (or the visual is not one we draw for).
std::unique_ptr<Backend> MakeX11Backend();
// The environment asks for windows without a display.
bool HeadlessByEnvironment();
// The colour count windows report in place of the backend's (tests); 0 for the backend's.
void SetColorCountOverride(unsigned long count);
unsigned long ColorCount();

// Fades take `percent` of their time (tests).
void SetFadeTimeScale(long percent);
long FadeTimeScale();

// The font a device draws with: the application font's family and height where `font` has
// none.
Font EffectiveFont(const OutputDevice& device, const Font& font);
// Every window hears that the fonts changed.
void FontsChanged();
// Application::SetSettings: each window takes the changed parts and hears of it.
void SettingsChanged(const ToolkitSettings& settings, unsigned long flags);
// Paints what is invalid in every top level and shows what changed; true when it did any.
bool PaintAll();
std::vector<Window*> TopWindows();

// The toolkit's ways into a window that the public interface keeps closed.
class WindowAccess {
 public:
  static Frame* GetFrame(const Window& w) { return w.frame_; }
  static const std::vector<Window*>& Children(const Window& w) { return w.children_; }
  static Rectangle FrameRect(const Window& w);  // buffer coordinates
  // Where the window shows: its rectangle within its parents', less the later siblings that
  // cover it (and its children, with WB_CLIPCHILDREN).
  static Region VisibleRegion(const Window& w);
  // Marks `area` (buffer coordinates) invalid in `w` and every child over it.
  static void InvalidateArea(Window& w, const Rectangle& area);
  static void PaintTree(Window& w);
  static void Orphan(Window& w);
  static bool IsLive(const Window* w);
  static void DispatchKey(Frame& frame, const KeyEvent& event);
  static void DispatchMouse(Frame& frame, const Point& pos, bool down, unsigned short buttons);
  static void Close(Frame& frame);
  static void Exposed(Frame& frame, const Rectangle& area);
  static void SetMinimized(Frame& frame, bool minimized);
  static void SetScreenPos(Frame& frame, const Point& pos);
};

}  // namespace vcl::detail
