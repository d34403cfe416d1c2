// A connection point with a fixed number of sink slots for one outgoing dispatch interface,
// and the stock enumerators of connection points and connections. A slot freed by Unadvise
// stays empty until a later Advise takes it; firing walks the slots in order and skips the
// empty ones.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <new>
#include <utility>
#include <vector>

#include "com/holders.h"
#include "com/object.h"

namespace com {

inline void HoldItem(IUnknown* item) {
  if (item) item->AddRef();
}
inline void DropItem(IUnknown* item) {
  if (item) item->Release();
}
inline void HoldItem(const CONNECTDATA& item) { HoldItem(item.pUnk); }
inline void DropItem(const CONNECTDATA& item) { DropItem(item.pUnk); }

// IEnumConnectionPoints or IEnumConnections over what there was when it was made: each item
// it hands out carries a reference of its own for the caller.
template <class IEnum, class Item>
class Enumerator : public IEnum, public ObjectRoot {
 public:
  static const InterfaceEntry* interfaces() {
    static const InterfaceEntry table[] = {{&__uuidof(IEnum), BaseOffset<Enumerator, IEnum>()}, {nullptr, 0}};
    return table;
  }
  // Takes references of its own to `items`.
  static HRESULT Create(const std::vector<Item>& items, std::size_t at, IEnum** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* e = new (std::nothrow) ComObject<Enumerator>(items, at);
    if (!e) return E_OUTOFMEMORY;
    e->AddRef();
    HRESULT hr = e->QueryInterface(__uuidof(IEnum), reinterpret_cast<void**>(out));
    e->Release();
    return hr;
  }
  Enumerator(const std::vector<Item>& items, std::size_t at) : items_(items), at_(at) {
    for (const Item& item : items_) HoldItem(item);
  }
  ~Enumerator() override {
    for (const Item& item : items_) DropItem(item);
  }

  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && at_ < items_.size(); ++n, ++at_) {
      out[n] = items_[at_];
      HoldItem(out[n]);
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    const std::size_t left = items_.size() - at_;
    at_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    at_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnum** out) override { return Create(items_, at_, out); }

 private:
  std::vector<Item> items_;
  std::size_t at_;
};

using ConnectionPointEnumerator = Enumerator<IEnumConnectionPoints, IConnectionPoint*>;
using ConnectionEnumerator = Enumerator<IEnumConnections, CONNECTDATA>;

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
  STDMETHODIMP EnumConnections(IEnumConnections** out) override {
    std::vector<CONNECTDATA> connections;
    for (unsigned i = 0; i < Slots; ++i)
      if (sinks_[i]) connections.push_back({sinks_[i].get(), i + 1});
    return ConnectionEnumerator::Create(connections, 0, out);
  }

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
