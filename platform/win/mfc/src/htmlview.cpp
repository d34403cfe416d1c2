/*
 * Hosts the WebBrowser control inside a CWnd. Create makes the window, subclasses it, activates
 * the control in it through Site and connects EventSink to its events; from then on WM_SIZE
 * resizes the control and navigation events arrive in EventSink::Invoke, which converts their
 * arguments and calls the view's virtual handlers. Site and EventSink are reference counted and
 * may outlive the view, so each holds a plain back pointer that Detach clears. ReleaseBrowser
 * undoes the connection and can run more than once, since it nulls each pointer it releases.
 */
#include "mfc/htmlview.h"

#include <exdispid.h>
#include <oleidl.h>
#include <olectl.h>

#include <atomic>

#include "com/inplace_site.h"
#include "com/late_dispatch.h"

IMPLEMENT_DYNAMIC(CHtmlView, CWnd)

BSTR AfxAnsiToBstr(const char* text) {
  if (!text) text = "";
  // A length of -1 makes the count include the terminator: "abc" gives 4 units, so 3 are
  // allocated. SysAllocStringLen adds room for the terminator itself, which is why the second
  // conversion may write all 4.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  BSTR b = SysAllocStringLen(nullptr, units > 0 ? units - 1 : 0);
  if (b && units > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, b, units);
  // The caller owns the result and frees it with SysFreeString or through VariantClear. It is null
  // when the allocation fails.
  return b;
}

// A negative units means the text ends in a zero and is measured here; otherwise exactly that many
// units are converted. Null or empty text gives an empty string, which also keeps a zero length
// away from WideCharToMultiByte, where it is an error.
CString AfxWideToAnsi(const wchar_t* text, int units) {
  if (!text) return CString();
  if (units < 0) units = static_cast<int>(wcslen(text));
  if (units == 0) return CString();
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
  CString out;
  char* buffer = out.GetBuffer(bytes);
  WideCharToMultiByte(CP_ACP, 0, text, units, buffer, bytes, nullptr, nullptr);
  out.ReleaseBuffer(bytes);
  return out;
}

namespace {
// An argument of an event as sent: by value or through a VARIANT reference.
const VARIANT* Deref(const VARIANT* v) {
  while (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  return v;
}
CString TextOf(const VARIANT* v) {
  v = Deref(v);
  if (!v) return CString();
  // The stored length is used, and SysStringLen gives 0 for a null BSTR, which is a valid empty
  // string.
  if (v->vt == VT_BSTR) return AfxWideToAnsi(v->bstrVal, static_cast<int>(SysStringLen(v->bstrVal)));
  if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal) return AfxWideToAnsi(*v->pbstrVal);
  return CString();
}
// Types other than a 32-bit integer, direct or by reference, count as 0.
DWORD NumberOf(const VARIANT* v) {
  v = Deref(v);
  if (!v) return 0;
  if (v->vt == VT_I4) return static_cast<DWORD>(v->lVal);
  if (v->vt == (VT_BYREF | VT_I4) && v->plVal) return static_cast<DWORD>(*v->plVal);
  return 0;
}
CString BytesOf(const VARIANT* v) {
  v = Deref(v);
  if (!v || !(v->vt & VT_ARRAY) || !v->parray) return CString();
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(v->parray, &data))) return CString();
  const ULONG n = v->parray->rgsabound[0].cElements;
  // The element count is passed along because the data has no terminator. The copy must be made
  // before SafeArrayUnaccessData ends the access to data.
  CString bytes(static_cast<const char*>(data), static_cast<int>(n));
  SafeArrayUnaccessData(v->parray);
  return bytes;
}
}  // namespace

