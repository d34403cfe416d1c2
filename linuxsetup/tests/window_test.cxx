// The main window in-process, headless: the panes' layout at any width, the progress pane's
// marking table with its repeats, its force and its switch to the animation, the labels'
// formatting under desktop style changes, the head strip's pictures, the animation on a
// clock of the test's own, the built-in GIFs, the estimate, and the window's close box,
// full-screen switch and hide handler.
#include "windowfixture.hxx"

#include <setup/fileutil.hxx>
#include <setup/progressbar.hxx>

#include <pictures.hxx>
#include <posixtest.hxx>

#include <vcl/accel.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/optionalcomponent.hxx>
#include <vcl/testhooks.hxx>
#include <vos/mutex.hxx>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr Color kMarked(0x594FBF);
constexpr Color kGrey(0x666666);

bool Bold(const FixedTextDC& label) { return label.GetSettings().GetStyleSettings().GetLabelFont().GetWeight() == WEIGHT_BOLD; }
Color Ink(const FixedTextDC& label) { return label.GetSettings().GetStyleSettings().GetLabelTextColor(); }

// Whether `a` lies over `b`: later among the pane's children.
bool Over(const Window& a, const Window& b) {
  const Window& parent = *a.GetParent();
  sal_uInt16 ia = 0, ib = 0;
  for (sal_uInt16 i = 0; i < parent.GetChildCount(); ++i) {
    if (parent.GetChild(i) == &a) ia = i;
    if (parent.GetChild(i) == &b) ib = i;
  }
  return ia > ib;
}

Rectangle Place(const Window& w) { return Rectangle(w.GetPosPixel(), w.GetSizePixel()); }

using Panes = WithWindow;

// Header 22 pixels high across, the column 180 wide whatever the width, the progress pane
// the rest; in the pane the phases share one place, the item sits lower and further right.
TEST_F(Panes, LayoutAtAnyWidth) {
  EXPECT_EQ(window_->GetOutputSizePixel(), Size(567, 347));
  Left().StartProgress();
  const Size sizes[] = {{567, 347}, {800, 347}, {300, 200}, {567, 500}};
  for (const Size& size : sizes) {
    window_->SetOutputSizePixel(size);
    const long w = size.Width(), h = size.Height();
    EXPECT_EQ(Place(Head()), Rectangle(Point(0, 0), Size(w, 22))) << size;
    EXPECT_EQ(Place(*window_->GetContWin()), Rectangle(Point(0, 22), Size(180, h - 22))) << size;
    EXPECT_EQ(Place(Left()), Rectangle(Point(180, 22), Size(w - 180, h - 22))) << size;
    for (sal_uInt16 id : LeftWin::kLabelIds) {
      const FixedTextDC& label = Left().GetLabel(id);
      const Point at = id == LeftWin::kItemLabel ? Point(62, 165) : Point(12, 145);
      const long width = id == LeftWin::kItemLabel ? 300 : w - 180 - 12;
      EXPECT_EQ(label.GetPosPixel(), at) << id << " " << size;
      EXPECT_EQ(label.GetSizePixel().Width(), width) << id << " " << size;
      EXPECT_GT(label.GetSizePixel().Height(), 0) << id;
    }
    EXPECT_EQ(Place(*Left().GetProgressBar()), Rectangle(Point(12, 100), Size(300, 19))) << size;
  }
}

