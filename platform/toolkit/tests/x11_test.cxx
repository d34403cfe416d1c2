// Windows on a real X server (Xvfb in the test runs): the server shows the buffer's pixels
// after a paint and after an Expose; the close box's message reaches Close; the size
// hints, title, icon, transient, minimized and full-screen properties; a message box and a dialog with
// an edit field answered by key events sent through the server; a fade the server shows step
// by step and then exactly; the folder chooser walked by keys; screenshots saved as PNG.
// Without a display every case says it is skipped.
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fader.hxx>
#include <vcl/fixed.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/virdev.hxx>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "fixture.hxx"
#include "xserver.hxx"

namespace {

// The program's icons, as the installer exports them: 4 and 2 pixels square here.
const char* const kIconLarge[] = {"4 4 2 1", ". c None", "r c #FF0000", ".rr.", "rrrr", "rrrr", ".rr."};
const char* const kIconSmall[] = {"2 2 1 1", "r c #FF0000", "rr", "rr"};

}  // namespace

extern "C" __attribute__((visibility("default"))) void vcl_customIcon1(char*** a, char*** b, char*** c, char*** d) {
  *a = const_cast<char**>(kIconLarge);
  *b = const_cast<char**>(kIconSmall);
  *c = nullptr;
  *d = nullptr;
}

namespace {

using Clock = std::chrono::steady_clock;
using vcl::test::ScreenshotPath;
using vcl::test::Server;

class OnX11 : public ToolkitTest {
 protected:
  static void SetUpTestSuite() { onDisplay_ = Application::InitVCL(); }
  void SetUp() override {
    if (!onDisplay_) GTEST_SKIP() << "no X display can be opened";
    ToolkitTest::SetUp();
    ASSERT_TRUE(server_.get());
  }
  void TearDown() override {
    SetDialogResponder({});
    if (onDisplay_) ToolkitTest::TearDown();
  }
  // What the server shows of `window` once `shows` holds for it, or at most 30 s later: the
  // toolkit maps and paints on its own connection, when its loop gets to it.
  Bitmap PixelsOnceShown(XWindow window, const Size& size, const std::function<bool(const Bitmap&)>& shows) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    Bitmap shot;
    while (!(server_.Viewable(window) && shows(shot = server_.Pixels(window, size))) && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return shot;
  }
  // Runs the loop until `done` holds, for at most ten seconds (a loaded machine is slow).
  static bool Until(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      Application::Reschedule();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool onDisplay_;
  Server server_;
};

bool OnX11::onDisplay_ = false;

// A work window with a painted picture: bands of colour and a line of text.
struct Picture : WorkWindow {
  int closes = 0;
  bool mayClose = false;
  Picture() : WorkWindow(nullptr, WB_MOVEABLE | WB_CLOSEABLE) {}
  void Paint(const Rectangle&) override {
    SetLineColor();
    SetFillColor(COL_BLUE);
    DrawRect(Rectangle(Point(0, 0), Size(60, 100)));
    SetFillColor(Color(0x594FBF));
    DrawRect(Rectangle(Point(60, 0), Size(60, 50)));
    Font font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight));
    font.SetColor(COL_BLACK);
    SetFont(font);
    DrawText(Point(70, 60), U(u"安装 Setup"));
  }
  bool Close() override {
    ++closes;
    return mayClose && WorkWindow::Close();
  }
};

TEST_F(OnX11, TheServerShowsTheBufferAfterPaintAndAfterExpose) {
  Picture window;
  window.SetPosSizePixel(Point(400, 300), Size(200, 100));
  window.Show();
  const XWindow x = XWindow(vcl::test::NativeWindow(window));
  ASSERT_NE(x, 0u);
  Application::Reschedule();
  const Bitmap buffer = vcl::test::Snapshot(window);
  ASSERT_TRUE(Until([&] { return server_.Pixels(x, Size(200, 100)) == buffer; }));

  // Another program draws over it and the server asks for the area again.
  GC gc = XCreateGC(server_.get(), x, 0, nullptr);
  XSetForeground(server_.get(), gc, 0x00FF00);
  XFillRectangle(server_.get(), x, gc, 0, 0, 200, 100);
  XFreeGC(server_.get(), gc);
  ASSERT_NE(server_.Pixels(x, Size(200, 100)), buffer);
  XClearArea(server_.get(), x, 0, 0, 200, 100, True);
  XFlush(server_.get());
  EXPECT_TRUE(Until([&] { return server_.Pixels(x, Size(200, 100)) == buffer; })) << "Expose pushes the buffer again";

  // A repaint reaches the server as well.
  window.Invalidate(Rectangle(Point(0, 0), Size(20, 20)));
  Application::Reschedule();
  EXPECT_EQ(server_.Pixels(x, Size(200, 100)), vcl::test::Snapshot(window));
}

