// The main window on the X display (Xvfb in the test runs): its size hints, title and
// icons, and screenshots of the idle window, the bar at 40 %, the animation, a slide over
// the column and the insert-disk dialog, taken from the server, saved as PNG and checked by
// their pixels. Without a display every case says it is skipped.
#include "dialogs.hxx"
#include "harness.hxx"
#include "windowfixture.hxx"

#include <pictures.hxx>

#include <setup/progressbar.hxx>
#include <setup/script.hxx>

#include <vcl/testhooks.hxx>
#include <xserver.hxx>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

constexpr Color kInk(0x594FBF);

Bitmap Crop(const Bitmap& picture, const Rectangle& area) {
  Bitmap part(area.GetSize());
  for (long y = 0; y < area.GetHeight(); ++y)
    for (long x = 0; x < area.GetWidth(); ++x) part.SetPixel(x, y, picture.GetPixel(area.Left() + x, area.Top() + y));
  return part;
}

class OnScreen : public WithWindow {
 protected:
  static void SetUpTestSuite() { onDisplay_ = Application::InitVCL(); }
  static void TearDownTestSuite() { Application::DeInitVCL(); }
  void SetUp() override {
    if (!onDisplay_) GTEST_SKIP() << "no X display can be opened";
    WithWindow::SetUp();
    server_ = std::make_unique<vcl::test::Server>();
    ASSERT_TRUE(server_->get());
    app_->pWindow = window_.get();
    app_->InitMainWindowTitle();
    app_->SetHeadPictures();
    window_->SetPosPixel(Point(40, 30));
    window_->Show();
    x_ = XWindow(vcl::test::NativeWindow(*window_));
    ASSERT_TRUE(Until([&] { return server_->Viewable(x_); }));
  }
  void TearDown() override {
    if (app_) app_->pWindow = nullptr;
    server_.reset();
    if (onDisplay_) WithWindow::TearDown();
  }
  // Runs the loop until `done` holds, for at most ten seconds.
  static bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Application::Reschedule();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // What the server shows of the window once it shows what the window drew, saved as PNG.
  Bitmap Screenshot(const char* name) {
    Bitmap shot;
    EXPECT_TRUE(Until([&] {
      window_->Update();
      shot = server_->Pixels(x_, SetupWindow::kClientSize);
      return shot == vcl::test::Snapshot(*window_);
    })) << name;
    EXPECT_TRUE(vcl::test::WritePng(shot, vcl::test::ScreenshotPath(name)));
    return shot;
  }

  static bool onDisplay_;
  std::unique_ptr<vcl::test::Server> server_;
  XWindow x_ = 0;
};

bool OnScreen::onDisplay_ = false;

TEST_F(OnScreen, SizeHintsTitleAndIcons) {
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(server_->get(), x_, &hints, &supplied));
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
  EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(567, 347));
  EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height), std::make_pair(567, 347));
  EXPECT_EQ(server_->Title(x_), "Tollaby Office 1.1 Setup");
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(server_->get(), x_, &name));
  EXPECT_STREQ(name, "Tollaby Office 1.1 Setup");
  XFree(name);
  // The program's four pictures, largest first: width, height, then the pixels of each.
  const std::vector<unsigned long> icon = server_->Property(x_, "_NET_WM_ICON", XA_CARDINAL);
  size_t at = 0;
  for (unsigned long side : {48ul, 32ul, 24ul, 16ul}) {
    ASSERT_LT(at + 1, icon.size());
    EXPECT_EQ(icon[at], side);
    EXPECT_EQ(icon[at + 1], side);
    at += 2 + side * side;
  }
  EXPECT_EQ(at, icon.size());
}

