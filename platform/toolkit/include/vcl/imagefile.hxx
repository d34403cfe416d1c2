// Readers of picture files. Their bytes come from files that scripts and resources name, so
// every size is checked against the bytes there are, pictures larger than kMaxPicturePixels
// are refused before anything is allocated, and a file that cannot be read in full gives an
// empty bitmap and false, never a part of a picture.
#pragma once

#include <cstddef>
#include <string_view>

#include <tools/string.hxx>
#include <vcl/bitmap.hxx>

namespace vcl {

inline constexpr long kMaxPictureSide = 16384;
inline constexpr long kMaxPicturePixels = 1L << 24;

// A BMP file (1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit fields). A
// 32-bit file with an alpha mask gives `mask` too.
bool ReadBmp(const void* data, std::size_t size, Bitmap& bitmap, Bitmap* mask = nullptr);
// An XPM file's text; colour "None" gives the mask.
bool ReadXpm(std::string_view text, Bitmap& bitmap, Bitmap* mask = nullptr);
// An XPM picture compiled into a program (its header, colours and rows, as char arrays).
bool ReadXpm(const char* const* lines, Bitmap& bitmap, Bitmap* mask = nullptr);
// BMP, XPM or GIF (its first frame), told apart by their first bytes.
bool ReadPicture(const void* data, std::size_t size, Bitmap& bitmap, Bitmap* mask = nullptr);
// The picture in a file (a system path or a file URL); empty when it cannot be read.
Image LoadImage(const String& file);

}  // namespace vcl
