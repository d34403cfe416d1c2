// Painting BMP pictures and their palettes with real GDI under Wine.
#include <gtest/gtest.h>

#include <string>

#include "dib.h"
#include "test_pictures.h"

using tbtest::kQuadrants;
using tbtest::TestPicture;

namespace {

COLORREF Colour(const tbtest::Rgb& c) { return RGB(c.r, c.g, c.b); }

// A 32-bit canvas of `width` x `height`, filled with a marker colour.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    HDC screen = ::GetDC(nullptr);
    // A new memory DC holds only a 1x1 monochrome bitmap, so nothing useful can be drawn until the
    // section below is selected into it. The screen DC serves as a model and can go at once.
    dc_ = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    // The negative height makes the rows top-down in memory. GetPixel and drawing count from the
    // top left either way.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes with it, so `bits` is neither kept nor
    // freed.
    bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    HBRUSH marker = ::CreateSolidBrush(kMarker);
    ::FillRect(dc_, &all, marker);
    ::DeleteObject(marker);
  }
  // The order matters: a bitmap still selected into a DC cannot be deleted, so the first one is
  // put back before the section and then the DC are destroyed.
  ~Canvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
  // Pixels still of this colour count as untouched by painting.
  static constexpr COLORREF kMarker = RGB(9, 8, 7);

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(DibPaint, EveryKindShowsItsQuadrantsTheRightWayUp) {
  const char* pictures[] = {"q24.bmp", "q24-topdown.bmp", "q32.bmp",     "q32-fields.bmp", "q16.bmp", "q16-fields.bmp",
                            "p8.bmp",  "p8-topdown.bmp",  "p8-16.bmp",   "p4.bmp"};
  for (const char* name : pictures) {
    SCOPED_TRACE(name);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromPath(TestPicture(name).c_str()));
    // The pictures are 8 x 6: the first canvas doubles them, the second leaves a one-pixel margin
    // around a picture painted at 1,1.
    Canvas stretched(16, 12), own(10, 8);
    dib.StretchTo(stretched.dc(), 0, 0, 16, 12);
    dib.PaintAt(own.dc(), 1, 1);
    for (int q = 0; q < 4; ++q) {
      // A point inside quadrant q of the doubled picture; halved and moved by the margin, it falls
      // in the same quadrant at own size. For q = 3 it is 11,8 stretched and 6,5 on the other
      // canvas, where the right half starts at x = 5 and the lower half at y = 4.
      const int x = (q % 2) * 8 + 3, y = (q / 2) * 6 + 2;
      EXPECT_EQ(stretched.At(x, y), Colour(kQuadrants[q])) << "quadrant " << q << ", stretched";
      EXPECT_EQ(own.At(1 + x / 2, 1 + y / 2), Colour(kQuadrants[q])) << "quadrant " << q << ", own size";
    }
    EXPECT_EQ(own.At(0, 0), Canvas::kMarker) << "nothing outside the picture";
    EXPECT_EQ(own.At(9, 7), Canvas::kMarker);
  }
  // Two colours: index 0 is red, index 1 the other entry.
  CDib two;
  ASSERT_TRUE(two.LoadFromPath(TestPicture("p1.bmp").c_str()));
  Canvas canvas(8, 6);
  two.PaintAt(canvas.dc(), 0, 0);
  EXPECT_EQ(canvas.At(1, 1), Colour(kQuadrants[0]));
  EXPECT_EQ(canvas.At(6, 1), Colour(kQuadrants[1]));
  EXPECT_EQ(canvas.At(6, 4), Colour(kQuadrants[1]));
}

