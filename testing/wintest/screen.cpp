/*
 * Copies pixels from the screen or a bitmap into a Picture, writes pictures as PNG files, and
 * feeds mouse and keyboard events to the system. The capture functions for windows and bitmaps
 * share ReadBits, which turns GDI's pixel layout into COLORREF values. SavePng builds the file in
 * memory from length, type, data and checksum chunks, with the image data in uncompressed blocks.
 * CaptureWindowWhen joins capturing with WaitFor's polling.
 */
#include "screen.h"

#include <algorithm>
#include <cstdint>

namespace wintest {

bool WaitFor(const std::function<bool()>& done, DWORD ms) {
  const DWORD begin = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  while (GetTickCount() - begin < ms) {
    if (done()) return true;
    Sleep(10);
  }
  // One last question after the limit, so a condition that came true during the final sleep still
  // counts, and a limit of 0 asks exactly once.
  return done();
}

COLORREF Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  return pixels[static_cast<size_t>(y) * width + x];
}

int Picture::Count(const RECT& r, COLORREF colour) const {
  int n = 0;
  // The right and bottom edges are exclusive, as usual for a RECT; a rectangle wholly outside the
  // picture counts 0.
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x) n += At(x, y) == colour;
  return n;
}

namespace {

// The CRC-32 that PNG chunks carry, one table lookup per byte; the table is filled on the first
// call.
uint32_t Crc(const std::string& bytes) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG and the zlib checksum need it.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length covers the data alone, while the checksum covers the type and the data. `type` must
// have four characters.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc(body));
}

// A zlib stream of stored (uncompressed) blocks: enough for a test's screenshots.
std::string Stored(const std::string& raw) {
  std::string z("\x78\x01", 2);
  size_t pos = 0;
  // A stored block's length has 16 bits, hence at most 65535 bytes: 70000 bytes make blocks of
  // 65535 and 4465. Empty input still gets one block, marked as the last.
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    // The length is followed by its complement, which decoders check.
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes, which closes a zlib stream.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

Picture ReadBits(HDC source, int x, int y, int width, int height) {
  Picture p;
  if (width <= 0 || height <= 0) return p;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  // The negative height asks for rows from the top, the order that Picture uses.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  // GDI may batch drawing calls; the flush completes the copy before the memory is read directly.
  GdiFlush();
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<size_t>(width) * height);
  const auto* quads = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const uint32_t q = quads[i];
    // The bitmap holds 0x00RRGGBB and COLORREF is 0x00BBGGRR, so red and blue change places:
    // 0x00FF8000 becomes 0x000080FF.
    p.pixels[i] = RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF);
  }
  // The bitmap must leave the context before it is deleted, and its pixels are gone after that, so
  // they were copied first.
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  return p;
}

}  // namespace

bool Picture::SavePng(const std::wstring& path) const {
  if (width <= 0 || height <= 0) return false;
  std::string raw;
  raw.reserve(static_cast<size_t>(height) * (1 + width * 3));
  for (int y = 0; y < height; ++y) {
    // Each PNG row starts with a filter byte; 0 means the row is stored unfiltered.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const COLORREF c = At(x, y);
      raw += static_cast<char>(GetRValue(c));
      raw += static_cast<char>(GetGValue(c));
      raw += static_cast<char>(GetBValue(c));
    }
  }
  std::string png("\x89PNG\r\n\x1a\n", 8), header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // The explicit length is needed because the literal contains zero bytes, which would otherwise
  // end the string.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", "");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == png.size();
}

Picture CaptureWindow(HWND hwnd, bool clientOnly) {
  // Wine keeps what a process paints in memory and hands it to the display whenever one of
  // the process's threads waits for messages; a wait of no time hands it over now.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  RECT r{};
  if (clientOnly) {
    GetClientRect(hwnd, &r);
    // Treats the rectangle as two points and moves both to screen coordinates, since the pixels
    // are read from the screen. Whatever covers the window there is therefore in the picture.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    GetWindowRect(hwnd, &r);
  }
  HDC screen = GetDC(nullptr);
  Picture p = ReadBits(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
  ReleaseDC(nullptr, screen);
  return p;
}

Picture CaptureWindowWhen(HWND hwnd, const std::function<bool(const Picture&)>& shows, DWORD ms) {
  Picture p;
  // Each poll overwrites p, so after a timeout the caller can still save or inspect what was last
  // seen.
  WaitFor([&] { return shows(p = CaptureWindow(hwnd)); }, ms);
  return p;
}

Picture CaptureBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!GetObjectW(bitmap, sizeof bm, &bm)) return {};
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Picture p = ReadBits(dc, 0, 0, bm.bmWidth, bm.bmHeight);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return p;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return c;
}

void MovePointer(int x, int y) { SetCursorPos(x, y); }

namespace {
// No position and no move flag are given, so the event happens where the pointer is.
void Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}
}  // namespace

void PressLeft() { Mouse(MOUSEEVENTF_LEFTDOWN); }
void ReleaseLeft() { Mouse(MOUSEEVENTF_LEFTUP); }

void Key(WORD vk) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = vk;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Both events go in one call, so no other input can come between press and release.
  SendInput(2, input, sizeof input[0]);
}

}  // namespace wintest
