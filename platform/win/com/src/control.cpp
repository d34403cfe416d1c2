#include "com/control.h"

#include <olectl.h>

#include "com/module.h"

namespace com {
namespace {

const wchar_t kWindowClass[] = L"SuiteComControlWindow";

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW wc = {};
  if (GetClassInfoExW(instance, kWindowClass, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;  // replaced per window once its object is known
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
}

}  // namespace

ControlBase::ControlBase(const CLSID& clsid, const IID& defaultSource, DWORD supportedSafety,
                         const PersistedProperty* persisted)
    : clsid_(clsid), defaultSource_(defaultSource), supportedSafety_(supportedSafety), persisted_(persisted) {}

ControlBase::~ControlBase() {
  if (window_) DestroyWindow(window_);
}

HWND ControlBase::CreateControlWindow(HWND parent, const RECT& position) {
  HINSTANCE instance = CurrentModule().Instance();
  RegisterWindowClass(instance);
  HWND w = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           position.left, position.top, position.right - position.left,
                           position.bottom - position.top, parent, nullptr, instance, nullptr);
  if (!w) return nullptr;
  SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlBase::WindowProc));
  window_ = w;
  return w;
}

HRESULT ControlBase::OnDrawAdvanced(DrawInfo&) { return S_OK; }

LRESULT CALLBACK ControlBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ControlBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (self->window_ == window) self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->WindowMessage(message, wParam, lParam);
}

LRESULT ControlBase::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    RECT client;
    GetClientRect(window_, &client);
    DrawInfo info;
    info.hdc = dc;
    info.bounds = &client;
    OnDrawAdvanced(info);
    EndPaint(window_, &ps);
    return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

STDMETHODIMP ControlBase::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = window_;
  return window_ ? S_OK : E_FAIL;
}

// ---- view

STDMETHODIMP ControlBase::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                               BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!dc) return E_INVALIDARG;
  RECT r;
  if (bounds) {
    r = {bounds->left, bounds->top, bounds->right, bounds->bottom};
  } else if (window_) {
    GetClientRect(window_, &r);
  } else {
    return E_INVALIDARG;
  }
  DrawInfo info;
  info.hdc = dc;
  info.bounds = &r;
  return OnDrawAdvanced(info);
}

STDMETHODIMP ControlBase::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  viewAspects_ = aspects;
  viewFlags_ = flags;
  viewSink_ = ComPtr<IAdviseSink>(sink);
  return S_OK;
}

STDMETHODIMP ControlBase::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = viewAspects_;
  if (flags) *flags = viewFlags_;
  if (sink) viewSink_.copyTo(sink);
  return S_OK;
}

STDMETHODIMP ControlBase::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
  return GetExtent(aspect, size);
}

STDMETHODIMP ControlBase::GetViewStatus(DWORD* status) {
  if (!status) return E_POINTER;
  *status = VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE;
  return S_OK;
}

