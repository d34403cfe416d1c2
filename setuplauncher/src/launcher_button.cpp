/*
 * Turns a dialog button into an owner-drawn one and paints all of it here. PreSubclassWindow reads
 * the button type into members and then overwrites it, so default and check-box state live in the
 * object afterwards. Mouse, focus and enable messages go to the standard window procedure first
 * and then adjust the hover flag, with CancelHover as the common way out. DrawItem turns the
 * system's item state into the pressed, focused and disabled flags that its drawing helpers read,
 * then paints face, frame, image, caption and focus rectangle in that order. Images, cursor and
 * the cached parent background are held until replaced, released or destroyed with the button.
 */
#include "launcher_button.h"

#include <shellapi.h>

#include <cstring>

namespace {

// A solid rectangle without a brush object: nothing to create or leak on every draw.
void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  // ETO_OPAQUE fills the rectangle with the background colour even though the string is empty, so
  // the colour is set for one call and then put back.
  const COLORREF old = ::SetBkColor(dc, colour);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

// One-pixel edges: top and left in `topLeft`, right and bottom in `bottomRight`.
void Edges(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
  // the second colour. For {0,0,10,6} the top strip covers x 0 to 8 and the right strip covers x 9
  // from y 0 to 5.
  FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

// A polyline of two segments in one colour.
void Corner(HDC dc, COLORREF colour, POINT a, POINT b, POINT c) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, colour);
  // The old pen has to go back before return, because the local pen is destroyed there and must
  // not still be selected.
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, a.x, a.y, nullptr);
  ::LineTo(dc, b.x, b.y);
  ::LineTo(dc, c.x, c.y);
  ::SelectObject(dc, old);
}

// A null handle, or one that is no bitmap, gives 0 by 0, which SetBitmaps takes as a slot to leave
// empty.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !::GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// A bitmap drawn with its mask: the mask clears what the picture covers ("and"), the
// picture, black where it is transparent, goes on top ("paint").
void MaskedBlit(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, HBITMAP mask) {
  CDC memory;
  memory.CreateCompatibleDC(dc);
  // Copying a one-bit mask to a colour context turns 0 bits into the text colour and 1 bits into
  // the background colour. Black and white are therefore needed: ANDing with white keeps the face,
  // ANDing with black clears it for the picture.
  const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ old = memory.SelectObject(mask);
  ::BitBlt(dc, x, y, width, height, memory, 0, 0, SRCAND);
  // The picture is ORed on. It must be black outside its shape, as SetBitmaps prepares it, or it
  // would tint the face there.
  memory.SelectObject(bitmap);
  ::BitBlt(dc, x, y, width, height, memory, 0, 0, SRCPAINT);
  memory.SelectObject(old);
  ::SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBack);
}

}  // namespace

// m_colors has no initial value in the class, so it is filled here; no window exists yet, hence no
// repaint.
CLauncherButton::CLauncherButton() { SetDefaultColors(FALSE); }

CLauncherButton::~CLauncherButton() {
  ReleaseBackground();
  FreeImages(TRUE);
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_menu.DestroyMenu();
}

