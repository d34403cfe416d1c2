// BMP files: a file header, an info header of one of the known sizes, a colour table or bit
// fields, and the rows, bottom-up unless the height is negative. Every size comes from
// dib/dibsize.hxx and is checked against the bytes before anything is allocated.
#include <vcl/imagefile.hxx>

#include <dib/dibsize.hxx>

#include <bit>
#include <cstdint>
#include <cstring>

namespace vcl {

namespace {

// Little-endian reads, byte by byte, so the pointer needs no alignment.
std::uint32_t U32(const unsigned char* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The value of a bit-field channel scaled to 0..255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (!mask) return 0;
  // Needs a mask without gaps, which ReadBmp checks with Contiguous first. Wide channels keep
  // their top 8 bits; narrow ones are scaled with rounding, so 5 bits of value 16 give (16 * 255 +
  // 15) / 31 = 132.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return std::uint8_t(value >> (bits - 8));
  const std::uint32_t most = (1u << bits) - 1;
  return std::uint8_t((value * 255 + most / 2) / most);
}

// A run of ones, shifted down and increased by one, is a power of two: 0x7C00 becomes 0x1F, then
// 0x20. For 0x5 the sum 0x6 has two bits set and fails. A mask of all 32 bits wraps to 0 and is
// refused too.
bool Contiguous(std::uint32_t mask) { return mask == 0 || std::popcount((mask >> std::countr_zero(mask)) + 1) == 1; }

}  // namespace

// Both outputs are emptied first and filled only at the end, so each false return leaves them
// empty.
bool ReadBmp(const void* data, std::size_t size, Bitmap& bitmap, Bitmap* mask) {
  bitmap = Bitmap();
  if (mask) *mask = Bitmap();
  const auto* bytes = static_cast<const unsigned char*>(data);
  constexpr std::size_t kFileHeader = 14;
  // Enough for the file header and the smallest info header, so the reads up to infoSize stay
  // inside the data.
  if (!bytes || size < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint64_t pixelsAt = U32(bytes + 10);
  const unsigned char* info = bytes + kFileHeader;
  const std::uint32_t infoSize = U32(info);
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) return false;
  if (kFileHeader + std::uint64_t(infoSize) > size) return false;

  std::int32_t width, height;
  int bits;
  std::uint32_t compression = dib::kRgb, colorsUsed = 0;
  int paletteEntry = 4;
  if (infoSize == 12) {  // the old core header: 16-bit sizes, 3-byte colour entries
    width = std::int16_t(U16(info + 4));
    height = std::int16_t(U16(info + 6));
    bits = U16(info + 10);
    paletteEntry = 3;
  } else {
    width = std::int32_t(U32(info + 4));
    height = std::int32_t(U32(info + 8));
    bits = U16(info + 14);
    compression = U32(info + 16);
    colorsUsed = U32(info + 32);
  }
  if (U16(info + (infoSize == 12 ? 8 : 12)) != 1) return false;  // planes
  if (!dib::IsSaneHeader(width, height, bits, colorsUsed)) return false;
  if (compression != dib::kRgb && !(compression == dib::kBitFields && (bits == 16 || bits == 32))) return false;
  const std::uint64_t rows = dib::Magnitude(height);
  // A negative width becomes a huge unsigned value and fails here as well. The sides are tested
  // before their product, which therefore cannot overflow.
  if (std::uint64_t(width) > std::uint64_t(kMaxPictureSide) || rows > std::uint64_t(kMaxPictureSide) ||
      std::uint64_t(width) * rows > std::uint64_t(kMaxPicturePixels)) {
    return false;
  }

  // The colour table or the bit fields follow the info header.
  const std::uint64_t tableAt = kFileHeader + infoSize;
  // Defaults for rows without bit fields: 8 bits a channel, or 5 each at 16 bits per pixel.
  std::uint32_t red = 0xFF0000, green = 0xFF00, blue = 0xFF, alpha = 0;
  if (bits == 16) red = 0x7C00, green = 0x3E0, blue = 0x1F;
  std::vector<std::uint32_t> palette;
  if (compression == dib::kBitFields) {
    const unsigned char* fields = info + 40;
    // A 40-byte header has its masks behind it, where their 12 bytes still need a check; longer
    // headers hold them inside the size already checked.
    if (infoSize == 40) {
      if (tableAt + 12 > size) return false;
      fields = bytes + tableAt;
    }
    red = U32(fields), green = U32(fields + 4), blue = U32(fields + 8);
    if (infoSize >= 56) alpha = U32(info + 52);
    if (!Contiguous(red) || !Contiguous(green) || !Contiguous(blue) || !Contiguous(alpha)) return false;
  } else if (infoSize >= 56 && bits == 32) {
    alpha = U32(info + 52);
    if (!Contiguous(alpha)) return false;
  } else if (bits <= 8) {
    const std::int64_t count = dib::ColorCount(bits, colorsUsed);
    if (tableAt + std::uint64_t(count) * std::uint64_t(paletteEntry) > size) return false;
    for (std::int64_t i = 0; i < count; ++i) {
      const unsigned char* e = bytes + tableAt + std::uint64_t(i) * std::uint64_t(paletteEntry);
      // Entries are stored blue, green, red; a fourth byte is skipped.
      palette.push_back(std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0]);
    }
  }
  const std::int64_t tableBytes = infoSize == 12 ? std::int64_t(palette.size()) * 3 : dib::ColorTableBytes(bits, compression, colorsUsed);
  if (tableBytes < 0) return false;
  // The rows may not start inside the headers, nor end behind the last byte.
  const std::uint64_t headerEnd = tableAt + (infoSize == 40 || bits <= 8 ? std::uint64_t(tableBytes) : 0);
  const std::uint64_t stride = dib::PaddedRowBytes(width, bits);
  // The order matters: pixelsAt <= size must hold before the subtraction, or the unsigned result
  // would wrap.
  if (pixelsAt < headerEnd || pixelsAt > size || dib::ImageBytes(width, height, bits) > size - pixelsAt) return false;

