// Small picture files made in the tests: BMP and GIF bytes written here, so each case holds
// exactly the header or frame it is about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <vcl/bitmap.hxx>
#include <vcl/color.hxx>

namespace testpictures {

using Bytes = std::vector<unsigned char>;

// A bottom-up BMP of 24 bits per pixel (or 32 with an alpha channel when `alpha` holds one
// byte per pixel), pixels given top row first.
Bytes Bmp(long width, long height, const std::vector<std::uint32_t>& pixels, const std::vector<std::uint8_t>& alpha = {});
// An 8-bit palette BMP.
Bytes PaletteBmp(long width, long height, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& indices);

struct GifFrame {
  long left, top, width, height;
  std::vector<std::uint8_t> indices;
  int delayCs = 10;
  int disposal = 0;      // 0 none, 1 keep, 2 background, 3 previous
  int transparent = -1;  // the index that shows through, -1 for none
};
// A GIF89a of the given screen with a global colour table, its frames and, with
// `loops` >= 0, the NETSCAPE2.0 loop block.
Bytes Gif(long width, long height, const std::vector<std::uint32_t>& palette, const std::vector<GifFrame>& frames, int loops = -1);

void Put16(Bytes& b, size_t at, std::uint16_t v);
void Put32(Bytes& b, size_t at, std::uint32_t v);

}  // namespace testpictures