TEST_F(OnX11, TheCloseBoxMessageReachesClose) {
  Picture window;
  window.SetPosSizePixel(Point(400, 300), Size(100, 50));
  window.Show();
  const XWindow x = XWindow(vcl::test::NativeWindow(window));
  ASSERT_TRUE(Until([&] { return server_.Viewable(x); }));
  // No window manager here: we send what one would on a click of the close box.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x;
  event.xclient.message_type = XInternAtom(server_.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(server_.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(server_.get(), x, False, NoEventMask, &event);
  XFlush(server_.get());
  ASSERT_TRUE(Until([&] { return window.closes == 1; }));
  EXPECT_TRUE(window.IsVisible()) << "its Close kept it";
  window.mayClose = true;
  XSendEvent(server_.get(), x, False, NoEventMask, &event);
  XFlush(server_.get());
  ASSERT_TRUE(Until([&] { return window.closes == 2; }));
  EXPECT_FALSE(window.IsVisible());
}

TEST_F(OnX11, SizeHintsTitleIconTransientAndMinimized) {
  Picture window;
  window.SetPosSizePixel(Point(400, 300), Size(567, 347));
  window.SetText(U(u"Tollaby 安装程序"));
  window.Show();
  ModelessDialog dialog(&window);
  dialog.SetOutputSizePixel(Size(100, 40));
  dialog.Show();
  const XWindow x = XWindow(vcl::test::NativeWindow(window)), d = XWindow(vcl::test::NativeWindow(dialog));
  // Once the server has mapped both, it has everything the toolkit sent before the maps.
  ASSERT_TRUE(Until([&] { return server_.Viewable(x) && server_.Viewable(d); }));

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(server_.get(), x, &hints, &supplied));
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize)) << "a window without WB_SIZEABLE has a fixed size";
  EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(567, 347));
  EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height), std::make_pair(567, 347));

  EXPECT_EQ(server_.Title(x), "Tollaby 安装程序");

  // Width, height and ARGB pixels of each picture, the transparent corners clear.
  const std::vector<unsigned long> icon = server_.Property(x, "_NET_WM_ICON", XA_CARDINAL);
  ASSERT_EQ(icon.size(), 2 + 16 + 2 + 4u);
  EXPECT_EQ(icon[0], 4u);
  EXPECT_EQ(icon[1], 4u);
  EXPECT_EQ(icon[2], 0u) << "the corner is transparent";
  EXPECT_EQ(icon[3], 0xFFFF0000u);
  EXPECT_EQ(icon[18], 2u);

  XWindow owner = 0;
  ASSERT_TRUE(XGetTransientForHint(server_.get(), d, &owner));
  EXPECT_EQ(owner, x);

  // The window manager marks the window iconic.
  EXPECT_FALSE(window.IsMinimized());
  const Atom state = XInternAtom(server_.get(), "WM_STATE", False);
  long iconic[2] = {IconicState, 0};
  XChangeProperty(server_.get(), x, state, state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(iconic), 2);
  XFlush(server_.get());
  EXPECT_TRUE(Until([&] { return window.IsMinimized(); }));
  long normal[2] = {NormalState, 0};
  XChangeProperty(server_.get(), x, state, state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(normal), 2);
  XFlush(server_.get());
  EXPECT_TRUE(Until([&] { return !window.IsMinimized(); }));
}

// Without a window manager only the request shows: the state property, and the size stays.
TEST_F(OnX11, FullScreenModeIsAskedOfTheWindowManager) {
  Picture window;
  window.SetPosSizePixel(Point(400, 300), Size(120, 80));
  window.Show();
  const XWindow x = XWindow(vcl::test::NativeWindow(window));
  const Atom fullScreen = XInternAtom(server_.get(), "_NET_WM_STATE_FULLSCREEN", False);
  // The toolkit's requests travel on its own connection: the server may read ours first.
  window.ShowFullScreenMode(true);
  EXPECT_TRUE(window.IsFullScreenMode());
  EXPECT_TRUE(Until([&] { return server_.Property(x, "_NET_WM_STATE", XA_ATOM) == std::vector<unsigned long>{fullScreen}; }))
      << "no full-screen state";
  EXPECT_EQ(window.GetSizePixel(), Size(120, 80));
  window.ShowFullScreenMode(false);
  EXPECT_TRUE(Until([&] { return server_.Property(x, "_NET_WM_STATE", XA_ATOM).empty(); })) << "the state stays";
}

