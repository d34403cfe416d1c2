// IDispatch for a dual interface I, answered from I's type information in the module's own
// type library: names through DispGetIDsOfNames, calls through DispInvoke onto I's vtable.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "com/holders.h"
#include "com/module.h"

namespace com {

template <class I>
class DualDispatch : public I {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return CurrentModule().TypeInfo(__uuidof(I), out);
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ComPtr<ITypeInfo> info;
    HRESULT hr = CurrentModule().TypeInfo(__uuidof(I), info.put());
    if (FAILED(hr)) return hr;
    return DispGetIDsOfNames(info.get(), names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info;
    HRESULT hr = CurrentModule().TypeInfo(__uuidof(I), info.put());
    if (FAILED(hr)) return hr;
    return DispInvoke(static_cast<I*>(this), info.get(), id, flags, params, result, exception, argError);
  }
};

}  // namespace com
