// A slide's text and its widths come from the medium's script: any of them must be laid out
// in a bounded number of pieces, each within the text, and leave the column as it was.
#include "setupwindow.hxx"

#include <setup/script.hxx>

#include <vcl/metafile.hxx>

#include <cstdint>
#include <string>

// Fontconfig keeps a cache of its own for the process's life, which the leak check would
// count at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SetupWindow* window = [] {
    auto* made = new SetupWindow();
    made->InitChildren(nullptr);
    return made;
  }();
  if (size < 4 || size > 4096) return 0;
  SiSlide slide;
  slide.TextWidth = uint16_t(data[0] * 4);
  slide.Font = uint16_t(data[1] % 48);
  slide.OffsetX = data[2], slide.OffsetY = data[3];
  slide.Text.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
  ContWin& column = *window->GetContWin();
  column.AnimSlide(&slide);
  GDIMetaFile recording;
  column.DrawSlideText(&recording, 0);
  column.DrawSlideText(&recording, 1);
  // Every piece holds at least one character of the text.
  if (recording.GetActionCount() > slide.Text.size() + 1) __builtin_trap();
  column.Reset();
  if (column.GetCurrentSlide()) __builtin_trap();
  return 0;
}