  Bitmap result(Size(width, long(rows)));
  if (result.IsEmpty()) return false;
  Bitmap alphaMask = alpha && mask ? Bitmap(Size(width, long(rows)), COL_BLACK) : Bitmap();
  bool anyTransparent = false;
  for (std::uint64_t r = 0; r < rows; ++r) {
    const unsigned char* row = bytes + pixelsAt + r * stride;
    // With 3 bottom-up rows the first stored row, r = 0, goes to y = 2.
    const long y = height > 0 ? long(rows - 1 - r) : long(r);
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t rgb = 0;
      if (bits <= 8) {
        const std::uint32_t bitAt = std::uint32_t(x) * std::uint32_t(bits);
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bitAt 4 and shift 0,
        // the low half of the byte.
        const unsigned index = (row[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
        rgb = index < palette.size() ? palette[index] : 0;  // an index past the table reads as black
      } else {
        std::uint32_t pixel = 0;
        if (bits == 16) pixel = U16(row + x * 2);
        else if (bits == 24) pixel = std::uint32_t(row[x * 3]) | std::uint32_t(row[x * 3 + 1]) << 8 | std::uint32_t(row[x * 3 + 2]) << 16;
        else pixel = U32(row + x * 4);
        rgb = std::uint32_t(Channel(pixel, red)) << 16 | std::uint32_t(Channel(pixel, green)) << 8 | Channel(pixel, blue);
        // Alpha below half counts as transparent and turns white in the mask.
        if (!alphaMask.IsEmpty() && Channel(pixel, alpha) < 128) {
          alphaMask.SetPixel(x, y, COL_WHITE);
          anyTransparent = true;
        }
      }
      result.SetPixel(x, y, Color(rgb));
    }
  }
  bitmap = std::move(result);
  // A picture without such a pixel leaves the caller's mask empty.
  if (mask && anyTransparent) *mask = std::move(alphaMask);
  return true;
}

}  // namespace vcl
