// The fake office as a local server, for the cross-process test: COM starts it, it offers the
// service manager, and it ends a moment after the last client let go of everything.
#include <windows.h>

#include "fakeoffice.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  fake::SetInstance(instance);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  DWORD cookie = 0;
  if (FAILED(CoRegisterClassObject(CLSID_FakeOfficeServiceManager, fake::Factory(), CLSCTX_LOCAL_SERVER,
                                   REGCLS_MULTIPLEUSE, &cookie))) {
    CoUninitialize();
    return 2;
  }
  // Checked twice a second; a client that never comes gives up after two minutes.
  bool used = false;
  int idle = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 500, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      if (fake::InUse()) {
        used = true;
        idle = 0;
      } else if ((used && ++idle >= 2) || (!used && ++idle >= 240)) {
        break;
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  CoRevokeClassObject(cookie);
  CoUninitialize();
  return 0;
}
