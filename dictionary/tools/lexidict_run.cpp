// Opens the dictionary window through the DLL's export, as a caller does:
//   lexidict_run BASE_FOLDER [WORD]
//   lexidict_run --close        closes an open dictionary window
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--close") == 0) {
    // Closes an open dictionary window, as its caption's close box would.
    HWND open = FindWindowW(nullptr, L"\x82F1\x6C49\x53CC\x5411\x5C0F\x8F9E\x5178");
    if (open) PostMessageW(open, WM_CLOSE, 0, 0);
    return open ? 0 : 1;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: lexidict_run BASE_FOLDER [WORD]\n");
    return 2;
  }
  HMODULE dll = LoadLibraryA("lexidict.dll");
  if (!dll) {
    std::fprintf(stderr, "lexidict_run: lexidict.dll cannot be loaded\n");
    return 1;
  }
  using Start = int(__cdecl*)(const char*, const char*);
  auto start = reinterpret_cast<Start>(GetProcAddress(dll, "TbStartThesaurus"));
  if (!start) {
    std::fprintf(stderr, "lexidict_run: TbStartThesaurus is not exported\n");
    return 1;
  }
  const int result = start(argv[1], argc > 2 ? argv[2] : "");
  std::printf("TbStartThesaurus returned %d\n", result);
  return result == 1 ? 0 : 1;
}
