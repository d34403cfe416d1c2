// The flat hover button under Wine: the hover frame with real pointer moves, its face and the
// parent's picture under it, its colours and bevels as pixels, its style rules, and the hooks
// the launcher leaves unset.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "backdrop_dlg.h"
#include "launcher_button.h"
#include "running.h"
#include "test_pictures.h"
#include "test_resource.h"
#include "screen.h"
#include "wintest.h"

using tbtest::TestPicture;

namespace {

// Three flat buttons on a backdrop dialog at a known place; it counts the clicks and the menu
// commands it hears of.
class ButtonsHost : public CBackdropDialog {
 public:
  explicit ButtonsHost(std::string picture = {}) : CBackdropDialog(IDD_BUTTONS_TEST, nullptr), m_picture(std::move(picture)) {}
  CLauncherButton a, b, c;
  std::atomic<int> clicksB{0};
  std::atomic<UINT> menuCommand{0};

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_FLAT_A, a);
    DDX_Control(dx, IDC_FLAT_B, b);
    DDX_Control(dx, IDC_FLAT_C, c);
  }
  BOOL OnInitDialog() override {
    CBackdropDialog::OnInitDialog();
    MoveWindow(100, 100, 300, 160);
    if (!m_picture.empty()) {
      SetBackground(m_picture.c_str(), kStretch);
      for (CLauncherButton* button : {&a, &b, &c}) button->EnableTransparency(TRUE);
    }
    return TRUE;
  }
  void OnB() { ++clicksB; }
  void OnFirst() { menuCommand = ID_MENU_FIRST; }
  void OnSecond() { menuCommand = ID_MENU_SECOND; }
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_picture;
};
BEGIN_MESSAGE_MAP(ButtonsHost, CBackdropDialog)
  ON_BN_CLICKED(IDC_FLAT_B, OnB)
  ON_COMMAND(ID_MENU_FIRST, OnFirst)
  ON_COMMAND(ID_MENU_SECOND, OnSecond)
END_MESSAGE_MAP()

using Host = tbtest::Running<ButtonsHost>;

