/*
 * Builds, masks, scales and fills bitmaps in memory and loads them from streams or resources.
 * Pixels lie row by row in one vector of width_ * height_ packed colours, which the methods index
 * directly. Reading gathers the bytes under a size limit, hands them to a decoder and leaves an
 * empty picture when either step fails.
 */
#include <vcl/bitmap.hxx>
#include <vcl/imagefile.hxx>

#include <tools/stream.hxx>

#include <cstdlib>

#include "readall.hxx"

Bitmap::Bitmap(const Size& size, const Color& fill) {
  // A refused size leaves the bitmap empty, which Scale relies on to report failure.
  if (size.Width() <= 0 || size.Height() <= 0 || size.Width() > vcl::kMaxPictureSide || size.Height() > vcl::kMaxPictureSide ||
      size.Width() * size.Height() > vcl::kMaxPicturePixels) {
    return;
  }
  width_ = size.Width();
  height_ = size.Height();
  pixels_.assign(size_t(width_) * size_t(height_), fill.GetColor());
}

Bitmap Bitmap::CreateMask(const Color& color, unsigned long tolerance) const {
  Bitmap mask(GetSizePixel(), COL_BLACK);
  // Capped at 255, the largest difference two channels can have, so the cast to long keeps its
  // value.
  const long tol = long(std::min<unsigned long>(tolerance, 255));
  for (size_t i = 0; i < pixels_.size(); ++i) {
    Color c(pixels_[i]);
    if (std::labs(long(c.GetRed()) - color.GetRed()) <= tol && std::labs(long(c.GetGreen()) - color.GetGreen()) <= tol &&
        std::labs(long(c.GetBlue()) - color.GetBlue()) <= tol) {
      mask.pixels_[i] = COL_WHITE.GetColor();
    }
  }
  return mask;
}

bool Bitmap::Scale(const Size& size) {
  if (IsEmpty()) return false;
  Bitmap scaled(size);
  if (scaled.IsEmpty()) return false;
  for (long y = 0; y < scaled.height_; ++y) {
    // Nearest neighbour, rounded down: halving 4 rows to 2 takes rows 0 and 2.
    const long sy = y * height_ / scaled.height_;
    for (long x = 0; x < scaled.width_; ++x) {
      scaled.pixels_[size_t(y) * size_t(scaled.width_) + size_t(x)] = pixels_[size_t(sy) * size_t(width_) + size_t(x * width_ / scaled.width_)];
    }
  }
  *this = std::move(scaled);
  return true;
}

void Bitmap::Erase(const Color& color) { std::fill(pixels_.begin(), pixels_.end(), color.GetColor()); }

bool vcl::detail::ReadAll(Stream& stream, std::vector<unsigned char>& bytes) {
  bytes.clear();
  unsigned char chunk[65536];
  // The last chunk may carry the buffer past the limit; the check after the loop then refuses it.
  while (bytes.size() <= kMaxPictureFile) {
    const sal_Size got = stream.Read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  return stream.GetError() == STREAM_OK && bytes.size() <= kMaxPictureFile;
}

Stream& operator>>(Stream& stream, Bitmap& bitmap) {
  bitmap = Bitmap();
  std::vector<unsigned char> bytes;
  if (!vcl::detail::ReadAll(stream, bytes) || !vcl::ReadBmp(bytes.data(), bytes.size(), bitmap)) {
    bitmap = Bitmap();
    stream.SetError(STREAM_GENERAL_ERROR);
  }
  return stream;
}

Image::Image(const Bitmap& bitmap, const Bitmap& mask) : bitmap_(bitmap) {
  // A mask of another size would say nothing about these pixels.
  if (mask.GetSizePixel() == bitmap.GetSizePixel()) mask_ = mask;
}

Image::Image(const ResourceId& id) {
  ResMgr* manager = id.GetResMgr();
  if (!manager) return;
  // The local picture wins; the manager's own is asked for only without one.
  std::optional<std::string> bytes = ResMgr::GetLocalImage(manager, id.GetId());
  if (!bytes) bytes = manager->GetImage(id.GetId());
  Bitmap bitmap, mask;
  if (bytes && vcl::ReadPicture(bytes->data(), bytes->size(), bitmap, &mask)) *this = Image(bitmap, mask);
}