TEST_F(OnX11, AModalDialogAnsweredByKeysFromTheServer) {
  Picture owner;
  owner.SetPosSizePixel(Point(400, 300), Size(300, 200));
  owner.Show();
  ModalDialog dialog(&owner);
  dialog.SetText(A("Administrator"));
  dialog.SetOutputSizePixel(Size(220, 90));
  FixedText label(&dialog);
  label.SetPosSizePixel(Point(10, 8), Size(200, 20));
  label.SetText(U(u"请输入管理员密码 Password:"));
  label.Show();
  Edit field(&dialog);
  field.SetPosSizePixel(Point(10, 30), Size(200, 22));
  field.SetStyle(field.GetStyle() | WB_PASSWORD);
  field.Show();
  OKButton ok(&dialog);
  ok.SetText(A("OK"));
  ok.SetPosSizePixel(Point(70, 60), Size(60, 24));
  ok.Show();
  CancelButton cancel(&dialog);
  cancel.SetText(A("Cancel"));
  cancel.SetPosSizePixel(Point(140, 60), Size(70, 24));
  cancel.Show();

  Bitmap shot;
  const Color face = dialog.GetSettings().GetStyleSettings().GetDialogColor();
  // Checked by its pixels: the dialog's colour in the margin, the default button's black
  // frame, the field's white, and no text of the password's own letters (only four echoes).
  const auto drawn = [&](const Bitmap& p) {
    return !p.IsEmpty() && p.GetPixel(2, 2) == face && p.GetPixel(70, 60) == COL_BLACK && p.GetPixel(200, 35) == COL_WHITE &&
           Inked(p, COL_BLACK, face);
  };
  SetDialogResponder([&](Dialog& d) {
    EXPECT_EQ(d.OutputToScreenPixel(Point()), Point(400 + 40, 300 + 55)) << "centred over its parent";
    EXPECT_EQ(d.GetPosPixel(), Point(40, 55)) << "in its parent's coordinates";
    const XWindow x = XWindow(vcl::test::NativeWindow(d));
    server_.Type(x, "pw 42");
    server_.SendKey(x, XK_BackSpace);
    // Before Return, while it waits: what the server shows of it.
    std::thread([&, x] {
      shot = PixelsOnceShown(x, Size(220, 90), drawn);
      server_.SendKey(x, XK_Return);
    }).detach();
  });
  EXPECT_EQ(dialog.Execute(), RET_OK);
  EXPECT_EQ(field.GetText(), A("pw 4"));
  ASSERT_FALSE(shot.IsEmpty());
  const std::string path = ScreenshotPath("toolkit-password-dialog.png");
  ASSERT_TRUE(vcl::test::WritePng(shot, path));
  const Bitmap saved = vcl::test::ReadPng(path);
  EXPECT_EQ(saved, shot);
  EXPECT_EQ(saved.GetPixel(2, 2), face);
  EXPECT_EQ(saved.GetPixel(70, 60), COL_BLACK);
  EXPECT_EQ(saved.GetPixel(200, 35), COL_WHITE);
  EXPECT_TRUE(Inked(saved, COL_BLACK, face));
}

TEST_F(OnX11, AMessageBoxIsADialogAnsweredByKeys) {
  Picture owner;
  owner.SetPosSizePixel(Point(400, 300), Size(300, 200));
  owner.Show();
  Bitmap shot;
  Size size;
  const Color face = owner.GetSettings().GetStyleSettings().GetDialogColor();
  SetDialogResponder([&](Dialog& d) {
    const XWindow x = XWindow(vcl::test::NativeWindow(d));
    size = d.GetOutputSizePixel();
    std::thread([&, x] {
      shot = PixelsOnceShown(x, size, [&](const Bitmap& p) { return !p.IsEmpty() && Inked(p, COL_BLACK, face); });
      server_.SendKey(x, XK_Tab);
      server_.SendKey(x, XK_Return);
    }).detach();
  });
  QuestionDialog query(&owner, WB_YES_NO | WB_DEF_YES, U(u"继续安装吗？ Go on?"));
  EXPECT_EQ(query.Execute(), RET_NO) << "Tab moved from Yes to No";
  ASSERT_FALSE(shot.IsEmpty());
  EXPECT_TRUE(vcl::test::WritePng(shot, ScreenshotPath("toolkit-message-box.png")));
  EXPECT_TRUE(Inked(shot, COL_BLACK, face));
}

