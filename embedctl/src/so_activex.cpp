#include "so_activex.h"

#include <objsafe.h>
#include <olectl.h>

#include "com/registry_script.h"
#include "window_peer.h"

using com::Bstr;
using com::ComPtr;
using com::Variant;

const CLSID CLSID_OfficeServiceManager = {
    0x82154420, 0x0FBF, 0x11D4, {0x83, 0x13, 0x00, 0x50, 0x04, 0x52, 0x6A, 0xB4}};

const wchar_t kNewTextDocument[] = L"private:factory/swriter";
const wchar_t kNativeFilter[] = L"ZozuRedive XML (Writer)";

namespace {

const char kContainerClass[] = "SOParentWindow";
const DISPID kBrowserQuit = 253;  // DWebBrowserEvents2::OnQuit

const GUID kSafeForScripting = {0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
const GUID kSafeForInitializing = {0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

const com::PersistedProperty kPersisted[] = {{L"modified", 0}, {nullptr, 0}};

}  // namespace

SOActiveX::SOActiveX()
    : ControlBase(CLSID_SOActiveX, DIID__ISOActiveXEvents, INTERFACESAFE_FOR_UNTRUSTED_DATA, kPersisted) {
  documentUrl = SysAllocString(kNewTextDocument);
  // Without the office the control still works as a COM object; it just shows no frame.
  CoCreateInstance(CLSID_OfficeServiceManager, nullptr, CLSCTX_ALL, IID_IDispatch, serviceManager.putVoid());

  containerClass.style = CS_HREDRAW | CS_VREDRAW;
  containerClass.lpfnWndProc = DefWindowProcA;
  containerClass.hInstance = GetModuleHandleA(nullptr);
  containerClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(1));
  containerClass.lpszClassName = kContainerClass;
  // A second control in the process finds the class there already.
  RegisterClassA(&containerClass);
}

SOActiveX::~SOActiveX() {
  cleanup();
  SysFreeString(documentUrl);
  documentUrl = nullptr;
}

const com::InterfaceEntry* SOActiveX::interfaces() {
  using S = SOActiveX;
  static const com::InterfaceEntry table[] = {
      {&IID_ISOActiveX, com::BaseOffset<S, ISOActiveX>()},
      {&IID_IDispatch, com::BaseOffset<S, ISOActiveX>()},
      {&IID_IViewObjectEx, com::BaseOffset<S, IViewObjectEx>()},
      {&IID_IViewObject2, com::BaseOffset<S, IViewObjectEx>()},
      {&IID_IViewObject, com::BaseOffset<S, IViewObjectEx>()},
      {&IID_IOleInPlaceObjectWindowless, com::BaseOffset<S, IOleInPlaceObjectWindowless>()},
      {&IID_IOleInPlaceObject, com::BaseOffset<S, IOleInPlaceObjectWindowless>()},
      {&IID_IOleWindow, com::BaseOffset<S, IOleInPlaceObjectWindowless>()},
      {&IID_IOleInPlaceActiveObject, com::BaseOffset<S, IOleInPlaceActiveObject>()},
      {&IID_IOleControl, com::BaseOffset<S, IOleControl>()},
      {&IID_IOleObject, com::BaseOffset<S, IOleObject>()},
      {&IID_IPersistStreamInit, com::BaseOffset<S, IPersistStreamInit>()},
      {&IID_IPersist, com::BaseOffset<S, IPersistStreamInit>()},
      {&IID_IProvideClassInfo, com::BaseOffset<S, IProvideClassInfo2>()},
      {&IID_IProvideClassInfo2, com::BaseOffset<S, IProvideClassInfo2>()},
      {&IID_IPersistStorage, com::BaseOffset<S, IPersistStorage>()},
      {&IID_IPersistPropertyBag, com::BaseOffset<S, IPersistPropertyBag>()},
      {&IID_IObjectSafety, com::BaseOffset<S, IObjectSafety>()},
      {&IID_IConnectionPointContainer, com::BaseOffset<S, IConnectionPointContainer>()},
      {nullptr, 0}};
  return table;
}

HRESULT SOActiveX::UpdateRegistry(bool doRegister) {
  return com::RunRegistryResource(com::CurrentModule().Instance(), 102, doRegister);
}

const GUID* const* SOActiveX::GetCategoryMap() {
  static const GUID* const categories[] = {&kSafeForScripting, &kSafeForInitializing, nullptr};
  return categories;
}

// ---- dispatch and events

STDMETHODIMP SOActiveX::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params) return DISP_E_PARAMNOTOPTIONAL;
  if (id == kBrowserQuit) cleanup();
  // A page's script has no way to handle failures: it gets S_OK and whatever out values the
  // method filled.
  DualDispatch<ISOActiveX>::Invoke(id, iid, locale, flags, params, result, exception, argError);
  return S_OK;
}

