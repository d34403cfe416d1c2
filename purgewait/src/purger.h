// The list-file remover's hidden window and its passes over the list.
#pragma once

#include <windows.h>

#include <string>

namespace purgewait {

inline constexpr UINT_PTR kPassTimer = 1;
inline constexpr WORD kPassCommand = 100;

struct PurgeSettings {
  UINT intervalMs = 3000;  // between start and the first pass, and after each failed one
  int maxPasses = 50;
};

// Deletes one listed file, given as an absolute path, and then its folder when that is left
// empty. True when the file is gone: deleted now, or not there at all. A name that does not
// exist, or cannot exist, counts as gone, and so does a folder; anything else that exists but
// cannot be deleted yet (in use, no access) is false, to be retried on the next pass.
bool DeleteListedFile(const std::wstring& path);

// The absolute form of a listed path. Relative names resolve against the folder that was
// current when the remover started; nothing in the remover changes it.
std::wstring AbsoluteListedPath(const std::wstring& path);

// Converts a line of the 8-bit list file (ANSI code page) to a path.
std::wstring PathFromListLine(const std::string& line);

class PurgeListFile {
 public:
  PurgeListFile(std::wstring path, PurgeSettings settings = {});
  ~PurgeListFile();
  PurgeListFile(const PurgeListFile&) = delete;
  PurgeListFile& operator=(const PurgeListFile&) = delete;

  // Opens the list file for reading; false when it cannot be opened.
  bool Open();
  // Registers the window class and creates the hidden window; false when either fails.
  bool CreatePurgeWindow(HINSTANCE instance);
  // Starts the pass timer and runs the message loop until the window is gone; then closes
  // and deletes the list file. Returns the quit message's value.
  int Run();

  // One pass over the list: true when every listed file is gone.
  bool RunPass();

  HWND window() const { return window_; }
  int passes() const { return passes_; }
  const std::wstring& path() const { return path_; }

  static LRESULT CALLBACK PurgeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
 private:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool ReadList(std::string& bytes);
  void CloseList();

  std::wstring path_;
  PurgeSettings settings_;
  HANDLE list_ = INVALID_HANDLE_VALUE;
  HWND window_ = nullptr;
  int passes_ = 0;
};

bool RegisterPurgeWindowClass(HINSTANCE instance);

}  // namespace purgewait