TEST_F(OnX11, TheServerShowsAFadeStepByStepAndThenTheNewPicture) {
  WorkWindow window(nullptr, WB_MOVEABLE | WB_CLOSEABLE);
  window.SetPosSizePixel(Point(400, 300), Size(160, 100));
  window.SetBackground(COL_WHITE);
  Window pane(&window);
  pane.SetPosSizePixel(Point(20, 10), Size(120, 80));
  pane.SetBackground(Color(0xCC0000));
  pane.Show();
  window.Show();
  const XWindow x = XWindow(vcl::test::NativeWindow(window));
  ASSERT_TRUE(Until([&] { return server_.Viewable(x) && server_.Pixels(x, Size(160, 100)) == vcl::test::Snapshot(window); }));
  VirtualDevice picture;
  picture.SetBackground(Color(0x0033AA));
  picture.SetOutputSizePixel(Size(120, 80));

  // The slow wipe from the left takes two seconds; a look at the server once the new picture
  // has come in at the left edge.
  Bitmap halfway;
  std::thread look([&] {
    halfway = PixelsOnceShown(x, Size(160, 100), [](const Bitmap& p) { return !p.IsEmpty() && p.GetPixel(20 + 2, 50) == Color(0x0033AA); });
  });
  Fader fader(&pane);
  fader.SetEffect(FADER_WIPE_FROM_LEFT);
  fader.SetSpeed(FADER_SLOW);
  fader.SetNewVirtualDevice(&picture);
  fader.Fade();
  look.join();
  ASSERT_FALSE(halfway.IsEmpty());
  EXPECT_TRUE(vcl::test::WritePng(halfway, ScreenshotPath("toolkit-fade-step.png")));
  EXPECT_EQ(halfway.GetPixel(20 + 2, 50), Color(0x0033AA)) << "the new picture has come in from the left";
  EXPECT_EQ(halfway.GetPixel(20 + 117, 50), Color(0xCC0000)) << "the old one is still on the right";
  EXPECT_EQ(halfway.GetPixel(5, 5), COL_WHITE) << "nothing beside the pane";
  const Bitmap shown = server_.Pixels(x, Size(160, 100));
  EXPECT_EQ(shown, vcl::test::Snapshot(window)) << "the last step reached the server without a paint";
  for (long y = 10; y < 90; y += 7) {
    for (long xx = 20; xx < 140; xx += 7) ASSERT_EQ(shown.GetPixel(xx, y), Color(0x0033AA)) << xx << "," << y;
  }
}

TEST_F(OnX11, TheFolderChooserWalkedByKeysFromTheServer) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("toolkit-x11-chooser-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "first");
  fs::create_directories(root / "second");
  Picture owner;
  owner.SetPosSizePixel(Point(300, 200), Size(500, 400));
  owner.Show();
  PathDialog chooser(&owner, WB_DIALOGLOOK, true);
  chooser.SetPath(String::CreateFromAscii(root.string().c_str()));
  Bitmap shot;
  Size size;
  const StyleSettings& style = chooser.GetSettings().GetStyleSettings();
  const Color face = style.GetDialogColor(), highlight = style.GetHighlightColor(), highlightText = style.GetHighlightTextColor();
  // The chosen line is highlighted and holds its name in the highlight's text colour.
  const auto chosen = [&](const Bitmap& p) {
    bool highlighted = false;
    for (long y = 0; y < size.Height() && !highlighted; ++y) highlighted = p.GetPixel(size.Width() / 2, y) == highlight;
    return highlighted && Inked(p, highlightText, highlight);
  };
  SetDialogResponder([&](Dialog& d) {
    const XWindow x = XWindow(vcl::test::NativeWindow(d));
    size = d.GetOutputSizePixel();
    std::thread([&, x] {
      server_.SendKey(x, XK_Tab);   // into the list
      server_.SendKey(x, XK_Down);  // ".."
      server_.SendKey(x, XK_Down);  // "first"
      server_.SendKey(x, XK_Down);  // "second"
      shot = PixelsOnceShown(x, size, [&](const Bitmap& p) { return !p.IsEmpty() && p.GetPixel(2, 2) == face && chosen(p); });
      server_.SendKey(x, XK_Return);
    }).detach();
  });
  EXPECT_EQ(chooser.Execute(), RET_OK);
  EXPECT_EQ(chooser.GetPath(), String::CreateFromAscii((root / "second").string().c_str()));
  fs::remove_all(root);
  ASSERT_FALSE(shot.IsEmpty());
  EXPECT_TRUE(vcl::test::WritePng(shot, ScreenshotPath("toolkit-folder-chooser.png")));
  EXPECT_EQ(shot.GetPixel(2, 2), face);
  EXPECT_TRUE(chosen(shot));
}

}  // namespace