RECT ScreenRect(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  return r;
}
POINT Centre(HWND hwnd) {
  const RECT r = ScreenRect(hwnd);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// The button as the screen shows it.
wintest::Picture Shot(HWND button) { return wintest::CaptureWindow(button, false); }

const COLORREF kFaceIn = RGB(40, 50, 60), kTextIn = RGB(200, 0, 0), kFaceOut = RGB(10, 20, 30), kTextOut = RGB(0, 0, 200),
               kFaceFocus = RGB(70, 80, 90), kTextFocus = RGB(0, 150, 0);

void Colour(CLauncherButton& button) {
  const COLORREF colours[6] = {kFaceIn, kTextIn, kFaceOut, kTextOut, kFaceFocus, kTextFocus};
  for (BYTE i = 0; i < 6; ++i) button.SetStateColor(i, colours[i], TRUE);
}

// Whether the pointer is at `p`, moved there once more if not: under Wine the display reports
// each move back, and a late report of an earlier one puts the pointer where that one went.
bool PointerAt(POINT p) {
  POINT at{};
  ::GetCursorPos(&at);
  if (at.x == p.x && at.y == p.y) return true;
  wintest::MovePointer(p.x, p.y);
  return false;
}

// The pointer in the screen's far corner, where no test puts a window. With a dialog up, the
// pointer may have been on one of its buttons: until the buttons heard it left, and the
// dialog's thread has painted what that changed.
void Away(Host* host = nullptr) {
  const POINT corner{::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2};
  wintest::MovePointer(corner.x, corner.y);
  if (!host) return;
  ButtonsHost& d = *host->dialog();
  EXPECT_TRUE(wintest::WaitFor([&] {
    const bool there = PointerAt(corner);
    host->Settle();
    return there && !d.a.IsHovering() && !d.b.IsHovering() && !d.c.IsHovering();
  })) << "the leave never came";
}

// The pointer on the middle of `button`, until the button hovers and the dialog's thread has
// painted that.
bool HoverOn(Host& host, CLauncherButton& button) {
  const POINT in = Centre(button.m_hWnd);
  wintest::MovePointer(in.x, in.y);
  return wintest::WaitFor([&] {
    const bool there = PointerAt(in);
    host.Settle();
    return there && button.IsHovering();
  });
}

TEST(FlatButton, TheHoverFrameComesAndGoesWithThePointer) {
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  CLauncherButton& b = host.dialog()->b;
  Colour(b);
  Away(&host);
  host.Repaint();
  const RECT r = ScreenRect(b.m_hWnd);
  const int w = r.right - r.left, h = r.bottom - r.top;
  wintest::Picture shot = Shot(b.m_hWnd);
  EXPECT_EQ(shot.At(0, 0), kFaceOut);
  EXPECT_EQ(shot.At(w / 2, h / 2), kFaceOut);

  ASSERT_TRUE(HoverOn(host, b)) << "no move reached the button";
  shot = Shot(b.m_hWnd);
  EXPECT_EQ(shot.At(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised: light at the top left";
  EXPECT_EQ(shot.At(w - 1, h - 1), ::GetSysColor(COLOR_BTNSHADOW)) << "and dark at the bottom right";
  EXPECT_EQ(shot.At(w / 2, h / 2), kFaceIn);

  Away(&host);
  shot = Shot(b.m_hWnd);
  EXPECT_EQ(shot.At(0, 0), kFaceOut);
  EXPECT_EQ(shot.At(w / 2, h / 2), kFaceOut);
}

TEST(FlatButton, AButtonHeldDownOutsideGivesNoHover) {
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  CLauncherButton& b = host.dialog()->b;
  Away(&host);
  // Pressed on the dialog, beside the buttons, then moved in with the button still down.
  const RECT dialog = ScreenRect(host.hwnd());
  wintest::MovePointer(dialog.left + 5, dialog.bottom - 5);
  ::Sleep(100);
  wintest::PressLeft();
  ::Sleep(100);
  const POINT in = Centre(b.m_hWnd);
  wintest::MovePointer(in.x, in.y);
  ::Sleep(300);
  host.Settle();
  EXPECT_FALSE(b.IsHovering());
  wintest::ReleaseLeft();
  ::Sleep(100);
  // With the button up, the same way in hovers.
  Away();
  EXPECT_TRUE(HoverOn(host, b));
  Away();
}

// What the screen shows of the picture, stretched over the dialog, inside `button`.
void ExpectFaceIsPicture(Host& host, HWND button, const char* picture, const char* what) {
  CDib dib;
  ASSERT_TRUE(dib.LoadFromPath(TestPicture(picture).c_str()));
  RECT client;
  ::GetClientRect(host.hwnd(), &client);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP canvas = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, canvas);
  dib.StretchTo(dc, 0, 0, client.right, client.bottom);
  ::SelectObject(dc, old);
  const wintest::Picture expected = wintest::CaptureBitmap(canvas);
  ::DeleteObject(canvas);
  ::DeleteDC(dc);

  const wintest::Picture shot = wintest::CaptureWindow(host.hwnd());
  RECT r = ScreenRect(button);
  ::MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  int differ = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) differ += shot.At(x, y) != expected.At(x, y);
  EXPECT_EQ(differ, 0) << what;
}

TEST(FlatButton, TheFaceIsThePictureUnderItAndAStaleCopyStaysUntilDropped) {
  Away();
  Host host([] { return new ButtonsHost(TestPicture("q24.bmp")); });
  ASSERT_TRUE(host.hwnd());
  ButtonsHost& d = *host.dialog();
  host.Repaint();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "q24.bmp", "first draw");

  // Another picture behind: the button keeps showing its copy of the first.
  host.OnItsThread([&] { d.SetBackground(TestPicture("p1.bmp").c_str(), CBackdropDialog::kStretch); });
  host.Repaint();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "q24.bmp", "after the picture changed");
  // Transparency enabled again takes a new copy at the next draw, after the parent's erase.
  // (A draw of the button alone would copy what the screen shows under it: its own old face.)
  host.OnItsThread([&] {
    d.b.EnableTransparency(FALSE);
    ::RedrawWindow(host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  host.Settle();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "p1.bmp", "after EnableTransparency");

  // So do changed system colours.
  host.OnItsThread([&] { d.SetBackground(TestPicture("q24.bmp").c_str(), CBackdropDialog::kStretch); });
  host.Repaint();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "p1.bmp", "stale again");
  host.OnItsThread([&] {
    ::SendMessageW(d.b.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    ::RedrawWindow(host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  host.Settle();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "q24.bmp", "after WM_SYSCOLORCHANGE");
  // The face colours are never seen on a transparent button.
  Colour(d.b);
  host.Repaint();
  ExpectFaceIsPicture(host, d.b.m_hWnd, "q24.bmp", "with colours set");
}

// The button drawn as its parent has it drawn, into a canvas of its size.
class Drawn {
 public:
  Drawn(HWND parent, CLauncherButton& button, UINT state) {
    RECT r;
    ::GetClientRect(button.m_hWnd, &r);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(button.m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(::GetDlgCtrlID(button.m_hWnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc;
    item.rcItem = r;
    ::SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, old);
    picture = wintest::CaptureBitmap(canvas);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
  }
  wintest::Picture picture;
};

TEST(FlatButton, StateColoursAndTheBevelAsPixels) {
  Away();
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  ButtonsHost& d = *host.dialog();
  Colour(d.b);
  Colour(d.a);
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), light3d = ::GetSysColor(COLOR_3DLIGHT),
                 dark = ::GetSysColor(COLOR_3DDKSHADOW), shadow = ::GetSysColor(COLOR_BTNSHADOW), black = RGB(0, 0, 0);
  RECT r;
  ::GetClientRect(d.b.m_hWnd, &r);
  const int w = r.right, h = r.bottom, cx = w / 2, cy = h / 2;
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  struct Row {
    const char* what;
    bool flat, border;
    UINT state;
    bool defaultButton;  // drawn as button A, the dialog's default
    std::vector<Probe> probes;
  };
  const Row rows[] = {
      {"flat", true, true, 0, false, {{0, 0, kFaceOut}, {cx, cy, kFaceOut}, {w - 1, h - 1, kFaceOut}}},
      {"flat, focused", true, true, ODS_FOCUS, false, {{0, 0, kFaceFocus}, {cx, cy, kFaceFocus}, {3, 3, kFaceFocus}}},
      {"flat, pressed: sunken", true, true, ODS_SELECTED, false, {{0, 0, shadow}, {w - 1, h - 1, light}, {cx, cy, kFaceIn}}},
      {"flat, pressed, no border", true, false, ODS_SELECTED, false, {{0, 0, kFaceIn}, {w - 1, h - 1, kFaceIn}}},
      {"3-D", false, true, 0, false,
       {{0, 0, light}, {1, 1, light3d}, {w - 1, h - 1, dark}, {w - 2, h - 2, shadow}, {0, h - 1, dark}, {cx, cy, kFaceOut}}},
      {"3-D, focused: framed in black", false, true, ODS_FOCUS, false,
       {{0, 0, black}, {w - 1, h - 1, black}, {1, 1, light}, {2, 2, light3d}, {w - 2, h - 2, dark}, {w - 3, h - 3, shadow}}},
      {"3-D, default: framed in black", false, true, 0, true, {{0, 0, black}, {1, 1, light}, {w - 2, h - 2, dark}}},
      {"3-D, pressed", false, true, ODS_SELECTED, false, {{0, 0, shadow}, {w - 1, h - 1, shadow}, {1, 1, kFaceIn}, {cx, cy, kFaceIn}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CLauncherButton& button = row.defaultButton ? d.a : d.b;
    button.SetFlat(row.flat, FALSE);
    button.SetBorder(row.border, FALSE);
    const Drawn drawn(host.hwnd(), button, row.state);
    for (const Probe& p : row.probes) EXPECT_EQ(drawn.picture.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  }
  // The focus rectangle: in 3-D, and in flat mode only when asked for.
  d.b.SetFlat(FALSE, FALSE);
  const RECT focusRow{4, 4, w - 4, 5};
  EXPECT_LT(Drawn(host.hwnd(), d.b, ODS_FOCUS).picture.Count(focusRow, kFaceFocus), w - 8) << "3-D";
  d.b.SetFlat(TRUE, FALSE);
  const RECT flatRow{3, 3, w - 3, 4};
  EXPECT_EQ(Drawn(host.hwnd(), d.b, ODS_FOCUS).picture.Count(flatRow, kFaceFocus), w - 6) << "flat";
  d.b.SetFlatFocus(TRUE, FALSE);
  EXPECT_LT(Drawn(host.hwnd(), d.b, ODS_FOCUS).picture.Count(flatRow, kFaceFocus), w - 6) << "flat with flat focus";
  d.b.SetFlatFocus(FALSE, FALSE);

  // The caption in the text colour of its state; disabled, embossed in the system's colours.
  d.a.SetFlat(TRUE, FALSE);
  RECT all;
  ::GetClientRect(d.a.m_hWnd, &all);
  const Drawn out(host.hwnd(), d.a, 0), pressed(host.hwnd(), d.a, ODS_SELECTED), off(host.hwnd(), d.a, ODS_DISABLED);
  EXPECT_GT(out.picture.Count(all, kTextOut), 10);
  EXPECT_EQ(out.picture.Count(all, kTextIn), 0);
  EXPECT_GT(pressed.picture.Count(all, kTextIn), 10);
  EXPECT_EQ(pressed.picture.Count(all, kTextOut), 0);
  EXPECT_GT(off.picture.Count(all, shadow), 10);
  EXPECT_EQ(off.picture.Count(all, kTextOut), 0);
}

TEST(FlatButton, StyleRulesAndCheckStates) {
  // Each style as the template might give it: bit 0x02 of the type means check-box mode, type
  // 1 the default button; every one becomes owner-drawn.
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
  CWnd parentWnd;  // hands the buttons their own notifications
  parentWnd.SubclassWindow(parent);
  struct Row {
    DWORD style;
    bool checkBox, isDefault;
  };
  const Row rows[] = {{BS_PUSHBUTTON, false, false}, {BS_DEFPUSHBUTTON, false, true}, {BS_CHECKBOX, true, false},
                      {BS_AUTOCHECKBOX, true, false}, {BS_RADIOBUTTON, false, false}, {BS_3STATE, false, false},
                      {BS_AUTO3STATE, true, false},  {BS_GROUPBOX, true, false},      {BS_OWNERDRAW, true, false},
                      {BS_DEFPUSHBUTTON | BS_FLAT, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    HWND hwnd = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | row.style, 0, 0, 40, 20, parent, nullptr, nullptr, nullptr);
    CLauncherButton button;
    ASSERT_TRUE(button.SubclassWindow(hwnd));
    EXPECT_EQ(button.IsCheckBox() != FALSE, row.checkBox);
    EXPECT_EQ(button.IsDefault() != FALSE, row.isDefault);
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    const LRESULT code = ::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ((code & DLGC_DEFPUSHBUTTON) != 0, row.isDefault);
    EXPECT_EQ((code & DLGC_UNDEFPUSHBUTTON) != 0, !row.isDefault);
    // The dialog manager moves the default with BM_SETSTYLE; the button stays owner-drawn.
    ::SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button.IsDefault());
    EXPECT_TRUE(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    ::SendMessageW(hwnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.IsDefault());
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    button.UnsubclassWindow();
    ::DestroyWindow(hwnd);
  }

  // Check states: only in check-box mode; 1 and 2 check, anything else unchecks.
  HWND checkHwnd = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 40, 20, parent, nullptr, nullptr, nullptr);
  HWND pushHwnd = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, parent, nullptr, nullptr, nullptr);
  CLauncherButton check, push;
  check.SubclassWindow(checkHwnd);
  push.SubclassWindow(pushHwnd);
  struct CheckRow {
    WPARAM state;
    LRESULT checkBox, pushButton;
  };
  for (const CheckRow& row : {CheckRow{1, 1, 0}, CheckRow{0, 0, 0}, CheckRow{2, 1, 0}, CheckRow{3, 0, 0}, CheckRow{1, 1, 0},
                              CheckRow{7, 0, 0}}) {
    ::SendMessageW(checkHwnd, BM_SETCHECK, row.state, 0);
    ::SendMessageW(pushHwnd, BM_SETCHECK, row.state, 0);
    EXPECT_EQ(::SendMessageW(checkHwnd, BM_GETCHECK, 0, 0), row.checkBox) << row.state;
    EXPECT_EQ(::SendMessageW(pushHwnd, BM_GETCHECK, 0, 0), row.pushButton) << row.state;
  }
  check.SetCheck(5);
  EXPECT_EQ(check.GetCheck(), 1);
  push.SetCheck(5);
  EXPECT_EQ(push.GetCheck(), 0);
  // A click toggles the check box.
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(checkHwnd));
  EXPECT_EQ(check.GetCheck(), 0);

  // Colour index 6 does not exist: 3, and nothing changes.
  const COLORREF before[6] = {check.GetStateColor(0), check.GetStateColor(1), check.GetStateColor(2),
                              check.GetStateColor(3), check.GetStateColor(4), check.GetStateColor(5)};
  EXPECT_EQ(check.SetStateColor(6, RGB(1, 2, 3)), 3);
  EXPECT_EQ(check.SetStateColor(255, RGB(1, 2, 3)), 3);
  for (BYTE i = 0; i < 6; ++i) EXPECT_EQ(check.GetStateColor(i), before[i]) << int(i);
  EXPECT_EQ(check.SetStateColor(5, RGB(1, 2, 3)), 0);
  EXPECT_EQ(check.GetStateColor(5), RGB(1, 2, 3));
  check.UnsubclassWindow();
  push.UnsubclassWindow();
  parentWnd.UnsubclassWindow();
  ::DestroyWindow(parent);
}

TEST(FlatButton, ADoubleClickIsTwoClicks) {
  Away();
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  HWND b = host.dialog()->b.m_hWnd;
  ::SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  host.Settle();
  EXPECT_EQ(host.dialog()->clicksB.load(), 2);
  HWND focus = nullptr;
  host.OnItsThread([&] { focus = ::GetFocus(); });
  EXPECT_EQ(focus, b) << "a click takes the focus";
}

TEST(FlatButton, DisablingEndsTheHoverAndMovesTheFocusOn) {
  Away();
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  ButtonsHost& d = *host.dialog();
  ASSERT_TRUE(HoverOn(host, d.b));
  HWND focus = nullptr;
  host.OnItsThread([&] {
    ::SetFocus(d.b.m_hWnd);
    ::EnableWindow(d.b.m_hWnd, FALSE);
    focus = ::GetFocus();
  });
  EXPECT_FALSE(d.b.IsHovering());
  EXPECT_EQ(focus, d.c.m_hWnd) << "the next tab stop";
  // With no tab stop left, the dialog itself.
  host.OnItsThread([&] {
    ::EnableWindow(host.Item(IDC_TEST_BUTTON), FALSE);
    ::EnableWindow(d.a.m_hWnd, FALSE);
    ::SetFocus(d.c.m_hWnd);
    ::EnableWindow(d.c.m_hWnd, FALSE);
    focus = ::GetFocus();
  });
  EXPECT_EQ(focus, host.hwnd());
  Away();
}

TEST(FlatButton, AnAddressKeepsAtMost259Bytes) {
  CLauncherButton button;
  const std::string longer(300, 'u');
  button.SetUrl(longer.c_str());
  EXPECT_EQ(std::strlen(button.GetUrl()), 259u);
  button.SetUrl("http://example.invalid/");
  EXPECT_STREQ(button.GetUrl(), "http://example.invalid/") << "the rest of the longer one is gone";
  button.SetUrl(nullptr);
  EXPECT_STREQ(button.GetUrl(), "");
}

// A square bitmap of `outer` with a middle of `inner`, two pixels in.
HBITMAP FramedBitmap(int size, COLORREF inner, COLORREF outer) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP image = ::CreateCompatibleBitmap(screen, size, size);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, image);
  const RECT all{0, 0, size, size}, middle{2, 2, size - 2, size - 2};
  HBRUSH o = ::CreateSolidBrush(outer), i = ::CreateSolidBrush(inner);
  ::FillRect(dc, &all, o);
  ::FillRect(dc, &middle, i);
  ::SelectObject(dc, old);
  ::DeleteObject(o);
  ::DeleteObject(i);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return image;
}
// An icon of one colour, with nothing see-through.
HICON SolidIcon(int size, COLORREF colour) {
  HBITMAP image = FramedBitmap(size, colour, colour);
  std::vector<BYTE> opaque(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, opaque.data());
  ICONINFO info{TRUE, 0, 0, mask, image};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(image);
  ::DeleteObject(mask);
  return icon;
}

TEST(FlatButton, TheHooksTheLauncherLeavesUnset) {
  Away();
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  ButtonsHost& d = *host.dialog();
  Colour(d.b);
  RECT r;
  ::GetClientRect(d.b.m_hWnd, &r);
  const int w = r.right, h = r.bottom, s = 12;

  // An icon, then a bitmap, 3 pixels in from the side their alignment names.
  const COLORREF iconColour = RGB(0, 200, 100), bitmapColour = RGB(250, 100, 0), key = RGB(255, 0, 255);
  struct Row {
    BYTE alignment;
    POINT centre;  // of the image
  };
  const Row rows[] = {{CLauncherButton::kImageLeft, {3 + s / 2, (h - s) / 2 + s / 2}},
                      {CLauncherButton::kImageAbove, {(w - s) / 2 + s / 2, 3 + s / 2}},
                      {CLauncherButton::kImageRight, {w - 3 - s + s / 2, (h - s) / 2 + s / 2}}};
  for (int kind = 0; kind < 2; ++kind) {
    const COLORREF colour = kind ? bitmapColour : iconColour;
    host.OnItsThread([&] {
      d.b.FreeImages(TRUE);
      if (kind) d.b.SetBitmaps(FramedBitmap(s, bitmapColour, key), key);
      else d.b.SetIcons(SolidIcon(s, iconColour), nullptr);
    });
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kind ? "bitmap" : "icon") + " aligned " + std::to_string(row.alignment));
      d.b.SetAlignment(row.alignment, FALSE);
      const Drawn drawn(host.hwnd(), d.b, 0);
      EXPECT_EQ(drawn.picture.At(row.centre.x, row.centre.y), colour);
      const RECT image{row.centre.x - s / 2, row.centre.y - s / 2, row.centre.x + s / 2, row.centre.y + s / 2};
      const RECT all{0, 0, w, h};
      EXPECT_EQ(drawn.picture.Count(all, colour), drawn.picture.Count(image, colour)) << "nowhere else";
      if (kind) EXPECT_EQ(drawn.picture.At(image.left, image.top), kFaceOut) << "the transparent colour shows the face";
    }
  }
  host.OnItsThread([&] { d.b.FreeImages(TRUE); });

  // The own cursor.
  EXPECT_FALSE(d.b.SetButtonCursor(9999));
  ASSERT_TRUE(d.b.SetButtonCursor(IDC_POINTER_CURSOR));
  EXPECT_EQ(::SendMessageW(d.b.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(d.b.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);

  // A menu: its first sub-menu opens below the button, and the chosen command goes to the target.
  ASSERT_TRUE(d.b.SetMenu(IDR_BUTTON_MENU, host.hwnd()));
  ::PostMessageW(host.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FLAT_B, BN_CLICKED), reinterpret_cast<LPARAM>(d.b.m_hWnd));
  HWND menu = nullptr;
  ASSERT_TRUE(wintest::WaitFor([&] { return (menu = ::FindWindowW(L"#32768", nullptr)) && ::IsWindowVisible(menu); }));
  RECT menuRect = ScreenRect(menu), button = ScreenRect(d.b.m_hWnd);
  EXPECT_EQ(menuRect.left, button.left);
  EXPECT_EQ(menuRect.top, button.bottom);
  for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_DOWN), WPARAM(VK_RETURN)}) {
    ::PostMessageW(menu, WM_KEYDOWN, key, 0);
    ::Sleep(50);
  }
  EXPECT_TRUE(wintest::WaitFor([&] { return d.menuCommand.load() == ID_MENU_SECOND; })) << d.menuCommand.load();
  EXPECT_EQ(d.clicksB.load(), 1) << "the parent heard of the click as well";
}

