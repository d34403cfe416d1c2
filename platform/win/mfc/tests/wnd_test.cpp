// Message maps and the window procedure of the class library's window part, on real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd.h"

namespace {

std::vector<std::string> g_calls;

class Base : public CWnd {
 protected:
  void OnTen() { g_calls.push_back("base 10"); }
  void OnEleven() { g_calls.push_back("base 11"); }
  void OnSysCommand(UINT id, LPARAM) {
    g_calls.push_back("sys " + std::to_string(id));
    if (id != 16) Default();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Base, CWnd)
  ON_COMMAND(10, OnTen)
  ON_COMMAND(11, OnEleven)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class Derived : public Base {
 protected:
  void OnTen() { g_calls.push_back("derived 10"); }
  void OnChange() { g_calls.push_back("change 12"); }
  void OnClick(NMHDR* header, LRESULT* result) {
    g_calls.push_back("click " + std::to_string(header->idFrom));
    *result = 7;
  }
  void OnThrow() { AfxThrowFileException(CFileException::fileNotFound, -1, "gone.txt"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Derived, Base)
  ON_COMMAND(10, OnTen)
  ON_CBN_EDITCHANGE(12, OnChange)
  ON_NOTIFY(NM_CLICK, 13, OnClick)
  ON_COMMAND(14, OnThrow)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesComeFirstAndCodesMustMatch) {
  HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Derived wnd;
  ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  g_calls.clear();
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(10, 0), 0);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(11, 0), 0);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(12, CBN_EDITCHANGE), 0);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(12, CBN_SELCHANGE), 0);  // no entry
  NMHDR header{nullptr, 13, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(::SendMessageW(hwnd, WM_NOTIFY, 13, reinterpret_cast<LPARAM>(&header)), 7);
  header.code = static_cast<UINT>(NM_DBLCLK);
  ::SendMessageW(hwnd, WM_NOTIFY, 13, reinterpret_cast<LPARAM>(&header));  // no entry
  EXPECT_EQ(g_calls, (std::vector<std::string>{"derived 10", "base 11", "change 12", "click 13"}));

  // A handler that asks for the default leaves the message unhandled for the caller.
  LRESULT result = -1;
  EXPECT_TRUE(wnd.OnWndMsg(WM_SYSCOMMAND, 16, 0, &result));
  EXPECT_FALSE(wnd.OnWndMsg(WM_SYSCOMMAND, 32, 0, &result));
  ::DestroyWindow(hwnd);
  EXPECT_EQ(wnd.m_hWnd, nullptr) << "let go with the window";
}

TEST(MessageMap, AnExceptionInAHandlerBecomesABoxNotACrash) {
  std::vector<std::string> boxes;
  AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const CString& text, UINT) {
    boxes.push_back(text.str());
    return IDOK;
  });
  HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Derived wnd;
  wnd.SubclassWindow(hwnd);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(14, 0), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("gone.txt"), std::string::npos) << boxes[0];
  ::DestroyWindow(hwnd);
  AfxSetMessageBoxHook(previous);
}

}  // namespace

