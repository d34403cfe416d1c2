// Picture files of any kind the toolkit reads: BMP, GIF and XPM, told apart by their first
// bytes.
#include <vcl/graph.hxx>
#include <vcl/imagefile.hxx>

#include <cstring>

#include <osl/file.h>
#include <tools/stream.hxx>

#include "readall.hxx"

namespace vcl {

// Clears both outputs before looking at the data, so null data or an unknown signature leaves them
// empty rather than holding an earlier picture. Each size test comes before its comparison, which
// keeps short data from being read past its end.
bool ReadPicture(const void* data, std::size_t size, Bitmap& bitmap, Bitmap* mask) {
  bitmap = Bitmap();
  if (mask) *mask = Bitmap();
  const auto* bytes = static_cast<const char*>(data);
  if (!bytes) return false;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(data, size, bitmap, mask);
  // Four bytes are enough because both GIF signatures, GIF87a and GIF89a, begin with them.
  if (size >= 4 && std::memcmp(bytes, "GIF8", 4) == 0) {
    Graphic graphic;
    if (!ImportGIF(data, size, graphic)) return false;
    Image first = graphic.GetImage();
    bitmap = first.GetBitmap();
    if (mask) *mask = first.GetMask();
    return true;
  }
  if (size >= 9 && std::memcmp(bytes, "/* XPM */", 9) == 0) return ReadXpm(std::string_view(bytes, size), bitmap, mask);
  return false;
}

Image LoadImage(const String& file) {
  FileStream stream;
  String path = file;
  // Only a name with the prefix at position 0 is converted; any other goes to Open unchanged.
  if (file.SearchAscii("file:") == 0) {
    rtl::OUString system;
    if (osl_getSystemPathFromFileURL(rtl::OUString(file), &system) != osl_File_E_None) return Image();
    path = String(system);
  }
  if (!stream.Open(path, STREAM_READ)) return Image();
  std::vector<unsigned char> bytes;
  Bitmap bitmap, mask;
  if (!detail::ReadAll(stream, bytes) || !ReadPicture(bytes.data(), bytes.size(), bitmap, &mask)) return Image();
  return Image(bitmap, mask);
}

}  // namespace vcl
