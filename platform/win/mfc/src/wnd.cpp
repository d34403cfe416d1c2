/*
 * Connects Win32 windows to C++ objects and routes their messages. A locked map leads from a
 * window handle to its CWnd; AfxWndProc, or AfxDlgProc for dialogs, looks the object up there and
 * passes the message to OnWndMsg, which offers notifications to the child's object first and then
 * searches the message maps. What no handler takes goes on to the original window procedure or the
 * dialog manager. CDialog::DoModal adds its own message loop, which runs until EndDialog clears a
 * flag. Exceptions are caught in the window procedures, because they must not pass through the
 * system's code.
 */
#include "mfc/wnd.h"

#include "mfc/modulestate.h"

#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {
CWinApp* g_app = nullptr;

// Windows belong to the thread that made them, but tests look them up from a driver thread.
std::mutex g_mapMutex;
// Built on first use, so it works even from constructors of global objects. Callers must hold
// g_mapMutex.
std::unordered_map<HWND, CWnd*>& HandleMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

void (*g_modalLoopHook)(CDialog*, const MSG&) = nullptr;

void ReportUnknown() { AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONERROR); }
}  // namespace

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
  // A later application object may have taken the place, and then it stays registered.
  if (g_app == this) g_app = nullptr;
}
CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  // Must come before InitInstance, which may load resources through the handles set here.
  AfxInitModuleState(instance);
  app->m_hInstance = instance;
  try {
    // The result is not looked at: ExitInstance runs either way and supplies the exit code. Only a
    // missing application object or an exception gives 1.
    app->InitInstance();
    return app->ExitInstance();
  } catch (CException* e) {
    AfxReportException(e);
  } catch (...) {
    ReportUnknown();
  }
  return 1;
}

// Takes over the exception: it is gone when this returns, so the caller must not use it again.
void AfxReportException(CException* e) {
  if (!e) return;
  AfxMessageBox(e->GetMessage(), MB_OK | MB_ICONERROR);
  e->Delete();
}

CWnd::~CWnd() {
  // Removes the map entry only; the window itself is not destroyed.
  if (m_hWnd) DetachHandle();
}

// Gives null for a window that has no object and does not make one up.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(g_mapMutex);
  auto it = HandleMap().find(hwnd);
  return it == HandleMap().end() ? nullptr : it->second;
}

void CWnd::AttachHandle(HWND hwnd) {
  m_hWnd = hwnd;
  std::lock_guard<std::mutex> lock(g_mapMutex);
  HandleMap()[hwnd] = this;
}

void CWnd::DetachHandle() {
  {
    std::lock_guard<std::mutex> lock(g_mapMutex);
    auto it = HandleMap().find(m_hWnd);
    // The entry may by now belong to another object attached to the same handle, which must keep
    // it.
    if (it != HandleMap().end() && it->second == this) HandleMap().erase(it);
  }
  m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // An object serves one window at a time, so a second one is refused.
  if (!hwnd || m_hWnd) return FALSE;
  // The map entry must exist before the procedure is exchanged, since AfxWndProc finds the object
  // through it. PreSubclassWindow thus runs with m_hWnd set but with the old procedure still in
  // place.
  AttachHandle(hwnd);
  PreSubclassWindow();
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

// Gives the window back alive, with its former procedure, and frees this object for another
// window.
HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  if (m_pfnSuper) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  DetachHandle();
  return hwnd;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CALLBACK CWnd::AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hwnd);
  if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  try {
    // A handler that throws is reported, and the message then counts as answered with 0.
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    AfxReportException(e);
  } catch (...) {
    ReportUnknown();
  }
  if (message == WM_NCDESTROY) {
    // The window is gone: let go of it, and let the object decide about itself.
    WNDPROC super = wnd->m_pfnSuper;
    wnd->m_pfnSuper = nullptr;
    if (super) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    wnd->DetachHandle();
    // Comes last because an override may delete the object here; wnd must not be touched
    // afterwards.
    wnd->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The saved procedure is called through CallWindowProcW, since the value from SetWindowLongPtrW
  // may be a special handle and not a plain function address.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Offer a child's notifications to the child first.
  HWND child = nullptr;
  switch (message) {
    // Commands from menus and accelerators carry 0 here, so they skip the child and go straight to
    // this window's map.
    case WM_COMMAND: child = reinterpret_cast<HWND>(lParam); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom; break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem; break;
    default: break;
  }
  // A window that is its own sender must not get the message as a reflected one.
  if (child && child != m_hWnd) {
    if (CWnd* wnd = FromHandlePermanent(child)) {
      if (wnd->OnChildNotify(message, wParam, lParam, result)) return TRUE;
    }
  }
  return DispatchMessageMap(message, wParam, lParam, result);
}

