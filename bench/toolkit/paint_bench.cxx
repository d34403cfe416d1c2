// What a full repaint costs next to the push it ends with: a 640x480 work window draws its
// background, 24 lines of Chinese and Latin text and a dozen masked pictures into its
// buffer and pushes it with XPutImage; the baseline pushes a ready buffer of the same size
// with XPutImage on a window of its own. Both wait for the server (XSync). Rounds of each
// alternate, so both see the same machine; the medians and their ratio are printed.
#include <vcl/svapp.hxx>
#include <vcl/testhooks.hxx>
#include <vcl/window.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <vcl/xlib.hxx>

namespace {

constexpr long kWidth = 640, kHeight = 480;

struct Page : WorkWindow {
  Image picture;
  Page() : WorkWindow(nullptr, WB_MOVEABLE | WB_CLOSEABLE) {
    Bitmap bitmap(Size(48, 48));
    for (long y = 0; y < 48; ++y) {
      for (long x = 0; x < 48; ++x) bitmap.SetPixel(x, y, (x - 24) * (x - 24) + (y - 24) * (y - 24) < 400 ? Color(0x594FBF) : COL_MAGENTA);
    }
    picture = Image(bitmap, COL_MAGENTA);
    SetBackground(COL_WHITE);
  }
  void Paint(const Rectangle&) override {
    Font font(String::CreateFromAscii("WenQuanYi Zen Hei"), Size(0, 14));
    font.SetColor(COL_BLACK);
    SetFont(font);
    const String line(reinterpret_cast<const sal_Unicode*>(u"安装程序正在复制文件 Setup is copying the files of the suite 1.1"));
    for (long y = 0; y < 24; ++y) DrawText(Point(8, 8 + y * 19), line);
    for (long i = 0; i < 12; ++i) DrawImage(Point(560 - (i % 2) * 60, 8 + (i / 2) * 78), picture);
  }
};

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  Application::GetSolarMutex().acquire();
  if (!Application::InitVCL()) {
    std::printf("toolkit_paint_bench: no X display (run it under xvfb-run)\n");
    return 0;
  }
  Page page;
  page.SetPosSizePixel(Point(0, 0), Size(kWidth, kHeight));
  page.Show();
  Application::Reschedule();
  vcl::test::Sync();

  // The baseline: its own connection, window and ready buffer.
  Display* display = XOpenDisplay(nullptr);
  const int screen = DefaultScreen(display);
  XWindow bare = XCreateSimpleWindow(display, RootWindow(display, screen), kWidth, 0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(display, bare);
  GC gc = XCreateGC(display, bare, 0, nullptr);
  std::vector<std::uint32_t> ready(size_t(kWidth * kHeight), 0x00ECE9E4);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(ready.data()), kWidth, kHeight, 32, kWidth * 4);
  XSync(display, False);

  constexpr int kRounds = 15, kPerRound = 20;
  std::vector<double> repaint, push;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < kPerRound; ++i) {
      page.Invalidate();
      page.Update();
      vcl::test::Sync();
    }
    repaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kPerRound);
    start = Clock::now();
    for (int i = 0; i < kPerRound; ++i) {
      XPutImage(display, bare, gc, image, 0, 0, 0, 0, kWidth, kHeight);
      XSync(display, False);
      benchmark::ClobberMemory();
    }
    push.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kPerRound);
  }
  const double r = Median(repaint), p = Median(push);
  std::printf("640x480 full repaint and push: %8.0f us (median of %d rounds of %d)\n", r, kRounds, kPerRound);
  std::printf("640x480 bare XPutImage push:   %8.0f us\n", p);
  std::printf("ratio: %.2f (a full repaint should stay under 5 times the bare push)\n", r / p);

  image->data = nullptr;
  XDestroyImage(image);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return 0;
}
