// Writes the installer's two progress animations into a C++ source, as the byte arrays
// pProgressAnim and pProgressAnimHC: GIF89a files of 165 x 15 pixels, 16 frames of a tenth
// of a second each, repeating for ever, padded with zero bytes to kProgressAnimSize.
//   mkprogressanim OUTPUT.cxx
//
// The normal one runs a train of three blocks, from the product's colour to a pale tail,
// over white, in 16 full frames of 4 colours. The high-contrast one runs two white blocks over
// black in 2 colours: 14 full frames kept on screen, then two frames over the first blocks
// only, the first of them given back to the background, as the train comes round again.
#include "gifanimator.hxx"

#include <pictures.hxx>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using testpictures::GifFrame;

constexpr long kWidth = 165, kHeight = 15;
constexpr long kCell = 15, kCells = kWidth / kCell;  // a block and its gap
constexpr long kBlockTop = 3, kBlockBottom = 11, kBlockWidth = 12;
constexpr int kFrames = 16, kDelayCs = 10;
constexpr int kKeep = 1, kBackground = 2;

// The cell of x and whether x lies on its block.
bool OnBlock(long x, long y, long* cell) {
  *cell = x / kCell;
  return y >= kBlockTop && y <= kBlockBottom && x % kCell < kBlockWidth;
}

GifFrame Frame(long left, long width, int disposal, int (*colour)(long cell, int frame), int frame) {
  GifFrame f{left, 0, width, kHeight, {}, kDelayCs, disposal, -1};
  for (long y = 0; y < kHeight; ++y) {
    for (long x = left; x < left + width; ++x) {
      long cell = 0;
      f.indices.push_back(std::uint8_t(OnBlock(x, y, &cell) ? colour(cell, frame) : 0));
    }
  }
  return f;
}

// White background (0), and the train: its head (1), body (2) and tail (3).
int NormalColour(long cell, int frame) {
  const long head = frame - 1;
  return cell == head ? 1 : cell == head - 1 ? 2 : cell == head - 2 ? 3 : 0;
}

// Black (0) and white (1): the two blocks in front of the train's place.
int ContrastColour(long cell, int frame) {
  const long head = frame < 14 ? frame + 2 : frame - 14;
  return cell == head || cell == head - 1 ? 1 : 0;
}

std::vector<unsigned char> Normal() {
  std::vector<GifFrame> frames;
  for (int f = 0; f < kFrames; ++f) frames.push_back(Frame(0, kWidth, 0, NormalColour, f));
  return testpictures::Gif(kWidth, kHeight, {0xFFFFFF, 0x594FBF, 0x9C95DF, 0xDCD9F4}, frames, 0);
}

std::vector<unsigned char> HighContrast() {
  std::vector<GifFrame> frames;
  for (int f = 0; f < 14; ++f) frames.push_back(Frame(0, kWidth, kKeep, ContrastColour, f));
  frames.push_back(Frame(0, kCell, kBackground, ContrastColour, 14));
  frames.push_back(Frame(0, 2 * kCell, kKeep, ContrastColour, 15));
  return testpictures::Gif(kWidth, kHeight, {0x000000, 0xFFFFFF}, frames, 0);
}

bool Append(std::string& out, const char* name, const std::vector<unsigned char>& gif) {
  if (gif.size() > kProgressAnimSize) {
    std::fprintf(stderr, "mkprogressanim: %s takes %zu bytes, more than %zu\n", name, gif.size(), kProgressAnimSize);
    return false;
  }
  out += "\n// " + std::to_string(gif.size()) + " bytes of GIF.\nconst unsigned char " + name + "[kProgressAnimSize] = {";
  for (size_t i = 0; i < gif.size(); ++i) {
    char byte[16];
    std::snprintf(byte, sizeof byte, "%s0x%02x,", i % 16 ? " " : "\n    ", gif[i]);
    out += byte;
  }
  out += "\n};\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkprogressanim OUTPUT.cxx\n");
    return 2;
  }
  static_assert(kCells * kCell == kWidth);
  std::string out =
      "// Written by mkprogressanim: the progress animations, GIF files padded with zero bytes.\n"
      "#include \"gifanimator.hxx\"\n";
  if (!Append(out, "pProgressAnim", Normal()) || !Append(out, "pProgressAnimHC", HighContrast())) return 1;
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::fprintf(stderr, "mkprogressanim: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
