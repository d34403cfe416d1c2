#include "com/module.h"

#include <comcat.h>

#include "com/holders.h"

namespace com {

Module& CurrentModule() {
  static Module module;
  return module;
}

void Module::Init(const ObjectMapEntry* map, HINSTANCE instance, const GUID* libid) {
  map_ = map;
  instance_ = instance;
  libid_ = libid;
}

void Module::Term() {
  if (typeLib_) {
    typeLib_->Release();
    typeLib_ = nullptr;
  }
}

std::wstring Module::ModulePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(instance_, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

HRESULT Module::TypeLib(ITypeLib** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!typeLib_) {
    HRESULT hr = LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, &typeLib_);
    if (FAILED(hr)) return hr;
  }
  typeLib_->AddRef();
  *out = typeLib_;
  return S_OK;
}

HRESULT Module::TypeInfo(REFGUID guid, ITypeInfo** out) {
  ComPtr<ITypeLib> lib;
  HRESULT hr = TypeLib(lib.put());
  if (FAILED(hr)) return hr;
  return lib->GetTypeInfoOfGuid(guid, out);
}

HRESULT Module::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ObjectMapEntry* e = map_; e && e->clsid; ++e) {
    if (IsEqualCLSID(*e->clsid, clsid)) return e->getClassObject(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT Module::RegisterServer(bool withTypeLib) {
  for (const ObjectMapEntry* e = map_; e && e->clsid; ++e) {
    HRESULT hr = e->updateRegistry(true);
    if (FAILED(hr)) return hr;
    if (e->categories) {
      hr = RegisterCategories(*e->clsid, e->categories(), true);
      if (FAILED(hr)) return hr;
    }
  }
  if (!withTypeLib) return S_OK;
  ComPtr<ITypeLib> lib;
  HRESULT hr = TypeLib(lib.put());
  if (FAILED(hr)) return hr;
  std::wstring path = ModulePath();
  return RegisterTypeLib(lib.get(), path.data(), nullptr);
}

HRESULT Module::UnregisterServer(bool withTypeLib) {
  HRESULT result = S_OK;
  for (const ObjectMapEntry* e = map_; e && e->clsid; ++e) {
    // Categories first: the class key they live under goes with the script.
    if (e->categories) RegisterCategories(*e->clsid, e->categories(), false);
    HRESULT hr = e->updateRegistry(false);
    if (FAILED(hr)) result = hr;
  }
  if (!withTypeLib) return result;
  ComPtr<ITypeLib> lib;
  HRESULT hr = TypeLib(lib.put());
  if (FAILED(hr)) return hr;
  TLIBATTR* attr = nullptr;
  hr = lib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
  lib->ReleaseTLibAttr(attr);
  return FAILED(hr) ? hr : result;
}

HRESULT RegisterCategories(REFCLSID clsid, const GUID* const* categories, bool doRegister) {
  ULONG count = 0;
  while (categories && categories[count]) ++count;
  if (count == 0) return S_OK;
  ComPtr<ICatRegister> reg;
  HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                                reg.putVoid());
  if (FAILED(hr)) return hr;
  CATID ids[16];
  if (count > 16) return E_INVALIDARG;
  for (ULONG i = 0; i < count; ++i) ids[i] = *categories[i];
  return doRegister ? reg->RegisterClassImplCategories(clsid, count, ids)
                    : reg->UnRegisterClassImplCategories(clsid, count, ids);
}

}  // namespace com
