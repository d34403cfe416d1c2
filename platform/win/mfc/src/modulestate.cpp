/*
 * Keeps the module's state and a per-thread override of it, which AFX_MAINTAIN_STATE2 sets and
 * puts back in nested scopes.
 */
#include "mfc/modulestate.h"

#ifdef _WIN32

namespace {
AFX_MODULE_STATE g_moduleState;
thread_local AFX_MODULE_STATE* t_currentState = nullptr;
}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() { return &g_moduleState; }
AFX_MODULE_STATE* AfxGetModuleState() { return t_currentState ? t_currentState : &g_moduleState; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevious(t_currentState) {
  t_currentState = state;
}
AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { t_currentState = m_pPrevious; }

void AfxInitModuleState(HINSTANCE instance) {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  state->m_hCurrentInstanceHandle = instance;
  state->m_hCurrentResourceHandle = instance;
  char file[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(instance, file, sizeof(file));
  // A result that fills the buffer means a cut path, and the name is then left empty.
  CString name(file, n < sizeof(file) ? static_cast<int>(n) : 0);
  name = name.Mid(name.ReverseFind('\\') + 1);
  const int dot = name.ReverseFind('.');
  // "C:\Apps\Suite.exe" gives "Suite"; a name that starts with its only dot stays whole.
  state->m_strAppName = dot > 0 ? name.Left(dot) : name;
}

#endif  // _WIN32
