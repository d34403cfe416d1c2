// Fuzzes the bitmap class's reading of BMP files: their headers, the size checks and the
// reads they allow, up to where painting would begin (the palette is made on Windows only). A
// picture it takes must hold its rows and must read back after saving.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <dib/dibsize.hxx>

#include "dib.h"

namespace {

// The input as a file without touching the disk.
std::string FileOf(int fd, const uint8_t* data, size_t size) {
  ftruncate(fd, 0);
  pwrite(fd, data, size, 0);
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int input = memfd_create("dib-input", 0);
  static const int output = memfd_create("dib-output", 0);
  CDib dib;
  if (!dib.LoadFromPath(FileOf(input, data, size).c_str())) {
    if (dib.IsLoaded() || dib.GetInfo()) std::abort();
    return 0;
  }
  const BITMAPINFOHEADER& h = dib.GetInfo()->bmiHeader;
  if (!dib::IsSaneHeader(h.biWidth, h.biHeight, h.biBitCount, h.biClrUsed)) std::abort();
  if (dib::ImageBytes(h.biWidth, h.biHeight, h.biBitCount) > size) std::abort();
  // Every row is there to be read.
  volatile unsigned sum = 0;
  const BYTE* bits = dib.GetBits();
  for (ULONGLONG i = 0; i < dib::ImageBytes(h.biWidth, h.biHeight, h.biBitCount); i += 61) sum = sum + bits[i];

  ftruncate(output, 0);
  const std::string saved = "/proc/self/fd/" + std::to_string(output);
  if (!dib.SaveToPath(saved.c_str())) std::abort();
  CDib back;
  if (!back.LoadFromPath(saved.c_str()) || back.GetWidth() != dib.GetWidth() || back.GetHeight() != dib.GetHeight())
    std::abort();
  return 0;
}
