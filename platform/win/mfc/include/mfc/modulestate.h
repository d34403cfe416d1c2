// The module state of a program or DLL written on the class library (Windows only): its
// instance handle, where its resources are, and its application's name. The library is linked
// statically, so each module has a state of its own. An export of a DLL enters its module's
// state for the length of the call with AFX_MANAGE_STATE(AfxGetStaticModuleState()), so that
// what it looks up during the call is its own and not the caller's.
#pragma once

#ifdef _WIN32

#include "mfc/cstring.h"

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CString m_strAppName;
};

// The state the calling thread is in: the one it entered last, else this module's own.
AFX_MODULE_STATE* AfxGetModuleState();
// This module's own state.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// Enters a module state and goes back to the previous one at the end of its scope.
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

// Fills this module's state for `instance` (a DLL's entry point calls it on attach): the
// instance and resource handles, and the module file's name without folder and extension as
// the application's name.
void AfxInitModuleState(HINSTANCE instance);

#endif  // _WIN32