// The idle window: the strip with the name in the product's colour, the column with its
// fixed picture at (25, 7) over the common background, the empty progress pane.
TEST_F(OnScreen, IdleWindow) {
  const Bitmap shot = Screenshot("setup-idle.png");
  const Color common = setup::CommonBackground();
  EXPECT_EQ(shot.GetPixel(2, 2), common);
  EXPECT_TRUE(Inked(Crop(shot, Rectangle(Point(0, 0), Size(567, 22))), kInk, common)) << "the name in the strip";
  EXPECT_EQ(shot.GetPixel(25 + 30, 22 + 7 + 20), kInk) << "the front square of the column's picture";
  EXPECT_EQ(shot.GetPixel(25 + 30, 22 + 7 + 27), COL_WHITE) << "its white stroke";
  EXPECT_EQ(shot.GetPixel(25, 22 + 7), common) << "the picture's clear corner";
  EXPECT_EQ(shot.GetPixel(179, 200), common);
  EXPECT_EQ(shot.GetPixel(400, 200), common);
}

// A copy at 40 %: the bar's frame, its fill up to 40 % of its inside, then its field.
TEST_F(OnScreen, BarAtFortyPercent) {
  Left().ShowInstInfo(true, PANE_INSTALL, nullptr, 0, 0);
  Left().StartProgress();
  Left().SetActionType(ACT_COPY, false);
  Left().GetLabel(LeftWin::kItemLabel).SetText(A("program/words.dat"));
  Left().SetPercentage(40);
  const Bitmap shot = Screenshot("setup-progress-40.png");
  const Point bar(180 + 12, 22 + 100);
  const long middle = bar.Y() + 9;
  EXPECT_EQ(shot.GetPixel(bar.X(), middle), kInk) << "frame";
  EXPECT_EQ(shot.GetPixel(bar.X() + 1, middle), kInk) << "fill";
  EXPECT_EQ(shot.GetPixel(bar.X() + 119, middle), kInk) << "the fill's last column: 298 * 40 %";
  EXPECT_EQ(shot.GetPixel(bar.X() + 120, middle), COL_WHITE) << "the field after it";
  EXPECT_EQ(shot.GetPixel(bar.X() + 299, middle), kInk) << "frame";
  EXPECT_TRUE(Inked(vcl::test::Snapshot(Left().GetLabel(1003)), kInk, setup::CommonBackground())) << "the copy phase, marked";
}

// Writing the configuration: the animation plays in the bar's place, framed one pixel
// outside in light grey, and shows a frame of the built-in GIF.
TEST_F(OnScreen, Animation) {
  Left().ShowInstInfo(true, PANE_INSTALL, nullptr, 0, 0);
  Left().StartProgress();
  Left().SetActionType(ACT_WRITECONFIG, false);
  ASSERT_TRUE(Until([&] { return Left().GetAnimator().IsPlaying(); }));
  // A frame with the train inside: the first frames have it still coming in.
  const Point at(180 + 12, 22 + 100);
  Bitmap shot;
  ASSERT_TRUE(Until([&] {
    shot = server_->Pixels(x_, SetupWindow::kClientSize);
    const Bitmap shown = Crop(shot, Rectangle(at, Size(165, 15)));
    for (size_t frame = 3; frame < 12; ++frame)
      if (shown == AnimationFrame(false, frame)) return true;
    return false;
  })) << "the display shows a frame of the animation";
  EXPECT_TRUE(vcl::test::WritePng(shot, vcl::test::ScreenshotPath("setup-animation.png")));
  EXPECT_EQ(shot.GetPixel(at.X() - 1, at.Y() - 1), Color(0xCCCCCC));
  EXPECT_EQ(shot.GetPixel(at.X() + 165, at.Y() + 15), Color(0xCCCCCC));
  EXPECT_TRUE(Inked(vcl::test::Snapshot(Left().GetLabel(1004)), kInk, setup::CommonBackground())) << "the configuration phase";
}