// Which labels a sub-mode marks for each action type; the other labels of its group are
// formatted unmarked, and the item label is always marked in grey.
TEST_F(Panes, MarkingTable) {
  const struct {
    SiInstallSubMode mode;
    SiActionType type;
    std::vector<sal_uInt16> marked, unmarked;
  } cases[] = {
      {1, ACT_MAKEFOLDER, {1002}, {1001, 1003, 1004, 1013}},
      {1, ACT_COPY, {1003}, {1001, 1002, 1004, 1013}},
      {1, ACT_UNPACK, {1003}, {1001, 1002, 1004, 1013}},
      {1, ACT_WRITECONFIG, {1004}, {1001, 1002, 1003, 1013}},
      {1, ACT_REGISTERCONFIG, {1004}, {1001, 1002, 1003, 1013}},
      {1, ACT_REGISTERUNO, {1013}, {1001, 1002, 1003, 1004}},
      {1, ACT_BUILDHELP, {1001}, {1002, 1003, 1004, 1013}},
      {1, ACT_CUSTOM, {1001}, {1002, 1003, 1004, 1013}},
      {5, ACT_COPY, {1001, 1003}, {1002, 1004, 1013}},
      {5, ACT_CUSTOM, {1001}, {1002, 1003, 1004, 1013}},
      {2, ACT_DELETE, {1007}, {1008, 1009}},
      {2, ACT_REMOVEFOLDER, {1008}, {1007, 1009}},
      {2, ACT_UNREGISTER, {1009}, {1007, 1008}},
      {2, ACT_COPY, {}, {1007, 1008, 1009}},
      {3, ACT_COPY, {1005}, {1013, 1004}},
      {3, ACT_DELETE, {1005}, {1013, 1004}},
      {3, ACT_REGISTERUNO, {1013}, {1005, 1004}},
      {3, ACT_MAKEFOLDER, {1004}, {1005, 1013}},
      {4, ACT_UNPACK, {1010}, {1011, 1013}},
      {4, ACT_REGISTERCONFIG, {1011}, {1010, 1013}},
      {4, ACT_REGISTERUNO, {1013}, {1010, 1011}},
      {0, ACT_COPY, {}, {}},
  };
  for (const auto& c : cases) {
    Left().ShowInstInfo(true, c.mode, nullptr, 0, 0);
    Left().SetActionType(c.type, true);
    const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.type);
    std::set<sal_uInt16> named(c.marked.begin(), c.marked.end());
    for (sal_uInt16 id : c.marked) {
      const FixedTextDC& label = Left().GetLabel(id);
      EXPECT_TRUE(label.IsVisible() && Bold(label) && label.IsEnabled()) << what << " " << id;
      EXPECT_EQ(Ink(label), kMarked) << what << " " << id;
    }
    for (sal_uInt16 id : c.unmarked) {
      const FixedTextDC& label = Left().GetLabel(id);
      EXPECT_FALSE(label.IsVisible() || Bold(label)) << what << " " << id;
      EXPECT_EQ(Ink(label), kGrey) << what << " " << id;
      named.insert(id);
    }
    for (sal_uInt16 id : LeftWin::kLabelIds) {
      if (id != LeftWin::kItemLabel && !named.count(id)) EXPECT_FALSE(Left().GetLabel(id).IsVisible()) << what << " " << id;
    }
    const FixedTextDC& item = Left().GetLabel(LeftWin::kItemLabel);
    EXPECT_TRUE(item.IsVisible() && Bold(item)) << what;
    EXPECT_EQ(Ink(item), kGrey) << what;
    // Two marked at one place: the one of the action lies over the general one.
    if (c.marked.size() == 2) EXPECT_TRUE(Over(Left().GetLabel(c.marked[1]), Left().GetLabel(c.marked[0]))) << what;
  }
}

// The per-file reports repeat their action and calls of procedures come between: neither
// changes the labels, unless the marking is forced.
TEST_F(Panes, RepeatsAndProcedureCallsChangeNothingUnlessForced) {
  Left().ShowInstInfo(true, 1, nullptr, 0, 0);
  Left().SetActionType(ACT_COPY, false);
  FixedTextDC& copy = Left().GetLabel(1003);
  copy.Hide();
  Left().SetActionType(ACT_COPY, false);
  EXPECT_FALSE(copy.IsVisible());
  Left().SetActionType(ACT_CALLPROCEDURE, false);
  EXPECT_FALSE(copy.IsVisible());
  EXPECT_EQ(Left().GetActionType(), ACT_COPY);
  Left().SetActionType(ACT_COPY, true);
  EXPECT_TRUE(copy.IsVisible());
}

// A phase marked after another of its group was shown shows over it, also when the other
// was made later: the components were registered (1013), then the configuration written.
TEST_F(Panes, TheMarkedPhaseShowsOverTheOthersAtItsPlace) {
  window_->Show();
  Left().ShowInstInfo(true, 1, nullptr, 0, 0);
  Left().SetActionType(ACT_REGISTERUNO, false);
  Left().SetActionType(ACT_REGISTERCONFIG, false);
  const FixedTextDC& config = Left().GetLabel(1004);
  ASSERT_TRUE(Left().GetLabel(1013).IsVisible());
  EXPECT_TRUE(Over(config, Left().GetLabel(1013)));
  Application::Reschedule();
  EXPECT_TRUE(Inked(vcl::test::Snapshot(config), kMarked, setup::CommonBackground())) << "the bold phase in the product's colour";
}

