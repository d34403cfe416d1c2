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
