/*
 * Windows form a tree under a top level, which owns a Frame whose surface the whole tree draws
 * into. Invalidate turns window coordinates into buffer coordinates, and InvalidateArea records
 * them down the tree and wakes the scheduler. PaintAll, the idle hook, or a direct Update then
 * runs PaintTree, which paints what is invalid and visible and gathers it in the frame's dirty
 * region for Present. Input enters through DispatchKey and DispatchMouse, which pick a target in
 * the same tree. Handlers may destroy windows, so pointers kept across them are looked up in
 * `live` before use.
 */
#include <vcl/svapp.hxx>
#include <vcl/window.hxx>

#include <algorithm>
#include <functional>
#include <set>

#include "scheduler.hxx"
#include "windowimpl.hxx"

using vcl::detail::Frame;
using vcl::detail::WindowAccess;

namespace {

// Under the solar mutex, as every window call.
std::vector<Frame*> frames;
// Looked up by address alone, so a pointer to a destroyed window can be tested without being
// dereferenced.
std::set<const Window*> live;
Window* appWindow = nullptr;
Window* captured = nullptr;  // the window a mouse button went down in

// Wakes the scheduler once per round: later calls return early until PaintAll clears paintPending.
void Schedule(Frame* frame) {
  if (!frame || frame->paintPending) return;
  frame->paintPending = true;
  Scheduler::Get().Wake();
}

// Visits a window before its children. `each` may destroy children, hence the copied list and the
// live check, but `w` itself must survive it because its children are read afterwards.
void ForEachWindow(Window& w, const std::function<void(Window&)>& each) {
  each(w);
  std::vector<Window*> children = WindowAccess::Children(w);
  for (Window* child : children) {
    if (WindowAccess::IsLive(child)) ForEachWindow(*child, each);
  }
}

// Searches from the last child back, since later siblings lie on top. Hidden and disabled children
// are passed over, so a click on one goes to what lies beneath, in the end `w` itself; the result
// is never null.
Window* Hit(Window& w, const Point& p) {
  const auto& children = WindowAccess::Children(w);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Window* c = *it;
    if (c->IsVisible() && c->IsEnabled() && WindowAccess::FrameRect(*c).IsInside(p)) return Hit(*c, p);
  }
  return &w;
}

}  // namespace