BEGIN_MESSAGE_MAP(CLauncherButton, CButton)
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_SYSCOLORCHANGE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_MENUCHAR()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(BM_SETCHECK, OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

// --- settings --------------------------------------------------------------------------------

int CLauncherButton::SetStateColor(BYTE index, COLORREF colour, BOOL repaint) {
  if (index > 5) return 3;
  m_colors[index] = colour;
  Repaint(repaint);
  return 0;
}

void CLauncherButton::SetDefaultColors(BOOL repaint) {
  // Even indices are faces and odd ones texts, so each pass fills one pair: 0 and 1, then 2 and 3,
  // then 4 and 5.
  for (int i = 0; i < 6; i += 2) {
    m_colors[i] = ::GetSysColor(COLOR_BTNFACE);
    m_colors[i + 1] = ::GetSysColor(COLOR_BTNTEXT);
  }
  Repaint(repaint);
}

void CLauncherButton::EnableTransparency(BOOL repaint) {
  m_bTransparent = TRUE;
  // Dropping the cached copy makes the next draw capture the parent again, so this is also the
  // call to make after the parent's picture changes.
  ReleaseBackground();
  Repaint(repaint);
}

void CLauncherButton::SetFlat(BOOL flat, BOOL repaint) {
  m_bFlat = flat;
  Repaint(repaint);
}

void CLauncherButton::SetBorder(BOOL border, BOOL repaint) {
  m_bBorder = border;
  Repaint(repaint);
}

void CLauncherButton::SetFlatFocus(BOOL flatFocus, BOOL repaint) {
  m_bFlatFocus = flatFocus;
  Repaint(repaint);
}

void CLauncherButton::SetCheck(int state, BOOL repaint) {
  // The mode is set in PreSubclassWindow, so a call made before the button is attached to its
  // window has no effect.
  if (!m_bCheckBox) return;
  m_nCheck = state ? 1 : 0;
  Repaint(repaint);
}

void CLauncherButton::SetUrl(const char* url) {
  // strncpy adds no terminator when the text fills its limit. Clearing all 260 bytes and copying
  // at most 259 keeps the last one zero.
  std::memset(m_szUrl, 0, sizeof m_szUrl);
  if (url) std::strncpy(m_szUrl, url, sizeof m_szUrl - 1);
}

void CLauncherButton::SetIcons(HICON in, HICON out) {
  // The icons held so far are destroyed first, so the handles passed in must not be the ones
  // already held.
  FreeIcons(TRUE);
  HICON icons[2] = {in, out};
  for (int i = 0; i < 2; ++i) {
    ICONINFO info{};
    if (!icons[i] || !::GetIconInfo(icons[i], &info)) continue;
    const SIZE size = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    // An icon without a colour bitmap keeps two masks stacked in one bitmap, so its height is
    // halved: a 32 by 64 mask means a 32 by 32 icon.
    m_icons[i] = IconSlot{icons[i], size.cx, info.hbmColor ? size.cy : size.cy / 2};
    // GetIconInfo makes new bitmaps for its caller, which must be deleted here; the icon itself
    // does not depend on them.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  Repaint(TRUE);
}

void CLauncherButton::SetBitmaps(HBITMAP in, COLORREF transparentIn, HBITMAP out, COLORREF transparentOut) {
  FreeBitmaps(TRUE);
  const HBITMAP bitmaps[2] = {in, out};
  const COLORREF keys[2] = {transparentIn, transparentOut};
  for (int i = 0; i < 2; ++i) {
    const SIZE size = BitmapSize(bitmaps[i]);
    if (!size.cx || !size.cy) continue;
    // The mask is white where the key colour is; the picture turns black there.
    HBITMAP mask = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    AfxGdiCountCreated(mask != nullptr);
    CDC picture, maskDc;
    picture.CreateCompatibleDC(nullptr);
    maskDc.CreateCompatibleDC(nullptr);
    HGDIOBJ oldPicture = picture.SelectObject(bitmaps[i]);
    // Copying colour to one bit writes 1 where a pixel equals the source's background colour, here
    // the key, and 0 elsewhere. Copying back with black as background and white as text then ANDs
    // key pixels to black and leaves the others alone. This changes the caller's bitmap itself.
    HGDIOBJ oldMask = maskDc.SelectObject(mask);
    ::SetBkColor(picture, keys[i]);
    ::BitBlt(maskDc, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
    ::SetBkColor(picture, RGB(0, 0, 0));
    ::SetTextColor(picture, RGB(255, 255, 255));
    ::BitBlt(picture, 0, 0, size.cx, size.cy, maskDc, 0, 0, SRCAND);
    // A bitmap can be selected into only one memory context at a time, so both are released here
    // for MaskedBlit to select later.
    picture.SelectObject(oldPicture);
    maskDc.SelectObject(oldMask);
    AfxGdiCountCreated(true);  // the button owns the bitmap from now on
    m_bitmaps[i] = BitmapSlot{bitmaps[i], mask, size.cx, size.cy};
  }
  Repaint(TRUE);
}

void CLauncherButton::SetAlignment(BYTE alignment, BOOL repaint) {
  m_nAlign = alignment;
  Repaint(repaint);
}

void CLauncherButton::FreeImages(BOOL destroy) {
  FreeIcons(destroy);
  FreeBitmaps(destroy);
}

void CLauncherButton::FreeIcons(BOOL destroy) {
  for (IconSlot& slot : m_icons) {
    // With destroy false the handle is only forgotten, and destroying the icon is then left to
    // others.
    if (destroy && slot.icon) ::DestroyIcon(slot.icon);
    slot = IconSlot{};
  }
}

void CLauncherButton::FreeBitmaps(BOOL destroy) {
  for (BitmapSlot& slot : m_bitmaps) {
    for (HBITMAP handle : {slot.bitmap, slot.mask}) {
      // Only a successful deletion is counted, to balance the two counts SetBitmaps makes per
      // slot, one for the mask and one for the bitmap.
      if (destroy && handle && ::DeleteObject(handle)) AfxGdiCountDeleted();
    }
    slot = BitmapSlot{};
  }
}

BOOL CLauncherButton::SetMenu(UINT menuId, HWND target) {
  m_hMenuTarget = target;
  return m_menu.LoadMenu(menuId);
}

BOOL CLauncherButton::SetButtonCursor(UINT cursorId) {
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  // Loaded without LR_SHARED, the cursor belongs to the button, which is why it may be destroyed.
  // A failed load leaves null, and OnSetCursor then falls back to the default handling.
  m_hCursor = static_cast<HCURSOR>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(cursorId), IMAGE_CURSOR, 0, 0, 0));
  return m_hCursor != nullptr;
}

// --- the window ------------------------------------------------------------------------------

void CLauncherButton::PreSubclassWindow() {
  const UINT type = GetStyle() & 0xFF & 0x1F;
  if (type & 0x02) m_bCheckBox = TRUE;
  if (type == BS_DEFPUSHBUTTON) m_bDefault = TRUE;  // and otherwise a plain push button
  // BS_OWNERDRAW replaces the type bits instead of joining them, so the type has to be read before
  // this line.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CLauncherButton::PreTranslateMessage(MSG* msg) {
  // The tooltip needs the button's window, so it is created on the first message that passes
  // through here, and tried again on later ones if that fails.
  if (!m_tip.m_hWnd && m_tip.Create(this)) {
    m_tip.Activate(FALSE);
    m_tip.SetMaxTipWidth(400);
  }
  if (m_tip.m_hWnd) m_tip.RelayEvent(msg);
  return CButton::PreTranslateMessage(msg);
}

LRESULT CLauncherButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Two fast clicks are two clicks, not a click and a double click.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

UINT CLauncherButton::OnGetDlgCode() {
  // The dialog manager asks this to find the default button, and the owner-drawn style no longer
  // tells it.
  return CButton::OnGetDlgCode() | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CLauncherButton::OnSetStyle(WPARAM style, LPARAM redraw) {
  // The dialog manager moves the default this way; the button stays owner-drawn.
  const UINT type = static_cast<UINT>(style) & BS_TYPEMASK;
  if (type == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
  else if (type == BS_PUSHBUTTON) m_bDefault = FALSE;
  // Clearing 0x14 and setting BS_OWNERDRAW (0x0B) leaves the low five bits at exactly 0x0B
  // whatever type was asked for; BS_DEFPUSHBUTTON, 1, becomes 0x0B.
  return CButton::DefWindowProc(BM_SETSTYLE, (style & ~WPARAM(0x14)) | BS_OWNERDRAW, redraw);
}

LRESULT CLauncherButton::OnSetCheck(WPARAM state, LPARAM) {
  // There is no third state: indeterminate counts as checked.
  SetCheck(state == BST_CHECKED || state == BST_INDETERMINATE ? 1 : 0, TRUE);
  return 0;
}

LRESULT CLauncherButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

BOOL CLauncherButton::OnSetCursor(HWND, UINT, UINT) {
  if (!m_hCursor) {
    Default();
    return FALSE;
  }
  ::SetCursor(m_hCursor);
  return TRUE;
}

// A hollow brush paints nothing, which leaves the face entirely to DrawItem. It is a stock object,
// so nobody has to delete it.
HBRUSH CLauncherButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH)); }