// The item label shows the latest of the items that came within 50 ms, from its timer.
TEST_F(Panes, TheItemLabelShowsTheLatestItem) {
  ManualClock clock;
  FixedTextDC& item = Left().GetLabel(LeftWin::kItemLabel);
  Left().SetItemText(A("program/a.dat"));
  Left().SetItemText(A("program/b.dat"));
  clock.Advance(49);
  EXPECT_TRUE(item.GetText().IsEmpty());
  clock.Advance(1);
  EXPECT_EQ(item.GetText(), A("program/b.dat"));
  Left().SetItemText(A("program/c.dat"));
  clock.Advance(50);
  EXPECT_EQ(item.GetText(), A("program/c.dat"));
}

// The first action of unknown length in a run replaces the bar by the animation for the
// rest of the run; the bar does not come back, and percentages go nowhere.
TEST_F(Panes, ActionsOfUnknownLengthSwitchToTheAnimation) {
  for (SiActionType type : {ACT_WRITECONFIG, ACT_BUILDHELP, ACT_REGISTERUNO}) {
    Left().ShowInstInfo(true, 1, nullptr, 0, 0);
    Left().StartProgress();
    Left().SetPercentage(30);
    Left().SetActionType(ACT_COPY, false);
    ASSERT_TRUE(Left().GetProgressBar());
    EXPECT_EQ(Left().GetProgressBar()->GetPercent(), 30);
    Left().SetActionType(type, false);
    EXPECT_FALSE(Left().GetProgressBar()) << type;
    EXPECT_FALSE(Left().IsProgressRunning());
    EXPECT_TRUE(Left().GetAnimator().IsRunning()) << type;
    Left().SetPercentage(60);
    EXPECT_EQ(Left().GetPercentage(), 30);
    Left().SetActionType(ACT_COPY, false);
    EXPECT_FALSE(Left().GetProgressBar());
    Left().StopProgress();
    EXPECT_FALSE(Left().GetAnimator().IsRunning());
    for (sal_uInt16 id : LeftWin::kLabelIds) EXPECT_FALSE(Left().GetLabel(id).IsVisible()) << id;
  }
  // An idle pane does not start the animation, even for such an action.
  Left().SetActionType(ACT_WRITECONFIG, true);
  EXPECT_FALSE(Left().GetAnimator().IsRunning());
}

// In high contrast the labels take the style's label colour; the unmarked ones are disabled.
TEST_F(Panes, HighContrastUsesTheStyleColourAndDisablesUnmarkedLabels) {
  ChangeStyle([](StyleSettings& style) {
    style.SetHighContrastMode(true);
    style.SetLabelTextColor(Color(0x00C000));
  });
  Left().ShowInstInfo(true, 1, nullptr, 0, 0);
  Left().SetActionType(ACT_MAKEFOLDER, false);
  Left().SetActionType(ACT_COPY, false);
  EXPECT_TRUE(Left().GetLabel(1003).IsEnabled());
  EXPECT_EQ(Ink(Left().GetLabel(1003)), Color(0x00C000));
  EXPECT_FALSE(Left().GetLabel(1002).IsEnabled());
  EXPECT_FALSE(Left().IsDark()) << "high contrast on a light background";
}

