// Dialogs, the application object and the program entry of the class library's window part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mfc/wnd.h"
#include "test_resource.h"

namespace {

std::vector<std::string> g_calls;

// Runs `body` inside its own modal loop, once the dialog is up, then closes.
class DriveDialog : public CDialog {
 public:
  explicit DriveDialog(std::function<void(DriveDialog&)> body, bool move = false)
      : CDialog(IDD_PLAIN), m_body(std::move(body)), m_move(move) {}
  CButton m_button;
  int exchanges = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    ++exchanges;
    DDX_Control(dx, IDC_PLAIN_BUTTON, m_button);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_move) MoveWindow(3, 4, 200, 100);
    ::PostMessageW(m_hWnd, WM_APP, 0, 0);
    return TRUE;
  }
  LRESULT OnDrive(WPARAM, LPARAM) {
    m_body(*this);
    EndDialog(IDCANCEL);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::function<void(DriveDialog&)> m_body;
  bool m_move;
};
BEGIN_MESSAGE_MAP(DriveDialog, CDialog)
  ON_MESSAGE(WM_APP, OnDrive)
END_MESSAGE_MAP()

class HelpApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    g_calls.push_back("init " + std::to_string(m_hInstance == ::GetModuleHandleW(nullptr)));
    if (fail) throw new CFileException(CFileException::fileNotFound, -1, "init.dat");
    return FALSE;
  }
  int ExitInstance() override {
    g_calls.push_back("exit");
    return 42;
  }
  bool fail = false;

 protected:
  void OnHelpCommand() { g_calls.push_back("help"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HelpApp, CWinApp)
  ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()

TEST(Dialog, ControlsAreAttachedOnceAndLeftCommandsGoToTheApplication) {
  HelpApp app;
  g_calls.clear();
  DriveDialog dialog([](DriveDialog& d) {
    EXPECT_EQ(d.m_button.m_hWnd, d.GetDlgItemHwnd(IDC_PLAIN_BUTTON));
    d.UpdateData(TRUE);
    EXPECT_EQ(d.exchanges, 2);
    EXPECT_EQ(d.m_button.m_hWnd, d.GetDlgItemHwnd(IDC_PLAIN_BUTTON)) << "a second exchange keeps it";
    ::SendMessageW(d.m_hWnd, WM_COMMAND, ID_HELP, 0);
    ::SendMessageW(d.m_hWnd, WM_COMMAND, 4321, 0);  // nobody's
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(g_calls, std::vector<std::string>{"help"});
}

TEST(Dialog, TheDefaultProcessingOfTheDialogManagerComesAtOnce) {
  DriveDialog dialog([](DriveDialog& d) {
    // The colours a plain dialog gives its static, and the erase it does, as the handlers of a
    // derived class see them when they call the base.
    HDC dc = ::GetDC(d.m_hWnd);
    HWND text = d.GetDlgItemHwnd(IDC_PLAIN_STATIC);
    const LRESULT brush = ::SendMessageW(d.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ::GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(d.DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    EXPECT_EQ(::GetPixel(dc, 1, 1), ::GetSysColor(COLOR_BTNFACE));
    ::ReleaseDC(d.m_hWnd, dc);
  });
  dialog.DoModal();
}

TEST(Dialog, AnUnmovedDialogIsCentredAMovedOneStays) {
  RECT centred{}, moved{};
  DriveDialog first([&](DriveDialog& d) { d.GetWindowRect(&centred); });
  first.DoModal();
  DriveDialog second([&](DriveDialog& d) { d.GetWindowRect(&moved); }, true);
  second.DoModal();
  MONITORINFO monitor{sizeof monitor};
  ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  EXPECT_LE(std::abs((centred.left + centred.right) - (work.left + work.right)), 1);
  EXPECT_LE(std::abs((centred.top + centred.bottom) - (work.top + work.bottom)), 1);
  EXPECT_EQ(moved.left, 3);
  EXPECT_EQ(moved.top, 4);
}

TEST(ProgramEntry, RunsTheApplicationAndEndsWithItsExitCode) {
  const HINSTANCE self = ::GetModuleHandleW(nullptr);
  EXPECT_EQ(AfxWinMain(self, nullptr, nullptr, SW_SHOW), 1) << "no application object";
  HelpApp app;
  g_calls.clear();
  EXPECT_EQ(AfxWinMain(self, nullptr, nullptr, SW_SHOW), 42);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"init 1", "exit"}));
  EXPECT_EQ(AfxGetResourceHandle(), self);

  // An exception out of the initialisation is shown, not thrown through the runtime.
  std::vector<std::string> boxes;
  AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const CString& text, UINT) {
    boxes.push_back(text.str());
    return IDOK;
  });
  app.fail = true;
  EXPECT_EQ(AfxWinMain(self, nullptr, nullptr, SW_SHOW), 1);
  AfxSetMessageBoxHook(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("init.dat"), std::string::npos);
}

}  // namespace
