// Opens the dictionary window through the DLL's export, as a caller does:
//   lexidict_run BASE_FOLDER [WORD]
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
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