STDMETHODIMP ControlBase::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT at, LONG, DWORD* result) {
  if (!bounds || !result) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  *result = PtInRect(bounds, at) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

STDMETHODIMP ControlBase::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG, DWORD* result) {
  if (!bounds || !rect || !result) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  RECT common;
  *result = IntersectRect(&common, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

// ---- in place

HRESULT ControlBase::InPlaceActivate(LONG verb) {
  if (!clientSite_) return E_UNEXPECTED;
  if (!inPlaceActive_) {
    HRESULT hr = clientSite_.query(IID_IOleInPlaceSite, inPlaceSite_);
    if (FAILED(hr)) return hr;
    hr = inPlaceSite_->CanInPlaceActivate();
    if (hr != S_OK) {
      inPlaceSite_.reset();
      return FAILED(hr) ? hr : E_FAIL;
    }
    inPlaceSite_->OnInPlaceActivate();
    inPlaceActive_ = true;
  }
  HWND parent = nullptr;
  HRESULT hr = inPlaceSite_->GetWindow(&parent);
  if (FAILED(hr)) return hr;
  RECT pos = {}, clip = {};
  OLEINPLACEFRAMEINFO frameInfo = {};
  frameInfo.cb = sizeof frameInfo;
  frame_.reset();
  uiWindow_.reset();
  hr = inPlaceSite_->GetWindowContext(frame_.put(), uiWindow_.put(), &pos, &clip, &frameInfo);
  if (FAILED(hr)) return hr;
  position_ = pos;
  if (!window_) {
    if (!CreateControlWindow(parent, pos)) return E_FAIL;
  } else {
    if (GetParent(window_) != parent) SetParent(window_, parent);
    SetObjectRects(&pos, &clip);
  }
  if (!window_) return E_FAIL;
  ShowWindow(window_, SW_SHOW);
  if (verb == OLEIVERB_UIACTIVATE || verb == OLEIVERB_PRIMARY) {
    if (!uiActive_) {
      uiActive_ = true;
      inPlaceSite_->OnUIActivate();
      SetFocus(window_);
      if (frame_) frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
      if (uiWindow_) uiWindow_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
      if (frame_) frame_->SetBorderSpace(nullptr);
    }
  }
  clientSite_->ShowObject();
  return S_OK;
}

STDMETHODIMP ControlBase::InPlaceDeactivate() {
  if (!inPlaceActive_) return S_OK;
  UIDeactivate();
  inPlaceActive_ = false;
  // The window is kept, hidden: what lives inside it must survive a deactivation.
  if (window_) ShowWindow(window_, SW_HIDE);
  ComPtr<IOleInPlaceSite> site = inPlaceSite_;
  inPlaceSite_.reset();
  frame_.reset();
  uiWindow_.reset();
  if (site) site->OnInPlaceDeactivate();
  return S_OK;
}

STDMETHODIMP ControlBase::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
  if (frame_) frame_->SetActiveObject(nullptr, nullptr);
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

STDMETHODIMP ControlBase::SetObjectRects(LPCRECT position, LPCRECT) {
  if (!position) return E_POINTER;
  position_ = *position;
  if (window_)
    SetWindowPos(window_, nullptr, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

// ---- OLE object

STDMETHODIMP ControlBase::SetClientSite(IOleClientSite* site) {
  clientSite_ = ComPtr<IOleClientSite>(site);
  return S_OK;
}

STDMETHODIMP ControlBase::GetClientSite(IOleClientSite** out) { return clientSite_.copyTo(out); }

STDMETHODIMP ControlBase::Close(DWORD) {
  InPlaceDeactivate();
  if (window_) DestroyWindow(window_);
  if (adviseHolder_) adviseHolder_->SendOnClose();
  return S_OK;
}

STDMETHODIMP ControlBase::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) {
  if (site && !clientSite_) clientSite_ = ComPtr<IOleClientSite>(site);
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE: {
      HRESULT hr = InPlaceActivate(verb);
      if (SUCCEEDED(hr) && position) SetObjectRects(position, position);
      return hr;
    }
    case OLEIVERB_HIDE:
      UIDeactivate();
      if (window_) ShowWindow(window_, SW_HIDE);
      return S_OK;
    case OLEIVERB_DISCARDUNDOSTATE:
      return S_OK;
    default:
      return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

STDMETHODIMP ControlBase::EnumVerbs(IEnumOLEVERB** out) { return OleRegEnumVerbs(clsid_, out); }

STDMETHODIMP ControlBase::GetUserClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = clsid_;
  return S_OK;
}

STDMETHODIMP ControlBase::GetUserType(DWORD form, LPOLESTR* out) { return OleRegGetUserType(clsid_, form, out); }

STDMETHODIMP ControlBase::SetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  extent_ = *size;
  dirty_ = true;
  return S_OK;
}

STDMETHODIMP ControlBase::GetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!size) return E_POINTER;
  *size = extent_;
  return S_OK;
}

STDMETHODIMP ControlBase::Advise(IAdviseSink* sink, DWORD* cookie) {
  if (!adviseHolder_) {
    HRESULT hr = CreateOleAdviseHolder(adviseHolder_.put());
    if (FAILED(hr)) return hr;
  }
  return adviseHolder_->Advise(sink, cookie);
}

STDMETHODIMP ControlBase::Unadvise(DWORD cookie) {
  if (!adviseHolder_) return OLE_E_NOCONNECTION;
  return adviseHolder_->Unadvise(cookie);
}

STDMETHODIMP ControlBase::EnumAdvise(IEnumSTATDATA** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!adviseHolder_) return S_FALSE;
  return adviseHolder_->EnumAdvise(out);
}

STDMETHODIMP ControlBase::GetMiscStatus(DWORD aspect, DWORD* status) {
  return OleRegGetMiscStatus(clsid_, aspect, status);
}

// ---- persistence

STDMETHODIMP ControlBase::GetClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = clsid_;
  return S_OK;
}

