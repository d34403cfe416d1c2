// The window icons, which the windowing toolkit looks up by name in the program: four XPM
// images, largest first. The picture is the suite's mark, a red square with a white frame
// growing lighter towards the centre; it is drawn here from a small rule rather than stored pixel by pixel.
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 17 colours, one character per pixel.
const char* const kColours[] = {
    ". c None",    "a c #7A0F0F", "b c #8C1414", "c c #9E1919", "d c #B01E1E", "e c #C22323",
    "f c #D42828", "g c #E62D2D", "h c #F03C3C", "i c #F25050", "j c #F46464", "k c #F67878",
    "l c #F88C8C", "m c #FAA0A0", "n c #FCB4B4", "o c #FEC8C8", "p c #FFFFFF",
};

struct Image {
  std::vector<std::string> rows;
  std::vector<const char*> lines;
};

Image Make(int size) {
  Image image;
  char header[32];
  std::snprintf(header, sizeof header, "%d %d 17 1", size, size);
  image.rows.push_back(header);
  for (const char* colour : kColours) image.rows.push_back(colour);
  for (int y = 0; y < size; ++y) {
    std::string row;
    for (int x = 0; x < size; ++x) {
      int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
      char c;
      if (edge == 0) c = '.';
      else if (edge <= size / 16 + 1) c = 'p';
      else c = char('a' + std::min(15, (edge * 30) / size));
      row += c;
    }
    image.rows.push_back(row);
  }
  for (const std::string& row : image.rows) image.lines.push_back(row.c_str());
  return image;
}

const Image& Icon(int index) {
  static const Image images[4] = {Make(48), Make(32), Make(24), Make(16)};
  return images[index];
}

void Fill(char*** xpm1, char*** xpm2, char*** xpm3, char*** xpm4) {
  char*** out[4] = {xpm1, xpm2, xpm3, xpm4};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = const_cast<char**>(Icon(i).lines.data());
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) void vcl_customIcon1(char*** xpm1, char*** xpm2, char*** xpm3, char*** xpm4) {
  Fill(xpm1, xpm2, xpm3, xpm4);
}
__attribute__((visibility("default"))) void vcl_customIcon500(char*** xpm1, char*** xpm2, char*** xpm3, char*** xpm4) {
  Fill(xpm1, xpm2, xpm3, xpm4);
}
}
