/*
 * Hosts one ActiveX control in a popup window and records the events it fires. The Container
 * builds the window, the site and, if asked, the browser; Create then sites the control and
 * connects the sink, Load or InitNew gives it its state, Activate shows it, and Close undoes this.
 * The control calls back through the site, which hands out the window, the rectangle and the
 * browser. These helper objects are reference counted, so one that the control still holds
 * outlives the Container's own reference. Activating, moving, deactivating and closing also handle
 * the thread's waiting messages.
 */
#include "comhost.h"

#include <exdisp.h>
#include <olectl.h>

#include "com/inplace_site.h"
#include "com/late_dispatch.h"

using com::ComPtr;
using com::Variant;

namespace comhost {

// Counted references for the small COM objects below; each deletes itself at zero.
class Counted {
 public:
  // Virtual because release() deletes through this base, and the derived object's members have to
  // go too.
  virtual ~Counted() = default;
  ULONG addRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG release() {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    // The count comes from the local copy, since the object may be gone by now.
    return static_cast<ULONG>(left);
  }

 private:
  // Starts at one, the creator's own reference: a new object needs no addRef(), just one release()
  // at the end.
  LONG refs_ = 1;
};

// A class below can inherit IUnknown through several interfaces. This one pair overrides AddRef
// and Release in all of them, so they share a single count.
#define COUNTED_IUNKNOWN                                           \
  STDMETHODIMP_(ULONG) AddRef() override { return addRef(); }      \
  STDMETHODIMP_(ULONG) Release() override { return release(); }

// A property bag over the page's PARAM rows, answering IPropertyBag2 only when asked to.
class Bag : public IPropertyBag, public IPropertyBag2, public Counted {
 public:
  // The rows are the bag's own copy, so a control may keep the bag after the caller's list is
  // gone.
  Bag(std::vector<Param> rows, bool bag2) : rows_(std::move(rows)), bag2_(bag2) {}
  COUNTED_IUNKNOWN
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown goes with the IPropertyBag base every time: COM compares IUnknown pointers for
    // identity, and the two bases have different addresses.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag))
      *out = static_cast<IPropertyBag*>(this);
    else if (bag2_ && IsEqualIID(iid, IID_IPropertyBag2))
      *out = static_cast<IPropertyBag2*>(this);
    else
      return E_NOINTERFACE;
    addRef();
    return S_OK;
  }
  // IPropertyBag
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
    if (!name || !value) return E_POINTER;
    // Searches from the back, so the last of several rows with one name wins: with a=1 and then
    // a=2, reading "a" gives 2. The comparison is case-sensitive.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
      if (it->name == name) {
        // Frees what the caller's variant held, so it must come initialised. The type asked for in
        // it is ignored; the answer is a string whatever the row declares.
        VariantClear(value);
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(it->value.c_str());
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }
  STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return S_OK; }
  // IPropertyBag2
  STDMETHODIMP Read(ULONG count, PROPBAG2* bags, IErrorLog*, VARIANT* values, HRESULT* results) override {
    if (!bags || !values) return E_POINTER;
    for (ULONG i = 0; i < count; ++i) {
      VariantInit(&values[i]);
      HRESULT hr = E_INVALIDARG;
      // Name and hint must both fit, which keeps rows of one name apart: with a=1 and a=2 in rows
      // 0 and 1, hint 1 reads 2. The right name with another hint finds nothing.
      for (const Param& row : rows_) {
        // Read by position when the caller passes back what GetPropertyInfo gave.
        if (bags[i].pstrName && row.name == bags[i].pstrName && &row - rows_.data() == static_cast<long>(bags[i].dwHint)) {
          values[i].vt = VT_BSTR;
          values[i].bstrVal = SysAllocString(row.value.c_str());
          hr = S_OK;
          break;
        }
      }
      if (results) results[i] = hr;
    }
    // Succeeds even when a property was not found. That shows only in its entry of `results` and
    // in its value, left as VT_EMPTY.
    return S_OK;
  }
  STDMETHODIMP Write(ULONG, PROPBAG2*, VARIANT*) override { return S_OK; }
  STDMETHODIMP CountProperties(ULONG* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<ULONG>(rows_.size());
    return S_OK;
  }
  STDMETHODIMP GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* bags, ULONG* got) override {
    if (!bags || !got) return E_POINTER;
    *got = 0;
    // Stops at the last row without an error: with 5 rows, first 3 and count 4, two entries are
    // filled and `got` is 2.
    for (ULONG i = 0; i < count && first + i < rows_.size(); ++i) {
      const Param& row = rows_[first + i];
      bags[i] = PROPBAG2();
      bags[i].dwType = PROPBAG2_TYPE_DATA;
      bags[i].vt = row.declared;
      // The row's index, which Read compares with the row's position.
      bags[i].dwHint = first + i;
      // The name is allocated for the caller, who frees it with CoTaskMemFree; the extra character
      // holds the terminator.
      bags[i].pstrName = static_cast<LPOLESTR>(CoTaskMemAlloc((row.name.size() + 1) * sizeof(wchar_t)));
      wcscpy(bags[i].pstrName, row.name.c_str());
      ++*got;
    }
    return S_OK;
  }
  STDMETHODIMP LoadObject(LPCOLESTR, DWORD, IUnknown*, IErrorLog*) override { return E_NOTIMPL; }

 private:
  std::vector<Param> rows_;
  bool bag2_;
};

