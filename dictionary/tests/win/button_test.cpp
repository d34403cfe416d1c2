// The picture buttons and the bitmap object they paint through, on real GDI under Wine.
#include <gtest/gtest.h>

#include <vector>

#include "image_button.h"
#include "resource.h"
#include "screen.h"

namespace {

// A 24-bit bitmap of `w` x `h` from a pixel function, as the screen-compatible kind.
HBITMAP MakeBitmap(int w, int h, COLORREF (*pixel)(int x, int y)) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ::SetPixel(dc, x, y, pixel(x, y));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

using wintest::PixelOf;

TEST(DibImage, HeaderArithmetic) {
  struct Row {
    LONG w, h;
    WORD bits;
    DWORD used, size, colours, palette;
  };
  for (const Row& r : {Row{24, 17, 24, 0, 17 * 72, 0, 0}, Row{1, 1, 1, 0, 4, 2, 8}, Row{33, 2, 1, 0, 16, 2, 8},
                       Row{3, 3, 4, 0, 12, 16, 64}, Row{5, 2, 8, 0, 16, 256, 1024}, Row{5, 2, 8, 20, 16, 20, 80},
                       Row{3, 1, 16, 0, 8, 0, 12}, Row{3, 1, 32, 0, 12, 0, 12}}) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = r.w;
    h.biHeight = r.h;
    h.biBitCount = r.bits;
    h.biClrUsed = r.used;
    EXPECT_EQ(CDibImage::ImageSize(&h), r.size) << r.w << "x" << r.h << "@" << r.bits;
    EXPECT_EQ(CDibImage::ColorCount(&h), r.colours) << r.bits;
    EXPECT_EQ(CDibImage::PaletteBytes(&h), r.palette) << r.bits;
  }
  BITMAPINFOHEADER h{40, 2, 2, 1, 8};
  DWORD size = 0;
  BITMAPINFO* copy = CDibImage::AllocCopy(reinterpret_cast<BITMAPINFO*>(&h), 0, &size);
  EXPECT_EQ(size, 40u + 1024u);
  free(copy);
}

TEST(DibImage, CropRectangles) {
  HBITMAP source = MakeBitmap(10, 8, [](int x, int y) { return RGB(x * 20, y * 20, 7); });
  CDibImage image;
  ASSERT_TRUE(image.CreateFromBitmap(source));
  EXPECT_EQ(image.GetWidth(), 10);
  EXPECT_EQ(image.GetHeight(), 8);
  struct Row {
    RECT in;
    bool whole;
    int w, h;
    int x0, y0;  // source pixel at the crop's origin
  };
  for (const Row& r : {Row{{2, 3, 6, 7}, false, 4, 4, 2, 3}, Row{{-3, -2, 4, 3}, false, 7, 5, 0, 0},
                       Row{{5, 4, 20, 20}, false, 5, 4, 5, 4}, Row{{}, true, 10, 8, 0, 0}}) {
    CDibImage crop;
    ASSERT_TRUE(crop.CropFrom(image, r.whole ? nullptr : &r.in));
    EXPECT_EQ(crop.GetWidth(), r.w);
    EXPECT_EQ(crop.GetHeight(), r.h);
    EXPECT_EQ(crop.GetInfo()->bmiHeader.biWidth, r.w);
    EXPECT_EQ(PixelOf(static_cast<HBITMAP>(crop.GetSafeHandle()), 0, 0), RGB(r.x0 * 20, r.y0 * 20, 7));
  }
  CDibImage invalid;
  EXPECT_FALSE(CDibImage().CropFrom(invalid, nullptr));
  EXPECT_EQ(invalid.GetWidth(), 0);
  EXPECT_FALSE(invalid.Fill(RGB(1, 2, 3), nullptr));
  // CropFromBitmap leaves the caller's bitmap alive.
  CDibImage fromBitmap;
  HBITMAP other = MakeBitmap(3, 3, [](int, int) { return RGB(9, 9, 9); });
  ASSERT_TRUE(fromBitmap.CropFromBitmap(other, nullptr));
  BITMAP bm;
  EXPECT_EQ(::GetObjectW(other, sizeof bm, &bm), static_cast<int>(sizeof bm));
  ::DeleteObject(other);
}

