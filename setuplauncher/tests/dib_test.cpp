// Loading and saving BMP pictures: what the bitmap class takes, what it refuses, and what it
// writes back. These run natively and, cross-built, under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dib.h"
#include "scratch.h"
#include "test_pictures.h"

using tbtest::TestPicture;

namespace {

std::string Bytes(const std::string& path) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return {};
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  return bytes;
}

DWORD Le32(const std::string& s, size_t at) {
  return DWORD(static_cast<unsigned char>(s[at])) | DWORD(static_cast<unsigned char>(s[at + 1])) << 8 |
         DWORD(static_cast<unsigned char>(s[at + 2])) << 16 | DWORD(static_cast<unsigned char>(s[at + 3])) << 24;
}

// What a picture's first stored pixel tells: the bottom-left quadrant, or the top-left one of a
// top-down picture; palette pictures name it by index 2 or 0.
struct Good {
  const char* name;
  int width, height, bits;
  bool topDown;
  int colorCount;
  ULONGLONG paletteSize, rowBytes, paddedRowBytes;
};
const Good kGood[] = {
    {"q24.bmp", 8, 6, 24, false, 0, 1ull << 24, 24, 24},
    {"q24-topdown.bmp", 8, 6, 24, true, 0, 1ull << 24, 24, 24},
    {"q32.bmp", 8, 6, 32, false, 0, 1ull << 32, 32, 32},
    {"q32-fields.bmp", 8, 6, 32, false, 0, 1ull << 32, 32, 32},
    {"q16.bmp", 8, 6, 16, false, 0, 1ull << 16, 16, 16},
    {"q16-fields.bmp", 8, 6, 16, false, 0, 1ull << 16, 16, 16},
    {"p8.bmp", 8, 6, 8, false, 256, 256, 8, 8},
    {"p8-topdown.bmp", 8, 6, 8, true, 256, 256, 8, 8},
    {"p8-16.bmp", 8, 6, 8, false, 256, 16, 8, 8},
    {"p4.bmp", 8, 6, 4, false, 16, 16, 4, 4},
    {"p1.bmp", 8, 6, 1, false, 2, 2, 1, 4},
    // Shorter than the 1024 bytes of colour table the loader always reads.
    {"tiny.bmp", 2, 2, 24, false, 0, 1ull << 24, 6, 8},
};

TEST(DibLoad, TakesEveryBitCountBothWaysUp) {
  for (const Good& g : kGood) {
    SCOPED_TRACE(g.name);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromPath(TestPicture(g.name).c_str()));
    EXPECT_TRUE(dib.IsLoaded());
    EXPECT_TRUE(dib.IsPadded());
    EXPECT_EQ(dib.GetWidth(), g.width);
    EXPECT_EQ(dib.GetHeight(), g.height);
    EXPECT_EQ(dib.IsTopDown(), g.topDown);
    EXPECT_EQ(dib.GetBitCount(), g.bits);
    EXPECT_EQ(dib.GetColorCount(), g.colorCount);
    EXPECT_EQ(dib.GetPaletteSize(), g.paletteSize);
    EXPECT_EQ(dib.RowBytes(), g.rowBytes);
    EXPECT_EQ(dib.PaddedRowBytes(), g.paddedRowBytes);
    const BYTE* first = dib.GetBits();
    if (g.bits == 24) {
      // Stored as blue, green, red: the bottom row comes first unless the picture is top-down.
      const tbtest::Rgb want = tbtest::kQuadrants[g.topDown ? 0 : 2];
      EXPECT_EQ(first[0], want.b);
      EXPECT_EQ(first[1], want.g);
      EXPECT_EQ(first[2], want.r);
    }
    if (g.bits == 8) EXPECT_EQ(first[0], g.topDown ? 0 : 2);
    if (g.bits <= 8) {
      const RGBQUAD& red = dib.GetColorTable()[0];
      EXPECT_EQ(red.rgbRed, 255);
      EXPECT_EQ(red.rgbGreen, 0);
    }
  }
}

