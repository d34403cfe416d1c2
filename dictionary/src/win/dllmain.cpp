// The library's application object and its load and unload.
#include "dictionary_dlg.h"
#include "mfc/modulestate.h"

namespace {
// A static of the DLL, so it is constructed before DllMain sees the process attach.
CDictApp theApp;
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // The handle is stored before InitInstance below, so that start-up code can already use it.
    theApp.m_hInstance = instance;
    AfxInitModuleState(instance);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    theApp.InitInstance();
  } else if (reason == DLL_PROCESS_DETACH) {
    theApp.ExitInstance();
  }
  return TRUE;
}
