#include "purger.h"

#include <vector>

#include "purge_list.h"

namespace purgewait {
namespace {

constexpr wchar_t kClassName[] = L"UnloadLWClass";
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 80;

bool NameIsAbsent(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME;
}

}  // namespace

std::wstring AbsoluteListedPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return path;
  full.resize(size);
  return full;
}

std::wstring PathFromListLine(const std::string& line) {
  if (line.empty()) return {};
  int size = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
  std::wstring path(size, L'\0');
  MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), path.data(), size);
  return path;
}

bool DeleteListedFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return NameIsAbsent(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;

  if (attributes & FILE_ATTRIBUTE_READONLY) {
    DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(path.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  if (!DeleteFileW(path.c_str())) {
    DWORD error = GetLastError();
    // Someone else may have removed it between our look and our delete.
    if (NameIsAbsent(error)) return true;
    // Still in use: put the flag back, so a file we never get to delete is left as it was.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes);
    return false;
  }

  std::size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 0) {
    // Succeeds only when the folder is empty now; a folder with anything left in it stays.
    RemoveDirectoryW(path.substr(0, slash).c_str());
  }
  return true;
}

PurgeListFile::PurgeListFile(std::wstring path, PurgeSettings settings)
    : path_(AbsoluteListedPath(path)), settings_(settings) {}

PurgeListFile::~PurgeListFile() {
  if (window_) DestroyWindow(window_);
  CloseList();
}

bool PurgeListFile::Open() {
  // Others may go on reading, writing or even removing the list while we hold it open.
  list_ = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return list_ != INVALID_HANDLE_VALUE;
}

void PurgeListFile::CloseList() {
  if (list_ != INVALID_HANDLE_VALUE) CloseHandle(list_);
  list_ = INVALID_HANDLE_VALUE;
}

bool RegisterPurgeWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(instance, kClassName, &windowClass)) return true;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &PurgeListFile::PurgeWndProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

bool PurgeListFile::CreatePurgeWindow(HINSTANCE instance) {
  if (!RegisterPurgeWindowClass(instance)) return false;
  int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  // Never shown: the window exists to own the timer and the message loop.
  window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_DLGFRAME, x, y, kWindowWidth,
                            kWindowHeight, nullptr, nullptr, instance, this);
  return window_ != nullptr;
}

int PurgeListFile::Run() {
  SetTimer(window_, kPassTimer, settings_.intervalMs, nullptr);
  MSG message{};
  int exitCode = 0;
  for (;;) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CloseList();
  DeleteListedFile(path_);
  return exitCode;
}

bool PurgeListFile::ReadList(std::string& bytes) {
  bytes.clear();
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(list_, start, nullptr, FILE_BEGIN)) return false;
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(list_, buffer, sizeof buffer, &got, nullptr)) return false;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

bool PurgeListFile::RunPass() {
  std::string bytes;
  // A list we cannot read now may be readable on the next pass; never take it as done.
  if (!ReadList(bytes)) return false;
  bool allGone = true;
  for (const std::string& line : SplitListFile(bytes).paths) {
    if (!DeleteListedFile(AbsoluteListedPath(PathFromListLine(line)))) allGone = false;
  }
  return allGone;
}

LRESULT CALLBACK PurgeListFile::PurgeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<PurgeListFile*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(window, message, wParam, lParam);
}

LRESULT PurgeListFile::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kPassTimer) return 0;
      if (passes_ < settings_.maxPasses) {
        ++passes_;
        KillTimer(window, kPassTimer);
        PostMessageW(window, WM_COMMAND, kPassCommand, 0);
      } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) != kPassCommand) break;
      if (RunPass()) {
        PostMessageW(window, WM_CLOSE, 0, 0);
      } else {
        SetTimer(window, kPassTimer, settings_.intervalMs, nullptr);
      }
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace purgewait
