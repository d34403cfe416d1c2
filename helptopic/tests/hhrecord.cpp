// A stand-in for the help control, registered in the test prefix in its place: each HtmlHelpA
// call appends one line to the file that CHMTOPIC_HH_RECORD names,
//   owner TAB path TAB command TAB data LF
// with the owner written as "desktop" when it is the desktop window, and answers NULL.
#include <windows.h>

#include <cstdio>
#include <string>

extern "C" HWND WINAPI HtmlHelpA(HWND owner, LPCSTR path, UINT command, DWORD_PTR data) {
  char file[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableA("CHMTOPIC_HH_RECORD", file, sizeof(file));
  if (n == 0 || n >= sizeof(file)) return nullptr;
  std::string line = owner == GetDesktopWindow() ? "desktop" : std::to_string(reinterpret_cast<UINT_PTR>(owner));
  line += '\t';
  line += path ? path : "(null)";
  line += '\t' + std::to_string(command) + '\t' + std::to_string(static_cast<unsigned long long>(data)) + '\n';
  if (FILE* out = std::fopen(file, "ab")) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
  }
  return nullptr;
}
