// The fake office as an in-process server: most tests load it into their own process.
#include <windows.h>

#include "fakeoffice.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    fake::SetInstance(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

// Its windows and its one service manager live until the process ends.
STDAPI DllCanUnloadNow() { return S_FALSE; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_FakeOfficeServiceManager)) return CLASS_E_CLASSNOTAVAILABLE;
  return fake::Factory()->QueryInterface(iid, out);
}
