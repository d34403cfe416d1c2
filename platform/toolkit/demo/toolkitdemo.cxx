// The toolkit's demo: a work window the size of the installer's, with a header strip, a
// label in Chinese and English, a picture, a progress bar and a playing animation, and over
// it a modal login dialog with a password field. It prints "ready" once both are on the
// display, so a script can take the screenshot, and ends by itself after a few seconds.
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/graph.hxx>
#include <vcl/prgsbar.hxx>
#include <vcl/svapp.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/timer.hxx>

#include <cstdio>

namespace {

String U(const char16_t* text) { return String(reinterpret_cast<const sal_Unicode*>(text)); }

// A header strip in the product's colour.
struct Header : Window {
  explicit Header(Window* parent) : Window(parent, WB_CLIPCHILDREN) { SetBackground(Color(0x594FBF)); }
  void Paint(const Rectangle&) override {
    Font font(String(), Size(0, 14));
    font.SetColor(COL_WHITE);
    font.SetWeight(WEIGHT_BOLD);
    SetFont(font);
    DrawText(Point(10, 3), U(u"Tollaby Office 1.1 安装程序"));
  }
};

// Sixteen frames of a block running along a bar, as an indeterminate progress shows.
Animation RunningBlock() {
  Animation animation;
  animation.screen = Size(165, 15);
  animation.loopCount = 0;
  for (int i = 0; i < 16; ++i) {
    AnimationFrame frame;
    frame.bitmap = Bitmap(Size(165, 15), COL_WHITE);
    for (long y = 2; y < 13; ++y) {
      for (long x = 0; x < 30; ++x) frame.bitmap.SetPixel((i * 9 + x) % 165, y, Color(0x594FBF));
    }
    frame.delayMs = 100;
    animation.frames.push_back(frame);
  }
  return animation;
}

// A round picture, drawn here rather than read from a file.
Image Badge() {
  Bitmap bitmap(Size(64, 64), COL_MAGENTA);
  for (long y = 0; y < 64; ++y) {
    for (long x = 0; x < 64; ++x) {
      const long d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      if (d < 900) bitmap.SetPixel(x, y, d < 400 ? Color(0x594FBF) : Color(0xCCCCFF));
    }
  }
  return Image(bitmap, COL_MAGENTA);
}

struct Ender : Timer {
  Dialog* dialog = nullptr;
  void Timeout() override {
    if (dialog) dialog->EndDialog(RET_CANCEL);
  }
};

}  // namespace

int main() {
  Application::GetSolarMutex().acquire();
  if (!Application::InitVCL()) {
    std::fprintf(stderr, "toolkit_demo: no X display\n");
    return 1;
  }
  WorkWindow main(nullptr, WB_APP | WB_MOVEABLE | WB_CLOSEABLE | WB_CLIPCHILDREN);
  main.SetText(U(u"Tollaby 安装程序"));
  main.SetPosSizePixel(Point(0, 0), Size(567, 347));
  Header header(&main);
  header.SetPosSizePixel(Point(0, 0), Size(567, 22));
  FixedImage badge(&main);
  badge.SetPosSizePixel(Point(40, 60), Size(100, 100));
  badge.SetImage(Badge());
  FixedText label(&main);
  label.SetPosSizePixel(Point(192, 50), Size(360, 50));
  label.SetText(U(u"正在复制文件，请稍候……\nCopying the files of the suite, please wait."));
  ProgressBar bar(&main);
  bar.SetPosSizePixel(Point(192, 110), Size(300, 19));
  bar.SetValue(40);
  FixedBitmap running(&main);
  running.SetPosSizePixel(Point(192, 150), Size(165, 15));
  for (Window* w : std::initializer_list<Window*>{&header, &badge, &label, &bar, &running, &main}) w->Show();
  Graphic animation(RunningBlock());
  animation.StartAnimation(&running, Point(0, 0));

  ModalDialog login(&main);
  login.SetText(U(u"登录 Log in"));
  login.SetPosSizePixel(Point(240, 180), Size(300, 150));
  FixedText userLabel(&login), passwordLabel(&login);
  Edit user(&login), password(&login);
  CheckBox remember(&login);
  OKButton ok(&login);
  CancelButton cancel(&login);
  userLabel.SetPosSizePixel(Point(12, 14), Size(80, 20));
  userLabel.SetText(U(u"用户名"));
  user.SetPosSizePixel(Point(100, 12), Size(188, 22));
  user.SetText(U(u"guest"));
  passwordLabel.SetPosSizePixel(Point(12, 44), Size(80, 20));
  passwordLabel.SetText(U(u"密码"));
  password.SetPosSizePixel(Point(100, 42), Size(188, 22));
  password.SetStyle(password.GetStyle() | WB_PASSWORD);
  password.SetText(U(u"secret"));
  remember.SetPosSizePixel(Point(12, 76), Size(276, 20));
  remember.SetText(U(u"记住密码 Remember the password"));
  remember.Check();
  ok.SetPosSizePixel(Point(118, 112), Size(80, 26));
  ok.SetText(U(u"确定"));
  cancel.SetPosSizePixel(Point(208, 112), Size(80, 26));
  cancel.SetText(U(u"取消"));
  for (Window* w : std::initializer_list<Window*>{&userLabel, &passwordLabel, &user, &password, &remember, &ok, &cancel}) w->Show();
  password.GrabFocus();

  Ender ender;
  ender.dialog = &login;
  ender.SetTimeout(4000);
  ender.Start();
  SetDialogResponder([](Dialog&) {
    vcl::test::Sync();
    std::printf("ready\n");
    std::fflush(stdout);
  });
  login.Execute();
  animation.StopAnimation();
  Application::DeInitVCL();
  return 0;
}