// Stands in for the hosting web browser as far as a control uses it: the control asks for
// its connection point of DWebBrowserEvents2 and advises itself there. Nothing else of the
// browser's interfaces is offered or called.
class Browser : public IConnectionPointContainer, public IConnectionPoint, public Counted {
 public:
  COUNTED_IUNKNOWN
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A pointer asked for as one of the browser interfaces is really the connection point
    // container, so only its IUnknown methods may be called.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPointContainer) ||
        IsEqualIID(iid, IID_IWebBrowser) || IsEqualIID(iid, IID_IWebBrowserApp) || IsEqualIID(iid, IID_IWebBrowser2))
      *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPoint))
      *out = static_cast<IConnectionPoint*>(this);
    else
      return E_NOINTERFACE;
    addRef();
    return S_OK;
  }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, DIID_DWebBrowserEvents2)) return CONNECT_E_NOCONNECTION;
    *out = this;
    addRef();
    return S_OK;
  }
  STDMETHODIMP GetConnectionInterface(IID* out) override {
    if (!out) return E_POINTER;
    *out = DIID_DWebBrowserEvents2;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (!out) return E_POINTER;
    *out = this;
    addRef();
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    ComPtr<IDispatch> d;
    if (FAILED(sink->QueryInterface(IID_IDispatch, d.putVoid())) || !d) return CONNECT_E_CANNOTCONNECT;
    // The cookie is the slot's number counted from 1, so 0 never names a connection.
    sinks_.push_back(d);
    *cookie = static_cast<DWORD>(sinks_.size());
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    // The slot is emptied, not erased, so later cookies stay right: after cookie 1 is given up,
    // cookie 2 still finds the second slot.
    sinks_[cookie - 1].reset();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // Tells whether a sink was connected, not whether it accepted the call; the result of Invoke is
  // ignored.
  bool Quit() {
    bool any = false;
    for (size_t i = 0; i < sinks_.size(); ++i) {
      // A sink may advise or unadvise while it is being called. The index survives a growing list,
      // and the local reference keeps the sink alive during its call.
      ComPtr<IDispatch> sink = sinks_[i];
      if (!sink) continue;
      DISPPARAMS none = {nullptr, nullptr, 0, 0};
      sink->Invoke(253, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
      any = true;
    }
    return any;
  }
  int connections() const {
    int n = 0;
    for (auto& s : sinks_) n += s ? 1 : 0;
    return n;
  }
  // Lets go of the sinks even if somebody still holds the browser, so the two cannot keep each
  // other alive. Cookies given out before are void afterwards.
  void drop() { sinks_.clear(); }

 private:
  std::vector<ComPtr<IDispatch>> sinks_;
};

// Receives the control's events by number and keeps them in order; arguments are not looked at.
class Sink : public com::LateDispatch, public Counted {
 public:
  explicit Sink(const IID& source) : source_(source) {}
  COUNTED_IUNKNOWN
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The source's own interface is answered as well, since a connection point may ask for that
    // instead of IDispatch. A dispinterface has the same methods, so one pointer serves.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) && !IsEqualIID(iid, source_))
      return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    addRef();
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!params) return E_POINTER;  // the control always passes a parameter record
    // Recorded before the handler runs, so the handler already finds its own event in the list.
    events.push_back(id);
    if (handler) handler(id);
    return S_OK;
  }
  std::vector<DISPID> events;
  std::function<void(DISPID)> handler;

 private:
  IID source_;
};

