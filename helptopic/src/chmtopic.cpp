// chmtopic.dll: opens the page of the suite's compiled help that belongs to a help id.
//   int StartHelpByID(const char* helpDir, DWORD helpId)   (ordinal 1)
// It returns 0 once HTML Help has been asked to show the page; HTML Help shows the window.
#include <windows.h>

#include "help_id_resolver.h"
#include "html_help.h"
#include "mfc/modulestate.h"

namespace {

// The DLL's application object: started when the DLL is attached, ended when it is
// detached, with nothing of its own to do in between.
class CHelpApp {
 public:
  virtual ~CHelpApp() = default;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
};

CHelpApp theApp;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    AfxInitModuleState(instance);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.InitInstance();
  }
  if (reason == DLL_PROCESS_DETACH) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    theApp.ExitInstance();
  }
  return TRUE;
}

extern "C" int __cdecl StartHelpByID(const char* helpDir, DWORD helpId) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Nothing may escape into the caller, which knows nothing of our exceptions.
  try {
    CHelpIdResolver resolver([](const CString& path) { helptopic::ShowHtmlHelpTopic(path); });
    resolver.OpenHelpTopic(helpDir, helpId);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return 0;
}
