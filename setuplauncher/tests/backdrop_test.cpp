// The backdrop dialog under Wine: its picture tiled, stretched and centred as the screen shows
// it, the colours it gives its controls, and its answers to the palette messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backdrop_dlg.h"
#include "running.h"
#include "test_pictures.h"
#include "test_resource.h"
#include "screen.h"
#include "wintest.h"

using tbtest::kQuadrants;
using tbtest::TestPicture;

namespace {

COLORREF Colour(const tbtest::Rgb& c) { return RGB(c.r, c.g, c.b); }
const COLORREF kRed = Colour(kQuadrants[0]), kGreen = Colour(kQuadrants[1]), kBlue = Colour(kQuadrants[2]),
               kYellow = Colour(kQuadrants[3]);

// A backdrop dialog of `width` x `height` pixels, its controls hidden unless asked for.
class BackdropHost : public CBackdropDialog {
 public:
  BackdropHost(std::string picture, int mode, int width, int height, bool controls = false)
      : CBackdropDialog(IDD_BACKDROP_TEST, nullptr),
        m_picture(std::move(picture)),
        m_mode(mode),
        m_width(width),
        m_height(height),
        m_controls(controls) {}

 protected:
  BOOL OnInitDialog() override {
    CBackdropDialog::OnInitDialog();
    if (!m_picture.empty()) SetBackground(m_picture.c_str(), m_mode);
    if (!m_controls) {
      for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::ShowWindow(child, SW_HIDE);
    }
    MoveWindow(100, 100, m_width, m_height);
    return TRUE;
  }

 private:
  std::string m_picture;
  int m_mode, m_width, m_height;
  bool m_controls;
};

using Host = tbtest::Running<BackdropHost>;

struct Probe {
  int x, y;
  COLORREF colour;
};

TEST(Backdrop, TileStretchAndCentreAsTheScreenShowsThem) {
  const COLORREF plain = ::GetSysColor(COLOR_BTNFACE);
  struct Row {
    const char* what;
    const char* picture;
    int mode, width, height;
    std::vector<Probe> probes;
  };
  const Row rows[] = {
      // Tiles of 8 x 6 from the corner, cut at the edges.
      {"tile", "q24.bmp", CBackdropDialog::kTile, 20, 15,
       {{1, 1, kRed}, {5, 1, kGreen}, {9, 1, kRed}, {13, 4, kYellow}, {17, 7, kRed}, {15, 14, kGreen}, {19, 14, kRed}, {2, 10, kBlue}}},
      {"tile, top-down", "q24-topdown.bmp", CBackdropDialog::kTile, 20, 15,
       {{1, 1, kRed}, {13, 4, kYellow}, {17, 7, kRed}, {2, 10, kBlue}}},
      {"tile, 8 bits", "p8.bmp", CBackdropDialog::kTile, 20, 15, {{1, 1, kRed}, {13, 4, kYellow}, {2, 10, kBlue}}},
      // Any other mode tiles too.
      {"mode 7", "q24.bmp", 7, 20, 15, {{9, 1, kRed}, {13, 4, kYellow}}},
      {"stretch", "q24.bmp", CBackdropDialog::kStretch, 32, 24,
       {{1, 1, kRed}, {30, 1, kGreen}, {1, 22, kBlue}, {30, 22, kYellow}, {15, 11, kRed}, {16, 12, kYellow}}},
      {"stretch, top-down", "q24-topdown.bmp", CBackdropDialog::kStretch, 32, 24, {{1, 1, kRed}, {30, 22, kYellow}}},
      {"stretch, 4 bits", "p4.bmp", CBackdropDialog::kStretch, 32, 24, {{1, 1, kRed}, {30, 22, kYellow}}},
      // At its own size in the middle, the rest erased as a plain dialog.
      {"centre", "q24.bmp", CBackdropDialog::kCentre, 20, 15,
       {{6, 4, kRed}, {13, 9, kYellow}, {2, 2, plain}, {18, 13, plain}}},
      // Larger than the window: placed above and left of it, its middle shows.
      {"centre, larger", "q24.bmp", CBackdropDialog::kCentre, 4, 4, {{0, 0, kRed}, {3, 0, kGreen}, {0, 3, kBlue}, {3, 3, kYellow}}},
      {"no picture", "", CBackdropDialog::kStretch, 20, 15, {{1, 1, plain}, {18, 13, plain}}},
      {"broken picture", "short-pixels.bmp", CBackdropDialog::kStretch, 20, 15, {{1, 1, plain}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string picture = row.picture[0] ? TestPicture(row.picture) : std::string();
    Host host([&] { return new BackdropHost(picture, row.mode, row.width, row.height); });
    ASSERT_TRUE(host.hwnd());
    host.Repaint();
    const wintest::Picture shot = wintest::CaptureWindow(host.hwnd());
    ASSERT_EQ(shot.width, row.width);
    for (const Probe& p : row.probes) EXPECT_EQ(shot.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  }
}

TEST(Backdrop, AnEmptyClientAreaIsErasedAtOnceWithNothingTiledOrStretched) {
  // Painted into a context that does not clip to the window, so anything drawn would show.
  for (int mode : {CBackdropDialog::kTile, CBackdropDialog::kStretch}) {
    Host host([&] { return new BackdropHost(TestPicture("q24.bmp"), mode, 0, 0); });
    ASSERT_TRUE(host.hwnd());
    RECT client;
    ::GetClientRect(host.hwnd(), &client);
    ASSERT_EQ(client.right, 0);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 4, 4);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    const RECT all{0, 0, 4, 4};
    HBRUSH marker = ::CreateSolidBrush(RGB(9, 8, 7));
    ::FillRect(dc, &all, marker);
    EXPECT_EQ(::SendMessageW(host.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE) << mode;
    ::SelectObject(dc, old);
    EXPECT_EQ(wintest::CaptureBitmap(canvas).Count(all, RGB(9, 8, 7)), 16) << mode;
    ::DeleteObject(marker);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
  }
}

TEST(Backdrop, ButtonsAndStaticsSeeThroughTheRestKeepTheirColours) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  struct Row {
    const char* what;
    int id;  // 0: the dialog itself
    UINT message;
    bool seeThrough;  // with a picture
  };
  const Row rows[] = {
      {"button", IDC_TEST_BUTTON, WM_CTLCOLORBTN, true},
      {"check box", IDC_TEST_CHECK, WM_CTLCOLORSTATIC, true},
      {"check box as button", IDC_TEST_CHECK, WM_CTLCOLORBTN, true},
      {"static", IDC_TEST_STATIC, WM_CTLCOLORSTATIC, true},
      {"track bar", IDC_TEST_TRACKBAR, WM_CTLCOLORSTATIC, false},
      {"edit", IDC_TEST_EDIT, WM_CTLCOLOREDIT, false},
      {"list", IDC_TEST_LIST, WM_CTLCOLORLISTBOX, false},
      {"dialog", 0, WM_CTLCOLORDLG, false},
  };
  for (const char* picture : {"q24.bmp", ""}) {
    Host host([&] {
      return new BackdropHost(picture[0] ? TestPicture(picture) : std::string(), CBackdropDialog::kStretch, 300, 200, true);
    });
    ASSERT_TRUE(host.hwnd());
    HDC dc = ::GetDC(host.hwnd());
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (picture[0] ? " on a picture" : " on a plain dialog"));
      HWND control = row.id ? host.Item(row.id) : host.hwnd();
      ASSERT_TRUE(control);
      const WPARAM w = reinterpret_cast<WPARAM>(dc);
      const LPARAM l = reinterpret_cast<LPARAM>(control);
      // The system's own colours for it, as any plain dialog gives them.
      ::SetBkMode(dc, OPAQUE);
      const LRESULT systems = ::DefWindowProcW(host.hwnd(), row.message, w, l);
      ::SetBkMode(dc, OPAQUE);
      const LRESULT brush = ::SendMessageW(host.hwnd(), row.message, w, l);
      if (row.seeThrough && picture[0]) {
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(HOLLOW_BRUSH));
        EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
      } else {
        EXPECT_EQ(brush, systems);
        EXPECT_EQ(::GetBkMode(dc), OPAQUE);
      }
    }
    ::ReleaseDC(host.hwnd(), dc);
  }
}

