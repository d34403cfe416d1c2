// The PNG side of the test hooks (libpng): screenshots saved and read back.
#include <vcl/testhooks.hxx>

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vcl::test {

// An empty picture is turned down before the file is opened, so no file is created or truncated
// for it.
bool WritePng(const Bitmap& picture, const std::string& path) {
  if (picture.IsEmpty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const Size size = picture.GetSizePixel();
  std::vector<png_byte> row(size_t(size.Width()) * 3);
  // A libpng error jumps back to this point with a nonzero value. That makes ok false, skips the
  // writing and still reaches the cleanup below.
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size.Width()), png_uint_32(size.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (long y = 0; y < size.Height(); ++y) {
      for (long x = 0; x < size.Width(); ++x) {
        const Color c = picture.GetPixel(x, y);
        row[size_t(x) * 3] = c.GetRed(), row[size_t(x) * 3 + 1] = c.GetGreen(), row[size_t(x) * 3 + 2] = c.GetBlue();
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that the file is closed even after a failure; its own result counts
  // too, because buffered data may only reach the disk now.
  return std::fclose(file) == 0 && ok;
}

Bitmap ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return Bitmap();
  // Has to be set between the two read calls: the buffer size below depends on it, and libpng
  // converts other colour types to it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return Bitmap();
  Bitmap picture(Size(long(image.width), long(image.height)));
  for (png_uint_32 y = 0; y < image.height && !picture.IsEmpty(); ++y) {
    for (png_uint_32 x = 0; x < image.width; ++x) {
      // Rows are packed without padding, three bytes a pixel: with a width of 10, pixel (2, 1)
      // starts at byte 36.
      const png_byte* p = &pixels[(size_t(y) * image.width + x) * 3];
      picture.SetPixel(long(x), long(y), Color(p[0], p[1], p[2]));
    }
  }
  return picture;
}

}  // namespace vcl::test