// A change of the desktop's style leaves each label the pane's font and colour; a dark
// dialog colour makes every pane dark, and the labels then take the style's label colour.
TEST_F(Panes, LabelsKeepTheirFormattingWhenTheDesktopStyleChanges) {
  Left().StartProgress();
  Left().ShowInstInfo(true, 1, nullptr, 0, 0);
  Left().SetActionType(ACT_COPY, false);
  auto changeStyle = [](const Color& dialog) {
    ChangeStyle([&](StyleSettings& style) {
      style.SetLabelTextColor(COL_RED);
      style.SetDialogColor(dialog);
    });
  };
  const FixedTextDC& copy = Left().GetLabel(1003);
  changeStyle(Color(0xF0F0F0));
  EXPECT_TRUE(copy.IsVisible() && Bold(copy));
  EXPECT_EQ(Ink(copy), kMarked);
  EXPECT_EQ(copy.GetControlBackground(), Color(0xF0F0F0));
  EXPECT_FALSE(Left().IsDark());
  changeStyle(Color(0x202020));
  EXPECT_TRUE(Left().IsDark() && Head().IsDark() && window_->GetContWin()->IsDark());
  EXPECT_EQ(Left().GetBackground(), Color(0x202020));
  EXPECT_TRUE(copy.IsVisible() && Bold(copy));
  EXPECT_EQ(Ink(copy), COL_RED);
  EXPECT_EQ(copy.GetControlBackground(), Color(0x202020));
}

