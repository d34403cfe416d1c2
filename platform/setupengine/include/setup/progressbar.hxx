// The engine's progress bar: a framed field that fills from the left as a run goes on, in
// the installer's own colours, or light on black for a dark display.
#pragma once

#include <vcl/window.hxx>

class SiProgressBar : public Window {
 public:
  explicit SiProgressBar(Window* parent, WinBits bits = 0);

  // 0 to 100; more shows a full bar.
  void SetPercent(unsigned short percent);
  unsigned short GetPercent() const { return percent_; }
  void SetDarkDisplay(bool dark);
  bool IsDarkDisplay() const { return dark_; }

  // The filled part for a percentage, inside the one-pixel frame.
  Rectangle FilledRect(unsigned short percent) const;

  void Paint(const Rectangle& rect) override;

 private:
  unsigned short percent_ = 0;
  bool dark_ = false;
};
