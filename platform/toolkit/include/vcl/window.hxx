// Windows: a tree whose roots are the top-level windows (work windows and dialogs). Each
// top level owns the pixel buffer it and its children draw into; a child is a rectangle of
// its parent's buffer, drawn only where it is visible and not covered by a later sibling
// (nor, with WB_CLIPCHILDREN, by its own children). What Invalidate marks is painted again
// (background, then Paint) when the main loop is idle or on Update; a display backend then
// shows the changed pixels.
//
// The code that creates a window deletes it; a window's destructor detaches the children
// still left, which stay hidden. Every call is made under the solar mutex.
#pragma once

#include <cstdint>
#include <vector>

#include <tools/resmgr.hxx>
#include <tools/string.hxx>
#include <vcl/event.hxx>
#include <vcl/outdev.hxx>

typedef std::int64_t WinBits;

inline constexpr WinBits WB_CLIPCHILDREN = 0x00000001;
inline constexpr WinBits WB_BORDER = 0x00000002;
inline constexpr WinBits WB_TABSTOP = 0x00000004;
inline constexpr WinBits WB_NOTABSTOP = 0x00000008;
inline constexpr WinBits WB_DIALOGLOOK = 0x00000040;       // a dialog in the style's dialog colour
inline constexpr WinBits WB_VIEWONLY = 0x00000080;         // a text field that only shows its text
inline constexpr WinBits WB_MOVEABLE = 0x00000100;
inline constexpr WinBits WB_SIZEABLE = 0x00000200;
inline constexpr WinBits WB_CLOSEABLE = 0x00000400;
inline constexpr WinBits WB_APP = 0x00001000;              // the application's main window
inline constexpr WinBits WB_STDWORK = WB_MOVEABLE | WB_SIZEABLE | WB_CLOSEABLE;
inline constexpr WinBits WB_LEFT = 0x00010000;
inline constexpr WinBits WB_CENTER = 0x00020000;
inline constexpr WinBits WB_RIGHT = 0x00040000;
inline constexpr WinBits WB_VCENTER = 0x00080000;
inline constexpr WinBits WB_DEFBUTTON = 0x00100000;        // Return presses it
inline constexpr WinBits WB_PASSWORD = 0x01000000;         // an Edit shows echo characters
inline constexpr WinBits WB_NOBORDER = 0x02000000;

namespace vcl::detail {
struct Frame;
class WindowAccess;
}

struct ResControl;

class Window : public OutputDevice {
 public:
  // A child of `parent`; with no parent, a top level of its own.
  explicit Window(Window* parent, WinBits style = 0);
  ~Window() override;

  Window* GetParent() const { return parent_; }
  sal_uInt16 GetChildCount() const { return sal_uInt16(children_.size()); }
  Window* GetChild(sal_uInt16 index) const { return index < children_.size() ? children_[index] : nullptr; }
  // The top level this window belongs to (itself for one).
  Window* GetTopWindow() const;
  bool IsTopWindow() const { return parent_ == nullptr; }

  WinBits GetStyle() const { return style_; }
  virtual void SetStyle(WinBits style);
  virtual void SetText(const String& text);
  virtual String GetText() const { return text_; }

  // A child's position is in its parent's coordinates; a work window's on the screen (a
  // dialog's: Dialog).
  void SetPosPixel(const Point& p) { SetPosSizePixel(p, size_); }
  virtual Point GetPosPixel() const { return pos_; }
  void SetSizePixel(const Size& s) { SetPosSizePixel(GetPosPixel(), s); }
  Size GetSizePixel() const { return size_; }
  virtual void SetPosSizePixel(const Point& p, const Size& s);
  // Top levels have no frame borders here: the output size is the window's size.
  void SetOutputSizePixel(const Size& s) { SetSizePixel(s); }
  Size GetOutputSizePixel() const override { return size_; }
  Point OutputToScreenPixel(const Point& p) const;

  void Show(bool visible = true);
  void Hide() { Show(false); }
  bool IsVisible() const { return visible_; }
  // Visible with every parent, and the top level shown.
  bool IsReallyVisible() const;
  void Enable(bool enable = true);
  void Disable() { Enable(false); }
  bool IsEnabled() const { return enabled_; }
  void EnableRTL(bool enable = true) { rtl_ = enable; }
  bool IsRTLEnabled() const { return rtl_; }
  // Top levels: minimized as the window manager says (WM_STATE); a child asks its top level.
  bool IsMinimized() const;
  // How many colours the display can show (2 for black and white, 16, 256, 2^24).
  unsigned long GetColorCount() const;