namespace {

// Each handler notes its message and how its arguments arrived.
class Recorder : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  BOOL OnEraseBkgnd(CDC* dc) {
    calls.push_back("erase " + std::to_string(dc->m_hDC == reinterpret_cast<HDC>(0x40)));
    return 7;
  }
  BOOL OnQueryNewPalette() {
    calls.push_back("query palette");
    return TRUE;
  }
  void OnPaletteChanged(CWnd* other) { calls.push_back("palette changed " + Name(other)); }
  void OnDestroy() { calls.push_back("destroy"); }
  void OnSysColorChange() { calls.push_back("system colours"); }
  void OnActivate(UINT state, CWnd* other, BOOL minimized) {
    calls.push_back("activate " + std::to_string(state) + " " + Name(other) + " " + std::to_string(minimized));
  }
  void OnEnable(BOOL enable) { calls.push_back("enable " + std::to_string(enable)); }
  void OnCancelMode() { calls.push_back("cancel mode"); }
  UINT OnGetDlgCode() {
    calls.push_back("dialog code");
    return DLGC_WANTALLKEYS;
  }
  LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
    calls.push_back("menu char " + std::to_string(ch) + " " + std::to_string(flags) + " " +
                    std::to_string(menu && menu->m_hMenu == reinterpret_cast<HMENU>(0x50)));
    return MAKELRESULT(2, MNC_EXECUTE);
  }
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
    calls.push_back("measure " + std::to_string(id));
    item->itemHeight = 21;
  }
  LRESULT OnAppMessage(WPARAM w, LPARAM l) {
    calls.push_back("app " + std::to_string(w) + " " + std::to_string(l));
    return 99;
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string Name(CWnd* w) const {
    if (!w) return "none";
    return w->m_hWnd == m_hWnd ? "self" : (FromHandlePermanent(w->m_hWnd) == w ? "known" : "other");
  }
};
BEGIN_MESSAGE_MAP(Recorder, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
  ON_WM_DESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_MENUCHAR()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(WM_APP + 5, OnAppMessage)
END_MESSAGE_MAP()

HWND Popup(const wchar_t* cls = L"STATIC", HWND parent = nullptr, DWORD style = WS_POPUP, int id = 0) {
  return ::CreateWindowExW(0, cls, L"", style, 0, 0, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

TEST(MessageMap, EachEntryUnpacksItsMessage) {
  HWND hwnd = Popup();
  HWND stranger = Popup();
  Recorder wnd;
  ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  MEASUREITEMSTRUCT measure{};
  struct Row {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string call;
    LRESULT result;
  };
  const Row rows[] = {
      {WM_ERASEBKGND, 0x40, 0, "erase 1", 7},
      {WM_QUERYNEWPALETTE, 0, 0, "query palette", TRUE},
      {WM_PALETTECHANGED, reinterpret_cast<WPARAM>(hwnd), 0, "palette changed self", 0},
      {WM_PALETTECHANGED, reinterpret_cast<WPARAM>(stranger), 0, "palette changed other", 0},
      {WM_SYSCOLORCHANGE, 0, 0, "system colours", 0},
      {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), reinterpret_cast<LPARAM>(stranger), "activate 0 other 1", 0},
      {WM_ACTIVATE, WA_ACTIVE, 0, "activate 1 none 0", 0},
      {WM_ENABLE, FALSE, 0, "enable 0", 0},
      {WM_CANCELMODE, 0, 0, "cancel mode", 0},
      {WM_GETDLGCODE, VK_TAB, 0, "dialog code", DLGC_WANTALLKEYS},
      {WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), 0x50, "menu char 120 16 1", MAKELRESULT(2, MNC_EXECUTE)},
      {WM_MEASUREITEM, 3, reinterpret_cast<LPARAM>(&measure), "measure 3", 0},
      {WM_APP + 5, 11, 22, "app 11 22", 99},
  };
  for (const Row& row : rows) {
    wnd.calls.clear();
    LRESULT result = -1;
    EXPECT_TRUE(wnd.OnWndMsg(row.message, row.wParam, row.lParam, &result)) << row.call;
    EXPECT_EQ(wnd.calls, std::vector<std::string>{row.call});
    EXPECT_EQ(result, row.result) << row.call;
  }
  EXPECT_EQ(measure.itemHeight, 21u);
  wnd.calls.clear();
  ::DestroyWindow(hwnd);
  EXPECT_EQ(wnd.calls, std::vector<std::string>{"destroy"});
  ::DestroyWindow(stranger);
}

// A button that acts on its own click and colours, as the launcher's buttons do.
class SelfAwareButton : public CButton {
 public:
  BOOL keepClick = FALSE;
  HBRUSH brush = nullptr;
  int clicks = 0, colours = 0;

 protected:
  BOOL OnClicked() {
    ++clicks;
    return keepClick;
  }
  HBRUSH CtlColor(CDC* dc, UINT type) {
    ++colours;
    ::SetBkMode(dc->m_hDC, TRANSPARENT);
    return type == CTLCOLOR_BTN ? brush : nullptr;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfAwareButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ButtonParent : public CWnd {
 public:
  int clicks = 0;
  HBRUSH own = nullptr;  // answers the colour message itself when set

 protected:
  void OnButton() { ++clicks; }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) { return own ? own : CWnd::OnCtlColor(dc, wnd, type); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
  ON_BN_CLICKED(21, OnButton)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(Reflection, ClicksAndColoursReachTheButtonAndThenItsParent) {
  HWND parentHwnd = Popup();
  HWND buttonHwnd = Popup(L"BUTTON", parentHwnd, WS_CHILD | BS_PUSHBUTTON, 21);
  ButtonParent parent;
  SelfAwareButton button;
  ASSERT_TRUE(parent.SubclassWindow(parentHwnd));
  ASSERT_TRUE(button.SubclassWindow(buttonHwnd));
  const LPARAM from = reinterpret_cast<LPARAM>(buttonHwnd);

  // The click: the button first; its FALSE lets the parent have it too, its TRUE keeps it.
  for (BOOL keep : {FALSE, TRUE}) {
    button.keepClick = keep;
    button.clicks = parent.clicks = 0;
    ::SendMessageW(parentHwnd, WM_COMMAND, MAKEWPARAM(21, BN_CLICKED), from);
    EXPECT_EQ(button.clicks, 1) << keep;
    EXPECT_EQ(parent.clicks, keep ? 0 : 1) << keep;
  }
  button.clicks = 0;
  ::SendMessageW(parentHwnd, WM_COMMAND, MAKEWPARAM(21, BN_SETFOCUS), from);
  EXPECT_EQ(button.clicks, 0) << "another notification code";

  // Colours: the parent's handler comes first; its base asks the button, whose null brush
  // leaves the system's.
  HDC dc = ::GetDC(parentHwnd);
  HBRUSH mine = ::CreateSolidBrush(RGB(1, 2, 3)), parents = ::CreateSolidBrush(RGB(4, 5, 6));
  button.brush = mine;
  EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageW(parentHwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), from)), mine);
  EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
  ::SetBkMode(dc, OPAQUE);
  const auto systems = ::DefWindowProcW(parentHwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), from);
  EXPECT_EQ(::SendMessageW(parentHwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), from), systems)
      << "the button gives no brush for this type";
  parent.own = parents;
  button.colours = 0;
  EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageW(parentHwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), from)),
            parents);
  EXPECT_EQ(button.colours, 0) << "a parent that answers itself never asks the button";
  ::ReleaseDC(parentHwnd, dc);
  ::DestroyWindow(parentHwnd);
  ::DeleteObject(mine);
  ::DeleteObject(parents);
}

class CodeButton : public CButton {
 public:
  UINT seen = 0;

 protected:
  UINT OnGetDlgCode() {
    seen = CButton::OnGetDlgCode();
    return seen | DLGC_WANTARROWS;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CodeButton, CButton)
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

TEST(Reflection, ValueHandlersOfTheBaseGiveTheDefaultAnswerAtOnce) {
  // A plain button's own dialog code, through a class whose handler builds on the base's.
  HWND parentHwnd = Popup();
  HWND buttonHwnd = Popup(L"BUTTON", parentHwnd, WS_CHILD | BS_DEFPUSHBUTTON, 22);
  const UINT plain = static_cast<UINT>(::SendMessageW(buttonHwnd, WM_GETDLGCODE, 0, 0));
  EXPECT_TRUE(plain & DLGC_DEFPUSHBUTTON);
  CodeButton button;
  ASSERT_TRUE(button.SubclassWindow(buttonHwnd));
  EXPECT_EQ(::SendMessageW(buttonHwnd, WM_GETDLGCODE, 0, 0), LRESULT(plain | DLGC_WANTARROWS));
  EXPECT_EQ(button.seen, plain);
  ::DestroyWindow(parentHwnd);
}

}  // namespace
