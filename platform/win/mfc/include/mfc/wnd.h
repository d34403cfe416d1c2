// The window part of the class library (Windows only): the application object, windows with
// their messages, dialogs from the code module's own templates with their own modal loop,
// data exchange, and the controls the suite's dialogs use.
//
// Messages reach a C++ window through OnWndMsg: WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and
// WM_CTLCOLOR* of a child are first offered to the child itself (OnChildNotify), so a control
// can draw itself; then the class's message map (BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP, the
// derived class's entries before its base's) picks a handler. A class may also override
// OnWndMsg for what no map entry expresses. A handler that wants the default processing as
// well calls Default(). No C++ exception ever unwinds through the system: every window procedure here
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

class CWnd;
// A message-map handler, stored as a member of CWnd and called through its signature.
typedef void (CWnd::*AFX_PMSG)();
enum AfxSig : int {
  AfxSig_end = 0,
  AfxSig_v,        // void ()
  AfxSig_vwl,      // void (UINT, LPARAM): WM_SYSCOMMAND
  AfxSig_vwp,      // void (UINT, CPoint-like POINT): mouse messages
  AfxSig_vh,       // void (HWND): focus and capture changes
  AfxSig_hicon,    // HCURSOR (): WM_QUERYDRAGICON
  AfxSig_is,       // int (LPCREATESTRUCT): WM_CREATE
  AfxSig_bhww,     // BOOL (HWND, UINT, UINT): WM_SETCURSOR
  AfxSig_notify,   // void (NMHDR*, LRESULT*): WM_NOTIFY
};
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY)
  UINT nID;      // first and last control or command id (WM_COMMAND, WM_NOTIFY)
  UINT nLastID;
  int nSig;
  AFX_PMSG pfn;
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                     \
 protected:                                       \
  static const AFX_MSGMAP* GetThisMessageMap();   \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass;                                                     \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                            \
  {0, 0, 0, 0, AfxSig_end, nullptr}                                                  \
  }                                                                                  \
  ;                                                                                  \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};     \
  return &map;                                                                       \
  }

// The handler as the map stores it: checked against its signature first.
#define AFX_MSG_HANDLER(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))

#define ON_COMMAND(id, fn) \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_v, AFX_MSG_HANDLER(void (CWnd::*)(), fn)},
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_v, AFX_MSG_HANDLER(void (CWnd::*)(), fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_NOTIFY(code, id, fn)                                                          \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notify, \
   AFX_MSG_HANDLER(void (CWnd::*)(NMHDR*, LRESULT*), fn)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_v, AFX_MSG_HANDLER(void (CWnd::*)(), OnPaint)},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, AFX_MSG_HANDLER(void (CWnd::*)(UINT, LPARAM), OnSysCommand)},
#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hicon, AFX_MSG_HANDLER(HCURSOR (CWnd::*)(), OnQueryDragIcon)},
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxSig_is, AFX_MSG_HANDLER(int (CWnd::*)(LPCREATESTRUCT), OnCreate)},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_MSG_HANDLER(void (CWnd::*)(UINT, POINT), OnMouseMove)},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, AfxSig_vh, AFX_MSG_HANDLER(void (CWnd::*)(HWND), OnKillFocus)},
#define ON_WM_CAPTURECHANGED() {WM_CAPTURECHANGED, 0, 0, 0, AfxSig_vh, AFX_MSG_HANDLER(void (CWnd::*)(HWND), OnCaptureChanged)},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, AfxSig_bhww, AFX_MSG_HANDLER(BOOL (CWnd::*)(HWND, UINT, UINT), OnSetCursor)},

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
  // This class's message map; each class that has one declares it with DECLARE_MESSAGE_MAP.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
  // From a handler: the message also gets the default processing once the handler returns.
  void Default() { m_bDefault = true; }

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

  // The handlers the maps of the class library's own classes name; each does the default.
  void OnPaint() { Default(); }
  void OnSysCommand(UINT, LPARAM) { Default(); }
  HCURSOR OnQueryDragIcon() {
    Default();
    return nullptr;
  }
  int OnCreate(LPCREATESTRUCT) {
    Default();
    return 0;
  }
  void OnMouseMove(UINT, POINT) { Default(); }
  void OnKillFocus(HWND) { Default(); }
  void OnCaptureChanged(HWND) { Default(); }
  BOOL OnSetCursor(HWND, UINT, UINT) {
    Default();
    return FALSE;
  }

 private:
  BOOL DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  bool m_bDefault = false;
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
