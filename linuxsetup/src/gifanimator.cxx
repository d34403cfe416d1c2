#include "gifanimator.hxx"

#include <tools/stream.hxx>
#include <vcl/fixed.hxx>
#include <vcl/graph.hxx>
#include <vcl/svapp.hxx>

namespace {

constexpr Size kAnimationSize(165, 15);
constexpr unsigned long kStartDelayMs = 5;
constexpr Color kFrameLine(0xCCCCCC);

// The frame lies one pixel outside the animation: the owner clips its children, so a frame
// on the animation's own rectangle would lie wholly under it.
Rectangle Outside(const Rectangle& r) { return Rectangle(r.Left() - 1, r.Top() - 1, r.Right() + 1, r.Bottom() + 1); }

}  // namespace

namespace setup {

Color CommonBackground() { return Application::GetSettings().GetStyleSettings().GetDialogColor(); }

void UseCommonBackground(Window& window) {
  const Color common = CommonBackground();
  if (!window.IsBackground() || window.GetBackground() != common) window.SetBackground(common);
}

}  // namespace setup

GifAnimator::GifAnimator(Window* owner, ResMgr*) : owner_(owner), bitmapWindow_(std::make_unique<FixedBitmap>(owner, 0)) {
  timer_.SetTimeout(kStartDelayMs);
  timer_.SetTimeoutHdl(LINK(this, GifAnimator, AnimHdl));
  SetSize();
}

GifAnimator::~GifAnimator() {
  StopAnim();
  timer_.Stop();
  timer_.SetTimeoutHdl(Link());
}

void GifAnimator::SetSize() {
  frame_.SetSize(kAnimationSize);
  bitmapWindow_->SetSizePixel(kAnimationSize);
}

void GifAnimator::SetPos(const Point& pos) {
  bitmapWindow_->SetPosPixel(pos);
  frame_.SetPos(pos);
}

void GifAnimator::StartAnim(bool highContrast) {
  if (running_) return;
  running_ = true;
  highContrast_ = highContrast;
  timer_.SetTimeout(kStartDelayMs);
  timer_.SetTimeoutHdl(LINK(this, GifAnimator, AnimHdl));
  timer_.Start();
  Paint();
}

IMPL_LINK(GifAnimator, AnimHdl, Timer*, ) {
  if (!running_) return 0;
  MemoryStream normal(const_cast<unsigned char*>(pProgressAnim), kProgressAnimSize, STREAM_READ);
  MemoryStream contrast(const_cast<unsigned char*>(pProgressAnimHC), kProgressAnimSize, STREAM_READ);
  graphic_ = std::make_unique<Graphic>();
  const bool imported = ImportGIF(highContrast_ ? contrast : normal, *graphic_);
  setup::UseCommonBackground(*bitmapWindow_);
  if (!imported) {
    graphic_.reset();
    return 0;
  }
  // The frame is drawn first: the animation's first picture goes over what is there then.
  bitmapWindow_->Show();
  owner_->Invalidate(Outside(frame_));
  owner_->Update();
  graphic_->StartAnimation(bitmapWindow_.get(), Point(0, 0));
  return 0;
}

void GifAnimator::StopAnim() {
  if (!running_) return;
  running_ = false;
  if (!graphic_) return;
  bitmapWindow_->Hide();
  graphic_->StopAnimation();
  graphic_.reset();
  owner_->Invalidate(Outside(frame_));
}

void GifAnimator::Paint() {
  if (!running_ || !graphic_) return;
  const Color line = owner_->GetLineColor(), fill = owner_->GetFillColor();
  const bool hadLine = owner_->IsLineColor(), hadFill = owner_->IsFillColor();
  owner_->SetLineColor(highContrast_ ? COL_WHITE : kFrameLine);
  owner_->SetFillColor(highContrast_ ? COL_BLACK : COL_WHITE);
  owner_->DrawRect(Outside(frame_));
  hadLine ? owner_->SetLineColor(line) : owner_->SetLineColor();
  hadFill ? owner_->SetFillColor(fill) : owner_->SetFillColor();
}
