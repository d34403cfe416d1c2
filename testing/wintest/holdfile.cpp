// holdfile PATH NAME [MS]: opens PATH without sharing, as a program using it would, sets the
// event NAME.held once it has the file, and keeps it open until someone sets the event
// NAME.release, or for MS milliseconds at most when MS is given.
// The caller learns from the event that the file is held, so it never needs to probe the file
// itself (a probe's own open, at the moment of ours, would make ours fail). Ends with 0, or
// with 1 when the file cannot be opened.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) return 2;
  const DWORD most = argc == 4 ? DWORD(wcstoul(argv[3], nullptr, 10)) : INFINITE;
  const std::wstring name = argv[2];
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, (name + L".held").c_str());
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, (name + L".release").c_str());
  if (!held || !release) return 2;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  SetEvent(held);
  WaitForSingleObject(release, most);
  CloseHandle(file);
  return 0;
}
