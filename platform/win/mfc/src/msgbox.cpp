#include "mfc/msgbox.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
AfxMessageBoxHook g_hook;
}  // namespace

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  AfxMessageBoxHook previous = std::move(g_hook);
  g_hook = std::move(hook);
  return previous;
}

int AfxMessageBox(const char* text, UINT type) {
  AfxMessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_hook;
  }
  const CString message(text);
  if (hook) return hook(message, type);
#ifdef _WIN32
  // Owned by the thread's active window, as a box of a dialog should be, so it is modal to it.
  return MessageBoxA(GetActiveWindow(), message, "", type);
#else
  std::fprintf(stderr, "%s\n", message.GetString());
  return IDOK;
#endif
}
