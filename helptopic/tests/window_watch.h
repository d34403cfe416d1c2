// Windows of this test process, seen from a second thread while the thread under test is
// blocked in a modal box: find them, read them, photograph them and press their buttons.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace chmtest {

// The first visible top-level window of this process of `className` (nullptr: any) whose
// title contains `titlePart` (nullptr: any).
inline HWND FindOwnWindow(const wchar_t* className, const wchar_t* titlePart = nullptr) {
  struct Search {
    const wchar_t* cls;
    const wchar_t* title;
    HWND found;
  } search{className, titlePart, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
        wchar_t cls[128] = {}, title[512] = {};
        GetClassNameW(w, cls, 128);
        if (s->cls && wcscmp(cls, s->cls) != 0) return TRUE;
        // GetWindowTextW would send the window's thread a message and wait for its answer:
        // a thread that waits for this one would never answer.
        InternalGetWindowText(w, title, 512);
        if (s->title && !wcsstr(title, s->title)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Writes the screen area of `window` as a 24-bit BMP into the folder CHMTOPIC_SCREENSHOTS
// names, when it names one; a picture for people to look at, not a test result.
inline void SaveScreenshot(HWND window, const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"CHMTOPIC_SCREENSHOTS", folder, MAX_PATH)) return;
  RECT r{};
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = ((w * 3 + 3) / 4) * 4, imageBytes = rowBytes * h;
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes), 0, 0,
                        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  const std::wstring path = std::wstring(folder) + L"\\" + name + L".bmp";
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out != INVALID_HANDLE_VALUE) {
    DWORD done = 0;
    ::WriteFile(out, &file, sizeof file, &done, nullptr);
    ::WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &done, nullptr);
    ::WriteFile(out, bits, imageBytes, &done, nullptr);
    CloseHandle(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Answers every message box ("#32770") this process shows while it lives: reads its title and
// text (ANSI, as the DLL wrote them), photographs the first one, and presses OK.
class BoxAnswerer {
 public:
  struct Box {
    std::string title, text;
  };
  explicit BoxAnswerer(const wchar_t* screenshotName = nullptr) : name_(screenshotName) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~BoxAnswerer() { Stop(); }
  // Stops watching; the boxes seen until then stay readable.
  const std::vector<Box>& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return boxes_;
  }

 private:
  void Watch() {
    while (!stop_) {
      HWND box = FindOwnWindow(L"#32770");
      if (!box) {
        Sleep(20);
        continue;
      }
      Sleep(300);  // let it paint before the picture is taken
      char title[512] = {}, text[2048] = {};
      GetWindowTextA(box, title, sizeof title);
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // a box's text is its static 0xFFFF
      if (boxes_.empty() && name_) SaveScreenshot(box, name_);
      boxes_.push_back({title, text});
      HWND ok = GetDlgItem(box, IDOK);
      SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      for (int i = 0; i < 100 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(20);
    }
  }
  const wchar_t* name_;
  std::atomic<bool> stop_{false};
  std::vector<Box> boxes_;
  std::thread thread_;
};

}  // namespace chmtest