LRESULT CLauncherButton::OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
  // The button owns the pop-up while it is tracked, so the menu's messages arrive here; those for
  // other menus go to the base class.
  if (menu && m_menu.Holds(menu->m_hMenu)) return m_menu.MenuChar(ch, flags);
  return CButton::OnMenuChar(ch, flags, menu);
}

void CLauncherButton::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
  if (item->CtlType == ODT_MENU && m_menu.HoldsItem(item->itemID) && m_menu.MeasureItem(item)) return;
  Default();
}

// --- hover -----------------------------------------------------------------------------------

void CLauncherButton::OnMouseMove(UINT flags, POINT point) {
  CButton::DefWindowProc(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  // While the button is held down it has the mouse capture and gets moves from outside its area
  // too, so the window under the pointer is looked up. Dragging out ends the hover, and dragging
  // back with the button still down does not restart it, because of the test below.
  const HWND under = ::WindowFromPoint(screen);
  // A press that began elsewhere is no hover; neither is anything in the 3-D look.
  if ((flags & MK_LBUTTON) && !m_bHover) return;
  if (!m_bFlat) return;
  if (under == m_hWnd && (m_bAlwaysTrack || ::GetActiveWindow())) {
    // Returning here avoids a repaint, and the flicker it brings, on each further move.
    if (m_bHover) return;
    m_bHover = TRUE;
    Invalidate(TRUE);
    // The system sends one WM_MOUSELEAVE per request, so tracking is armed anew with each hover.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    return;
  }
  CancelHover();
}

void CLauncherButton::CancelHover() {
  // Several messages may end the same hover; only the first one repaints.
  if (m_bFlat && m_bHover) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

LRESULT CLauncherButton::OnMouseLeave(WPARAM, LPARAM) {
  CancelHover();
  return 0;
}

void CLauncherButton::OnKillFocus(HWND next) {
  CButton::DefWindowProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  CancelHover();
}

void CLauncherButton::OnCancelMode() {
  CButton::DefWindowProc(WM_CANCELMODE, 0, 0);
  CancelHover();
}

void CLauncherButton::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::DefWindowProc(WM_ACTIVATE, MAKEWPARAM(state, minimized), reinterpret_cast<LPARAM>(other ? other->m_hWnd : nullptr));
  if (state == WA_INACTIVE) CancelHover();
}

void CLauncherButton::OnEnable(BOOL enable) {
  CButton::DefWindowProc(WM_ENABLE, enable, 0);
  if (enable) return;
  // A disabled button cannot keep the focus: the next tab stop takes it, else the parent.
  const HWND parent = GetParentHwnd();
  // The search can come round to the button itself when there is no other tab stop, hence the
  // comparison below.
  const HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
  if (next && next != m_hWnd) ::SetFocus(next);
  else if (parent) ::SetFocus(parent);
  CancelHover();
}

void CLauncherButton::OnSysColorChange() {
  CButton::DefWindowProc(WM_SYSCOLORCHANGE, 0, 0);
  // The parent may repaint in new system colours, so the copy of its old look is dropped.
  ReleaseBackground();
}

// --- click -----------------------------------------------------------------------------------

BOOL CLauncherButton::OnClicked() {
  ::SetFocus(m_hWnd);
  // One action per click: check-box mode comes before the menu, and the menu before the address.
  if (m_bCheckBox) {
    m_nCheck = !m_nCheck;
    Invalidate(TRUE);
  } else if (m_menu.m_hMenu) {
    // The menu call below returns only once the menu closes. This flag makes DrawItem show the
    // button pressed until then.
    m_bMenuOpen = TRUE;
    Invalidate(TRUE);
    RECT r;
    GetWindowRect(&r);
    // TPM_RETURNCMD hands back the chosen id, or 0 when the menu is dismissed, and TPM_NONOTIFY
    // keeps the menu from sending the command itself.
    const UINT command = static_cast<UINT>(::TrackPopupMenuEx(m_menu.GetSubMenu(0),
        TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, r.left, r.bottom, m_hWnd, nullptr));
    m_bMenuOpen = FALSE;
    Invalidate(TRUE);
    // Posting lets this click finish before the target acts on the command.
    if (command && m_hMenuTarget) ::PostMessageW(m_hMenuTarget, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  } else if (m_szUrl[0]) {
    SHELLEXECUTEINFOA open{};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_FLAG_NO_UI;
    open.lpVerb = "open";
    open.lpFile = m_szUrl;
    open.nShow = SW_SHOWMAXIMIZED;
    ::ShellExecuteExA(&open);
  }
  return FALSE;  // the parent hears of the click too
}

// --- drawing ---------------------------------------------------------------------------------

void CLauncherButton::DrawItem(LPDRAWITEMSTRUCT item) {
  const HDC dc = item->hDC;
  const UINT state = item->itemState;
  // A checked box or an open menu looks pressed even with the mouse button up. The three flags are
  // set only here, so the helpers depend on DrawItem having run first.
  m_bPressed = (state & ODS_SELECTED) || (m_bCheckBox ? m_nCheck != 0 : m_bMenuOpen != FALSE);
  m_bFocused = (state & ODS_FOCUS) != 0;
  m_bDisabled = (state & ODS_DISABLED) != 0;

  RECT r = item->rcItem;
  ::SetBkMode(dc, TRANSPARENT);
  if (!m_bFlat && (m_bFocused || m_bDefault)) {
    Edges(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
    ::InflateRect(&r, -1, -1);
  }
  if (m_bTransparent) PaintBackground(dc);
  else FillFace(dc, r);

  if (m_bFlat) {
    if (m_bBorder && (m_bPressed || m_bHover)) FrameFace(dc, r);
  } else if (m_bPressed) {
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    Edges(dc, r, shadow, shadow);
  } else {
    // LineTo leaves out its end point, so the ends lie one pixel beyond. With r {0,0,10,6} the
    // highlight runs to x 9 along the top, and the dark shadow, ending at y -1, covers column 9
    // from y 5 to 0. The shadows come later so that they win the shared corners.
    const LONG l = r.left, t = r.top, rr = r.right, b = r.bottom;
    Corner(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT), {l, b - 1}, {l, t}, {rr, t});
    Corner(dc, ::GetSysColor(COLOR_3DLIGHT), {l + 1, b - 1}, {l + 1, t + 1}, {rr, t + 1});
    Corner(dc, ::GetSysColor(COLOR_3DDKSHADOW), {l, b - 1}, {rr - 1, b - 1}, {rr - 1, t - 1});
    Corner(dc, ::GetSysColor(COLOR_BTNSHADOW), {l + 1, b - 2}, {rr - 2, b - 2}, {rr - 2, t});
  }

  const CString caption = GetWindowText();
  // Image and caption use the full item rectangle, not the shrunken r, so they stay put when the
  // black default frame appears.
  DrawImage(dc, item->rcItem);
  if (!caption.IsEmpty()) DrawCaption(dc, item->rcItem, caption);

  if (m_bFocused && (!m_bFlat || m_bFlatFocus)) {
    RECT focus = r;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}

void CLauncherButton::FillFace(HDC dc, const RECT& r) {
  // Hover or press takes precedence over focus.
  const int index = (m_bHover || m_bPressed) ? kFaceIn : (m_bFocused ? kFaceFocus : kFaceOut);
  FillSolid(dc, r, m_colors[index]);
}

void CLauncherButton::FrameFace(HDC dc, const RECT& r) {
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_bPressed) Edges(dc, r, dark, light);
  else Edges(dc, r, light, dark);
}

void CLauncherButton::DrawCaption(HDC dc, const RECT& item, const CString& caption) {
  RECT start = item;
  // The caption moves with a press, but not on a check box, where pressed can be a lasting state.
  if (m_bPressed && !m_bCheckBox) ::OffsetRect(&start, 1, 1);
  // DT_CALCRECT draws nothing; it wraps the text to the width and shrinks the rectangle to fit. A
  // 40 by 16 text in a 100 by 30 button then moves by (100-40)/2 = 30 and (30-16)/2 = 7.
  RECT text = start;
  ::DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  ::OffsetRect(&text, ((start.right - start.left) - (text.right - text.left)) / 2,
               ((start.bottom - start.top) - (text.bottom - text.top)) / 2);
  // The light copy goes down first, one pixel right and below, and the shadow copy over it gives
  // the engraved look.
  if (m_bDisabled) {
    ::OffsetRect(&text, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER);
    ::OffsetRect(&text, -1, -1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    ::DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER);
    return;
  }
  const bool in = m_bHover || m_bPressed;
  ::SetTextColor(dc, m_colors[in ? kTextIn : kTextOut]);
  ::SetBkColor(dc, m_colors[in ? kFaceIn : kFaceOut]);
  ::DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER);
}

RECT CLauncherButton::PrepareImageRect(const RECT& item, int width, int height) const {
  const int margin = 3;
  const int midX = item.left + ((item.right - item.left) - width) / 2;
  const int midY = item.top + ((item.bottom - item.top) - height) / 2;
  // Left is also the fallback for an unknown alignment. For a 16 by 16 image in a 100 by 40 item
  // at the origin, left gives (3,12), above (42,3) and right (81,12).
  POINT at{item.left + margin, midY};
  if (m_nAlign == kImageAbove) at = POINT{midX, item.top + margin};
  else if (m_nAlign == kImageRight) at = POINT{item.right - margin - width, midY};
  return RECT{at.x, at.y, at.x + width, at.y + height};
}

void CLauncherButton::DrawImage(HDC dc, const RECT& item) {
  // The pointer-out image while the pointer is away and the button is up, when there is one.
  const bool out = m_bCheckBox ? !m_bPressed : (!m_bPressed && !m_bHover);
  // Without a pointer-out image the first slot serves both states. An icon and a bitmap that are
  // both set are both drawn, the bitmap on top.
  const IconSlot& icon = (out && m_icons[1].icon) ? m_icons[1] : m_icons[0];
  if (icon.icon) {
    const RECT r = PrepareImageRect(item, icon.width, icon.height);
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.icon), 0, r.left, r.top, icon.width, icon.height,
                 DST_ICON | (m_bDisabled ? DSS_DISABLED : DSS_NORMAL));
  }
  const BitmapSlot& bitmap = (out && m_bitmaps[1].bitmap) ? m_bitmaps[1] : m_bitmaps[0];
  if (!bitmap.bitmap) return;
  const RECT r = PrepareImageRect(item, bitmap.width, bitmap.height);
  if (!m_bDisabled || !m_bEmboss) {
    MaskedBlit(dc, r.left, r.top, bitmap.width, bitmap.height, bitmap.bitmap, bitmap.mask);
    return;
  }
  // Disabled: a copy on white, drawn greyed by the system.
  CBitmap copy;
  copy.CreateCompatibleBitmap(dc, bitmap.width, bitmap.height);
  {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = memory.SelectObject(copy);
    FillSolid(memory, RECT{0, 0, bitmap.width, bitmap.height}, RGB(255, 255, 255));
    MaskedBlit(memory, 0, 0, bitmap.width, bitmap.height, bitmap.bitmap, bitmap.mask);
    // The copy must be out of the memory context before DrawStateW uses it, since a bitmap cannot
    // be selected into two contexts.
    memory.SelectObject(old);
  }
  ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(copy)), 0, r.left, r.top,
               bitmap.width, bitmap.height, DST_BITMAP | DSS_DISABLED);
}