// --- message maps ----------------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The end of each chain of maps: no entries, and a null base that stops the walk in
  // DispatchMessageMap.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Runs a command through this object's maps without a window, with an lParam of 0 as for a menu
// command. CDialog::OnWndMsg uses it to pass commands on to the application.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  LRESULT ignored = 0;
  return DispatchMessageMap(WM_COMMAND, MAKEWPARAM(id, code), 0, &ignored);
}

// Being in the base map, this entry brings the colour requests that derived maps leave to
// OnCtlColor, which offers them to the control.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// One WM_CTLCOLOR entry stands for the whole range of colour messages, WM_CTLCOLOREDIT for
// instance. The reflected bit must agree on both sides, so a parent's entry does not catch what
// was sent back to a child. Commands and notifications must also match the code and an id range:
// an entry for ids 100 to 109 takes 105.
bool Matches(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT reflected = message & AfxReflected;
  const UINT plain = message & ~AfxReflected;
  if (e.nMessage != message && !(e.nMessage == (WM_CTLCOLOR | reflected) && IsCtlColor(plain))) return false;
  if (plain == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    return e.nCode == HIWORD(wParam) && id >= e.nID && id <= e.nLastID;
  }
  if (plain == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return e.nCode == header->code && header->idFrom >= e.nID && header->idFrom <= e.nLastID;
  }
  return true;
}

// A window the handler is handed: its C++ object when it has one, else a stand-in for the
// length of the call.
class TempWnd : public CWnd {
 public:
  explicit TempWnd(HWND hwnd) { m_hWnd = hwnd; }
  // The handle is only borrowed, so it is cleared before the base destructor sees it.
  ~TempWnd() override { m_hWnd = nullptr; }
};
class TempWndOf {
 public:
  explicit TempWndOf(HWND hwnd) : temp_(hwnd), wnd_(CWnd::FromHandlePermanent(hwnd)) {}
  CWnd* get() { return wnd_ ? wnd_ : (temp_.m_hWnd ? &temp_ : nullptr); }

 private:
  TempWnd temp_;
  CWnd* wnd_;
};
class TempMenu : public CMenu {
 public:
  explicit TempMenu(HMENU menu) { m_hMenu = menu; }
  ~TempMenu() override { m_hMenu = nullptr; }
};
CDC* TempDC(CDC& dc, WPARAM wParam) {
  dc.Attach(reinterpret_cast<HDC>(wParam));
  return &dc;
}

// Restores the handler's real signature, which the entry's nSig names. A wrong nSig would call the
// function with the wrong arguments.
template <class F>
F As(AFX_PMSG pfn) {
  return reinterpret_cast<F>(pfn);
}
}  // namespace

