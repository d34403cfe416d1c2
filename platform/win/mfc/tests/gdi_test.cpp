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

namespace {

// Paints the minimised form whatever its state, so the drawing can be seen on a window that
// has a client area.
class IconicPainter : public CWnd {
 public:
  HICON icon = nullptr;

 protected:
  void OnPaint() { PaintIconic(icon); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IconicPainter, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Gdi, TheIconOfAMinimisedWindowIsCentredInItsClientArea) {
  const int size = ::GetSystemMetrics(SM_CXICON);
  HDC screen = ::GetDC(nullptr);
  HBITMAP colour = ::CreateCompatibleBitmap(screen, size, size);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  const RECT all{0, 0, size, size};
  HGDIOBJ old = ::SelectObject(dc, colour);
  HBRUSH green = ::CreateSolidBrush(RGB(0, 160, 60));
  ::FillRect(dc, &all, green);
  ::SelectObject(dc, mask);
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::SelectObject(dc, old);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  IconicPainter painter;
  painter.icon = ::CreateIconIndirect(&info);
  ::DeleteObject(green);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);

  HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 2 * size, 2 * size, nullptr, nullptr,
                                nullptr, nullptr);
  painter.SubclassWindow(hwnd);
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC window = ::GetDC(hwnd);
  EXPECT_EQ(::GetPixel(window, size, size), RGB(0, 160, 60));
  EXPECT_EQ(::GetPixel(window, size / 2, size / 2), RGB(0, 160, 60)) << "the icon's top left corner";
  EXPECT_EQ(::GetPixel(window, 3 * size / 2 - 1, 3 * size / 2 - 1), RGB(0, 160, 60));
  EXPECT_NE(::GetPixel(window, size / 2 - 1, size / 2 - 1), RGB(0, 160, 60)) << "nothing outside it";
  EXPECT_NE(::GetPixel(window, 3 * size / 2, 3 * size / 2), RGB(0, 160, 60));
  ::ReleaseDC(hwnd, window);
  painter.UnsubclassWindow();
  ::DestroyWindow(hwnd);
  ::DestroyIcon(painter.icon);
}

}  // namespace
