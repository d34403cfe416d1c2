#include "launcher_dlg.h"

#include "resource.h"

namespace {
const char kPicture[] = "tollintro.bmp";
const char kSetupProgram[] = "Tollaby\\setup.exe";
// This file's narrow texts are compiled into the ANSI code page of the suite's users (GBK).
const char kStartFailed[] = "打开安装文件失败！";
}  // namespace

// --- the application ----------------------------------------------------------------------------

CLauncherApp::CLauncherApp() {
  char path[512] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  const CString self(path, length < sizeof path ? static_cast<int>(length) : 0);
  // The last backslash that is a character of its own, not the trail byte of a hanzi.
  m_strFolder = self.Left(self.ReverseFind('\\') + 1);
}

BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CLauncherApp::InitInstance() {
  Enable3dControlsStatic();
  CLauncherDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  // The program ends with its dialog.
  return FALSE;
}

// --- the dialog --------------------------------------------------------------------------------

CLauncherDlg::CLauncherDlg(CWnd* parent) : CBackdropDialog(IDD_LAUNCHER, parent) {
  m_hIcon = static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

CLauncherDlg::~CLauncherDlg() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

void CLauncherDlg::DoDataExchange(CDataExchange* dx) {
  CBackdropDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_INSTALL, m_btnInstall);
  DDX_Control(dx, IDC_EXIT, m_btnExit);
}

BEGIN_MESSAGE_MAP(CLauncherDlg, CBackdropDialog)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_INSTALL, OnInstall)
  ON_BN_CLICKED(IDC_EXIT, OnExit)
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CLauncherDlg::OnInitDialog() {
  CBackdropDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CString folder;
  if (auto* app = dynamic_cast<CLauncherApp*>(AfxGetApp())) folder = app->GetFolder();
  SetBackground(folder + kPicture, kStretch);
  for (CLauncherButton* button : {&m_btnInstall, &m_btnExit}) {
    button->SetStateColor(CLauncherButton::kFaceOut, RGB(255, 255, 255), TRUE);
    button->EnableTransparency(TRUE);
  }
  return TRUE;
}

void CLauncherDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  PaintIconic(m_hIcon);
}

HCURSOR CLauncherDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CLauncherDlg::OnInstall() {
  CString program;
  if (auto* app = dynamic_cast<CLauncherApp*>(AfxGetApp())) program = app->GetFolder();
  program += kSetupProgram;
  // The path goes as the program's name, never through a command line to be parsed: the
  // command line is empty, whatever spaces or hanzi the folder has.
  char commandLine[1] = {'\0'};
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    AfxMessageBox(kStartFailed, MB_OK);
    return;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  OnOK();
}

void CLauncherDlg::OnExit() { OnOK(); }

HBRUSH CLauncherDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) { return CBackdropDialog::OnCtlColor(dc, wnd, type); }

void CLauncherDlg::OnDestroy() { CBackdropDialog::OnDestroy(); }
