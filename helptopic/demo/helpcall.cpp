// A caller of chmtopic.dll for the demo, as one of the suite's programs calls it:
//   helpcall HELPDIR HELPID
// calls StartHelpByID from the DLL beside it, then, since HTML Help's window lives on the
// calling thread, keeps that thread's messages going for a few seconds, names each help window
// that opened, and closes it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpcall HELPDIR HELPID\n");
    return 2;
  }
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dll(self);
  dll = dll.substr(0, dll.find_last_of('\\') + 1) + "chmtopic.dll";
  HMODULE module = LoadLibraryA(dll.c_str());
  auto start = module ? reinterpret_cast<int(__cdecl*)(const char*, DWORD)>(
                            reinterpret_cast<void*>(GetProcAddress(module, "StartHelpByID")))
                      : nullptr;
  if (!start) {
    std::fprintf(stderr, "helpcall: cannot load %s\n", dll.c_str());
    return 1;
  }
  const DWORD id = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
  std::printf("StartHelpByID(\"%s\", %lu) returned %d\n", argv[1], static_cast<unsigned long>(id), start(argv[1], id));
  std::fflush(stdout);

  std::vector<HWND> seen;
  for (DWORD begin = GetTickCount(); GetTickCount() - begin < 3000;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* list = reinterpret_cast<std::vector<HWND>*>(p);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          char cls[64] = {};
          GetClassNameA(w, cls, sizeof cls);
          if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "HH Parent") {
            for (HWND known : *list)
              if (known == w) return TRUE;
            list->push_back(w);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    Sleep(20);
  }
  for (HWND w : seen) {
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    std::printf("help window open: \"%s\"\n", title);
    PostMessageA(w, WM_CLOSE, 0, 0);
  }
  if (seen.empty()) std::printf("no help window opened\n");
  return 0;
}