namespace vcl::detail {

bool WindowAccess::IsLive(const Window* w) { return live.count(w) != 0; }

// Sums positions up to but not including the top level, whose pos_ is a screen position. A child
// at (10,5) in a panel at (20,30) starts at (30,35); a top level starts at (0,0).
Rectangle WindowAccess::FrameRect(const Window& w) {
  Point at;
  for (const Window* a = &w; a->parent_; a = a->parent_) at += a->pos_;
  return Rectangle(at, w.size_);
}

Region WindowAccess::VisibleRegion(const Window& w) {
  if (!w.frame_ || !w.IsReallyVisible()) return {};
  Region region(FrameRect(w).GetIntersection(w.frame_->surface.Bounds()));
  for (const Window* a = &w; a->parent_; a = a->parent_) {
    const Window* parent = a->parent_;
    region.Intersect(FrameRect(*parent));
    const auto& siblings = parent->children_;
    // Repeated for each ancestor, because a later sibling of the parent can cover this window too.
    // The + 1 needs `a` to be in its parent's list, or it would step past the end.
    for (auto it = std::find(siblings.begin(), siblings.end(), a) + 1; it < siblings.end(); ++it) {
      if ((*it)->visible_) region.Exclude(FrameRect(**it));
    }
  }
  if (w.style_ & WB_CLIPCHILDREN) {
    for (const Window* child : w.children_) {
      if (child->visible_) region.Exclude(FrameRect(*child));
    }
  }
  return region;
}

// The area shrinks to each window's rectangle on the way down, so subtrees outside it or hidden
// are skipped. Children are marked too, since erasing the parent can draw over them.
void WindowAccess::InvalidateArea(Window& w, const Rectangle& area) {
  const Rectangle mine = area.GetIntersection(FrameRect(w));
  if (mine.IsEmpty() || !w.visible_) return;
  w.invalid_.Union(mine);
  for (Window* child : w.children_) InvalidateArea(*child, mine);
  Schedule(w.frame_);
}

void WindowAccess::PaintTree(Window& w) {
  if (!w.visible_) return;
  if (!w.invalid_.IsEmpty()) {
    Region region = VisibleRegion(w);
    region.Intersect(w.invalid_);
    // Cleared before Paint runs, so an area that Paint itself invalidates is kept for the next
    // round.
    w.invalid_.SetEmpty();
    if (!region.IsEmpty()) {
      // While painting_ is set, GetDrawableRegion returns this region, which confines Erase and
      // Paint to the invalid, visible part.
      w.paintRegion_ = region;
      w.painting_ = true;
      w.Erase();
      Rectangle bound = region.GetBoundRect();
      const Point at = FrameRect(w).TopLeft();
      // Paint expects window coordinates: bounds starting at (35,40) in the buffer become (5,5)
      // for a window at (30,35).
      bound.Move(-at.X(), -at.Y());
      w.Paint(bound);
      w.painting_ = false;
      w.paintRegion_.SetEmpty();
      w.frame_->dirty.Union(region);
    }
  }
  std::vector<Window*> children = w.children_;
  for (Window* child : children) {
    if (IsLive(child)) PaintTree(*child);
  }
}

// Children outlive a destroyed parent, so the subtree must let go of a frame that may be deleted
// next. With frame_ null, Show, Invalidate, Update and GrabFocus return at once.
void WindowAccess::Orphan(Window& w) {
  w.frame_ = nullptr;
  w.visible_ = false;
  w.invalid_.SetEmpty();
  for (Window* child : w.children_) Orphan(*child);
}

std::vector<Window*> TopWindows() {
  std::vector<Window*> tops;
  for (Frame* f : frames) tops.push_back(f->top);
  return tops;
}

Font EffectiveFont(const OutputDevice& device, const Font& font) {
  Font effective = font;
  const Font& app = device.GetSettings().GetStyleSettings().GetAppFont();
  if (effective.GetName().IsEmpty()) effective.SetName(app.GetName());
  if (effective.GetHeight() <= 0) effective.SetHeight(app.GetHeight());
  return effective;
}

void FontsChanged() {
  for (Window* top : TopWindows()) {
    ForEachWindow(*top, [](Window& w) { w.DataChanged(DataChangedEvent(CHANGED_FONTS)); });
  }
}

void SettingsChanged(const ToolkitSettings& settings, unsigned long flags) {
  for (Window* top : TopWindows()) {
    ForEachWindow(*top, [&](Window& w) {
      const ToolkitSettings old = w.GetSettings();
      ToolkitSettings merged = old;
      merged.Merge(settings, flags);
      // The qualified call bypasses Window::SetSettings, which would send a DataChanged of its own
      // before the one below.
      w.OutputDevice::SetSettings(merged);
      w.DataChanged(DataChangedEvent(CHANGED_SETTINGS, &old, flags));
    });
  }
}

// Works on a snapshot, because paint handlers may open or close top levels and so change `frames`.
bool PaintAll() {
  std::vector<Frame*> pending;
  for (Frame* f : frames) {
    if (f->paintPending) pending.push_back(f);
  }
  for (Frame* f : pending) {
    if (std::find(frames.begin(), frames.end(), f) == frames.end()) continue;  // closed meanwhile
    // Reset before painting; otherwise an invalidation made by a paint handler would find the flag
    // set and schedule nothing.
    f->paintPending = false;
    WindowAccess::PaintTree(*f->top);
    if (!f->dirty.IsEmpty() && f->native && f->top->IsVisible()) f->native->Present(f->dirty);
    f->dirty.SetEmpty();
  }
  return !pending.empty();
}

void WindowAccess::DispatchKey(Frame& frame, const KeyEvent& event) {
  Window* target = frame.focus;
  // Keys fall back to the top level when the focus window is gone, disabled or hidden; frame.focus
  // itself stays as it was.
  if (!target || !IsLive(target) || !target->IsEnabled() || !target->IsReallyVisible()) target = frame.top;
  target->KeyInput(event);
}

void WindowAccess::DispatchMouse(Frame& frame, const Point& pos, bool down, unsigned short buttons) {
  // A press goes to the window under the pointer, and the release to that same window even if the
  // pointer has left it, so its position may be negative or beyond the size. Only a dead capture
  // or one in another frame is hit-tested again.
  Window* target = down || !captured || !IsLive(captured) || captured->frame_ != &frame ? Hit(*frame.top, pos) : captured;
  const MouseEvent event(pos - FrameRect(*target).TopLeft(), buttons);
  if (down) {
    // Set before the handler, which may destroy the target; ~Window then finds itself in
    // `captured` and clears it.
    captured = target;
    target->MouseButtonDown(event);
  } else {
    captured = nullptr;
    target->MouseButtonUp(event);
  }
}

void WindowAccess::Close(Frame& frame) { frame.top->Close(); }

// No Paint is needed: the surface still holds the picture, so the exposed part is just shown
// again.
void WindowAccess::Exposed(Frame& frame, const Rectangle& area) {
  if (frame.native && frame.top->visible_) frame.native->Present(Region(area.GetIntersection(frame.surface.Bounds())));
}

void WindowAccess::SetMinimized(Frame& frame, bool minimized) { frame.minimized = minimized; }

// Only records the position: going through SetPosSizePixel would send it back to the native frame
// and call Move.
void WindowAccess::SetScreenPos(Frame& frame, const Point& pos) { frame.top->pos_ = pos; }

}  // namespace vcl::detail

