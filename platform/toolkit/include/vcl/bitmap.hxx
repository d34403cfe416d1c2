// Pictures in memory: a Bitmap is 32-bit pixels (0x00RRGGBB); its mask is a Bitmap of the
// same size whose white pixels are transparent and black ones opaque. An Image is a bitmap
// with its mask, as controls and the header panes show them.
#pragma once

#include <cstdint>
#include <vector>

#include <tools/resmgr.hxx>
#include <vcl/color.hxx>
#include <vcl/gen.hxx>

class Stream;

class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(const Size& size, const Color& fill = COL_WHITE);

  bool IsEmpty() const { return pixels_.empty(); }
  Size GetSizePixel() const { return {width_, height_}; }
  Color GetPixel(long x, long y) const { return Color(pixels_[size_t(y) * size_t(width_) + size_t(x)]); }
  void SetPixel(long x, long y, const Color& c) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = c.GetColor(); }
  const std::uint32_t* GetData() const { return pixels_.data(); }
  std::uint32_t* GetData() { return pixels_.data(); }

  // The mask of every pixel whose red, green and blue each lie within `tolerance` of
  // `color`'s: those become transparent.
  Bitmap CreateMask(const Color& color, unsigned long tolerance = 0) const;
  // Nearest-neighbour scaling; false (and nothing changed) for an empty target.
  bool Scale(const Size& size);
  void Erase(const Color& color);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  long width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Reads a BMP file from the stream's position to its end; a file that cannot be read in
// full leaves an empty bitmap.
Stream& operator>>(Stream& stream, Bitmap& bitmap);

class Image {
 public:
  Image() = default;
  explicit Image(const Bitmap& bitmap) : bitmap_(bitmap) {}
  Image(const Bitmap& bitmap, const Bitmap& mask);
  Image(const Bitmap& bitmap, const Color& maskColor) : Image(bitmap, bitmap.CreateMask(maskColor)) {}
  // An image of the resource file: a dialog's own image while that dialog is being built,
  // else one of the file's images; empty when there is none or it cannot be read.
  explicit Image(const ResourceId& id);

  bool operator!() const { return bitmap_.IsEmpty(); }
  bool IsEmpty() const { return bitmap_.IsEmpty(); }
  Size GetSizePixel() const { return bitmap_.GetSizePixel(); }
  const Bitmap& GetBitmap() const { return bitmap_; }
  const Bitmap& GetMask() const { return mask_; }
  bool HasMask() const { return !mask_.IsEmpty(); }

  friend bool operator==(const Image&, const Image&) = default;

 private:
  Bitmap bitmap_;
  Bitmap mask_;
};
