// Size arithmetic of device-independent bitmaps (BMP files and packed DIBs), shared by every
// reader and writer of them in the suite: the toolkit's BMP reader on Linux and the Windows
// bitmap classes. Only numbers go in, so it needs no platform header.
//
// A header comes from a file that anybody may have written, so every size here is computed
// in 64 bits from the magnitude of the height (a negative height is a top-down picture) and
// checked before anything is allocated or read.
#pragma once

#include <cstdint>

namespace dib {

// biCompression values that change how a header is read.
inline constexpr std::uint32_t kRgb = 0;        // BI_RGB
inline constexpr std::uint32_t kBitFields = 3;  // BI_BITFIELDS: three colour masks follow the header

inline bool IsBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

inline std::uint64_t Magnitude(std::int32_t height) {
  return height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
}

// The bytes one row's pixels take, without and with the padding to 4 bytes that DIB rows have.
inline std::uint64_t RowBytes(std::int32_t width, int bits) {
  return width <= 0 ? 0 : (std::uint64_t(width) * std::uint64_t(bits) + 7) / 8;
}
inline std::uint64_t PaddedRowBytes(std::int32_t width, int bits) {
  return width <= 0 ? 0 : (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
}
// All rows of the picture.
inline std::uint64_t ImageBytes(std::int32_t width, std::int32_t height, int bits) {
  return PaddedRowBytes(width, bits) * Magnitude(height);
}

// The colour-table entries a picture of `bits` per pixel uses: biClrUsed, or all 2^bits when
// that is 0; none above 8 bits. -1 when the count cannot be (above 256, or above 2^bits).
inline std::int64_t ColorCount(int bits, std::uint32_t colorsUsed) {
  if (bits > 8) return 0;
  const std::uint32_t most = 1u << bits;
  if (colorsUsed == 0) return most;
  return colorsUsed > most ? -1 : std::int64_t(colorsUsed);
}

// The bytes between the header and the pixels as a file holds them: the three masks for bit
// fields, 4 bytes per used colour up to 8 bits per pixel, else none. -1 for a count that
// cannot be.
inline std::int64_t ColorTableBytes(int bits, std::uint32_t compression, std::uint32_t colorsUsed) {
  if (compression == kBitFields && (bits == 16 || bits == 32)) return 12;
  const std::int64_t count = ColorCount(bits, colorsUsed);
  return count < 0 ? -1 : count * 4;
}

// Whether a header's numbers describe a picture at all: a width above 0, a height that is
// neither 0 nor INT32_MIN, one of the DIB bit counts, and a used-colour count that fits it.
// The caller still checks that the bytes it has hold ImageBytes.
inline bool IsSaneHeader(std::int32_t width, std::int32_t height, int bits, std::uint32_t colorsUsed) {
  if (width <= 0 || height == 0 || height == INT32_MIN || !IsBitCount(bits)) return false;
  if (colorsUsed > 256) return false;
  return ColorCount(bits, colorsUsed) >= 0;
}

}  // namespace dib