void SOActiveX::firePostInitialize() { fire(1); }
void SOActiveX::firePostSave() { fire(2); }
void SOActiveX::firePostLoad() { fire(3); }

STDMETHODIMP SOActiveX::EnumConnectionPoints(IEnumConnectionPoints** out) {
  return com::ConnectionPointEnumerator::Create({&events_}, 0, out);
}

STDMETHODIMP SOActiveX::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualIID(iid, DIID__ISOActiveXEvents)) return CONNECT_E_NOCONNECTION;
  *out = &events_;
  events_.AddRef();
  return S_OK;
}

// ---- site and browser

void SOActiveX::browserEvents(ComPtr<IConnectionPoint>& point) {
  ComPtr<IConnectionPointContainer> container;
  if (SUCCEEDED(webBrowser.query(IID_IConnectionPointContainer, container)) && container)
    container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put());
}

STDMETHODIMP SOActiveX::SetClientSite(IOleClientSite* site) {
  HRESULT result = ControlBase::SetClientSite(site);
  // A new site, or none: the browser of the old one hears no more from us. The browser holds
  // the control through the advise, so both references go, or neither object is ever freed.
  if (webBrowser) {
    ComPtr<IConnectionPoint> point;
    browserEvents(point);
    if (point) point->Unadvise(browserCookie);
    browserCookie = 0;
    webBrowser.reset();
  }
  if (site) {
    ComPtr<IOleContainer> container;
    ComPtr<IServiceProvider> services;
    if (SUCCEEDED(site->GetContainer(container.put())) && container &&
        SUCCEEDED(container.query(IID_IServiceProvider, services)) && services) {
      services->QueryService(IID_IWebBrowserApp, IID_IWebBrowser, webBrowser.putVoid());
    }
    if (webBrowser) {
      ComPtr<IConnectionPoint> point;
      browserEvents(point);
      if (point) point->Advise(Self(), &browserCookie);
    }
  }
  return result;
}

// ---- persistence

STDMETHODIMP SOActiveX::InitNew() {
  loadPending = true;
  return S_OK;
}

STDMETHODIMP SOActiveX::Load(LPSTREAM) {
  loadPending = true;
  return S_OK;
}

STDMETHODIMP SOActiveX::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  ComPtr<IPropertyBag2> bag2;
  HRESULT hr = bag->QueryInterface(IID_IPropertyBag2, bag2.putVoid());
  if (FAILED(hr)) return hr;
  if (!bag2) return E_NOINTERFACE;

  ULONG count = 0;
  hr = bag2->CountProperties(&count);
  if (FAILED(hr)) return hr;
  std::vector<PROPBAG2> info(count);
  ULONG got = 0;
  if (count) {
    hr = bag2->GetPropertyInfo(0, count, info.data(), &got);
    if (FAILED(hr)) return hr;
  }
  std::vector<Variant> values(got);
  std::vector<HRESULT> results(got, S_OK);
  auto freeNames = [&] {
    for (ULONG i = 0; i < got; ++i) CoTaskMemFree(info[i].pstrName);
  };
  HRESULT readResult = S_OK;
  if (got) {
    static_assert(sizeof(Variant) == sizeof(VARIANT), "Variant adds no members");
    readResult = bag2->Read(got, info.data(), log, values.data(), results.data());
    if (FAILED(readResult)) {
      freeNames();
      return readResult;
    }
  }
  for (ULONG i = 0; i < got; ++i) {
    if (info[i].vt != VT_BSTR || !info[i].pstrName) continue;
    std::string name = toAnsi(info[i].pstrName);
    if (values[i].vt != VT_BSTR) continue;
    const wchar_t* text = values[i].bstrVal ? values[i].bstrVal : L"";
    if (name == "DocUrl") {
      SysFreeString(documentUrl);
      documentUrl = SysAllocStringLen(text, SysStringLen(values[i].bstrVal));
    } else if (name == "readonly") {
      if (toAnsi(text) == "true") readOnly = true;
    } else if (name == "bLoadFrame") {
      if (toAnsi(text) != "true") loadFrame = false;
    }
  }
  freeNames();
  if (!serviceManager) return readResult;
  loadPending = true;
  if (HWND w = ControlWindow()) {
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
  }
  return readResult;
}

