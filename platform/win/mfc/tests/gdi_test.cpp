// The class library's GDI wrappers: every object and context they hand out is counted while it
// lives, palettes included, and the contexts they take from the system go back to it.
#include <gtest/gtest.h>

#include "mfc/wnd.h"

namespace {

TEST(Gdi, PalettesAndStockBrushesAreCountedWhileHeld) {
  const long before = AfxGdiLiveCount();
  {
    struct {
      WORD version, count;
      PALETTEENTRY entries[3];
    } block = {0x300, 3, {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<const LOGPALETTE*>(&block)));
    EXPECT_EQ(palette.GetEntryCount(), 3);
    PALETTEENTRY back[3] = {};
    EXPECT_EQ(palette.GetPaletteEntries(0, 3, back), 3u);
    EXPECT_EQ(back[2].peGreen, 80);
    CBrush hollow;
    ASSERT_TRUE(hollow.CreateStockObject(HOLLOW_BRUSH));
    EXPECT_EQ(static_cast<HBRUSH>(hollow), static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH)));
    EXPECT_EQ(AfxGdiLiveCount(), before + 2);
  }
  EXPECT_EQ(AfxGdiLiveCount(), before);
  EXPECT_NE(::GetStockObject(HOLLOW_BRUSH), nullptr) << "the stock brush outlives its wrapper";
}

TEST(Gdi, WindowContextsGoBackToTheSystem) {
  HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
  const long before = AfxGdiLiveCount();
  {
    CClientDC dc(hwnd);
    EXPECT_NE(dc.m_hDC, nullptr);
    EXPECT_EQ(AfxGdiLiveCount(), before + 1);
  }
  ::InvalidateRect(hwnd, nullptr, FALSE);
  {
    CPaintDC dc(hwnd);
    EXPECT_NE(dc.m_hDC, nullptr);
    EXPECT_EQ(AfxGdiLiveCount(), before + 1);
  }
  EXPECT_EQ(AfxGdiLiveCount(), before);
  RECT update{};
  EXPECT_FALSE(::GetUpdateRect(hwnd, &update, FALSE)) << "the paint context validated the window";
  ::DestroyWindow(hwnd);
}

}  // namespace