TEST(FlatButton, AnAddressIsOpenedByTheShell) {
  // The address of a program: the shell's "open" runs it, and it writes down that it ran.
  wintest::ScratchFolder scratch;
  const std::wstring program = scratch.Make(L"opened\\setupstub.exe");
  ASSERT_TRUE(::CopyFileW(wintest::BuiltProgram(L"setupstub.exe").c_str(), program.c_str(), FALSE));
  Away();
  Host host([] { return new ButtonsHost; });
  ASSERT_TRUE(host.hwnd());
  host.dialog()->b.SetUrl(wintest::ToAnsi(program).c_str());
  ::PostMessageW(host.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FLAT_B, BN_CLICKED),
                 reinterpret_cast<LPARAM>(host.dialog()->b.m_hWnd));
  EXPECT_TRUE(wintest::WaitFor([&] { return wintest::Exists(scratch.Make(L"opened\\started.txt")); }, 15000));
  wintest::WriteFile(scratch.Make(L"opened\\finish"), "");
  ::Sleep(300);
}

TEST(FlatButton, ThousandPaintsLeaveTheGdiCountAsItWas) {
  Away();
  Host host([] { return new ButtonsHost(TestPicture("q24.bmp")); });
  ASSERT_TRUE(host.hwnd());
  ButtonsHost& d = *host.dialog();
  host.Repaint();
  long before = 0, after = 0;
  host.OnItsThread([&] {
    Drawn warm(host.hwnd(), d.a, 0);
    before = AfxGdiLiveCount();
    for (int i = 0; i < 1000; ++i) {
      d.a.SetFlat(i % 3 != 0, FALSE);
      Drawn drawn(host.hwnd(), d.a, i % 2 ? ODS_SELECTED : ODS_FOCUS);
    }
    after = AfxGdiLiveCount();
  });
  EXPECT_EQ(after, before);
}

}  // namespace
