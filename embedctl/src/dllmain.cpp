// The entry points that make docembed.dll an in-process COM server.
#include <windows.h>

#include "com/module.h"
#include "com/object.h"
#include "so_activex.h"

namespace {

HRESULT GetSOActiveXFactory(REFIID iid, void** out) {
  return com::ComObject<com::ClassFactory<SOActiveX>>::CreateInstance(iid, out);
}

// The window peer is not here: it is made only by the control and never created by class id.
const com::ObjectMapEntry kObjectMap[] = {
    {&CLSID_SOActiveX, &GetSOActiveXFactory, &SOActiveX::UpdateRegistry, &SOActiveX::GetCategoryMap},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    com::CurrentModule().Init(kObjectMap, instance, &LIBID_DOCEMBEDLib);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    com::CurrentModule().Term();
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return com::CurrentModule().CanUnloadNow(); }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  return com::CurrentModule().GetClassObject(clsid, iid, out);
}

STDAPI DllRegisterServer() { return com::CurrentModule().RegisterServer(true); }

STDAPI DllUnregisterServer() { return com::CurrentModule().UnregisterServer(true); }
