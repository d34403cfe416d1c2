// Fuzzes one picture reader, chosen at build time: whatever the bytes, it gives a picture of
// a size it promised or nothing, and never reads or writes outside what it was given.
#include <vcl/graph.hxx>
#include <vcl/imagefile.hxx>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bitmap bitmap, mask;
#if defined(FUZZ_BMP)
  const bool ok = vcl::ReadBmp(data, size, bitmap, &mask);
#elif defined(FUZZ_XPM)
  const bool ok = vcl::ReadXpm(std::string_view(reinterpret_cast<const char*>(data), size), bitmap, &mask);
#else
  Graphic graphic;
  const bool ok = ImportGIF(data, size, graphic);
  bitmap = graphic.GetImage().GetBitmap();
  mask = graphic.GetImage().GetMask();
  for (const AnimationFrame& frame : graphic.GetAnimation().frames) {
    if (frame.bitmap.IsEmpty()) std::abort();
  }
#endif
  if (ok == bitmap.IsEmpty()) std::abort();
  if (!mask.IsEmpty() && mask.GetSizePixel() != bitmap.GetSizePixel()) std::abort();
  return 0;
}