TEST(Backdrop, PaletteMessagesRealiseAnEightBitPictureAndLeaveOthersToTheSystem) {
  // 24 bits: no palette, so the system's answer, and nothing to repaint.
  {
    Host host([] { return new BackdropHost(TestPicture("q24.bmp"), CBackdropDialog::kStretch, 20, 15); });
    ASSERT_TRUE(host.hwnd());
    EXPECT_EQ(host.dialog()->GetPicture().GetPalette(), nullptr);
    host.Settle();
    EXPECT_EQ(::SendMessageW(host.hwnd(), WM_QUERYNEWPALETTE, 0, 0), ::DefWindowProcW(host.hwnd(), WM_QUERYNEWPALETTE, 0, 0));
    ::SendMessageW(host.hwnd(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(::GetDesktopWindow()), 0);
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(host.hwnd(), &update, FALSE));
  }
  // 8 bits: the palette holds the picture's colours, and each message realises it: a changed
  // colour repaints the whole window (a display of more than 256 colours changes none).
  Host host([] { return new BackdropHost(TestPicture("p8-16.bmp"), CBackdropDialog::kStretch, 20, 15); });
  ASSERT_TRUE(host.hwnd());
  const CDib& picture = host.dialog()->GetPicture();
  CDibPalette* palette = picture.GetPalette();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->GetEntryCount(), 16);
  PALETTEENTRY entries[16];
  palette->GetPaletteEntries(0, 16, entries);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(entries[i].peRed, picture.GetColorTable()[i].rgbRed) << i;
    EXPECT_EQ(entries[i].peBlue, picture.GetColorTable()[i].rgbBlue) << i;
  }
  host.Settle();
  HDC screen = ::GetDC(host.hwnd());
  HPALETTE old = ::SelectPalette(screen, *palette, FALSE);
  const bool changes = ::RealizePalette(screen) != 0;
  ::SelectPalette(screen, old, FALSE);
  ::ReleaseDC(host.hwnd(), screen);
  host.Settle();
  EXPECT_EQ(::SendMessageW(host.hwnd(), WM_QUERYNEWPALETTE, 0, 0), changes ? TRUE : FALSE);
  RECT update;
  EXPECT_EQ(::GetUpdateRect(host.hwnd(), &update, FALSE) != FALSE, changes);
}

}  // namespace
