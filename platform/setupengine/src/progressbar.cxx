#include <setup/progressbar.hxx>

#include <algorithm>

namespace {

// The installer's colour: the frame and the filled part.
constexpr Color kInk(0x594FBF);

}  // namespace

SiProgressBar::SiProgressBar(Window* parent, WinBits bits) : Window(parent, bits) {}

void SiProgressBar::SetPercent(unsigned short percent) {
  percent = std::min<unsigned short>(percent, 100);
  if (percent == percent_) return;
  // Only the part that changes is drawn again.
  Rectangle changed = FilledRect(std::max(percent, percent_));
  percent_ = percent;
  Invalidate(changed);
}

void SiProgressBar::SetDarkDisplay(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  Invalidate();
}

Rectangle SiProgressBar::FilledRect(unsigned short percent) const {
  const Size size = GetOutputSizePixel();
  const long inner = std::max(size.Width() - 2, 0L);
  const long filled = inner * std::min<unsigned short>(percent, 100) / 100;
  return filled > 0 ? Rectangle(Point(1, 1), Size(filled, std::max(size.Height() - 2, 0L))) : Rectangle();
}

void SiProgressBar::Paint(const Rectangle&) {
  SetLineColor(dark_ ? COL_WHITE : kInk);
  SetFillColor(dark_ ? COL_BLACK : COL_WHITE);
  DrawRect(Rectangle(Point(), GetOutputSizePixel()));
  const Rectangle filled = FilledRect(percent_);
  if (filled.IsEmpty()) return;
  SetLineColor();
  SetFillColor(dark_ ? COL_WHITE : kInk);
  DrawRect(filled);
}