BOOL CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Goes from the most derived map to its bases. The first match ends the search, so a derived
  // entry hides a base one.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (!Matches(*e, message, wParam, lParam)) continue;
      // A handler can cause further messages to this same object before it returns, so the flag
      // and message of the outer dispatch are saved and put back.
      const bool outer = m_bDefault;
      const MSG outerMsg = m_currentMsg;
      m_bDefault = false;
      // Kept for handlers whose signature leaves out the parameters, such as OnGetDlgCode. The
      // reflected bit is removed, so they see the real message.
      m_currentMsg = MSG{nullptr, message & ~AfxReflected, wParam, lParam, 0, {}};
      // Turns the message into a control type: WM_CTLCOLOREDIT is one above WM_CTLCOLORMSGBOX and
      // gives 1. OnCtlColor adds the base back. The value has a meaning for colour messages only.
      const UINT ctlType = (message & ~AfxReflected) - WM_CTLCOLORMSGBOX;
      LRESULT r = 0;
      CDC dc;
      switch (e->nSig) {
        case AfxSig_v: (this->*e->pfn)(); break;
        case AfxSig_vwl: (this->*As<void (CCmdTarget::*)(UINT, LPARAM)>(e->pfn))(static_cast<UINT>(wParam), lParam); break;
        // The coordinates are signed: a low word of 0xFFFF is -1, as happens left of or above the
        // origin.
        case AfxSig_vwp:
          (this->*As<void (CCmdTarget::*)(UINT, POINT)>(e->pfn))(
              static_cast<UINT>(wParam), POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
          break;
        case AfxSig_vh: (this->*As<void (CCmdTarget::*)(HWND)>(e->pfn))(reinterpret_cast<HWND>(lParam)); break;
        case AfxSig_hicon: r = reinterpret_cast<LRESULT>((this->*As<HCURSOR (CCmdTarget::*)()>(e->pfn))()); break;
        case AfxSig_is:
          r = (this->*As<int (CCmdTarget::*)(LPCREATESTRUCT)>(e->pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
          break;
        case AfxSig_bhww:
          r = (this->*As<BOOL (CCmdTarget::*)(HWND, UINT, UINT)>(e->pfn))(reinterpret_cast<HWND>(wParam), LOWORD(lParam),
                                                                           HIWORD(lParam));
          break;
        case AfxSig_notify:
          (this->*As<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(reinterpret_cast<NMHDR*>(lParam), &r);
          break;
        case AfxSig_b: r = (this->*As<BOOL (CCmdTarget::*)()>(e->pfn))(); break;
        case AfxSig_bD: r = (this->*As<BOOL (CCmdTarget::*)(CDC*)>(e->pfn))(TempDC(dc, wParam)); break;
        case AfxSig_hDWw: {
          TempWndOf control(reinterpret_cast<HWND>(lParam));
          r = reinterpret_cast<LRESULT>(
              (this->*As<HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT)>(e->pfn))(TempDC(dc, wParam), control.get(), ctlType));
          break;
        }
        case AfxSig_hDw:
          r = reinterpret_cast<LRESULT>((this->*As<HBRUSH (CCmdTarget::*)(CDC*, UINT)>(e->pfn))(TempDC(dc, wParam), ctlType));
          break;
        case AfxSig_vW: {
          TempWndOf other(reinterpret_cast<HWND>(wParam));
          (this->*As<void (CCmdTarget::*)(CWnd*)>(e->pfn))(other.get());
          break;
        }
        case AfxSig_vwWb: {
          TempWndOf other(reinterpret_cast<HWND>(lParam));
          (this->*As<void (CCmdTarget::*)(UINT, CWnd*, BOOL)>(e->pfn))(LOWORD(wParam), other.get(), HIWORD(wParam) != 0);
          break;
        }
        case AfxSig_vb: (this->*As<void (CCmdTarget::*)(BOOL)>(e->pfn))(static_cast<BOOL>(wParam)); break;
        case AfxSig_wv: r = (this->*As<UINT (CCmdTarget::*)()>(e->pfn))(); break;
        case AfxSig_lwwM: {
          TempMenu menu(reinterpret_cast<HMENU>(lParam));
          r = (this->*As<LRESULT (CCmdTarget::*)(UINT, UINT, CMenu*)>(e->pfn))(LOWORD(wParam), HIWORD(wParam), &menu);
          break;
        }
        case AfxSig_vMeasure:
          (this->*As<void (CCmdTarget::*)(int, LPMEASUREITEMSTRUCT)>(e->pfn))(static_cast<int>(wParam),
                                                                                reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
          break;
        case AfxSig_lwl: r = (this->*As<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam); break;
        default: break;
      }
      // Read before the outer value goes back. If it is set, the message counts as unhandled
      // although the handler ran, and base maps are not tried.
      const bool wantsDefault = m_bDefault;
      m_bDefault = outer;
      m_currentMsg = outerMsg;
      if (wantsDefault) return FALSE;  // the caller's default processing follows
      *result = r;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  // The added bit makes only the child's entries for reflected messages match, not those it has
  // for its own children.
  if (!DispatchMessageMap(message | AfxReflected, wParam, lParam, &r)) return FALSE;
  // A reflected command handler says whether the parent is to see the notification too; a
  // colour handler that gives no brush leaves the colours to the parent's default.
  if (r == 0 && (message == WM_COMMAND || message == WM_NOTIFY || IsCtlColor(message))) return FALSE;
  *result = r;
  return TRUE;
}

BOOL CWnd::OnEraseBkgnd(CDC* dc) { return static_cast<BOOL>(DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->m_hDC), 0)); }

BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(DefWindowProc(WM_QUERYNEWPALETTE, 0, 0)); }

