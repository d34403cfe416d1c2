#include "window_peer.h"

const com::InterfaceEntry* SOComWindowPeer::interfaces() {
  using S = SOComWindowPeer;
  static const com::InterfaceEntry table[] = {{&IID_ISOComWindowPeer, com::BaseOffset<S, ISOComWindowPeer>()},
                                              {&IID_IDispatch, com::BaseOffset<S, ISOComWindowPeer>()},
                                              {&IID_ISupportErrorInfo, com::BaseOffset<S, ISupportErrorInfo>()},
                                              {nullptr, 0}};
  return table;
}

HRESULT SOComWindowPeer::Create(HWND window, com::ComPtr<IDispatch>& out) {
  auto* peer = new (std::nothrow) com::ComObject<SOComWindowPeer>();
  if (!peer) return E_OUTOFMEMORY;
  peer->setWindowHandle(window);
  out = com::ComPtr<IDispatch>(static_cast<ISOComWindowPeer*>(peer));
  return S_OK;
}

void SOComWindowPeer::setWindowHandle(HWND window) {
  windowHandle_ = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window));
}

STDMETHODIMP SOComWindowPeer::getWindowHandle(SAFEARRAY*, short, LONG* ret) {
  if (!ret) return E_POINTER;
  *ret = windowHandle_;
  return S_OK;
}

STDMETHODIMP SOComWindowPeer::getToolkit(IDispatch** retVal) {
  if (!retVal) return E_POINTER;
  *retVal = nullptr;
  return S_OK;
}

STDMETHODIMP SOComWindowPeer::setPointer(IDispatch*) { return S_OK; }
STDMETHODIMP SOComWindowPeer::setBackground(int) { return S_OK; }
STDMETHODIMP SOComWindowPeer::invalidate(short) { return S_OK; }
STDMETHODIMP SOComWindowPeer::invalidateRect(IDispatch*, short) { return S_OK; }
STDMETHODIMP SOComWindowPeer::dispose() { return S_OK; }
STDMETHODIMP SOComWindowPeer::addEventListener(IDispatch*) { return S_OK; }
STDMETHODIMP SOComWindowPeer::removeEventListener(IDispatch*) { return S_OK; }

STDMETHODIMP SOComWindowPeer::get_Bridge_implementedInterfaces(SAFEARRAY** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = SafeArrayCreateVector(VT_BSTR, 0, 2);
  if (!*pVal) return E_FAIL;
  static const wchar_t* const names[] = {L"dez.ada.vivu.awt.XSystemDependentWindowPeer", L"dez.ada.vivu.awt.XWindowPeer"};
  for (LONG i = 0; i < 2; ++i) {
    BSTR name = SysAllocString(names[i]);
    SafeArrayPutElement(*pVal, &i, name);  // copies the string
    SysFreeString(name);
  }
  return S_OK;
}

STDMETHODIMP SOComWindowPeer::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, IID_ISOComWindowPeer) ? S_OK : S_FALSE;
}
