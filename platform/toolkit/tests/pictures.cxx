/*
 * Builds BMP and GIF files in memory from pixel values or palette indices given top row first. The
 * BMP builders allocate the whole zeroed buffer at once and patch fields at fixed offsets through
 * the two little-endian writers, turning the rows bottom up. The GIF builder leaves the encoding
 * to giflib, which appends to the result through a callback, so its calls must come in file order.
 * Pixel lists must hold width times height entries.
 */
#include "pictures.hxx"

#include <gif_lib.h>

#include <cstring>

namespace testpictures {

// Low byte first: 0x1234 becomes 34 12. The buffer must already reach past the field, as indexing
// does not grow it.
void Put16(Bytes& b, size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(Bytes& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = std::uint8_t(v >> (8 * i));
}

namespace {

// Fields not set here stay zero, among them the compression at 30, which means plain uncompressed
// rows.
Bytes Headers(long width, long height, int bits, size_t tableBytes, size_t imageBytes, std::uint32_t colours) {
  Bytes b(14 + 40 + tableBytes + imageBytes, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, std::uint32_t(b.size()));
  // Where the pixels start: 54 without a table, 62 with a table of two colours.
  Put32(b, 10, std::uint32_t(14 + 40 + tableBytes));
  Put32(b, 14, 40);
  Put32(b, 18, std::uint32_t(width));
  Put32(b, 22, std::uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, std::uint16_t(bits));
  Put32(b, 34, std::uint32_t(imageBytes));
  Put32(b, 46, colours);
  return b;
}

}  // namespace

Bytes Bmp(long width, long height, const std::vector<std::uint32_t>& pixels, const std::vector<std::uint8_t>& alpha) {
  const bool withAlpha = !alpha.empty();
  const int bits = withAlpha ? 32 : 24;
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits take 9 bytes and get a stride of
  // 12.
  const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
  // With alpha: 32-bit bit fields in a 108-byte header, whose fourth mask is the alpha.
  if (withAlpha) {
    Bytes b(14 + 108 + stride * size_t(height), 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, 14 + 108);
    Put32(b, 14, 108);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    Put32(b, 30, 3);  // bit fields
    Put32(b, 54, 0x00FF0000), Put32(b, 58, 0x0000FF00), Put32(b, 62, 0x000000FF), Put32(b, 66, 0xFF000000);
    for (long y = 0; y < height; ++y) {
      // The top row goes last in the file: with a height of 2, y = 0 lands in stored row 1.
      const size_t row = 14 + 108 + size_t(height - 1 - y) * stride;
      for (long x = 0; x < width; ++x) {
        const size_t i = size_t(y * width + x);
        // The pixel's own top byte is replaced by the alpha: 0x3366CC with 0x80 gives 0x803366CC,
        // matching the masks above.
        Put32(b, row + size_t(x) * 4, (pixels[i] & 0xFFFFFF) | std::uint32_t(alpha[i]) << 24);
      }
    }
    return b;
  }
  Bytes b = Headers(width, height, bits, 0, stride * size_t(height), 0);
  for (long y = 0; y < height; ++y) {
    const size_t row = 54 + size_t(height - 1 - y) * stride;
    for (long x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[size_t(y * width + x)];
      // Stored blue, green, red; the padding after the last pixel stays zero.
      b[row + size_t(x) * 3] = std::uint8_t(p), b[row + size_t(x) * 3 + 1] = std::uint8_t(p >> 8), b[row + size_t(x) * 3 + 2] = std::uint8_t(p >> 16);
    }
  }
  return b;
}

Bytes PaletteBmp(long width, long height, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& indices) {
  // One byte per pixel, rounded up to four: a width of 5 gives 8.
  const size_t stride = (size_t(width) + 3) / 4 * 4;
  Bytes b = Headers(width, height, 8, palette.size() * 4, stride * size_t(height), std::uint32_t(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + i * 4, palette[i]);
  const size_t pixelsAt = 54 + palette.size() * 4;
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) b[pixelsAt + size_t(height - 1 - y) * stride + size_t(x)] = indices[size_t(y * width + x)];
  }
  return b;
}

namespace {

// giflib takes any count other than length as a failed write.
int Write(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

}  // namespace

Bytes Gif(long width, long height, const std::vector<std::uint32_t>& palette, const std::vector<GifFrame>& frames, int loops) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Write, &error);
  // giflib makes colour maps only in powers of two, so 5 colours get a map of 8.
  int size = 2;
  while (size < int(palette.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  for (size_t i = 0; i < palette.size(); ++i) {
    map->Colors[i] = GifColorType{GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
  }
  // Must precede the screen descriptor, because the version is written along with it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, int(width), int(height), 8, 0, map);
  if (loops >= 0) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    // Sub-block id 1, then the count, low byte first: 300 gives 1, 44, 1. A count of 0 repeats
    // forever.
    const unsigned char sub[3] = {1, std::uint8_t(loops), std::uint8_t(loops >> 8)};
    EGifPutExtensionBlock(gif, 3, sub);
    EGifPutExtensionTrailer(gif);
  }
  for (const GifFrame& f : frames) {
    GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // The control block applies to the image that follows it, so it is written first.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, int(f.left), int(f.top), int(f.width), int(f.height), false, nullptr);
    for (long y = 0; y < f.height; ++y) {
      // Copied because EGifPutLine wants a pointer it may write through.
      std::vector<GifPixelType> row(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
      EGifPutLine(gif, row.data(), int(f.width));
    }
  }
  // Closing writes the trailer and frees gif, but map is still ours to free.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace testpictures