  void Invalidate();
  void Invalidate(const Rectangle& rect);
  void Validate();
  // Paints what is invalid in this window and its children now.
  void Update();
  // Shows what was drawn so far.
  void Flush();
  // Above its siblings (a top level above the other top levels).
  void ToTop();
  void GrabFocus();
  bool HasFocus() const;

  // The background: Erase and every repaint fill with it. Without one, a window shows its
  // parent's (GetDisplayBackground).
  void SetBackground() override;
  void SetBackground(const Color& c) override;
  Color GetDisplayBackground() const;
  // What a control fills behind its own drawing, in place of its parent's background.
  void SetControlBackground() { controlBackgroundSet_ = false, Invalidate(); }
  void SetControlBackground(const Color& c) { controlBackground_ = c, controlBackgroundSet_ = true, Invalidate(); }
  bool IsControlBackground() const { return controlBackgroundSet_; }
  const Color& GetControlBackground() const { return controlBackground_; }
  void Erase() override;

  // Replaces this window's settings (and, with `child`, its children's) and tells it what
  // changed through DataChanged, with the settings it had before.
  void SetSettings(const ToolkitSettings& settings) override { SetSettings(settings, false); }
  void SetSettings(const ToolkitSettings& settings, bool child);

  virtual void Paint(const Rectangle& rect);
  virtual void Resize();
  virtual void Move();
  // The base repaints on a style change.
  virtual void DataChanged(const DataChangedEvent& event);
  // Keys the window does not use go to its parent.
  virtual void KeyInput(const KeyEvent& event);
  virtual void MouseButtonDown(const MouseEvent& event);
  virtual void MouseButtonUp(const MouseEvent& event);
  virtual void GetFocus();
  virtual void LoseFocus();
  // The close box of a top level (WM_DELETE_WINDOW): the base hides it; false keeps it.
  virtual bool Close();
  // The icon a top level shows: the program's function vcl_customIcon<N> (1 for work
  // windows, 500 for dialogs unless set).
  void SetIcon(sal_uInt16 icon);
  sal_uInt16 GetIcon() const;

  // The resources a dialog was built from, for the controls made from its local ids.
  virtual const struct ResDialog* GetResDialog() const { return nullptr; }

 protected:
  struct TopLevelTag {};
  // A top level that belongs to `owner` (a dialog to its parent window).
  Window(Window* owner, WinBits style, TopLevelTag);
  // Takes position, size and text from a control resource: one of `parent`'s dialog with
  // the local id, else the resource file's stand-alone control; shows it.
  void LoadResource(const ResourceId& id, const char* type);
  // The control resource `LoadResource` found, for what a control reads further.
  const ResControl* GetLoadedResource() const;

  vcl::detail::Surface* GetSurface() const override;
  Point GetOrigin() const override;
  Region GetDrawableRegion() const override;
  void Drawn(const Rectangle& rect) override;

 private:
  friend class vcl::detail::WindowAccess;
  void Attach();

  Window* parent_ = nullptr;
  Window* owner_ = nullptr;
  std::vector<Window*> children_;
  vcl::detail::Frame* frame_ = nullptr;  // the top level's, shared by its children
  WinBits style_ = 0;
  String text_;
  Point pos_;
  Size size_;
  bool visible_ = false, enabled_ = true, rtl_ = true, controlBackgroundSet_ = false, painting_ = false;
  Color controlBackground_;
  Region invalid_;      // buffer coordinates
  Region paintRegion_;  // while Paint runs: what it may cover
  std::unique_ptr<ResControl> resource_;
};

// The application's windows: work windows are its main and other top-level windows.
class WorkWindow : public Window {
 public:
  explicit WorkWindow(Window* parent, WinBits style = WB_STDWORK);
  ~WorkWindow() override;
  // Hides the window; for the application's main window (WB_APP) it also ends the main loop.
  bool Close() override;
  // Full-screen mode is asked of the window manager (_NET_WM_STATE_FULLSCREEN); without one
  // the window keeps its size.
  void ShowFullScreenMode(bool fullScreen = true);
  bool IsFullScreenMode() const { return fullScreen_; }

 private:
  bool fullScreen_ = false;
};
