// The window part of the class library (Windows only): the application object and the
// program entry, windows with their messages, dialogs from the code module's own templates with
// their own modal loop, data exchange, and the controls the suite's dialogs use.
//
// Messages reach a C++ window through OnWndMsg: WM_COMMAND, WM_NOTIFY and WM_DRAWITEM of a child
// are first offered to the child itself (OnChildNotify), so a control can act on its own
// notifications (the reflected entries of its map, ON_CONTROL_REFLECT_EX) and draw itself; then
// the class's message map (BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP, the derived class's entries
// before its base's) picks a handler. The control-colour messages go to the parent's map first;
// its base handling (CWnd::OnCtlColor) offers them to the child (ON_WM_CTLCOLOR_REFLECT) and
// then takes the system's colours. A dialog's commands that its own map leaves go on to the
// application's map. A class may also override OnWndMsg for what no map entry expresses. A
// handler that wants the default processing as well calls Default(); the base handlers that
// return a value (OnEraseBkgnd, OnCtlColor, OnGetDlgCode, OnMenuChar, OnQueryNewPalette) run
// the default processing at once and return its result. No C++ exception ever unwinds through
// the system: every window procedure here catches, shows a box and goes on.
#pragma once

#include "mfc/core.h"
#include "mfc/gdi.h"

#include <commctrl.h>

// CWnd::DefWindowProc is a member of the same name in every character set.
#undef DefWindowProc

class CWnd;
class CMenu;
class CCmdTarget;

// A message-map handler, stored as a member of CCmdTarget and called through its signature.
typedef void (CCmdTarget::*AFX_PMSG)();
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
  AfxSig_b,        // BOOL (): WM_QUERYNEWPALETTE, reflected commands
  AfxSig_bD,       // BOOL (CDC*): WM_ERASEBKGND
  AfxSig_hDWw,     // HBRUSH (CDC*, CWnd*, UINT): the control-colour messages
  AfxSig_hDw,      // HBRUSH (CDC*, UINT): the control-colour messages, reflected
  AfxSig_vW,       // void (CWnd*): WM_PALETTECHANGED
  AfxSig_vwWb,     // void (UINT, CWnd*, BOOL): WM_ACTIVATE
  AfxSig_vb,       // void (BOOL): WM_ENABLE
  AfxSig_wv,       // UINT (): WM_GETDLGCODE
  AfxSig_lwwM,     // LRESULT (UINT, UINT, CMenu*): WM_MENUCHAR
  AfxSig_vMeasure, // void (int, LPMEASUREITEMSTRUCT): WM_MEASUREITEM
  AfxSig_lwl,      // LRESULT (WPARAM, LPARAM): ON_MESSAGE
};
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // with AfxReflected for a child's own notification reflected back to it
  UINT nCode;     // notification code (WM_COMMAND, WM_NOTIFY)
  UINT nID;       // first and last control or command id (WM_COMMAND, WM_NOTIFY)
  UINT nLastID;
  int nSig;
  AFX_PMSG pfn;
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Above every window message: marks the entries a control gets for its own notifications.
inline constexpr UINT AfxReflected = 0x10000;
// Stands in a map for all the control-colour messages (WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC).
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// The help command, routed to the application.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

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
#define AFX_ENTRY(message, sig, type, fn) {static_cast<UINT>(message), 0, 0, 0, sig, AFX_MSG_HANDLER(type, fn)},