TEST(DibLoad, RefusesWhatItCannotShowAndKeepsNothing) {
  const char* refused[] = {
      "not-bm.bmp",         // no "BM"
      "os2.bmp",            // a 12-byte header
      "size-at-offset.bmp", // the file size not above the pixel offset
      "short-pixels.bmp",   // the file ends inside the last row
      "short-size.bmp",     // the size the header names ends inside it
      "offset-past-end.bmp",
      "width-zero.bmp", "width-negative.bmp", "height-zero.bmp", "height-min.bmp",
      "bits-7.bmp", "bits-0.bmp",
      "used-257.bmp",       // more colours than the table area holds
      "used-17-at-4.bmp",   // more colours than 4 bits can name
      "rle8.bmp",           // compressed rows, which the size check cannot count
      "huge.bmp",           // 65536 x 65536 x 4 bytes: 0 in 32-bit arithmetic
  };
  mfctest::Scratch scratch;
  const std::string untouched = scratch.Write("untouched.bmp", "keep");
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromPath(TestPicture("q24.bmp").c_str()));
    EXPECT_FALSE(dib.LoadFromPath(TestPicture(name).c_str()));
    EXPECT_FALSE(dib.IsLoaded()) << "the picture held before is gone too";
    EXPECT_EQ(dib.GetInfo(), nullptr);
    EXPECT_EQ(dib.GetColorTable(), nullptr);
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_FALSE(dib.SaveToPath(untouched.c_str()));
  }
  EXPECT_EQ(scratch.Read("untouched.bmp"), "keep") << "nothing to save writes nothing";
  CDib missing;
  EXPECT_FALSE(missing.LoadFromPath(TestPicture("no-such-picture.bmp").c_str()));
}

TEST(DibLoad, APictureInsideAFileIsReadFromWhereTheFileStands) {
  mfctest::Scratch scratch;
  const std::string picture = Bytes(TestPicture("p8-16.bmp"));
  ASSERT_FALSE(picture.empty());
  const std::string path = scratch.Write("bundle.dat", std::string(100, 'x') + picture + std::string(50, 'y'));
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  file.Seek(100, CFile::begin);
  CDib dib;
  ASSERT_TRUE(dib.LoadFromFile(file));
  EXPECT_EQ(dib.GetWidth(), 8);
  EXPECT_EQ(dib.GetPaletteSize(), 16u);
  EXPECT_EQ(std::memcmp(dib.GetBits(), picture.data() + Le32(picture, 10), 6 * 8), 0);
}

TEST(DibSave, WritesTheUsedColoursTheMasksOrNoTableAndReadsBack) {
  struct Row {
    const char* name;
    DWORD table;  // bytes between the headers and the pixels
  };
  const Row rows[] = {{"q24.bmp", 0},       {"q24-topdown.bmp", 0}, {"q32.bmp", 0}, {"q32-fields.bmp", 12},
                      {"q16.bmp", 0},       {"q16-fields.bmp", 12}, {"p8.bmp", 1024}, {"p8-16.bmp", 64},
                      {"p4.bmp", 64},       {"p1.bmp", 8},          {"tiny.bmp", 0}};
  mfctest::Scratch scratch;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDib original;
    ASSERT_TRUE(original.LoadFromPath(TestPicture(row.name).c_str()));
    const std::string path = scratch.Path(std::string("saved-") + row.name);
    ASSERT_TRUE(original.SaveToPath(path.c_str()));
    const std::string saved = Bytes(path);
    const ULONGLONG image = original.PaddedRowBytes() * original.GetHeight();
    ASSERT_EQ(saved.size(), 54 + row.table + image);
    EXPECT_EQ(saved.substr(0, 2), "BM");
    EXPECT_EQ(Le32(saved, 2), saved.size());
    EXPECT_EQ(Le32(saved, 10), 54 + row.table);
    EXPECT_EQ(Le32(saved, 34), 0u) << "image size left to the reader";

    CDib back;
    ASSERT_TRUE(back.LoadFromPath(path.c_str()));
    EXPECT_EQ(back.GetWidth(), original.GetWidth());
    EXPECT_EQ(back.GetHeight(), original.GetHeight());
    EXPECT_EQ(back.IsTopDown(), original.IsTopDown());
    EXPECT_EQ(back.GetBitCount(), original.GetBitCount());
    EXPECT_EQ(std::memcmp(back.GetBits(), original.GetBits(), static_cast<size_t>(image)), 0);
    EXPECT_EQ(std::memcmp(back.GetColorTable(), original.GetColorTable(), row.table), 0);
  }
  CDib empty;
  CFile file;
  ASSERT_TRUE(file.Open(scratch.Path("empty.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
  EXPECT_FALSE(empty.SaveToFile(file));
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(DibArithmetic, PaletteSizeFromTheHeader) {
  struct Row {
    WORD bits;
    DWORD used;
    ULONGLONG size;
  };
  for (const Row& r : {Row{1, 0, 2}, Row{4, 0, 16}, Row{8, 0, 256}, Row{8, 16, 16}, Row{4, 3, 3}, Row{24, 0, 1ull << 24},
                       Row{24, 5, 5}, Row{32, 0, 1ull << 32}}) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biBitCount = r.bits;
    h.biClrUsed = r.used;
    EXPECT_EQ(CDib::PaletteSizeOf(&h), r.size) << r.bits << " bits, " << r.used << " used";
  }
}

}  // namespace
