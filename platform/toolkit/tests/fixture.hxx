// What the toolkit's window tests share: the solar mutex held as the main thread holds it,
// one pinned font (the distribution's CJK font, with Latin letters too) so metrics stay the
// same, and a clean main loop.
#pragma once

#include <gtest/gtest.h>

#include <vcl/bitmap.hxx>
#include <vcl/settings.hxx>
#include <vcl/svapp.hxx>
#include <vcl/timer.hxx>

inline String U(const char16_t* text) { return String(reinterpret_cast<const sal_Unicode*>(text)); }
inline String A(const char* ascii) { return String::CreateFromAscii(ascii); }

inline constexpr long kFontHeight = 16;

// Whether some pixel of `picture` is text of colour `ink` drawn over `background`: glyph edges
// blend the two, so a pixel counts when it lies between them, nearer the ink.
inline bool Inked(const Bitmap& picture, const Color& ink, const Color& background) {
  const Size size = picture.GetSizePixel();
  for (long y = 0; y < size.Height(); ++y) {
    for (long x = 0; x < size.Width(); ++x) {
      const Color p = picture.GetPixel(x, y);
      bool between = true;
      int nearer = 0, channels = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int(ink.GetColor() >> shift & 0xFF), b = int(background.GetColor() >> shift & 0xFF),
                  v = int(p.GetColor() >> shift & 0xFF);
        if (v < std::min(a, b) || v > std::max(a, b)) between = false;
        if (a != b) ++channels, nearer += std::abs(v - a) < std::abs(v - b);
      }
      if (between && channels && nearer == channels) return true;
    }
  }
  return false;
}

// The settings every test starts from: the pinned font and plain colours.
inline ToolkitSettings PinnedSettings() {
  ToolkitSettings settings;
  StyleSettings style;
  Font font(A("WenQuanYi Zen Hei"), Size(0, kFontHeight));
  style.SetAppFont(font);
  style.SetLabelFont(font);
  settings.SetStyleSettings(style);
  return settings;
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::GetSolarMutex().acquire();
    Application::SetSettings(PinnedSettings());
    Application::Reschedule();
  }
  void TearDown() override {
    Timer::SetClock({});
    Application::Reschedule();
    static_cast<SolarMutex&>(Application::GetSolarMutex()).ReleaseAll();
  }
};