// The browser's container: it answers for the window it sits in and asks nothing of it.
class CHtmlView::Site : public com::InPlaceSite, public com::LateDispatch {
 public:
  explicit Site(CHtmlView* view) : m_view(view) {}
  // Called by the view's destructor. The browser may still hold references afterwards, and the
  // methods then answer as for a site without a window.
  void Detach() { m_view = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = SiteInterface(iid);
    // IDispatch comes from the second base, so it is offered only when SiteInterface does not know
    // the id.
    if (!*out && iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = m_view ? m_view->m_hWnd : nullptr;
    return *out ? S_OK : E_FAIL;
  }

  // IOleInPlaceSite
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override {
    if (frame) {
      *frame = this;
      // The frame pointer is handed out as a new reference, which the browser releases.
      AddRef();
    }
    if (doc) *doc = nullptr;
    RECT r{};
    // Without a window the rectangles stay empty, yet the call still succeeds.
    if (m_view && m_view->m_hWnd) ::GetClientRect(m_view->m_hWnd, &r);
    if (pos) *pos = r;
    if (clip) *clip = r;
    if (info) {
      info->fMDIApp = FALSE;
      info->hwndFrame = m_view && m_view->m_hWnd ? ::GetAncestor(m_view->m_hWnd, GA_ROOT) : nullptr;
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  }

  // IDispatch: the ambient properties. The page runs as for a user; the rest is the browser's.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id == DISPID_AMBIENT_USERMODE && result) {
      VariantInit(result);
      result->vt = VT_BOOL;
      result->boolVal = VARIANT_TRUE;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  CHtmlView* m_view;
  // Starts at 1 for the view's own reference, which its destructor releases.
  std::atomic<ULONG> m_refs{1};
};

// Receives the browser's events and hands the two the view cares for to it.
class CHtmlView::EventSink : public com::LateDispatch {
 public:
  explicit EventSink(CHtmlView* view) : m_view(view) {}
  void Detach() { m_view = nullptr; }
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The event interface is a dispatch interface, so its calls arrive through Invoke and the
    // plain IDispatch pointer serves for it.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // After Detach late events are accepted and ignored.
    if (!m_view || !params) return S_OK;
    // An exception must not travel back into the browser.
    try {
      const VARIANT* a = params->rgvarg;  // in reverse order
      // The seven arguments are declared as browser, URL, flags, frame, post data, headers,
      // cancel. Reversed, the browser is a[6], the URL a[5] and the cancel flag a[0]. The count
      // check keeps the indexes inside the array.
      if (id == DISPID_BEFORENAVIGATE2 && params->cArgs >= 7) {
        BOOL cancel = FALSE;
        m_view->OnBeforeNavigate2(TextOf(&a[5]), NumberOf(&a[4]), TextOf(&a[3]), BytesOf(&a[2]), TextOf(&a[1]), &cancel);
        const VARIANT* c = &a[0];
        // The answer travels back through the pointer in the last argument. VARIANT_TRUE is -1, so
        // a BOOL of 1 has to be translated and not copied.
        if (c->vt == (VT_BYREF | VT_BOOL) && c->pboolVal) *c->pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
      } else if (id == DISPID_NAVIGATECOMPLETE2 && params->cArgs >= 2) {
        m_view->OnNavigateComplete2(TextOf(&a[0]));
      }
    } catch (CException* e) {
      AfxReportException(e);
    } catch (...) {
      AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONERROR);
    }
    return S_OK;
  }

 private:
  CHtmlView* m_view;
  std::atomic<ULONG> m_refs{1};
};

CHtmlView::CHtmlView() : m_pSite(new Site(this)), m_pSink(new EventSink(this)) {}

CHtmlView::~CHtmlView() {
  // The browser goes first, while its window still exists. The WM_DESTROY that DestroyWindow then
  // sends calls ReleaseBrowser again and finds nothing left.
  ReleaseBrowser();
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  m_pSite->Detach();
  m_pSite->Release();
  m_pSink->Detach();
  m_pSink->Release();
}

BOOL CHtmlView::Create(const char* title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The browser lives in a single-threaded apartment only.
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  if (FAILED(CoGetApartmentType(&type, &qualifier)) || type == APTTYPE_MTA) return FALSE;

  static const wchar_t kClass[] = L"SuiteHtmlView";
  WNDCLASSW wc{};
  // The class is registered once per module; later views find it here.
  if (!::GetClassInfoW(AfxGetResourceHandle(), kClass, &wc)) {
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetResourceHandle();
    wc.lpszClassName = kClass;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    if (!::RegisterClassW(&wc)) return FALSE;
  }
  BSTR wideTitle = AfxAnsiToBstr(title);
  HWND hwnd = ::CreateWindowExW(0, kClass, wideTitle, style | WS_CLIPCHILDREN, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetResourceHandle(), nullptr);
  SysFreeString(wideTitle);
  if (!hwnd) return FALSE;
  // Must come before the control is activated: this sets m_hWnd, which Site::GetWindow hands to
  // the browser, and routes the window's messages to OnWndMsg.
  SubclassWindow(hwnd);

  bool ok = SUCCEEDED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                       reinterpret_cast<void**>(&m_pOleObject)));
  // From here each step runs only if those before it succeeded, so m_pOleObject is not used after
  // a failed creation.
  ok = ok && SUCCEEDED(m_pOleObject->SetClientSite(static_cast<IOleClientSite*>(m_pSite)));
  RECT client{};
  ::GetClientRect(hwnd, &client);
  ok = ok && SUCCEEDED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_pSite),
                                            0, hwnd, &client));
  ok = ok && SUCCEEDED(m_pOleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowser)));
  if (ok) {
    IConnectionPointContainer* container = nullptr;
    // Events are optional: if any step here fails, Create still succeeds and the view just gets no
    // navigation calls.
    if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
      if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_pEvents))) {
        if (FAILED(m_pEvents->Advise(m_pSink, &m_dwCookie))) {
          m_pEvents->Release();
          m_pEvents = nullptr;
        }
      }
      container->Release();
    }
  }
  if (!ok) {
    // The browser is released before its window is destroyed, as in the destructor.
    ReleaseBrowser();
    ::DestroyWindow(hwnd);
    return FALSE;
  }
  return TRUE;
}