class HeadPictures : public WithWindow {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    folder_ = posixtest::MakeScratch("headpictures");
    app_->pEnv->StartPath = folder_ + "/";
  }
  void TearDown() override {
    fs::remove_all(folder_);
    WithWindow::TearDown();
  }
  void Picture(const std::string& name, std::uint32_t colour, long width = 2, long height = 2) {
    Write(name, testpictures::Bmp(width, height, std::vector<std::uint32_t>(size_t(width * height), colour)));
  }
  void Write(const std::string& name, const testpictures::Bytes& bytes) {
    std::ofstream(folder_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string folder_;
};

// The product picture: the "_cjk" variant for a suite (the name in any case), the named one
// otherwise; without a readable picture the strip shows the name.
TEST_F(HeadPictures, ProductPictureOrName) {
  Picture("red.bmp", 0xFF0000);
  Picture("red_cjk.bmp", 0x0000FF);
  Picture("green.bmp", 0x00FF00);
  testpictures::Bytes broken = testpictures::Bmp(4, 4, std::vector<std::uint32_t>(16, 0xFF0000));
  broken.resize(broken.size() - 10);
  Write("broken.bmp", broken);
  const struct {
    const char* display;
    const char* file;
    bool textMode;
    std::uint32_t colour;
  } cases[] = {
      {"Tollaby Office 1.1", "red.bmp", false, 0xFF0000},
      {"Tollaby SUITE 1.1", "red.bmp", false, 0x0000FF},
      {"tollaby suite", "green.bmp", false, 0x00FF00},
      {"Tollaby Office 1.1", "missing.bmp", true, 0},
      {"Tollaby Office 1.1", "broken.bmp", true, 0},
  };
  for (const auto& c : cases) {
    app_->pEnv->DisplayName = c.display;
    Head().SetProductName(String());
    Head().SetProductBMP(ByteString(c.file));
    EXPECT_EQ(Head().IsTextMode(), c.textMode) << c.display << " " << c.file;
    if (c.textMode)
      EXPECT_EQ(Head().GetProductName(), setup::ToUnicode(c.display)) << c.file;
    else
      EXPECT_EQ(Head().GetProductImage().GetBitmap().GetPixel(0, 0), Color(c.colour)) << c.display << " " << c.file;
  }
}

TEST_F(HeadPictures, VendorWithItsHighContrastTwinAndLogo) {
  Picture("vendor.bmp", 0x112233);
  Picture("vendor_hc.bmp", 0xFFFFFF);
  Picture("lonely.bmp", 0x445566);
  Picture("logo.bmp", 0x778899);
  Head().SetVendorBMP(ByteString("vendor.bmp"));
  EXPECT_EQ(Head().GetVendorImage().GetBitmap().GetPixel(0, 0), Color(0x112233));
  EXPECT_EQ(Head().GetVendorImageHC().GetBitmap().GetPixel(0, 0), COL_WHITE);
  Head().SetVendorBMP(ByteString("lonely.bmp"));
  EXPECT_FALSE(Head().GetVendorImage().IsEmpty());
  EXPECT_TRUE(Head().GetVendorImageHC().IsEmpty());
  Head().SetVendorBMP(ByteString(""));
  Head().SetVendorBMP(ByteString("missing.bmp"));
  EXPECT_EQ(Head().GetVendorImage().GetBitmap().GetPixel(0, 0), Color(0x445566)) << "an empty or missing name changes nothing";
  Head().SetLogoBMP(ByteString("logo.bmp"));
  EXPECT_EQ(Head().GetLogoImage().GetBitmap().GetPixel(0, 0), Color(0x778899));
}

// Magenta within 5 on each channel is transparent, and not a step further.
TEST_F(HeadPictures, MaskBoundary) {
  const std::uint32_t pixels[] = {0xFF00FF, 0xFA00FF, 0xF900FF, 0xFF05FF, 0xFF06FF, 0xFF00FA, 0xFF00F9};
  const bool clear[] = {true, true, false, true, false, true, false};
  Write("mask.bmp", testpictures::Bmp(7, 1, std::vector<std::uint32_t>(std::begin(pixels), std::end(pixels))));
  Head().SetProductBMP(ByteString("mask.bmp"));
  const Image& image = Head().GetProductImage();
  ASSERT_TRUE(image.HasMask());
  for (long x = 0; x < 7; ++x) EXPECT_EQ(image.GetMask().GetPixel(x, 0) == COL_WHITE, clear[x]) << std::hex << pixels[x];
}

// What the strip draws fits its 22 pixels: the name in the product's colour, or the picture,
// made smaller when it is taller.
TEST_F(HeadPictures, TheStripShowsTheNameOrThePicture) {
  window_->Show();
  Head().SetProductName(A("Tollaby Office 1.1"));
  Head().Invalidate();
  window_->Update();
  EXPECT_LE(Head().GetNameFont().GetHeight(), 22);
  EXPECT_TRUE(Inked(vcl::test::Snapshot(Head()), kMarked, setup::CommonBackground()));
  Picture("tall.bmp", 0x00A000, 40, 44);
  Head().SetProductBMP(ByteString("tall.bmp"));
  window_->Update();
  const Bitmap strip = vcl::test::Snapshot(Head());
  EXPECT_EQ(strip.GetPixel(22, 0), Color(0x00A000));
  EXPECT_EQ(strip.GetPixel(22, 21), Color(0x00A000));
  EXPECT_EQ(strip.GetPixel(22 + 19, 10), Color(0x00A000)) << "as high as the strip, 20 pixels wide";
  EXPECT_EQ(strip.GetPixel(22 + 20, 10), setup::CommonBackground());
}

// The animation begins from its 5-ms timer; a second start changes nothing; a stop before
// the timer leaves nothing on screen; a new start plays again; the frame lies one pixel
// outside the animation, in the colours of its kind.
TEST_F(Panes, AnimatorOnTheTestsClock) {
  ManualClock clock;
  window_->Show();
  GifAnimator& animator = Left().GetAnimator();
  const Point at(12, 100);
  animator.SetPos(at);
  EXPECT_EQ(animator.GetFrameRect(), Rectangle(at, Size(165, 15)));
  auto frameLine = [&] {
    window_->Update();
    return vcl::test::Snapshot(Left()).GetPixel(at.X() - 1, at.Y() - 1);
  };

  animator.StartAnim(false);
  EXPECT_TRUE(animator.IsRunning());
  clock.Advance(4);
  EXPECT_FALSE(animator.IsPlaying());
  clock.Advance(1);
  ASSERT_TRUE(animator.IsPlaying());
  EXPECT_TRUE(animator.GetBitmapWindow().IsVisible());
  animator.StartAnim(true);
  EXPECT_FALSE(animator.IsHighContrast()) << "a second start keeps the first choice";
  EXPECT_EQ(frameLine(), Color(0xCCCCCC));
  EXPECT_EQ(vcl::test::Snapshot(animator.GetBitmapWindow()), AnimationFrame(false, 0));
  clock.Advance(100);
  EXPECT_EQ(vcl::test::Snapshot(animator.GetBitmapWindow()), AnimationFrame(false, 1));
  animator.StopAnim();
  EXPECT_FALSE(animator.IsPlaying() || animator.GetBitmapWindow().IsVisible());
  EXPECT_EQ(frameLine(), setup::CommonBackground());

  animator.StartAnim(true);
  animator.StopAnim();
  clock.Advance(10);
  EXPECT_FALSE(animator.IsPlaying() || animator.GetBitmapWindow().IsVisible());
  EXPECT_EQ(frameLine(), setup::CommonBackground());

  animator.StartAnim(true);
  clock.Advance(5);
  ASSERT_TRUE(animator.IsPlaying());
  EXPECT_EQ(frameLine(), COL_WHITE);
  const Bitmap shown = vcl::test::Snapshot(animator.GetBitmapWindow());
  for (long y = 0; y < 15; ++y)
    for (long x = 0; x < 165; ++x) ASSERT_TRUE(shown.GetPixel(x, y) == COL_BLACK || shown.GetPixel(x, y) == COL_WHITE) << x << "," << y;
}

// The two built-in GIFs as they are exported: GIF89a, 165 x 15, 16 frames of 10
// hundredths, repeating for ever, zero bytes after their end; 4 colours and full frames
// without disposal, or 2 colours, disposals 1 and 2, and two frames over a part.
TEST(ProgressAnimations, HaveTheirForm) {
  for (bool hc : {false, true}) {
    const unsigned char* bytes = hc ? pProgressAnimHC : pProgressAnim;
    ASSERT_EQ(std::memcmp(bytes, "GIF89a", 6), 0) << hc;
    size_t end = kProgressAnimSize;
    while (end > 0 && bytes[end - 1] == 0) --end;
    ASSERT_GT(end, 0u);
    EXPECT_EQ(bytes[end - 1], 0x3B) << "the trailer, then only zero bytes";
    struct Reader {
      const unsigned char* data;
      size_t at;
    } reader{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, [](GifFileType* g, GifByteType* out, int n) {
      auto* r = static_cast<Reader*>(g->UserData);
      const size_t count = std::min<size_t>(size_t(n), kProgressAnimSize - r->at);
      std::memcpy(out, r->data + r->at, count);
      r->at += count;
      return int(count);
    }, &error);
    ASSERT_TRUE(gif);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 165);
    EXPECT_EQ(gif->SHeight, 15);
    EXPECT_EQ(gif->ImageCount, 16);
    EXPECT_EQ(gif->SColorMap->ColorCount, hc ? 2 : 4);
    std::set<int> disposals;
    int partial = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control{};
      ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
      EXPECT_EQ(control.DelayTime, 10);
      disposals.insert(control.DisposalMode);
      const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
      if (desc.Width != 165 || desc.Height != 15) ++partial;
    }
    EXPECT_EQ(disposals, (hc ? std::set<int>{1, 2} : std::set<int>{0}));
    EXPECT_EQ(partial, hc ? 2 : 0);
    DGifCloseFile(gif, &error);
    Graphic graphic;
    ASSERT_TRUE(ImportGIF(bytes, kProgressAnimSize, graphic));
    EXPECT_EQ(graphic.GetAnimation().loopCount, 0u) << "NETSCAPE2.0 with 0: for ever";
  }
}

