// A stand-in for the suite's setup program, for the launcher's tests and demonstration. It
// writes down how it was started into "started.txt" beside itself, in UTF-8, one item a line:
// its process id, its command line (GetCommandLineW) and its current folder. Then it stays
// until a file "finish" appears beside it, or for at most 20 seconds, so that whoever started
// it can be seen to have ended while it still runs.
#include <windows.h>

#include <string>

namespace {

std::wstring Folder() {
  wchar_t self[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::wstring folder = Folder();
  wchar_t current[MAX_PATH * 2] = {};
  GetCurrentDirectoryW(MAX_PATH * 2, current);
  const std::string record = std::to_string(GetCurrentProcessId()) + "\n" + Utf8(GetCommandLineW()) + "\n" + Utf8(current) + "\n";
  // Written under another name first, so a reader never sees half of it.
  const std::wstring part = folder + L"started.part", done = folder + L"started.txt";
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(part.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING);
  const std::wstring finish = folder + L"finish";
  for (int waited = 0; waited < 20000; waited += 20) {
    if (GetFileAttributesW(finish.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(20);
  }
  return 0;
}
