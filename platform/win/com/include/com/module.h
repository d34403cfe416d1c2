// The module of an in-process COM server: its object map, its lock count, its type library
// and the work behind the Dll* entry points.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace com {

struct ObjectMapEntry {
  const CLSID* clsid;
  // Makes the class factory, answered as `iid`.
  HRESULT (*getClassObject)(REFIID iid, void** out);
  // Runs the class's registry script, registering or unregistering.
  HRESULT (*updateRegistry)(bool doRegister);
  // Implemented component categories, ended by a null pointer; may be null.
  const GUID* const* (*categories)();
};

class Module {
 public:
  // `map` ends with an entry whose clsid is null.
  void Init(const ObjectMapEntry* map, HINSTANCE instance, const GUID* libid);
  void Term();

  LONG Lock() { return InterlockedIncrement(&locks_); }
  LONG Unlock() { return InterlockedDecrement(&locks_); }
  LONG LockCount() const { return locks_; }

  HINSTANCE Instance() const { return instance_; }
  const GUID& LibId() const { return *libid_; }
  std::wstring ModulePath() const;

  // The type library built into the module (resource TYPELIB 1), loaded on first use.
  HRESULT TypeLib(ITypeLib** out);
  HRESULT TypeInfo(REFGUID guid, ITypeInfo** out);

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  HRESULT CanUnloadNow() const { return locks_ == 0 ? S_OK : S_FALSE; }
  HRESULT RegisterServer(bool withTypeLib);
  HRESULT UnregisterServer(bool withTypeLib);

 private:
  const ObjectMapEntry* map_ = nullptr;
  HINSTANCE instance_ = nullptr;
  const GUID* libid_ = nullptr;
  LONG locks_ = 0;
  ITypeLib* typeLib_ = nullptr;
};

// The module of the binary this code is linked into.
Module& CurrentModule();

// Writes or removes the "Implemented Categories" of a class.
HRESULT RegisterCategories(REFCLSID clsid, const GUID* const* categories, bool doRegister);

}  // namespace com