// The estimate follows the percentage every 500 ms; a remaining time is kept once two
// estimates agree within a tenth, and a new run starts without one.
TEST_F(Panes, EstimateIsMadeAndStartsAnewWithEachRun) {
  ManualClock clock;
  Left().StartProgress();
  EXPECT_EQ(Left().GetRemainingSeconds(), LeftWin::kNoEstimate);
  clock.Advance(9500);
  Left().SetPercentage(10);
  clock.Advance(500);  // 10 s for 10 %
  EXPECT_EQ(Left().GetEstimate(), 100);
  EXPECT_EQ(Left().GetRemainingSeconds(), LeftWin::kNoEstimate);
  Left().SetPercentage(12);
  clock.Advance(1000);  // 11 s for 12 %: 91 s in all, 80 to go
  EXPECT_EQ(Left().GetEstimate(), 91);
  EXPECT_EQ(Left().GetRemainingSeconds(), 80);
  Left().StopProgress();
  Left().StartProgress();
  EXPECT_EQ(Left().GetRemainingSeconds(), LeftWin::kNoEstimate);
}

// The close box asks the exit handler, which asks whether to abort the running agenda;
// a run from a response file keeps the window without asking.
TEST_F(Panes, CloseAsksTheExitHandler) {
  ScriptedBoxResponder boxes{RET_NO};
  SetBoxResponder(&boxes);
  app_->bAgendaRunning = true;
  EXPECT_FALSE(window_->Close());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(setup::FromUnicode(boxes.Shown()[0].message), "Do you really want to abort the installation?");
  EXPECT_TRUE(app_->bAgendaRunning) << "answered No";
  app_->pEnv->ResponsePath = "/tmp/answers.ini";
  EXPECT_FALSE(window_->Close());
  EXPECT_EQ(boxes.Shown().size(), 1u);
  SetBoxResponder(nullptr);
}

