// The window part of the class library (Windows only): the application object, windows with
// their messages, dialogs from the code module's own templates with their own modal loop,
// data exchange, and the controls the suite's dialogs use.
//
// Messages reach a C++ window through OnWndMsg, which a class overrides to handle what it
// wants and hands the rest to its base; WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and WM_CTLCOLOR*
// of a child are first offered to the child itself (OnChildNotify), so a control can draw
// itself. No C++ exception ever unwinds through the system: every window procedure here
// catches, shows a box and goes on.
#pragma once

#include "mfc/core.h"
#include "mfc/gdi.h"

#include <commctrl.h>

// CWnd::DefWindowProc is a member of the same name in every character set.
#undef DefWindowProc

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  HINSTANCE m_hInstance = nullptr;
};
CWinApp* AfxGetApp();

// Shows the text of an exception that reached a window procedure and frees it.
void AfxReportException(CException* e);

class CWnd : public CObject {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  // The C++ window attached to `hwnd`, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Routes the window's messages through this object from now on.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  BOOL DestroyWindow();

  virtual BOOL PreTranslateMessage(MSG* msg);
  // Returns TRUE when the message was handled, with its result in *result.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message of this control that its parent received.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void PreSubclassWindow() {}
  virtual void PostNcDestroy() {}

  // Thin forms of the system calls, in the code page's text.
  CWnd* GetDlgItem(int id) const;
  HWND GetDlgItemHwnd(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
  CString GetWindowText() const;
  void GetWindowText(CString& text) const { text = GetWindowText(); }
  BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(const RECT& r, BOOL repaint = TRUE) {
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
  }
  void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
  void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
  void ScreenToClient(RECT* r) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  CWnd* GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }
  HWND GetParentHwnd() const { return ::GetParent(m_hWnd); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }

 protected:
  // Every window of the class library is driven through this procedure.
  static LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void AttachHandle(HWND hwnd);
  void DetachHandle();
  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before it was subclassed
};

struct CDataExchange {
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};
// The text of control `id`, in or out.
void DDX_Text(CDataExchange* dx, int id, CString& value);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  // Runs the dialog in its own message loop until EndDialog; -1 when it could not be made.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL save = TRUE);
  void EndDialog(int result);
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT DefWindowProc(UINT, WPARAM, LPARAM) override { return 0; }
  // Called for every message that the dialog's loop is about to hand out; tests use it.
  static void SetModalLoopHook(void (*hook)(CDialog* dialog, const MSG& msg));

 protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  static INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool m_bInModalLoop = false;
  int m_nModalResult = -1;
};

class CButton : public CWnd {
 public:
  // Owner-drawn buttons draw themselves when their parent is asked to draw them.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CComboBox : public CWnd {
 public:
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int InsertString(int index, const char* text) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(int index) const { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  CString GetLBText(int index) const;
};

class CListCtrl : public CWnd {
 public:
  int InsertColumn(int column, const char* heading, int format, int width) const;
  int InsertItem(int index, const char* text) const;
  BOOL DeleteAllItems() const { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  CString GetItemText(int index, int column) const;
};

class CMenu {
 public:
  CMenu() = default;
  ~CMenu() { DestroyMenu(); }
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();
  HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
  HMENU m_hMenu = nullptr;
};

// Shows no tip unless one is added; the suite's buttons create one and relay to it only.
class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent);
  void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