// --- the background copy -----------------------------------------------------------------------

void CLauncherButton::PaintBackground(HDC dc) {
  RECT client;
  GetClientRect(&client);
  // The parent's pixels are captured once and reused, because after the first draw that spot on
  // the screen shows the button itself. A move or resize needs ReleaseBackground before the copy
  // fits again.
  if (!m_background.m_hDC) {
    const HWND parent = GetParentHwnd();
    CClientDC parentDc(parent);
    RECT under;
    GetWindowRect(&under);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&under), 2);
    m_background.CreateCompatibleDC(parentDc);
    // The bitmap is made to match the parent's context; a new memory context holds a one-bit
    // bitmap, and matching that would lose the colours.
    m_backgroundBitmap.CreateCompatibleBitmap(parentDc, client.right, client.bottom);
    m_hOldBackground = m_background.SelectObject(m_backgroundBitmap);
    ::BitBlt(m_background, 0, 0, client.right, client.bottom, parentDc, under.left, under.top, SRCCOPY);
  }
  ::BitBlt(dc, 0, 0, client.right, client.bottom, m_background, 0, 0, SRCCOPY);
}

void CLauncherButton::ReleaseBackground() {
  // The bitmap has to be deselected before it can be deleted. With the context gone,
  // PaintBackground knows to capture again.
  if (m_background.m_hDC && m_hOldBackground) m_background.SelectObject(m_hOldBackground);
  m_hOldBackground = nullptr;
  m_backgroundBitmap.DeleteObject();
  m_background.DeleteDC();
}
