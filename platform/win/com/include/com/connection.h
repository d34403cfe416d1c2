// A connection point with a fixed number of sink slots for one outgoing dispatch interface,
// and a container that offers it. A slot freed by Unadvise stays empty until a later Advise
// takes it; firing walks the slots in order and skips the empty ones.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include "com/holders.h"

namespace com {

template <unsigned Slots>
class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer* owner, const IID& iid) : owner_(owner), iid_(iid) {}

  // Lives inside its container and counts its references there.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
      *out = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return owner_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_->Release(); }

  STDMETHODIMP GetConnectionInterface(IID* out) override {
    if (!out) return E_POINTER;
    *out = iid_;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (!out) return E_POINTER;
    *out = owner_;
    owner_->AddRef();
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    ComPtr<IDispatch> events;
    if (FAILED(sink->QueryInterface(iid_, events.putVoid())) || !events) return CONNECT_E_CANNOTCONNECT;
    for (unsigned i = 0; i < Slots; ++i) {
      if (!sinks_[i]) {
        sinks_[i] = events;
        *cookie = i + 1;
        return S_OK;
      }
    }
    return CONNECT_E_ADVISELIMIT;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    if (cookie == 0 || cookie > Slots || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    // The sink may be released from inside its own call; keep it alive until we are done.
    ComPtr<IDispatch> gone = sinks_[cookie - 1];
    sinks_[cookie - 1].reset();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // Calls `id` without arguments on every connected sink; their results are not looked at.
  void Fire(DISPID id) {
    for (unsigned i = 0; i < Slots; ++i) {
      ComPtr<IDispatch> sink = sinks_[i];
      if (!sink) continue;
      DISPPARAMS none = {nullptr, nullptr, 0, 0};
      sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    }
  }
  void UnadviseAll() {
    for (auto& s : sinks_) s.reset();
  }

 private:
  IConnectionPointContainer* owner_;
  IID iid_;
  ComPtr<IDispatch> sinks_[Slots];
};

}  // namespace com
