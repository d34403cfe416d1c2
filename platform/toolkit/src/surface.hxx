// The pixel buffer of a top-level window or a virtual device.
#pragma once

#include <cstdint>
#include <vector>

#include <vcl/gen.hxx>
#include <vcl/imagefile.hxx>

namespace vcl::detail {

struct Surface {
  long width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  // False (and the old size kept) for a size no picture may have.
  bool Resize(const Size& size, std::uint32_t fill) {
    if (size.Width() <= 0 || size.Height() <= 0 || size.Width() > kMaxPictureSide || size.Height() > kMaxPictureSide ||
        size.Width() * size.Height() > kMaxPicturePixels) {
      return false;
    }
    width = size.Width();
    height = size.Height();
    pixels.assign(size_t(width) * size_t(height), fill);
    return true;
  }
  Rectangle Bounds() const { return Rectangle(Point(), Size(width, height)); }
  std::uint32_t* Row(long y) { return pixels.data() + size_t(y) * size_t(width); }
  const std::uint32_t* Row(long y) const { return pixels.data() + size_t(y) * size_t(width); }
};

}  // namespace vcl::detail
