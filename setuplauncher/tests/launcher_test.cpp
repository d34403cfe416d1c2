// The launcher's dialog in this process: its template as the screen has it, its icon, and
// what the help command and the minimised window do.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "launcher_dlg.h"
#include "resource.h"
#include "running.h"
#include "screen.h"
#include "wintest.h"

namespace {

using Launcher = tbtest::Running<CLauncherDlg>;

// A control's place as the dialog manager computes it: position and size mapped each.
RECT DialogUnits(HWND dialog, int x, int y, int w, int h) {
  RECT r{x, y, w, h};
  ::MapDialogRect(dialog, &r);
  return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT InClient(HWND dialog, HWND control) {
  RECT r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

TEST(LauncherDialog, ABorderlessWindowWithATaskbarButtonAndTwoFlatButtons) {
  CLauncherApp app;
  Launcher run([] { return new CLauncherDlg; });
  ASSERT_TRUE(run.hwnd());
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(run.hwnd(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(run.hwnd(), GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU), 0u);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "a taskbar button";
  EXPECT_EQ(exStyle & WS_EX_DLGMODALFRAME, 0u);

  RECT client;
  ::GetClientRect(run.hwnd(), &client);
  ExpectRect(client, DialogUnits(run.hwnd(), 0, 0, 294, 200), "client area");
  RECT window;
  ::GetWindowRect(run.hwnd(), &window);
  EXPECT_EQ(window.right - window.left, client.right) << "no border";

  struct Row {
    int id;
    const wchar_t* caption;
    RECT units;
    bool isDefault;
  };
  CLauncherButton* buttons[] = {&run.dialog()->InstallButton(), &run.dialog()->ExitButton()};
  const Row rows[] = {{IDC_INSTALL, L"安装(&S)", {163, 109, 47, 22}, true}, {IDC_EXIT, L"退出(&E)", {163, 143, 47, 22}, false}};
  for (int i = 0; i < 2; ++i) {
    const Row& row = rows[i];
    HWND item = run.Item(row.id);
    ASSERT_EQ(buttons[i]->m_hWnd, item);
    ExpectRect(InClient(run.hwnd(), item), DialogUnits(run.hwnd(), row.units.left, row.units.top, row.units.right, row.units.bottom),
               "button");
    wchar_t text[64] = {};
    ::GetWindowTextW(item, text, 64);
    EXPECT_STREQ(text, row.caption);
    EXPECT_EQ(::GetWindowLongPtrW(item, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_OWNERDRAW));
    EXPECT_EQ(buttons[i]->IsDefault() != FALSE, row.isDefault);
    EXPECT_FALSE(buttons[i]->IsCheckBox());
    EXPECT_EQ(buttons[i]->GetStateColor(CLauncherButton::kFaceOut), RGB(255, 255, 255));
  }
  HWND focus = nullptr;
  run.OnItsThread([&] { focus = ::GetFocus(); });
  EXPECT_EQ(focus, run.Item(IDC_INSTALL)) << "Enter at once presses install";

  // Icon 128, big and small, and as the drag icon.
  const HICON icon = run.dialog()->GetIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(run.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(run.hwnd(), WM_GETICON, ICON_SMALL, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(run.hwnd(), WM_QUERYDRAGICON, 0, 0)), icon);

  // The help command reaches the application, which has no help to show: the dialog stays.
  ::SendMessageW(run.hwnd(), WM_COMMAND, ID_HELP, 0);
  EXPECT_FALSE(run.Closed(200));
  EXPECT_TRUE(::IsWindowVisible(run.hwnd()));
}

// The messages the dialog's thread handles for the dialog, as a hook on that thread sees them.
std::vector<UINT> g_seen;
HWND g_watched = nullptr;
LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->hwnd == g_watched) g_seen.push_back(message->message);
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(LauncherDialog, MinimisedItPaintsItsIconOverTheIconBackground) {
  // A minimised window has no client area here (as on current Windows), so what the icon looks
  // like is checked where the class library paints it (CWnd::PaintIconic); this shows that the
  // minimised dialog's paint goes that way, and the restored one's does not.
  CLauncherApp app;
  Launcher run([] { return new CLauncherDlg; });
  ASSERT_TRUE(run.hwnd());
  g_watched = run.hwnd();
  HHOOK hook = nullptr;
  run.OnItsThread([&] { hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId()); });
  ASSERT_NE(hook, nullptr);
  auto paintSeesIconBackground = [&] {
    std::vector<UINT> seen;
    run.OnItsThread([&] {
      g_seen.clear();
      ::SendMessageW(run.hwnd(), WM_PAINT, 0, 0);
      seen = g_seen;
    });
    return std::find(seen.begin(), seen.end(), UINT(WM_ICONERASEBKGND)) != seen.end();
  };
  ::ShowWindow(run.hwnd(), SW_MINIMIZE);
  ASSERT_TRUE(wintest::WaitFor([&] { return ::IsIconic(run.hwnd()) != FALSE; }));
  EXPECT_TRUE(paintSeesIconBackground());
  ::ShowWindow(run.hwnd(), SW_RESTORE);
  ASSERT_TRUE(wintest::WaitFor([&] { return !::IsIconic(run.hwnd()); }));
  EXPECT_FALSE(paintSeesIconBackground());
  run.OnItsThread([&] { ::UnhookWindowsHookEx(hook); });
}

}  // namespace
