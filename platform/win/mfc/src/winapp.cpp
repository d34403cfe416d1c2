/*
 * Ties a module's application object to its module state and runs it on load and unload. The
 * CWinApp constructor registers the object in the static state, so it must exist before
 * AfxDllProcessAttach, which fills in handles and name and calls InitInstance. The global getters
 * read the calling thread's current state, falling back to the static one.
 */
#include "mfc/winapp.h"

#ifdef _WIN32

namespace {
// The library is linked statically, so every module has its own copy of these.
AFX_MODULE_STATE g_moduleState;
thread_local AFX_MODULE_STATE* t_currentState = nullptr;
}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() { return &g_moduleState; }
AFX_MODULE_STATE* AfxGetModuleState() { return t_currentState ? t_currentState : &g_moduleState; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevious(t_currentState) {
  t_currentState = state;
}
AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { t_currentState = m_pPrevious; }

IMPLEMENT_DYNAMIC(CWinApp, CObject)

CWinApp::CWinApp(const char* appName) : m_appName(appName) {
  AfxGetStaticModuleState()->m_pCurrentWinApp = this;
  if (appName) m_pszAppName = m_appName.GetString();
}

CWinApp::~CWinApp() {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  if (state->m_pCurrentWinApp == this) {
    state->m_pCurrentWinApp = nullptr;
    // The name may point into this object's string, so it must not outlive it.
    state->m_lpszCurrentAppName = nullptr;
  }
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
const char* AfxGetAppName() { return AfxGetModuleState()->m_lpszCurrentAppName; }

BOOL AfxDllProcessAttach(HINSTANCE instance) {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  state->m_hCurrentInstanceHandle = instance;
  state->m_hCurrentResourceHandle = instance;
  CWinApp* app = state->m_pCurrentWinApp;
  // A module without an application object still loads.
  if (!app) return TRUE;
  app->m_hInstance = instance;
  if (!app->m_pszAppName) {
    char file[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameA(instance, file, sizeof(file));
    // A path that fills the buffer was cut, so it is treated as empty.
    CString name(file, static_cast<int>(n < sizeof(file) ? n : 0));
    int slash = -1;
    for (int i = name.Find('\\'); i >= 0; i = name.Find('\\', i + 1)) slash = i;
    name = name.Mid(slash + 1);
    int dot = -1;
    for (int i = name.Find('.'); i >= 0; i = name.Find('.', i + 1)) dot = i;
    // "C:\Apps\My.Tool.dll" has its last backslash at 7, leaving "My.Tool.dll"; the last dot there
    // is at 7, so the name is "My.Tool".
    if (dot > 0) name = name.Left(dot);
    app->m_appName = name;
    // Points into m_appName, which must not change while this pointer is in use.
    app->m_pszAppName = app->m_appName.GetString();
  }
  state->m_lpszCurrentAppName = app->m_pszAppName;
  // Makes this module's state current for the length of InitInstance, whose result is the answer
  // to the load.
  AFX_MANAGE_STATE(state);
  return app->InitInstance();
}

void AfxDllProcessDetach() {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  if (!state->m_pCurrentWinApp) return;
  AFX_MANAGE_STATE(state);
  state->m_pCurrentWinApp->ExitInstance();
}

#endif  // _WIN32
