// The setup launcher: its application object and its one window, a borderless picture with two
// flat buttons, install (which starts "Tollaby\setup.exe" from the folder beside the launcher
// and closes it) and exit.
#pragma once

#include "backdrop_dlg.h"
#include "launcher_button.h"

class CLauncherApp : public CWinApp {
 public:
  CLauncherApp();
  BOOL InitInstance() override;
  // The folder the program lies in, with its final backslash; empty when its path has none.
  const CString& GetFolder() const { return m_strFolder; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strFolder;
};

class CLauncherDlg : public CBackdropDialog {
 public:
  explicit CLauncherDlg(CWnd* parent = nullptr);
  ~CLauncherDlg() override;

  // For tests.
  CLauncherButton& InstallButton() { return m_btnInstall; }
  CLauncherButton& ExitButton() { return m_btnExit; }
  HICON GetIcon() const { return m_hIcon; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnInstall();
  void OnExit();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CLauncherButton m_btnInstall;
  CLauncherButton m_btnExit;
  HICON m_hIcon;
};
