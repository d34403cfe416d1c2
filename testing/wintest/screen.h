// What Windows tests under Wine see and do on the screen: screenshots and pixel probes, real
// input (pointer moves, presses and keys through the system's input queue), and waiting for
// what is to appear.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// Polls `done` every 10 ms until it holds or `ms` have passed; its last answer. The default
// limit is long: a loaded machine may take seconds, and a wait that succeeds ends at once.
bool WaitFor(const std::function<bool()>& done, DWORD ms = 30000);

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

// What the screen shows of the window: its client area, or the whole window. Everything this
// process painted before the call is on the screen by then.
Picture CaptureWindow(HWND hwnd, bool clientOnly = true);
// The window captured again and again until `shows` holds for the picture or `ms` have
// passed: for windows of other processes, which paint when they get to it. The last picture.
Picture CaptureWindowWhen(HWND hwnd, const std::function<bool(const Picture&)>& shows, DWORD ms = 30000);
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