TEST(DibImage, BlackTakesTheFaceColourNearBlackStays) {
  HBITMAP source = MakeBitmap(4, 2, [](int x, int y) {
    return x == 0 ? RGB(0, 0, 0) : (x == 1 ? RGB(1, 1, 1) : (y ? RGB(200, 10, 10) : RGB(10, 200, 10)));
  });
  CDibImage image;
  ASSERT_TRUE(image.CropFromBitmap(source, nullptr));
  const COLORREF face = RGB(192, 180, 160);
  ASSERT_TRUE(image.FillTransparent(RGB(0, 0, 0), face, nullptr));
  HBITMAP result = static_cast<HBITMAP>(image.GetSafeHandle());
  EXPECT_EQ(PixelOf(result, 0, 0), face);
  EXPECT_EQ(PixelOf(result, 0, 1), face);
  EXPECT_EQ(PixelOf(result, 1, 0), RGB(1, 1, 1));
  EXPECT_EQ(PixelOf(result, 2, 0), RGB(10, 200, 10));
  EXPECT_EQ(PixelOf(result, 3, 1), RGB(200, 10, 10));
  ::DeleteObject(source);
}

TEST(DibImage, DrawTransparentWithAndWithoutInvert) {
  HBITMAP source = MakeBitmap(2, 1, [](int x, int) { return x == 0 ? RGB(255, 0, 255) : RGB(10, 20, 30); });
  CDibImage image;
  ASSERT_TRUE(image.CropFromBitmap(source, nullptr));
  for (BOOL invert : {FALSE, TRUE}) {
    CDibImage target;
    HBITMAP background = MakeBitmap(2, 1, [](int, int) { return RGB(100, 100, 100); });
    ASSERT_TRUE(target.CreateFromBitmap(background));
    ASSERT_TRUE(target.OverlayTransparent(image, RGB(255, 0, 255), nullptr, nullptr, invert));
    HBITMAP t = static_cast<HBITMAP>(target.GetSafeHandle());
    if (!invert) {
      EXPECT_EQ(PixelOf(t, 0, 0), RGB(100, 100, 100)) << "key pixel leaves the target";
      EXPECT_EQ(PixelOf(t, 1, 0), RGB(10, 20, 30));
    } else {
      EXPECT_EQ(PixelOf(t, 0, 0), RGB(255, 0, 255)) << "inverted: the key shows, the rest keeps the target";
      EXPECT_EQ(PixelOf(t, 1, 0), RGB(100, 100, 100));
    }
  }
  ::DeleteObject(source);
}

// A parent window holding one picture button.
class ButtonHost {
 public:
  explicit ButtonHost(bool bitmaps = true, bool hover = true) {
    parent_ = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    host_.SubclassWindow(parent_);
    HWND b = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 24, 17, parent_,
                               reinterpret_cast<HMENU>(IDC_TRANSLATE), nullptr, nullptr);
    button.SubclassWindow(b);
    if (bitmaps) button.SetBitmaps(IDB_TRANSLATE_NORMAL, IDB_TRANSLATE_PRESSED, hover ? IDB_TRANSLATE_HOVER : 0);
  }
  ~ButtonHost() { ::DestroyWindow(parent_); }
  // The button drawn as its parent would have it drawn, in the given state.
  COLORREF Probe(bool selected, int x = 12, int y = 9) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 24, 17);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    RECT all{0, 0, 24, 17};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &all, white);
    ::DeleteObject(white);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc;
    item.rcItem = all;
    item.itemState = selected ? ODS_SELECTED : 0;
    ::SendMessageW(parent_, WM_DRAWITEM, IDC_TRANSLATE, reinterpret_cast<LPARAM>(&item));
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return c;
  }
  HWND parent_;
  CWnd host_;
  CImageButton button;
};

