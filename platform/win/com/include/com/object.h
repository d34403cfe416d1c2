// Reference counting, interface tables and class factories for COM objects. A class lists
// the interfaces it answers in a static table; ComObject<T> supplies IUnknown over it and
// keeps the module locked while the object lives.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <new>

#include "com/module.h"

namespace com {

struct InterfaceEntry {
  const IID* iid;  // null ends the table
  std::ptrdiff_t offset;
};

// Offset of the base I inside T, as QueryInterface hands it out.
template <class T, class I>
std::ptrdiff_t BaseOffset() {
  T* const probe = reinterpret_cast<T*>(0x10000);
  return reinterpret_cast<char*>(static_cast<I*>(probe)) - reinterpret_cast<char*>(probe);
}

// Answers `iid` from the table; IUnknown is the first entry's interface.
HRESULT QueryFromTable(void* self, const InterfaceEntry* table, REFIID iid, void** out);

// The most derived class of every COM object: T's IUnknown methods are pure, this supplies them.
// T provides `static const InterfaceEntry* interfaces()` and may override FinalRelease().
template <class T>
class ComObject final : public T {
 public:
  template <class... Args>
  explicit ComObject(Args&&... args) : T(static_cast<Args&&>(args)...) {
    CurrentModule().Lock();
  }
  ~ComObject() override { CurrentModule().Unlock(); }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return QueryFromTable(static_cast<T*>(this), T::interfaces(), iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
      // Guards against a release from inside FinalRelease destroying the object twice.
      refs_ = 1;
      this->FinalRelease();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // A new object with one reference, answered as `iid`.
  static HRESULT CreateInstance(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* object = new (std::nothrow) ComObject<T>();
    if (!object) return E_OUTOFMEMORY;
    object->AddRef();
    HRESULT hr = object->FinalConstruct();
    if (SUCCEEDED(hr)) hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }

 private:
  LONG refs_ = 0;
};

// Default hooks that ComObject calls; classes hide them with their own.
class ObjectRoot {
 public:
  virtual ~ObjectRoot() = default;
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
};

// The class factory of a creatable class T; aggregation is not offered.
template <class T>
class ClassFactory : public IClassFactory, public ObjectRoot {
 public:
  static const InterfaceEntry* interfaces() {
    static const InterfaceEntry table[] = {
        {&IID_IClassFactory, BaseOffset<ClassFactory, IClassFactory>()}, {nullptr, 0}};
    return table;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return ComObject<T>::CreateInstance(iid, out);
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      CurrentModule().Lock();
    else
      CurrentModule().Unlock();
    return S_OK;
  }
};

}  // namespace com