TEST(DibPaint, PalettesHoldTheUsedColoursOfIndexedPicturesOnly) {
  struct Row {
    const char* name;
    int entries;  // 0: no palette
  };
  for (const Row& row : {Row{"p1.bmp", 2}, Row{"p4.bmp", 16}, Row{"p8.bmp", 256}, Row{"p8-16.bmp", 16}, Row{"q24.bmp", 0},
                         Row{"q16.bmp", 0}, Row{"q32-fields.bmp", 0}}) {
    SCOPED_TRACE(row.name);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromPath(TestPicture(row.name).c_str()));
    if (!row.entries) {
      EXPECT_EQ(dib.GetPalette(), nullptr);
      EXPECT_FALSE(dib.MakePalette());
      continue;
    }
    ASSERT_NE(dib.GetPalette(), nullptr);
    ASSERT_EQ(dib.GetPalette()->GetEntryCount(), row.entries);
    // Room for the largest count in the rows, 256.
    PALETTEENTRY entries[256];
    dib.GetPalette()->GetPaletteEntries(0, row.entries, entries);
    for (int i = 0; i < row.entries; ++i) {
      const RGBQUAD& c = dib.GetColorTable()[i];
      // RGBQUAD stores blue first and PALETTEENTRY red first, so the colours are compared by
      // component, not as raw bytes.
      EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), RGB(c.rgbRed, c.rgbGreen, c.rgbBlue)) << i;
      EXPECT_EQ(entries[i].peFlags, 0) << i;
    }
    EXPECT_TRUE(dib.MakePalette()) << "made anew";
  }
}

TEST(DibPaint, OnlyAPaletteChangesTheStretchModeAndItIsPutBack) {
  for (const char* name : {"q24.bmp", "p8.bmp"}) {
    SCOPED_TRACE(name);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromPath(TestPicture(name).c_str()));
    Canvas canvas(8, 6);
    ::SetStretchBltMode(canvas.dc(), HALFTONE);
    const HGDIOBJ before = ::GetCurrentObject(canvas.dc(), OBJ_PAL);
    dib.StretchTo(canvas.dc(), 0, 0, 8, 6);
    // The mode is read after the call: with a palette COLORONCOLOR stays set on the DC, without
    // one HALFTONE is left alone. Only the palette selection returns to what it was.
    EXPECT_EQ(::GetStretchBltMode(canvas.dc()), dib.GetPalette() ? COLORONCOLOR : HALFTONE);
    EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PAL), before);
  }
}

TEST(DibPaint, PaintRectCopiesASourceRectangleCountedFromTheBottomRow) {
  struct Row {
    RECT source;  // in picture coordinates, top row 0
    int quadrant;
  };
  for (const char* name : {"q24.bmp", "q24-topdown.bmp", "p8.bmp"}) {
    // Each source is one 4 x 3 quadrant. Counting rows from the wrong end would swap upper and
    // lower, so the first row would show quadrant 3 instead of 1.
    for (const Row& row : {Row{{4, 0, 8, 3}, 1}, Row{{0, 3, 4, 6}, 2}, Row{{4, 3, 8, 6}, 3}, Row{{0, 0, 4, 3}, 0}}) {
      SCOPED_TRACE(std::string(name) + " quadrant " + std::to_string(row.quadrant));
      CDib dib;
      ASSERT_TRUE(dib.LoadFromPath(TestPicture(name).c_str()));
      Canvas canvas(8, 6);
      // As large as each source, 4 x 3, so no scaling blurs the result. Right and bottom are
      // exclusive, which makes 6,4 the first pixel beyond the corner.
      const RECT destination{2, 1, 6, 4};
      EXPECT_GT(dib.PaintRect(canvas.dc(), destination, row.source), 0);
      for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 6; ++x) EXPECT_EQ(canvas.At(x, y), Colour(kQuadrants[row.quadrant])) << x << "," << y;
      EXPECT_EQ(canvas.At(1, 1), Canvas::kMarker);
      EXPECT_EQ(canvas.At(6, 4), Canvas::kMarker);
    }
  }
}

TEST(DibPaint, NothingLoadedPaintsNothing) {
  CDib dib;
  Canvas canvas(4, 4);
  dib.PaintAt(canvas.dc(), 0, 0);
  // Zero tells that nothing was painted; the marker check after it covers PaintAt as well.
  EXPECT_EQ(dib.PaintRect(canvas.dc(), RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}), 0);
  EXPECT_EQ(canvas.At(1, 1), Canvas::kMarker);
}

}  // namespace