// The title names the product and the setup, a patch's setup in the patch's words; the
// window starts in its normal mode.
TEST_F(Panes, TitleNamesTheProductAndTheSetup) {
  app_->pWindow = window_.get();
  const struct {
    int32_t mode;
    const char* title;
  } cases[] = {{IM_LOCAL, "Tollaby Office 1.1 Setup"}, {IM_PATCH, "Tollaby Office 1.1 Patch Setup"}};
  for (const auto& c : cases) {
    window_->SetText(String());
    window_->ShowFullScreenMode(true);
    app_->pEnv->InstallMode = c.mode;
    app_->InitMainWindowTitle();
    EXPECT_EQ(window_->GetText(), A(c.title));
    EXPECT_FALSE(window_->IsFullScreenMode());
  }
  app_->pWindow = nullptr;
}

// The accelerator switches full-screen mode; the agenda's hide handler hides the window
// and shows it again with the focus.
TEST_F(Panes, FullScreenSwitchAndHideHandler) {
  app_->pWindow = window_.get();
  app_->SetAccelerators();
  EXPECT_EQ(app_->ExitHdl(app_->pAccel), 0);
  EXPECT_TRUE(window_->IsFullScreenMode());
  app_->ExitHdl(app_->pAccel);
  EXPECT_FALSE(window_->IsFullScreenMode());
  window_->Show();
  int token = 0;
  app_->WindowHideHdl(&token);
  EXPECT_FALSE(window_->IsVisible());
  app_->WindowHideHdl(nullptr);
  EXPECT_TRUE(window_->IsVisible() && window_->HasFocus());
  app_->pWindow = nullptr;
}

// Access support that fails keeps the window unless the user chose to quit; the window
// gets its panes and the fixed picture of the resources.
TEST_F(Panes, MainWindowAfterAccessSupport) {
  ToolkitSettings settings = Application::GetSettings();
  settings.EnableOptionalComponent(true);
  Application::SetSettings(settings);
  for (bool quit : {true, false}) {
    SetOptionalComponentStarter([quit](bool cancelChoice, bool& userQuit) {
      EXPECT_TRUE(cancelChoice);
      userQuit = quit;
      return false;
    });
    EXPECT_EQ(app_->CreateMainWindow(), !quit);
    ASSERT_EQ(app_->pWindow != nullptr, !quit);
  }
  SetOptionalComponentStarter({});
  EXPECT_TRUE(app_->pEnv->AccessibilityEnabled);
  ASSERT_TRUE(app_->pWindow->GetLeftWin());
  EXPECT_EQ(app_->pWindow->GetContWin()->GetFixedImage().GetSizePixel(), Size(130, 56));
}

// The user-interface font is the first of three files beside the program.
TEST(UIFont, FirstFileBesideTheProgram) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!setup::IsFile(font)) GTEST_SKIP() << "no DejaVu font to copy";
  vos::LockGuard solar(Application::GetSolarMutex());
  const std::string folder = posixtest::MakeScratch("uifont");
  WorkWindow window(nullptr);
  const String program = String::CreateFromAscii(("file://" + folder + "/setup").c_str());
  EXPECT_TRUE(setup::RegisterUIFont(window, program).IsEmpty());
  fs::copy_file(font, folder + "/vera.ttf");
  EXPECT_EQ(setup::RegisterUIFont(window, program), A("Bitstream Vera Sans"));
  fs::copy_file(font, folder + "/dazazurez.ttf");
  EXPECT_EQ(setup::RegisterUIFont(window, program), A("ZerIdozo"));
  fs::copy_file(font, folder + "/soui.ttf");
  EXPECT_EQ(setup::RegisterUIFont(window, program), A("Andale Sans UI"));
  fs::remove_all(folder);
}

}  // namespace