Window::Window(Window* parent, WinBits style) : parent_(parent), style_(style) {
  if (parent) {
    frame_ = parent->frame_;
    settings_ = parent->settings_;
    parent->children_.push_back(this);
    live.insert(this);
  } else {
    Attach();
  }
}

// An owner is not a parent: the window gets its own frame and does not join the owner's children.
Window::Window(Window* owner, WinBits style, TopLevelTag) : owner_(owner), style_(style) { Attach(); }

// The frame's top and owner are filled in before the backend receives it in CreateFrame. The owner
// is raised to its top level, so a dialog opened from a button belongs to the whole window.
void Window::Attach() {
  settings_ = Application::GetSettings();
  live.insert(this);
  frame_ = new Frame;
  frame_->top = this;
  frame_->owner = owner_ ? owner_->GetTopWindow() : nullptr;
  frames.push_back(frame_);
  frame_->native = vcl::detail::CurrentBackend().CreateFrame(*frame_);
  Scheduler::Get().SetIdleHook(&vcl::detail::PaintAll);
}

Window::~Window() {
  live.erase(this);
  if (captured == this) captured = nullptr;
  if (appWindow == this) appWindow = nullptr;
  if (Application::GetDefDialogParent() == this) Application::SetDefDialogParent(nullptr);
  // Children are cut loose, not deleted; whoever created them still has to destroy them.
  for (Window* child : children_) {
    child->parent_ = nullptr;
    WindowAccess::Orphan(*child);
  }
  if (frame_ && frame_->focus == this) frame_->focus = nullptr;
  if (parent_) {
    // Marked from the top level down, so that the parent and the siblings beneath repaint the
    // uncovered area.
    if (visible_ && frame_ && IsReallyVisible()) WindowAccess::InvalidateArea(*frame_->top, WindowAccess::FrameRect(*this));
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (frame_) {
    for (Frame* f : frames) {
      if (f->owner == this) f->owner = nullptr;
    }
    frames.erase(std::remove(frames.begin(), frames.end(), frame_), frames.end());
    delete frame_;
  }
}

Window* Window::GetTopWindow() const {
  const Window* w = this;
  while (w->parent_) w = w->parent_;
  return const_cast<Window*>(w);
}

void Window::SetStyle(WinBits style) {
  style_ = style;
  Invalidate();
}

void Window::SetText(const String& text) {
  text_ = text;
  if (!parent_ && frame_ && frame_->native) frame_->native->SetTitle(text);
  Invalidate();
}

// Negative sizes become 0, and a call that changes nothing triggers no callback. Resize and Move
// come last, when members and buffer already have the new values.
void Window::SetPosSizePixel(const Point& p, const Size& s) {
  const Size size(std::max(s.Width(), 0L), std::max(s.Height(), 0L));
  if (p == pos_ && size == size_) return;
  const bool resized = size != size_, moved = p != pos_;
  const Rectangle old = WindowAccess::FrameRect(*this);
  const bool wasShown = frame_ && IsReallyVisible();
  pos_ = p;
  size_ = size;
  if (!parent_ && frame_) {
    if (resized) {
      // The buffer is at least 1x1 even for an empty window. The old dirty region belonged to the
      // previous buffer, so it is dropped.
      frame_->surface.Resize(Size(std::max(size.Width(), 1L), std::max(size.Height(), 1L)), GetDisplayBackground().GetColor());
      frame_->dirty.SetEmpty();
    }
    if (frame_->native) frame_->native->SetPosSize(pos_, size_);
    if (resized) Invalidate();
  } else if (wasShown) {
    // The old place is marked from the top level, for whatever was beneath; Invalidate then marks
    // the new place.
    WindowAccess::InvalidateArea(*frame_->top, old);
    Invalidate();
  }
  if (resized) Resize();
  if (moved) Move();
}

Point Window::OutputToScreenPixel(const Point& p) const {
  const Window* top = GetTopWindow();
  // FrameRect leaves out the top level's position, so it is added once here: (1,2) in a window at
  // (30,35) under a top level at (100,200) gives (131,237).
  return p + WindowAccess::FrameRect(*this).TopLeft() + top->pos_;
}

bool Window::IsReallyVisible() const {
  for (const Window* w = this; w; w = w->parent_) {
    if (!w->visible_) return false;
    // A chain that ends in a window without a frame is an orphaned tree, which has nowhere to
    // show.
    if (!w->parent_ && !w->frame_) return false;
  }
  return true;
}

void Window::Show(bool visible) {
  if (visible_ == visible || !frame_) return;
  const bool wasShown = IsReallyVisible();
  visible_ = visible;
  if (!parent_) {
    if (visible) {
      if (frame_->surface.pixels.empty()) frame_->surface.Resize(Size(std::max(size_.Width(), 1L), std::max(size_.Height(), 1L)), 0);
      Invalidate();
    }
    // Painted before the native window appears, so its first Present has a finished picture;
    // visible_ must already be set, as PaintTree and Flush check it.
    if (visible) WindowAccess::PaintTree(*this);
    if (frame_->native) frame_->native->Show(visible);
    if (visible) Flush();
    return;
  }
  if (visible) {
    Invalidate();
  } else if (wasShown) {
    // Focus in a hidden part of the tree goes back to the top level.
    for (Window* f = frame_->focus; f; f = f->parent_) {
      if (f == this) {
        frame_->focus = nullptr;
        break;
      }
    }
    WindowAccess::InvalidateArea(*frame_->top, WindowAccess::FrameRect(*this));
  }
}

void Window::Enable(bool enable) {
  if (enabled_ == enable) return;
  enabled_ = enable;
  Invalidate();
}

unsigned long Window::GetColorCount() const { return vcl::detail::ColorCount(); }

bool Window::IsMinimized() const {
  const Window* top = GetTopWindow();
  return top->frame_ && top->frame_->minimized;
}

void Window::Invalidate() { Invalidate(Rectangle(Point(), size_)); }

void Window::Invalidate(const Rectangle& rect) {
  if (!frame_ || !IsReallyVisible()) return;
  Rectangle area = rect;
  const Point at = WindowAccess::FrameRect(*this).TopLeft();
  area.Move(at.X(), at.Y());
  WindowAccess::InvalidateArea(*this, area);
}

void Window::Validate() {
  invalid_.SetEmpty();
  for (Window* child : children_) child->Validate();
}

// Paints this subtree at once instead of waiting for the idle hook. paintPending stays set, so the
// rest of the frame still gets its turn.
void Window::Update() {
  if (!frame_) return;
  WindowAccess::PaintTree(*this);
  Flush();
}

void Window::Flush() {
  if (frame_ && !frame_->dirty.IsEmpty() && frame_->native && frame_->top->visible_) {
    frame_->native->Present(frame_->dirty);
    frame_->dirty.SetEmpty();
  }
}

void Window::ToTop() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The order of children_ is the stacking order, and the last one is on top for clipping and
    // hit tests alike.
    siblings.push_back(this);
    Invalidate();
  } else if (frame_ && frame_->native) {
    frame_->native->ToTop();
  }
}