UINT CWnd::OnGetDlgCode() {
  // The handler's signature has no parameters, so the originals come from the message being
  // dispatched.
  const MSG& m = GetCurrentMessage();
  return static_cast<UINT>(DefWindowProc(WM_GETDLGCODE, m.wParam, m.lParam));
}

LRESULT CWnd::OnMenuChar(UINT ch, UINT flags, CMenu* menu) {
  return DefWindowProc(WM_MENUCHAR, MAKEWPARAM(ch, flags), reinterpret_cast<LPARAM>(menu ? menu->m_hMenu : nullptr));
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  const UINT message = WM_CTLCOLORMSGBOX + type;
  const WPARAM wParam = reinterpret_cast<WPARAM>(dc->m_hDC);
  const LPARAM lParam = reinterpret_cast<LPARAM>(wnd ? wnd->m_hWnd : nullptr);
  if (wnd && wnd->m_hWnd != m_hWnd && FromHandlePermanent(wnd->m_hWnd) == wnd) {
    LRESULT r = 0;
    if (wnd->OnChildNotify(message, wParam, lParam, &r)) return reinterpret_cast<HBRUSH>(r);
  }
  return reinterpret_cast<HBRUSH>(DefWindowProc(message, wParam, lParam));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Removal comes first, so a bit given in both masks ends up set. Style 6 with remove 2 and add 8
  // becomes 12.
  const DWORD changed = (style & ~remove) | add;
  // Without a change the flags are not applied either.
  if (changed == style) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::PaintIconic(HICON icon) {
  // Begins and ends the painting, so this belongs in the handling of WM_PAINT.
  CPaintDC dc(m_hWnd);
  ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
  RECT r;
  GetClientRect(&r);
  // The icon is centred with rounding: a client width of 100 and an icon of 32 give (100 - 32 + 1)
  // / 2 = 34.
  const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
  ::DrawIcon(dc, (r.right - cx + 1) / 2, (r.bottom - cy + 1) / 2, icon);
}

// Null can also mean that the control exists but has no C++ object.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandlePermanent(::GetDlgItem(m_hWnd, id)); }

CString CWnd::GetWindowText() const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  CString text;
  char* buffer = text.GetBuffer(length + 1);
  // The length asked for beforehand may be larger than the text, so the count really copied sets
  // the string's length.
  const int got = ::GetWindowTextA(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer(got);
  return text;
}

void CWnd::ScreenToClient(RECT* r) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  // A control that is not in the dialog leaves the value as it was.
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    const int length = ::GetWindowTextLengthA(control);
    char* buffer = value.GetBuffer(length + 1);
    const int got = ::GetWindowTextA(control, buffer, length + 1);
    value.ReleaseBuffer(got);
  } else {
    ::SetWindowTextA(control, value);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs on each UpdateData, but the control is attached only the first time. After
  // the window is gone the handle is null, so a new run of the dialog attaches it again.
  if (!control.m_hWnd) control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

// --- dialogs ---------------------------------------------------------------------------------

void CDialog::SetModalLoopHook(void (*hook)(CDialog*, const MSG&)) { g_modalLoopHook = hook; }

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // DoModal passed the object as the creation parameter. Messages before this one find no object
    // in the map and get the default treatment.
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->AttachHandle(hwnd);
    RECT before{};
    ::GetWindowRect(hwnd, &before);
    // TRUE lets the dialog manager set the focus. It also stays in force if OnInitDialog throws.
    INT_PTR focus = TRUE;
    try {
      focus = dialog->OnInitDialog();
    } catch (CException* e) {
      // The dialog stays open with what its initialisation did so far.
      AfxReportException(e);
    } catch (...) {
      ReportUnknown();
    }
    // OnInitDialog may have destroyed the window, which leaves the handle null.
    if (dialog->m_hWnd) dialog->CenterIfUnmoved(before);
    return focus;
  }
  CWnd* wnd = FromHandlePermanent(hwnd);
  auto* dialog = dynamic_cast<CDialog*>(wnd);
  if (!dialog) return FALSE;
  MSG& passed = dialog->m_passedOn;
  if (passed.message == message && passed.wParam == wParam && passed.lParam == lParam && passed.hwnd == hwnd) {
    // DefWindowProc handed this message to the dialog manager, which asks us first: it is
    // the manager's to process.
    passed = MSG{};
    return FALSE;
  }
  LRESULT result = 0;
  BOOL handled = FALSE;
  try {
    handled = dialog->OnWndMsg(message, wParam, lParam, &result);
  } catch (CException* e) {
    AfxReportException(e);
    // The message counts as handled with result 0, so the default action does not follow a failed
    // handler.
    handled = TRUE;
  } catch (...) {
    ReportUnknown();
    handled = TRUE;
  }
  if (message == WM_NCDESTROY) {
    dialog->DetachHandle();
    dialog->PostNcDestroy();
    // Returns at once, as PostNcDestroy may have deleted the dialog.
    return FALSE;
  }
  if (!handled) return FALSE;
  switch (message) {
    // These answer through the procedure's return value, not the message result.
    case WM_CTLCOLORBTN: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_COMPAREITEM: case WM_VKEYTOITEM:
    case WM_CHARTOITEM: case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
    default:
      ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

INT_PTR CDialog::DoModal() {
  // Without a parent the thread's active window owns the dialog, so that a box opened from a
  // dialog is modal to it and appears over it.
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
  // An owner has to be a top-level window, and disabling only a child would leave the rest of its
  // window usable.
  if (parent) parent = ::GetAncestor(parent, GA_ROOT);
  m_nModalResult = -1;
  // Set before the window is created, so that EndDialog called from OnInitDialog can clear it; the
  // loop below is then skipped and the dialog is not shown here.
  m_bInModalLoop = true;
  // The owner is disabled before the dialog exists, so nothing reaches it meanwhile.
  const bool parentEnabled = parent && ::IsWindowEnabled(parent);
  // An owner that was already disabled, by an outer dialog for example, is left alone here and not
  // enabled at the end.
  if (parentEnabled) ::EnableWindow(parent, FALSE);
  HWND hwnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), parent, &CDialog::AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
  if (!hwnd) {
    if (parentEnabled) ::EnableWindow(parent, TRUE);
    m_bInModalLoop = false;
    return -1;
  }
  // A template without the visible style would otherwise run an unseen modal dialog.
  if (m_bInModalLoop && !::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_SHOW);
  while (m_bInModalLoop) {
    MSG msg;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // Someone asked the thread to quit: end the dialog and pass the request on.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (g_modalLoopHook) g_modalLoopHook(this, msg);
    // The controls under the dialog see their messages first, then the dialog's keys.
    bool done = false;
    // Climbs from the window the message is for up to the dialog, and the first object that
    // returns TRUE consumes the message.
    for (HWND w = msg.hwnd; w && !done; w = ::GetParent(w)) {
      CWnd* target = FromHandlePermanent(w);
      if (target && target->PreTranslateMessage(&msg)) done = true;
      if (w == hwnd) break;
    }
    // The handle is checked again because PreTranslateMessage may have closed the window.
    if (!done && m_hWnd && ::IsDialogMessageW(m_hWnd, &msg)) done = true;
    if (!done) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  m_bInModalLoop = false;
  // The owner must be enabled before the dialog is destroyed; otherwise Windows could activate
  // some other application's window.
  if (parentEnabled) ::EnableWindow(parent, TRUE);
  if (parent && ::GetActiveWindow() == hwnd) ::SetActiveWindow(parent);
  if (m_hWnd) ::DestroyWindow(hwnd);
  return m_nModalResult;
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  const MSG outer = m_passedOn;
  // DefDlgProcW calls AfxDlgProc again with the same message. This record lets it recognise that
  // call and answer FALSE; without it the two would call each other endlessly. The former record
  // is restored for nested calls.
  m_passedOn = MSG{m_hWnd, message, wParam, lParam, 0, {}};
  const LRESULT result = ::DefDlgProcW(m_hWnd, message, wParam, lParam);
  m_passedOn = outer;
  return result;
}

void CDialog::CenterIfUnmoved(const RECT& before) {
  RECT now{};
  ::GetWindowRect(m_hWnd, &now);
  // A position changed by OnInitDialog is respected, and a child dialog stays where its parent put
  // it.
  if (now.left != before.left || now.top != before.top || (GetStyle() & WS_CHILD)) return;
  // Over the owner when it is on screen, else over the work area of the screen it is on.
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  RECT area{};
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    MONITORINFO monitor{sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  const int width = now.right - now.left, height = now.bottom - now.top;
  // An area from 100 to 900 and a width of 300 give 100 + (800 - 300) / 2 = 350.
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  // Never off the screen's work area at the top left, so a caption stays reachable.
  MONITORINFO screen{sizeof screen};
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &screen);
  // Right and bottom are corrected before left and top, so the latter win for a dialog that is too
  // large: 2000 wide on a work area from 0 to 1920 gives -80 and then 0.
  if (x + width > screen.rcWork.right) x = screen.rcWork.right - width;
  if (y + height > screen.rcWork.bottom) y = screen.rcWork.bottom - height;
  if (x < screen.rcWork.left) x = screen.rcWork.left;
  if (y < screen.rcWork.top) y = screen.rcWork.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// FALSE fills the controls from the members, TRUE reads them back. The result is TRUE whatever was
// exchanged.
BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange dx{save, this};
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::OnOK() {
  // If the exchange throws, EndDialog is not reached and the dialog stays open.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Only records the result and ends the loop; DoModal destroys the window once the loop is left.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_bInModalLoop = false;
  // Wakes the loop if it is waiting.
  if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The message maps come first, so an entry for IDOK or IDCANCEL replaces the built-in handling
  // below.
  if (CWnd::OnWndMsg(message, wParam, lParam, result)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  if (HIWORD(wParam) == BN_CLICKED) {  // also menus and IsDialogMessage
    switch (LOWORD(wParam)) {
      case IDOK: OnOK(); return TRUE;
      case IDCANCEL: OnCancel(); return TRUE;
      default: break;
    }
  }
  // What the dialog leaves goes on to the application (its help command, say).
  CWinApp* app = AfxGetApp();
  if (app && app->OnCmdMsg(LOWORD(wParam), HIWORD(wParam))) {
    *result = 0;
    return TRUE;
  }
  return FALSE;
}

// --- controls --------------------------------------------------------------------------------

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The parent's WM_DRAWITEM is answered by the button itself through DrawItem; other
  // notifications take the normal reflected path.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *result = TRUE;
  return TRUE;
}

CString CComboBox::GetLBText(int index) const {
  const int length = static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, index, 0));
  // The control answers a bad index with a negative value, which must not reach GetBuffer.
  if (length < 0) return CString();
  CString text;
  char* buffer = text.GetBuffer(length + 1);
  const int got = static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer)));
  text.ReleaseBuffer(got > 0 ? got : 0);
  return text;
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width) const {
  LVCOLUMNA c{};
  c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  c.fmt = format;
  c.cx = width;
  // The structure wants a writable pointer, but the control only reads the text when inserting.
  c.pszText = const_cast<char*>(heading ? heading : "");
  return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int index, const char* text) const {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<char*>(text ? text : "");
  return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int column) const {
  if (index < 0) return CString();
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  // Longer text is cut to 1023 characters and the terminator.
  item.cchTextMax = sizeof buffer;
  ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
  return CString(buffer);
}

BOOL CMenu::LoadMenu(UINT id) {
  // The old menu goes first, so a failed load leaves the object without one.
  DestroyMenu();
  m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  const BOOL ok = ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  return ok;
}

BOOL CToolTipCtrl::Create(CWnd* parent) {
  HWND hwnd = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr,
                                AfxGetResourceHandle(), nullptr);
  if (!hwnd) return FALSE;
  // Only enters the window in the map and leaves its procedure alone, so its messages do not pass
  // through AfxWndProc.
  AttachHandle(hwnd);
  return TRUE;
}