void CHtmlView::ReleaseBrowser() {
  if (m_pEvents) {
    // Unadvise needs the cookie that Advise gave, and it makes the browser drop its reference to
    // the sink.
    m_pEvents->Unadvise(m_dwCookie);
    m_pEvents->Release();
    m_pEvents = nullptr;
  }
  if (m_pBrowser) {
    m_pBrowser->Release();
    m_pBrowser = nullptr;
  }
  if (m_pOleObject) {
    // Close comes before the site is taken away, so the control can still reach its container
    // while it shuts down.
    m_pOleObject->Close(OLECLOSE_NOSAVE);
    m_pOleObject->SetClientSite(nullptr);
    m_pOleObject->Release();
    m_pOleObject = nullptr;
  }
}

void CHtmlView::Navigate2(const char* url, DWORD flags, const char* targetFrame, const char* headers,
                          const void* postData, DWORD postLength) {
  if (!m_pBrowser) return;
  VARIANT address, vFlags, vTarget, vPost, vHeaders;
  // An argument left as VT_EMPTY tells the browser that it was omitted, as happens for a null
  // frame, null headers or missing post data.
  VariantInit(&address);
  VariantInit(&vFlags);
  VariantInit(&vTarget);
  VariantInit(&vPost);
  VariantInit(&vHeaders);
  address.vt = VT_BSTR;
  address.bstrVal = AfxAnsiToBstr(url);
  vFlags.vt = VT_I4;
  vFlags.lVal = static_cast<LONG>(flags);
  if (targetFrame) {
    vTarget.vt = VT_BSTR;
    vTarget.bstrVal = AfxAnsiToBstr(targetFrame);
  }
  if (headers) {
    vHeaders.vt = VT_BSTR;
    vHeaders.bstrVal = AfxAnsiToBstr(headers);
  }
  if (postData && postLength) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, postLength);
    if (array) {
      void* data = nullptr;
      if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
        memcpy(data, postData, postLength);
        SafeArrayUnaccessData(array);
      }
      // The variant now owns the array, and VariantClear below destroys it along with the strings.
      // vFlags holds a plain number and needs no clearing.
      vPost.vt = VT_ARRAY | VT_UI1;
      vPost.parray = array;
    }
  }
  m_pBrowser->Navigate2(&address, &vFlags, &vTarget, &vPost, &vHeaders);
  VariantClear(&address);
  VariantClear(&vTarget);
  VariantClear(&vPost);
  VariantClear(&vHeaders);
}

// The caller receives a reference and must release it. Null means no browser or no document.
IDispatch* CHtmlView::GetHtmlDocument() const {
  if (!m_pBrowser) return nullptr;
  IDispatch* document = nullptr;
  if (FAILED(m_pBrowser->get_Document(&document))) return nullptr;
  return document;
}

void CHtmlView::OnNavigateComplete2(const char*) {}

void CHtmlView::OnBeforeNavigate2(const char*, DWORD, const char*, const CString&, const char*, BOOL*) {}

BOOL CHtmlView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SIZE:
      if (m_pOleObject) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
          // lParam packs the new client size: 0x01E00280 gives a width of 0x0280 = 640 and a
          // height of 0x01E0 = 480.
          RECT r{0, 0, LOWORD(lParam), HIWORD(lParam)};
          inPlace->SetObjectRects(&r, &r);
          inPlace->Release();
        }
      }
      *result = 0;
      return TRUE;
    case WM_DESTROY:
      ReleaseBrowser();
      // FALSE lets the default processing of the message go on.
      return FALSE;
    default:
      return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
}