// A slide faded in over the column: its bitmap centred, magenta made transparent, its
// white text over it.
TEST_F(OnScreen, SlideOverTheColumn) {
  const std::string folder = harness::MakeScratch("screen-slide");
  constexpr long kW = 120, kH = 90;
  std::vector<std::uint32_t> pixels(kW * kH, 0x2E5EAA);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < 10; ++x) pixels[size_t(y * kW + x)] = 0xFF00FF;  // a transparent left band
  const testpictures::Bytes bmp = testpictures::Bmp(kW, kH, pixels);
  std::ofstream(folder + "/slide.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), long(bmp.size()));
  app_->pEnv->StartPath = folder;
  SiSlide slide;
  slide.Bitmap = "slide.bmp", slide.Text = "Welcome\\nto the suite for every day";
  slide.Fade = "FadeEffect_FADE_FROM_TOP", slide.Speed = "FAST";
  slide.Font = 12, slide.TextWidth = 100, slide.OffsetX = 14, slide.OffsetY = 8;
  vcl::test::SetFadeTimeScale(20);
  window_->GetContWin()->AnimSlide(&slide);
  vcl::test::SetFadeTimeScale(100);
  const Bitmap shot = Screenshot("setup-slide.png");
  const Point corner((180 - kW) / 2, 22 + (325 - kH) / 2);
  EXPECT_EQ(shot.GetPixel(corner.X() + kW - 2, corner.Y() + kH - 2), Color(0x2E5EAA)) << "the bitmap";
  EXPECT_EQ(shot.GetPixel(corner.X() + 3, corner.Y() + kH / 2), setup::CommonBackground()) << "its magenta band";
  EXPECT_EQ(shot.GetPixel(corner.X() - 1, corner.Y() - 1), setup::CommonBackground());
  const Bitmap text = Crop(shot, Rectangle(Point(corner.X() + 14, corner.Y() + 8), Size(100, 60)));
  EXPECT_TRUE(Inked(text, COL_WHITE, Color(0x2E5EAA))) << "the white text over the bitmap";
}

// The insert-disk dialog with its error part, as the display shows it, over the column.
TEST_F(OnScreen, InsertDiskDialog) {
  Bitmap shot, drawn;
  Point at;
  SetDialogResponder([&](Dialog& dialog) {
    const XWindow native = XWindow(vcl::test::NativeWindow(dialog));
    const Size size = dialog.GetOutputSizePixel();
    at = dialog.OutputToScreenPixel(Point());
    Until([&] {
      vcl::test::Sync();
      shot = server_->Pixels(native, size);
      drawn = vcl::test::Snapshot(dialog);
      return shot == drawn;
    });
    vcl::test::Key(dialog, KEY_ESCAPE);
  });
  SetupInsertDiskDialog dialog(window_->GetContWin(), Point(50, 50), ByteString("Tollaby Office 1.1"), ByteString("Tollaby Office 1.1"),
                               ByteString("/media/cdrom"));
  dialog.SetError();
  dialog.SetFileText(ByteString("/media/cdrom/program/words.dat"));
  EXPECT_EQ(dialog.Execute(), RET_CANCEL) << "Escape cancels";
  SetDialogResponder({});
  ASSERT_FALSE(shot.GetSizePixel().Width() == 0);
  EXPECT_TRUE(shot == drawn) << "the server shows what the dialog drew";
  EXPECT_TRUE(vcl::test::WritePng(shot, vcl::test::ScreenshotPath("setup-insert-disk.png")));
  const Point column = window_->GetContWin()->OutputToScreenPixel(Point());
  EXPECT_EQ(at.Y(), column.Y() + (325 - dialog.GetOutputSizePixel().Height()) / 2) << "centred over the column";
  const Color face = shot.GetPixel(2, shot.GetSizePixel().Height() / 2);
  // Ink where the error names the file and where each of the three buttons lies.
  const auto drawnIn = [&](const Window& control) {
    const Bitmap part = Crop(shot, Rectangle(control.GetPosPixel(), control.GetSizePixel()));
    long ink = 0;
    for (long y = 0; y < part.GetSizePixel().Height(); ++y)
      for (long x = 0; x < part.GetSizePixel().Width(); ++x) ink += part.GetPixel(x, y) != face;
    return ink;
  };
  EXPECT_GT(drawnIn(dialog.GetErrorText()), 50) << "the missing file is named";
  EXPECT_GT(drawnIn(dialog.GetOKButton()), 50);
  EXPECT_GT(drawnIn(dialog.GetCancelButton()), 50);
  EXPECT_GT(drawnIn(dialog.GetIgnoreButton()), 50);
}

}  // namespace