// The control's view of its host: client site, in-place site, frame and container in one object,
// so a reference to one of these keeps them all.
class Site : public com::InPlaceSite, public IOleContainer, public IServiceProvider, public Counted {
 public:
  Site(HWND window, const RECT& position, Browser* browser) : window_(window), position_(position), browser_(browser) {}
  COUNTED_IUNKNOWN
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = SiteInterface(iid);
    if (!*out && (IsEqualIID(iid, IID_IOleContainer) || IsEqualIID(iid, IID_IParseDisplayName)))
      *out = static_cast<IOleContainer*>(this);
    if (!*out && IsEqualIID(iid, IID_IServiceProvider)) *out = static_cast<IServiceProvider*>(this);
    if (!*out) return E_NOINTERFACE;
    addRef();
    return S_OK;
  }
  // IOleClientSite: saving succeeds with nothing to do, and the site is its own container.
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    if (!out) return E_POINTER;
    *out = this;
    addRef();
    return S_OK;
  }
  // IOleWindow of the site and the frame
  STDMETHODIMP GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
  // IOleInPlaceSite
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override {
    // The frame is handed out with a reference the caller must release. No document window means
    // that the frame serves as one, and the equal rectangles leave the whole control unclipped.
    if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
    *frame = this;
    addRef();
    *doc = nullptr;
    *pos = position_;
    *clip = position_;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  // No undo state is kept, so dropping it always succeeds.
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  // IOleContainer
  STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
  STDMETHODIMP LockContainer(BOOL) override { return S_OK; }
  // IServiceProvider
  STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the service is checked here; which interfaces it has is left to the browser's
    // QueryInterface, which also adds the caller's reference.
    if (!browser_ || !IsEqualGUID(service, IID_IWebBrowserApp)) return E_NOINTERFACE;
    return browser_->QueryInterface(iid, out);
  }

  void setPosition(const RECT& r) { position_ = r; }

 private:
  HWND window_;
  RECT position_;
  Browser* browser_;
};

namespace {

const wchar_t kHostClass[] = L"SuiteComHostWindow";

LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

}  // namespace

Container::Container(const Options& options) : options_(options) {
  WNDCLASSW wc = {};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The class stays registered for the process, so only the first Container registers it.
  if (!GetClassInfoW(instance, kHostClass, &wc)) {
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour given in place of a brush has to be its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
  }
  // A bare popup: a window manager leaves it alone, and without one Wine does not wait for
  // one each time the window goes away.
  window_ = CreateWindowExW(0, kHostClass, L"Test container", WS_POPUP | WS_CLIPCHILDREN, 0, 0, options.width,
                            options.height, nullptr, nullptr, instance, nullptr);
  if (options.visible) ShowWindow(window_, SW_SHOWNOACTIVATE);
  // A margin of 8 pixels on each side: a 640 by 480 host gives the control 8, 8, 632, 472, which
  // is 624 by 464.
  position_ = {8, 8, options.width - 8, options.height - 8};
  if (options.browser) browser_ = new Browser();
  site_ = new Site(window_, position_, browser_);
}

Container::~Container() {
  // Comes first, because the control may still call the site and use the window while it closes.
  Close();
  if (site_) site_->release();
  if (browser_) {
    browser_->drop();
    browser_->release();
  }
  if (IsWindow(window_)) DestroyWindow(window_);
  Pump();
}

HRESULT Container::Create(REFCLSID clsid) {
  ComPtr<IDispatch> control;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.putVoid());
  if (FAILED(hr)) return hr;
  return Create(control.get());
}

HRESULT Container::Resite() {
  ComPtr<IOleObject> object;
  HRESULT hr = control_.query(IID_IOleObject, object);
  if (FAILED(hr)) return hr;
  return object->SetClientSite(static_cast<IOleClientSite*>(site_));
}

HRESULT Container::Create(IDispatch* control) {
  if (!control) return E_POINTER;
  // Kept before the steps that can fail, so Close() can still detach and release a control whose
  // creation stopped halfway.
  control_ = ComPtr<IDispatch>(control);
  ComPtr<IOleObject> object;
  HRESULT hr = control_.query(IID_IOleObject, object);
  if (FAILED(hr)) return hr;
  hr = object->SetClientSite(static_cast<IOleClientSite*>(site_));
  if (FAILED(hr)) return hr;

  ComPtr<IProvideClassInfo2> info;
  // Events are optional: a control without class info or without the connection point is hosted
  // all the same, and events() stays empty. Only a refused Advise is an error.
  if (SUCCEEDED(control_.query(IID_IProvideClassInfo2, info)) &&
      SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source_))) {
    ComPtr<IConnectionPointContainer> points;
    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(control_.query(IID_IConnectionPointContainer, points)) &&
        SUCCEEDED(points->FindConnectionPoint(source_, point.put()))) {
      sink_ = new Sink(source_);
      hr = point->Advise(static_cast<IDispatch*>(sink_), &sinkCookie_);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

HRESULT Container::Load(const std::vector<Param>& params) {
  ComPtr<IPersistPropertyBag> persist;
  HRESULT hr = control_.query(IID_IPersistPropertyBag, persist);
  if (FAILED(hr)) return hr;
  Bag* bag = new Bag(params, options_.bag2);
  hr = persist->Load(static_cast<IPropertyBag*>(bag), nullptr);
  // Gives up the creator's reference whether or not loading worked; the bag lives on only if the
  // control kept it.
  bag->release();
  return hr;
}

HRESULT Container::InitNew() {
  ComPtr<IPersistStreamInit> persist;
  HRESULT hr = control_.query(IID_IPersistStreamInit, persist);
  if (FAILED(hr)) return hr;
  return persist->InitNew();
}

HRESULT Container::Activate() {
  ComPtr<IOleObject> object;
  HRESULT hr = control_.query(IID_IOleObject, object);
  if (FAILED(hr)) return hr;
  hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0, window_,
                      &position_);
  Pump();
  return hr;
}