#define ON_COMMAND(id, fn) \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_v, AFX_MSG_HANDLER(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_v, AFX_MSG_HANDLER(void (CCmdTarget::*)(), fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_NOTIFY(code, id, fn)                                                          \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notify, \
   AFX_MSG_HANDLER(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
// A control's own notification: the handler returns FALSE to let the parent see it as well.
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_COMMAND | AfxReflected, static_cast<UINT>(code), 0, 0xFFFF, AfxSig_b, AFX_MSG_HANDLER(BOOL (CCmdTarget::*)(), fn)},
// A control's own colours: a brush answers for it, a null brush leaves them to the parent's default.
#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY(WM_CTLCOLOR | AfxReflected, AfxSig_hDw, HBRUSH (CCmdTarget::*)(CDC*, UINT), CtlColor)
#define ON_MESSAGE(message, fn) AFX_ENTRY(message, AfxSig_lwl, LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, AfxSig_v, void (CCmdTarget::*)(), OnPaint)
#define ON_WM_SYSCOMMAND() AFX_ENTRY(WM_SYSCOMMAND, AfxSig_vwl, void (CCmdTarget::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_QUERYDRAGICON() AFX_ENTRY(WM_QUERYDRAGICON, AfxSig_hicon, HCURSOR (CCmdTarget::*)(), OnQueryDragIcon)
#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, AfxSig_is, int (CCmdTarget::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, AfxSig_vwp, void (CCmdTarget::*)(UINT, POINT), OnMouseMove)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, AfxSig_vh, void (CCmdTarget::*)(HWND), OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_ENTRY(WM_CAPTURECHANGED, AfxSig_vh, void (CCmdTarget::*)(HWND), OnCaptureChanged)
#define ON_WM_SETCURSOR() AFX_ENTRY(WM_SETCURSOR, AfxSig_bhww, BOOL (CCmdTarget::*)(HWND, UINT, UINT), OnSetCursor)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, AfxSig_bD, BOOL (CCmdTarget::*)(CDC*), OnEraseBkgnd)
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_QUERYNEWPALETTE() AFX_ENTRY(WM_QUERYNEWPALETTE, AfxSig_b, BOOL (CCmdTarget::*)(), OnQueryNewPalette)
#define ON_WM_PALETTECHANGED() AFX_ENTRY(WM_PALETTECHANGED, AfxSig_vW, void (CCmdTarget::*)(CWnd*), OnPaletteChanged)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, AfxSig_v, void (CCmdTarget::*)(), OnDestroy)
#define ON_WM_SYSCOLORCHANGE() AFX_ENTRY(WM_SYSCOLORCHANGE, AfxSig_v, void (CCmdTarget::*)(), OnSysColorChange)
#define ON_WM_ACTIVATE() AFX_ENTRY(WM_ACTIVATE, AfxSig_vwWb, void (CCmdTarget::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, AfxSig_vb, void (CCmdTarget::*)(BOOL), OnEnable)
#define ON_WM_CANCELMODE() AFX_ENTRY(WM_CANCELMODE, AfxSig_v, void (CCmdTarget::*)(), OnCancelMode)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, AfxSig_wv, UINT (CCmdTarget::*)(), OnGetDlgCode)
#define ON_WM_MENUCHAR() AFX_ENTRY(WM_MENUCHAR, AfxSig_lwwM, LRESULT (CCmdTarget::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_MEASUREITEM() \
  AFX_ENTRY(WM_MEASUREITEM, AfxSig_vMeasure, void (CCmdTarget::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)

// What can have a message map: windows and the application.
class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  // This class's message map; each class that has one declares it with DECLARE_MESSAGE_MAP.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
  // Runs the map's handler of command `id` with notification `code`; FALSE when it has none.
  BOOL OnCmdMsg(UINT id, int code);
  // From a handler: the message also gets the default processing once the handler returns.
  void Default() { m_bDefault = true; }

 protected:
  // Runs the handler the map has for the message; FALSE when there is none, or when it asked
  // for the default processing.
  BOOL DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The message the running handler was called for.
  const MSG& GetCurrentMessage() const { return m_currentMsg; }

 private:
  bool m_bDefault = false;
  MSG m_currentMsg = {};
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // The system draws its controls in 3-D itself; there is nothing to turn on.
  BOOL Enable3dControlsStatic() { return TRUE; }
  // The help command: the suite installs no help file for these programs, so it shows nothing.
  void OnHelp() {}
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
};
CWinApp* AfxGetApp();

// The program entry of a program written on the class library (the entry object library calls
// it from wWinMain): it fills the module state, then runs the application's InitInstance, which
// shows the program's window (a modal dialog), and ends with ExitInstance's code. There is no
// message loop after InitInstance: no program of the suite keeps running without its dialog.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// Shows the text of an exception that reached a window procedure and frees it.
void AfxReportException(CException* e);

class CWnd : public CCmdTarget {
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
  // A message of this control that its parent received: handled by the reflected entries of
  // this window's map. TRUE when the parent is to leave it (a command only when the handler
  // returned TRUE, a colour message when it gave a brush).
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
  // Takes `remove` off the style and puts `add` on; `flags` (SWP_FRAMECHANGED ...) also
  // tell the system to take the change in.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  // Paints `icon` centred in the client area of the minimised window, over the icon
  // background the system erases.
  void PaintIconic(HICON icon);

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
  void OnPaletteChanged(CWnd*) { Default(); }
  void OnDestroy() { Default(); }
  void OnSysColorChange() { Default(); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  void OnEnable(BOOL) { Default(); }
  void OnCancelMode() { Default(); }
  void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
  // These give the default processing's answer at once, for a handler to build on.
  BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnQueryNewPalette();
  UINT OnGetDlgCode();
  LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
  // The child's own colours when it answers for them (reflection), else the system's.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  DECLARE_MESSAGE_MAP()
};

struct CDataExchange {
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};
// The text of control `id`, in or out.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Attaches `control` to the dialog's control `id` (the first exchange subclasses it).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  // Runs the dialog in its own message loop until EndDialog; -1 when it could not be made.
  // A dialog that its initialisation did not move is centred over its owner (the screen
  // without one).
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL save = TRUE);
  void EndDialog(int result);
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The dialog manager's own processing of the message, now.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Called for every message that the dialog's loop is about to hand out; tests use it.
  static void SetModalLoopHook(void (*hook)(CDialog* dialog, const MSG& msg));

 protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  static INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void CenterIfUnmoved(const RECT& before);
  bool m_bInModalLoop = false;
  int m_nModalResult = -1;
  // The message handed to the dialog manager by DefWindowProc: its call back into the dialog
  // procedure is left to the manager's own processing.
  MSG m_passedOn = {};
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
  virtual ~CMenu() { DestroyMenu(); }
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
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
};
