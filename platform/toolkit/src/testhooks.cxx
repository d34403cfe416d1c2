/*
 * Lets tests act as the user and look at the result: keys, text, clicks and closing go into a
 * window's frame, and pictures or native handles come out. The input hooks take the solar mutex
 * before they look up the frame, and do nothing when the window has none. Events are dispatched
 * directly, not posted, so their handlers are called before the hook returns.
 */
#include <vcl/svapp.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>

#include <cstdio>
#include <memory>
#include <vector>

#include "windowimpl.hxx"

namespace vcl::test {

using detail::WindowAccess;

void SetColorCount(unsigned long count) { detail::SetColorCountOverride(count); }

Font PinnedFont(long height) {
  // The initializer of a function-level static runs once, so the font is registered on the first
  // call and later calls reuse the name.
  static const String family = [] {
    const String name = String::CreateFromAscii("Pinned Test Sans");
    VirtualDevice device;
    device.AddTempDevFont(String::CreateFromAscii("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), name);
    return name;
  }();
  return Font(family, Size(0, height));
}

void SetFadeTimeScale(long percent) { detail::SetFadeTimeScale(percent); }

void Key(Window& w, unsigned short code, unsigned short modifiers) {
  vos::LockGuard solar(Application::GetSolarMutex());
  if (detail::Frame* frame = WindowAccess::GetFrame(w)) {
    // Only the space key carries a character here; other printable text has to go through Type.
    const sal_Unicode c = code == KEY_SPACE ? sal_Unicode(' ') : 0;
    WindowAccess::DispatchKey(*frame, KeyEvent(c, KeyStroke(code, modifiers)));
  }
}

void Type(Window& w, const String& text) {
  vos::LockGuard solar(Application::GetSolarMutex());
  detail::Frame* frame = WindowAccess::GetFrame(w);
  for (StringLength i = 0; frame && i < text.Len(); ++i) {
    const sal_Unicode c = text.GetChar(i);
    WindowAccess::DispatchKey(*frame, KeyEvent(c, KeyStroke(c == ' ' ? KEY_SPACE : 0)));
  }
}

void Click(Window& w, const Point& p) {
  vos::LockGuard solar(Application::GetSolarMutex());
  detail::Frame* frame = WindowAccess::GetFrame(w);
  if (!frame) return;
  // The point is relative to the window but dispatch wants frame coordinates: (5, 5) in a window
  // at (100, 40) becomes (105, 45).
  const Point at = p + WindowAccess::FrameRect(w).TopLeft();
  WindowAccess::DispatchMouse(*frame, at, true, MOUSE_LEFT);
  WindowAccess::DispatchMouse(*frame, at, false, MOUSE_LEFT);
}

void CloseBox(Window& w) {
  vos::LockGuard solar(Application::GetSolarMutex());
  if (detail::Frame* frame = WindowAccess::GetFrame(w)) WindowAccess::Close(*frame);
}

Bitmap Snapshot(const Window& w) { return w.GetBitmap(Point(), w.GetOutputSizePixel()); }

unsigned long NativeWindow(const Window& w) {
  detail::Frame* frame = WindowAccess::GetFrame(*w.GetTopWindow());
  return frame && frame->native ? frame->native->Handle() : 0;
}

void Sync() {
  vos::LockGuard solar(Application::GetSolarMutex());
  detail::CurrentBackend().Sync();
}

}  // namespace vcl::test
