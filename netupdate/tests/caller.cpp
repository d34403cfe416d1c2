// Calls the update client as an outside program does: loads netupdate.dll, starts one update
// and unloads it at once. It then waits until the worker has let go of the DLL, so that the
// console shows what the update did before this program ends.
//   netupdate_caller DLL EXEDIR ARG CONFIGDIR
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: netupdate_caller DLL EXEDIR ARG CONFIGDIR\n");
    return 2;
  }
  HMODULE dll = LoadLibraryW(argv[1]);
  if (!dll) {
    std::fprintf(stderr, "cannot load the DLL (%lu)\n", GetLastError());
    return 2;
  }
  using Start = int(__cdecl*)(const char*, const char*, const char*);
  auto start = reinterpret_cast<Start>(GetProcAddress(dll, "StartTollUpgrade"));
  if (!start) return 2;
  auto ansi = [](const wchar_t* text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
  };
  int started = start(ansi(argv[2]).c_str(), ansi(argv[3]).c_str(), ansi(argv[4]).c_str());
  std::printf("StartTollUpgrade returned %d\n", started);
  std::fflush(stdout);
  FreeLibrary(dll);
  // The worker keeps its own reference to the DLL until it ends.
  for (int i = 0; i < 1200 && GetModuleHandleW(argv[1]); ++i) Sleep(100);
  bool ended = GetModuleHandleW(argv[1]) == nullptr;
  std::printf("the update worker %s\n", ended ? "has ended" : "is still running");
  // Give an updater the worker started a moment to print.
  Sleep(1000);
  return ended ? 0 : 1;
}
