// IDispatch for an object that is only ever called by number (an event sink, a site's ambient
// properties): no type information to hand out and no names to look up. The deriving class
// supplies IUnknown and Invoke, and GetIDsOfNames where it knows names after all.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace com {

class LateDispatch : public IDispatch {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

 protected:
  ~LateDispatch() = default;
};

}  // namespace com
