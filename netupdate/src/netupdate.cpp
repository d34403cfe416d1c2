// netupdate.dll: the online update client. A caller starts one update check with
// StartTollUpgrade; it runs on a thread of its own and reports nothing back.
#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "update_checker.h"
#include "updater_trust.h"

namespace {

struct WorkerStart {
  std::string exeDir, arg, configDir;
  HMODULE module = nullptr;
};

std::wstring ModuleFolder(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (size == 0) return {};
    if (size < path.size()) {
      path.resize(size);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

DWORD WINAPI UpgradeWorker(void* parameter) {
  auto* start = static_cast<WorkerStart*>(parameter);
  HMODULE module = start->module;
  DWORD exitCode = 1;
  try {
    netupdate::UpgradeRequest request;
    request.exeDir = std::move(start->exeDir);
    request.arg = std::move(start->arg);
    request.configDir = std::move(start->configDir);
    delete start;
    start = nullptr;
    request.pinFile = ModuleFolder(module) + L"\\" + netupdate::kPinFileName;
    exitCode = static_cast<DWORD>(netupdate::RunUpgrade(request));
  } catch (...) {
    delete start;
  }
  // The caller may have unloaded us already: our own reference keeps this code mapped until
  // the thread is out of it.
  FreeLibraryAndExitThread(module, exitCode);
}

}  // namespace

extern "C" {

int __cdecl StartTollUpgrade(const char* exeDir, const char* arg, const char* configDir) {
  if (!exeDir || !arg || !configDir) return 0;
  WorkerStart* start = new (std::nothrow) WorkerStart;
  if (!start) return 0;
  try {
    start->exeDir = exeDir;
    start->arg = arg;
    start->configDir = configDir;
  } catch (...) {
    delete start;
    return 0;
  }
  // The worker holds a reference to this DLL, so a caller's FreeLibrary cannot pull the code
  // out from under it.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&UpgradeWorker),
                          &start->module)) {
    delete start;
    return 0;
  }
  HMODULE module = start->module;
  HANDLE thread = CreateThread(nullptr, 0, UpgradeWorker, start, 0, nullptr);
  if (!thread) {
    delete start;
    FreeLibrary(module);
    return 0;
  }
  CloseHandle(thread);
  return 1;
}

int __cdecl StopTollUpgrade() { return 1; }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