HRESULT Container::Move(const RECT& position) {
  position_ = position;
  // The site must know the new rectangle before the control is told, since the control may ask
  // GetWindowContext during the call or at a later activation.
  site_->setPosition(position);
  ComPtr<IOleInPlaceObject> inPlace;
  HRESULT hr = control_.query(IID_IOleInPlaceObject, inPlace);
  if (FAILED(hr)) return hr;
  hr = inPlace->SetObjectRects(&position, &position);
  Pump();
  return hr;
}

HRESULT Container::Deactivate() {
  ComPtr<IOleInPlaceObject> inPlace;
  HRESULT hr = control_.query(IID_IOleInPlaceObject, inPlace);
  if (FAILED(hr)) return hr;
  hr = inPlace->InPlaceDeactivate();
  Pump();
  return hr;
}

HWND Container::controlWindow() const {
  ComPtr<IOleWindow> w;
  HWND out = nullptr;
  if (SUCCEEDED(control_.query(IID_IOleWindow, w))) w->GetWindow(&out);
  return out;
}

void Container::Close() {
  // Makes a second call harmless, as when a test closes the control and the destructor follows.
  if (!control_) return;
  // Disconnected first, so events fired during the shutdown are not recorded.
  unadviseSink();
  ComPtr<IOleInPlaceObject> inPlace;
  if (SUCCEEDED(control_.query(IID_IOleInPlaceObject, inPlace))) inPlace->InPlaceDeactivate();
  ComPtr<IOleObject> object;
  if (SUCCEEDED(control_.query(IID_IOleObject, object))) {
    object->Close(OLECLOSE_NOSAVE);
    // After closing, as the control may need its site until then; clearing it makes the control
    // drop its reference to the site.
    object->SetClientSite(nullptr);
  }
  control_.reset();
  // The recorded events go with the sink: events() is empty from here on, and a reference taken
  // from it earlier is no longer valid.
  if (sink_) {
    sink_->release();
    sink_ = nullptr;
  }
  Pump();
}

HRESULT Container::unadviseSink() {
  if (!sinkCookie_ || !control_) return S_FALSE;
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  HRESULT hr = control_.query(IID_IConnectionPointContainer, points);
  if (SUCCEEDED(hr)) hr = points->FindConnectionPoint(source_, point.put());
  if (SUCCEEDED(hr)) hr = point->Unadvise(sinkCookie_);
  // Cleared on failure too, so the attempt is not repeated. The sink itself stays, and its events
  // can be read until Close().
  sinkCookie_ = 0;
  return hr;
}

void Container::Pump(DWORD ms) {
  // The tick count wraps to 0, so the loop tests the signed difference. Started at 0xFFFFFFF1 with
  // 20 ms, `until` is 5; at 0xFFFFFFFB the difference is 10 and the loop goes on, where a plain
  // comparison would stop. With 0 ms the queue is emptied once, without sleeping.
  const DWORD until = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (ms) Sleep(10);
  } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

const std::vector<DISPID>& Container::events() const {
  // Static, so the reference returned without a sink stays valid.
  static const std::vector<DISPID> none;
  return sink_ ? sink_->events : none;
}

void Container::onEvent(std::function<void(DISPID)> handler) {
  // Without a sink the handler is dropped, so it has to be set after Create().
  if (sink_) sink_->handler = std::move(handler);
}

bool Container::QuitBrowser() { return browser_ && browser_->Quit(); }

int Container::browserConnections() const { return browser_ ? browser_->connections() : 0; }

HRESULT CallByName(IDispatch* object, const wchar_t* name, const std::vector<Variant>& args, VARIANT* result,
                   WORD flags) {
  if (!object) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR n = const_cast<LPOLESTR>(name);
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // IDispatch wants the arguments last first: a, b, c are passed as c, b, a. The copies share
  // their strings and objects with `args` and must not be cleared.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());  // shallow: `args` owns them
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  EXCEPINFO exception = {};
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, nullptr);
  // The callee allocates these strings and the caller frees them; freeing null is allowed. Their
  // text is not passed on, so a failure shows only in the returned code.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

}  // namespace comhost