STDMETHODIMP ControlBase::Load(LPSTREAM stream) {
  if (!stream) return E_POINTER;
  DWORD size[2] = {};
  ULONG read = 0;
  HRESULT hr = stream->Read(size, sizeof size, &read);
  if (FAILED(hr)) return hr;
  if (read != sizeof size) return E_FAIL;
  extent_.cx = static_cast<LONG>(size[0]);
  extent_.cy = static_cast<LONG>(size[1]);
  return S_OK;
}

STDMETHODIMP ControlBase::Save(LPSTREAM stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  DWORD size[2] = {static_cast<DWORD>(extent_.cx), static_cast<DWORD>(extent_.cy)};
  HRESULT hr = stream->Write(size, sizeof size, nullptr);
  if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
  return hr;
}

STDMETHODIMP ControlBase::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  size->QuadPart = 2 * sizeof(DWORD);
  return S_OK;
}

STDMETHODIMP ControlBase::InitNew(IStorage*) { return static_cast<IPersistStreamInit*>(this)->InitNew(); }

STDMETHODIMP ControlBase::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  HRESULT hr = storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
  if (FAILED(hr)) return hr;
  return static_cast<IPersistStreamInit*>(this)->Load(stream.get());
}

STDMETHODIMP ControlBase::Save(IStorage* storage, BOOL) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  HRESULT hr = storage->CreateStream(L"Contents", STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                     stream.put());
  if (FAILED(hr)) return hr;
  return static_cast<IPersistStreamInit*>(this)->Save(stream.get(), TRUE);
}

STDMETHODIMP ControlBase::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  Variant cx, cy;
  cx.vt = VT_UI4;
  cy.vt = VT_UI4;
  if (SUCCEEDED(bag->Read(L"_cx", &cx, log)) && SUCCEEDED(VariantChangeType(&cx, &cx, 0, VT_UI4)))
    extent_.cx = static_cast<LONG>(cx.ulVal);
  if (SUCCEEDED(bag->Read(L"_cy", &cy, log)) && SUCCEEDED(VariantChangeType(&cy, &cy, 0, VT_UI4)))
    extent_.cy = static_cast<LONG>(cy.ulVal);
  return S_OK;
}

STDMETHODIMP ControlBase::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
  if (!bag) return E_POINTER;
  Variant v;
  v.vt = VT_UI4;
  v.ulVal = static_cast<ULONG>(extent_.cx);
  HRESULT hr = bag->Write(L"_cx", &v);
  if (FAILED(hr)) return hr;
  v.ulVal = static_cast<ULONG>(extent_.cy);
  hr = bag->Write(L"_cy", &v);
  if (FAILED(hr)) return hr;
  if (persisted_ && persisted_->name) {
    ComPtr<IDispatch> self;
    hr = Self()->QueryInterface(IID_IDispatch, self.putVoid());
    if (FAILED(hr)) return hr;
    for (const PersistedProperty* p = persisted_; p->name; ++p) {
      Variant value;
      DISPPARAMS none = {nullptr, nullptr, 0, 0};
      hr = self->Invoke(p->id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
      if (FAILED(hr)) return hr;
      hr = bag->Write(p->name, &value);
      if (FAILED(hr)) return hr;
    }
  }
  if (clearDirty) dirty_ = false;
  return S_OK;
}

// ---- class info

STDMETHODIMP ControlBase::GetClassInfo(ITypeInfo** out) {
  if (!out) return E_POINTER;
  return CurrentModule().TypeInfo(clsid_, out);
}

STDMETHODIMP ControlBase::GetGUID(DWORD kind, GUID* out) {
  if (!out) return E_POINTER;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *out = defaultSource_;
  return S_OK;
}

// ---- object safety

STDMETHODIMP ControlBase::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  ComPtr<IUnknown> probe;
  if (FAILED(Self()->QueryInterface(iid, probe.putVoid()))) {
    *supported = *enabled = 0;
    return E_NOINTERFACE;
  }
  *supported = supportedSafety_;
  *enabled = enabledSafety_ & supportedSafety_;
  return S_OK;
}

STDMETHODIMP ControlBase::SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) {
  ComPtr<IUnknown> probe;
  if (FAILED(Self()->QueryInterface(iid, probe.putVoid()))) return E_NOINTERFACE;
  // Asking for any safety this control does not declare is refused outright.
  if (mask & ~supportedSafety_) return E_FAIL;
  enabledSafety_ = (enabledSafety_ & ~mask) | (enabled & mask);
  return S_OK;
}

}  // namespace com