void Window::GrabFocus() {
  if (!frame_) return;
  Window* old = frame_->focus;
  if (old == this) return;
  // Changed before the handlers run, so HasFocus already gives the new answer in LoseFocus and
  // GetFocus.
  frame_->focus = this;
  if (old && live.count(old)) old->LoseFocus();
  GetFocus();
}

bool Window::HasFocus() const { return frame_ && frame_->focus == this; }

void Window::SetBackground() {
  OutputDevice::SetBackground();
  Invalidate();
}

void Window::SetBackground(const Color& c) {
  OutputDevice::SetBackground(c);
  Invalidate();
}

Color Window::GetDisplayBackground() const {
  for (const Window* w = this; w; w = w->parent_) {
    if (w->IsBackground()) return w->GetBackground();
  }
  return settings_.GetStyleSettings().GetDialogColor();
}

void Window::Erase() {
  const Color color = controlBackgroundSet_ ? controlBackground_ : GetDisplayBackground();
  const Color previousFill = GetFillColor();
  // Having no fill or line is a state apart from the colour, so it is saved separately and
  // restored by the setter without arguments.
  const bool hadFill = IsFillColor(), hadLine = IsLineColor();
  const Color previousLine = GetLineColor();
  SetFillColor(color);
  SetLineColor();
  // Erase covers what the window may draw on, whatever clip region its owner set.
  const bool hadClip = IsClipRegion();
  const Region clip = GetClipRegion();
  SetClipRegion();
  DrawRect(Rectangle(Point(), size_));
  if (hadClip) SetClipRegion(clip);
  hadFill ? SetFillColor(previousFill) : SetFillColor();
  hadLine ? SetLineColor(previousLine) : SetLineColor();
}

