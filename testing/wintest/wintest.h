// Helpers for Windows tests under Wine: a scratch folder, files, the programs built beside
// the test, process runs with an exact command line, screenshots and pixel probes, and real
// input (pointer moves, presses and keys through the system's input queue).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  // path() + "\" + relative; the folders on the way are made.
  std::wstring Make(const std::wstring& relative) const;

 private:
  std::wstring path_;
};

void WriteFile(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
void RemoveTree(const std::wstring& path);

// The folder of the running test program, where the build puts every program and DLL.
std::wstring ProgramFolder();
std::wstring BuiltProgram(const std::wstring& name);  // ProgramFolder() + "\" + name

// Text in the ANSI code page, as 8-bit interfaces and files hold it.
std::string ToAnsi(const std::wstring& text);

struct RunResult {
  bool started = false;
  bool finished = false;  // false: killed after the time limit
  DWORD exitCode = 0;
  DWORD elapsedMs = 0;
};

// Starts `program` with the command line `"program" arguments` exactly as given (no quoting
// added to the arguments), waits up to `timeoutMs`, and kills it when it overruns.
RunResult Run(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs);

// Starts a program and returns its process handle without waiting (the caller closes it).
HANDLE Start(const std::wstring& program, const std::wstring& arguments);

// Waits until another process holds `path` open without sharing, up to `timeoutMs`.
bool WaitUntilHeld(const std::wstring& path, DWORD timeoutMs);

// Polls `done` every 10 ms until it holds or `ms` have passed; its last answer.
bool WaitFor(const std::function<bool()>& done, DWORD ms = 5000);

// Pixels read back, rows from the top, as COLORREF values (0x00BBGGRR).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  // The colour at (x, y), or CLR_INVALID outside the picture.
  COLORREF At(int x, int y) const;
  // How many pixels of the rectangle (clipped to the picture) have `colour`.
  int Count(const RECT& r, COLORREF colour) const;
  // Writes the picture as a PNG file (8-bit RGB, uncompressed); false when it cannot.
  bool SavePng(const std::wstring& path) const;
};

// What the screen shows of the window: its client area, or the whole window.
Picture CaptureWindow(HWND hwnd, bool clientOnly = true);
// The pixels of a bitmap (not selected into any context).
Picture CaptureBitmap(HBITMAP bitmap);
COLORREF PixelOf(HBITMAP bitmap, int x, int y);

// Real input, as a user's: the pointer moved (the system then sends the move and leave
// messages), the left button pressed or let go where the pointer is, a key pressed and let go.
void MovePointer(int x, int y);
void PressLeft();
void ReleaseLeft();
void Key(WORD vk);

}  // namespace wintest