// Colours the picture generator gives the glyph per state (the pixel probed is on its stroke).
const COLORREF kNormal = RGB(40, 90, 200), kPressed = RGB(200, 40, 40), kHover = RGB(40, 170, 60);

TEST(ImageButton, PicturesByStateAndTheFaceColour) {
  ButtonHost host;
  EXPECT_EQ(host.button.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(host.Probe(false), kNormal);
  EXPECT_EQ(host.Probe(true), kPressed);
  EXPECT_EQ(host.Probe(false, 0, 0), ::GetSysColor(COLOR_BTNFACE)) << "black shows the button face";
  EXPECT_EQ(host.Probe(false, 22, 15), RGB(1, 1, 1)) << "near-black stays";
  // Hovering: the pointer comes in while the window is active.
  ::SetForegroundWindow(host.parent_);
  ::SetActiveWindow(host.parent_);
  ::SendMessageW(host.button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.button.IsHovering());
  EXPECT_EQ(::GetCapture(), host.button.m_hWnd);
  EXPECT_EQ(host.Probe(false), kHover);
  EXPECT_EQ(host.Probe(true), kPressed);
  // Leaving: the point is converted to the screen and found outside.
  ::SendMessageW(host.button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500));
  EXPECT_FALSE(host.button.IsHovering());
  EXPECT_NE(::GetCapture(), host.button.m_hWnd);
  EXPECT_EQ(host.Probe(false), kNormal);
}

TEST(ImageButton, WithoutHoverOrAnyPicture) {
  {
    ButtonHost host(true, false);
    ::SetForegroundWindow(host.parent_);
    ::SendMessageW(host.button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(host.Probe(false), kNormal);
  }
  {
    ButtonHost host(false);
    EXPECT_EQ(host.Probe(false), RGB(255, 255, 255)) << "paints nothing";
  }
}

TEST(ImageButton, CursorAndDoubleClicks) {
  ButtonHost host;
  EXPECT_EQ(host.button.SetCursorId(IDC_HAND_CURSOR), 1);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(host.button.GetCursor(), &info));
  EXPECT_EQ(info.xHotspot, 5u);
  EXPECT_EQ(info.yHotspot, 1u);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  EXPECT_EQ(::SendMessageW(host.button.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.button.m_hWnd),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(host.button.SetCursorId(-1), 1);
  EXPECT_EQ(host.button.GetCursor(), nullptr);
  EXPECT_EQ(host.button.SetCursorId(9999), 0);

  // Count the clicks the parent hears of: a double click is a second press.
  static int clicks;
  clicks = 0;
  struct Counter : CWnd {
    BOOL OnWndMsg(UINT m, WPARAM w, LPARAM l, LRESULT* r) override {
      if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) ++clicks;
      return CWnd::OnWndMsg(m, w, l, r);
    }
  };
  Counter counter;
  host.host_.UnsubclassWindow();
  counter.SubclassWindow(host.parent_);
  HWND b = host.button.m_hWnd;
  ::SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(clicks, 2);
  counter.UnsubclassWindow();
}

TEST(ImageButton, DraggingOffKeepsTheCapture) {
  ButtonHost host;
  HWND b = host.button.m_hWnd;
  ::SetForegroundWindow(host.parent_);
  ::SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 500));
  EXPECT_EQ(::GetCapture(), b);
  ::SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
  ::ReleaseCapture();
}

TEST(ImageButton, PaintingLeaksNoGdiObjects) {
  ButtonHost host;
  host.Probe(false);
  const long before = AfxGdiLiveCount();
  for (int i = 0; i < 1000; ++i) host.Probe(i % 2 == 0);
  EXPECT_EQ(AfxGdiLiveCount(), before);
}

}  // namespace