// Equal settings send no DataChanged, but children still receive them when `child` is set. They
// take the settings whole, unlike in SettingsChanged, which merges.
void Window::SetSettings(const ToolkitSettings& settings, bool child) {
  const ToolkitSettings old = settings_;
  const unsigned long flags = old.GetChangeFlags(settings);
  settings_ = settings;
  if (flags) DataChanged(DataChangedEvent(CHANGED_SETTINGS, &old, flags));
  if (child) {
    for (Window* c : std::vector<Window*>(children_)) {
      if (live.count(c)) c->SetSettings(settings, true);
    }
  }
}

void Window::Paint(const Rectangle&) {}
void Window::Resize() {}
void Window::Move() {}

void Window::DataChanged(const DataChangedEvent& event) {
  if (event.GetType() == CHANGED_FONTS || (event.GetFlags() & SETTINGS_STYLE)) Invalidate();
}

void Window::KeyInput(const KeyEvent& event) {
  // An unhandled key climbs parent by parent and ends at the top level.
  if (parent_) parent_->KeyInput(event);
}

void Window::MouseButtonDown(const MouseEvent&) {}
void Window::MouseButtonUp(const MouseEvent&) {}
void Window::GetFocus() {}
void Window::LoseFocus() {}

bool Window::Close() {
  Hide();
  return true;
}

void Window::SetIcon(sal_uInt16 icon) {
  if (frame_ && !parent_) frame_->icon = icon;
}

sal_uInt16 Window::GetIcon() const {
  const Window* top = GetTopWindow();
  return top->frame_ ? top->frame_->icon : 0;
}

void Window::LoadResource(const ResourceId& id, const char* type) {
  std::optional<ResControl> found;
  for (const Window* w = parent_; w && !found; w = w->parent_) {
    if (const ResDialog* dialog = w->GetResDialog()) {
      for (const ResControl& c : dialog->controls) {
        // The loop runs on after a match, so the last of several equal entries wins.
        if (c.id == id.GetId() && c.type.Equals(type)) found = c;
      }
      // Only the nearest ancestor with a dialog resource is searched; failing that, the resource
      // manager is asked.
      break;
    }
  }
  if (!found) {
    if (ResMgr* manager = id.GetResMgr()) found = manager->GetControl(id.GetId(), ByteString(type));
  }
  if (!found) return;
  resource_ = std::make_unique<ResControl>(*found);
  // Resource units are converted with the parent's font, so controls in one dialog share a scale.
  const OutputDevice& measure = parent_ ? static_cast<const OutputDevice&>(*parent_) : *this;
  SetPosSizePixel(measure.LogicToPixel(Point(found->x, found->y), UNIT_APPFONT), measure.LogicToPixel(Size(found->width, found->height), UNIT_APPFONT));
  SetText(found->text);
  Show();
}

const ResControl* Window::GetLoadedResource() const { return resource_.get(); }

vcl::detail::Surface* Window::GetSurface() const { return frame_ ? &frame_->surface : nullptr; }

Point Window::GetOrigin() const { return WindowAccess::FrameRect(*this).TopLeft(); }

Region Window::GetDrawableRegion() const { return painting_ ? paintRegion_ : WindowAccess::VisibleRegion(*this); }

void Window::Drawn(const Rectangle& rect) {
  // A paint reports its whole area once it is done.
  if (!frame_ || painting_) return;
  frame_->dirty.Union(rect);
  // At 33 rectangles the list collapses into its bounding box. Unchanged pixels may be shown
  // again, which does no harm as the buffer is current.
  if (frame_->dirty.GetRects().size() > 32) frame_->dirty = Region(frame_->dirty.GetBoundRect());
  Schedule(frame_);
}

WorkWindow::WorkWindow(Window* parent, WinBits style) : Window(parent, style, TopLevelTag()) {
  SetIcon(1);
  // The first WB_APP window keeps the role until it is destroyed; later ones do not replace it.
  if ((style & WB_APP) && !appWindow) appWindow = this;
}

WorkWindow::~WorkWindow() = default;

// The window object survives closing; only the application window also ends the main loop.
bool WorkWindow::Close() {
  Hide();
  if (appWindow == this) Application::Quit();
  return true;
}

void WorkWindow::ShowFullScreenMode(bool fullScreen) {
  if (fullScreen_ == fullScreen) return;
  fullScreen_ = fullScreen;
  if (vcl::detail::Frame* frame = WindowAccess::GetFrame(*this); frame && frame->native) frame->native->SetFullScreen(fullScreen);
}

Window* Application::GetAppWindow() { return appWindow; }
