// A stand-in for the updater program that the update client downloads and starts. It prints
// its command line and, when SUITE_UPDATER_RECORD names a file, writes there the command
// line as it got it and then each argument as the C runtime's rules read it, one per line.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Ansi(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::string record = Ansi(GetCommandLineW()) + "\n";
  for (int i = 1; i < argc; ++i) record += Ansi(argv[i]) + "\n";
  std::printf("updater started: %s", record.substr(0, record.find('\n') + 1).c_str());
  std::fflush(stdout);

  wchar_t target[MAX_PATH * 2];
  DWORD size = GetEnvironmentVariableW(L"SUITE_UPDATER_RECORD", target, MAX_PATH * 2);
  if (size == 0 || size >= MAX_PATH * 2) return 0;
  // Written under another name and moved in place, so a reader never sees half a record.
  std::wstring partial = std::wstring(target) + L".partial";
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(partial.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