// ---- windows and frame

HWND SOActiveX::CreateControlWindow(HWND parent, const RECT& position) {
  HWND control = ControlBase::CreateControlWindow(parent, position);
  if (!InPlaceSite() || !documentUrl) return control;
  const int width = position.right - position.left;
  const int height = position.bottom - position.top;
  if (parentWindow != control || !containerWindow) {
    if (officeFrame) {
      Variant ignored;
      callMethodByName(officeFrame.get(), L"dispose", nullptr, 0, &ignored);
      officeFrame.reset();
    }
    parentWindow = control;
    containerWindow = CreateWindowExA(0, kContainerClass, "OfficeContainer", WS_CHILD | WS_CLIPCHILDREN | WS_BORDER,
                                      0, 0, width, height, parentWindow, nullptr, nullptr, nullptr);
    ShowWindow(containerWindow, loadFrame ? SW_SHOW : SW_HIDE);
  }
  if (!officeFrame && FAILED(createFrame(containerWindow, width, height))) return nullptr;
  if (loadPending) {
    if (FAILED(loadUrlToFrame())) return nullptr;
    loadPending = false;
  }
  return control;
}

HRESULT SOActiveX::createFrame(HWND window, int width, int height) {
  if (!serviceManager) return E_FAIL;

  ComPtr<IDispatch> peer;
  HRESULT hr = SOComWindowPeer::Create(window, peer);
  if (FAILED(hr)) return hr;

  ComPtr<IDispatch> rectangle;
  hr = makeBridgeStruct(L"dez.ada.vivu.awt.Rectangle", rectangle);
  if (FAILED(hr)) return hr;
  {
    const wchar_t* names[] = {L"X", L"Y", L"Width", L"Height"};
    Variant values[] = {Variant::i4(0), Variant::i4(0), Variant::i4(0), Variant::i4(0)};
    hr = putProperties(rectangle.get(), names, values, 4);
    if (FAILED(hr)) return hr;
  }

  ComPtr<IDispatch> descriptor;
  hr = makeBridgeStruct(L"dez.ada.vivu.awt.WindowDescriptor", descriptor);
  if (FAILED(hr)) return hr;
  {
    const wchar_t* names[] = {L"Type", L"WindowServiceName", L"ParentIndex", L"Parent", L"Bounds",
                              L"WindowAttributes"};
    Variant values[] = {Variant::i4(0), Variant::string(L"workwindow"), Variant::i4(1), Variant::dispatch(peer.get()),
                        Variant::dispatch(rectangle.get()), Variant::i4(33)};
    hr = putProperties(descriptor.get(), names, values, 6);
    if (FAILED(hr)) return hr;
  }

  auto create = [this](const wchar_t* service, ComPtr<IDispatch>& out) {
    Variant name = Variant::string(service);
    return callMethodForObject(serviceManager.get(), L"createInstance", &name, 1, out);
  };

  ComPtr<IDispatch> toolkit;
  hr = create(L"dez.ada.vivu.awt.Toolkit", toolkit);
  if (FAILED(hr)) return hr;
  {
    Variant arg = Variant::dispatch(descriptor.get());
    hr = callMethodForObject(toolkit.get(), L"createWindow", &arg, 1, officeWindow);
    if (FAILED(hr)) return hr;
  }

  hr = create(L"dez.ada.vivu.frame.Task", officeFrame);
  if (FAILED(hr) || !officeFrame) {
    hr = create(L"dez.ada.vivu.frame.Frame", officeFrame);
    if (FAILED(hr)) return hr;
  }
  hr = create(L"dez.ada.vivu.document.TypeDetection", typeDetection);
  if (FAILED(hr)) return hr;
  hr = create(L"dez.ada.vivu.frame.FrameLoaderFactory", frameLoaderFactory);
  if (FAILED(hr)) return hr;

  Variant ignored;
  {
    Variant arg = Variant::dispatch(officeWindow.get());
    hr = callMethodByName(officeFrame.get(), L"initialize", &arg, 1, &ignored);
    if (FAILED(hr)) return hr;
  }

  hr = create(L"dez.ada.vivu.frame.Desktop", desktop);
  if (FAILED(hr)) return hr;
  ComPtr<IDispatch> frames;
  hr = callMethodForObject(desktop.get(), L"getFrames", nullptr, 0, frames);
  if (FAILED(hr)) return hr;
  {
    Variant arg = Variant::dispatch(officeFrame.get());
    hr = callMethodByName(frames.get(), L"append", &arg, 1, ignored.put());
    if (FAILED(hr)) return hr;
  }

  {
    Variant arg = Variant::i4(static_cast<LONG>(0xFFFFFFFF));
    hr = callMethodByName(officeWindow.get(), L"setBackground", &arg, 1, ignored.put());
    if (FAILED(hr)) return hr;
  }
  {
    Variant arg = Variant::i4(1);
    hr = callMethodByName(officeWindow.get(), L"setVisible", &arg, 1, ignored.put());
    if (FAILED(hr)) return hr;
  }
  {
    // Last argument first; 12: size only.
    Variant args[] = {Variant::i4(12), Variant::i4(height), Variant::i4(width), Variant::i4(0), Variant::i4(0)};
    hr = callMethodByName(officeWindow.get(), L"setPosSize", args, 5, ignored.put());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SOActiveX::loadUrlToFrame() {
  // A page may set any address, but only documents are loaded from it: anything else opens a
  // new text document instead, as if none were given.
  if (!IsDocumentAddress(documentUrl)) {
    SysFreeString(documentUrl);
    documentUrl = SysAllocString(kNewTextDocument);
  }
  pendingArguments.queueBool(L"ReadOnly", readOnly);
  HRESULT hr = dispatchUrl(documentUrl);
  if (FAILED(hr)) return hr;
  firePostInitialize();
  return S_OK;
}

HRESULT SOActiveX::OnDrawAdvanced(com::DrawInfo& info) {
  if (!InPlaceSite() || !documentUrl) return S_OK;
  HWND siteWindow = nullptr;
  HRESULT hr = InPlaceSite()->GetWindow(&siteWindow);
  if (FAILED(hr)) return hr;
  if (parentWindow != siteWindow && !containerWindow) return S_OK;
  if (!containerWindow) return S_OK;

  const RECT& bounds = *info.bounds;
  drawWidth = bounds.right - bounds.left;
  drawHeight = bounds.bottom - bounds.top;
  // The bounds are in the control window's client coordinates; so is the comparison, or every
  // paint would move the office window.
  RECT current;
  GetWindowRect(containerWindow, &current);
  MapWindowPoints(nullptr, GetParent(containerWindow), reinterpret_cast<POINT*>(&current), 2);
  if (current.left != bounds.left || current.top != bounds.top || current.right != bounds.right ||
      current.bottom != bounds.bottom) {
    SetWindowPos(containerWindow, nullptr, bounds.left, bounds.top, drawWidth, drawHeight, SWP_NOZORDER);
    Variant args[] = {Variant::i4(12), Variant::i4(drawHeight), Variant::i4(drawWidth), Variant::i4(0),
                      Variant::i4(0)};
    Variant ignored;
    hr = callMethodByName(officeWindow.get(), L"setPosSize", args, 5, &ignored);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SOActiveX::cleanup() {
  if (officeFrame) {
    readOnly = false;
    Variant ignored;
    callMethodByName(officeFrame.get(), L"dispose", nullptr, 0, &ignored);
    officeFrame.reset();
  }
  if (IsWindow(containerWindow)) DestroyWindow(containerWindow);
  containerWindow = nullptr;
  return S_OK;
}
