// The application object and the module state of a program or DLL written on the class
// library (Windows only). Each module that links the library has its own state: its instance
// handle, its application object and the application's name. An export of a DLL enters its
// module's state for the length of the call with AFX_MANAGE_STATE, so that what it looks up
// (resources, the application) is its own and not the caller's.
#pragma once

#ifdef _WIN32

#include "mfc/object.h"

class CWinApp;

struct AFX_MODULE_STATE {
  CWinApp* m_pCurrentWinApp = nullptr;
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  const char* m_lpszCurrentAppName = nullptr;
};

// The state the calling thread is in: the one it entered last, else this module's own.
AFX_MODULE_STATE* AfxGetModuleState();
// This module's own state.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// Enters a module state and leaves it again, back to the previous one, at the end of its scope.
class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* m_pPrevious;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 _afxManagedState(state)

// The one application object of a module. Constructing it makes it the module's application;
// a DLL's entry point then calls AfxDllProcessAttach, which runs InitInstance.
class CWinApp : public CObject {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // Without a name the application is named after its module's file (without ".dll"/".exe").
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  HINSTANCE m_hInstance = nullptr;
  const char* m_pszAppName = nullptr;

 private:
  CString m_appName;
  friend BOOL AfxDllProcessAttach(HINSTANCE);
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
const char* AfxGetAppName();

// The work of a DLL's entry point: record the module's instance and start its application
// (InitInstance); on detach, ExitInstance. Attach returns what InitInstance returned (TRUE
// without an application object).
BOOL AfxDllProcessAttach(HINSTANCE instance);
void AfxDllProcessDetach();

#endif  // _WIN32
