#include <vcl/fader.hxx>
#include <vcl/svapp.hxx>
#include <vcl/virdev.hxx>

#include <atomic>

#include "windowimpl.hxx"

namespace vcl::detail {
namespace {
std::atomic<long> timeScale{100};
}
void SetFadeTimeScale(long percent) { timeScale = percent > 0 ? percent : 100; }
long FadeTimeScale() { return timeScale; }
}  // namespace vcl::detail

Fader::Fader(OutputDevice* target, VirtualDevice* oldPicture) : target_(target), old_(oldPicture) {}
Fader::~Fader() = default;

long Fader::Duration(long speed) {
  const long full = speed == FADER_SLOW ? 2000 : speed == FADER_FAST ? 500 : 1000;
  return full * vcl::detail::FadeTimeScale() / 100;
}

void Fader::Fade() {
  if (!target_ || !picture_) return;
  vos::LockGuard solar(Application::GetSolarMutex());
  const Rectangle whole(Point(), target_->GetOutputSizePixel());
  const Rectangle to = targetRect_.IsEmpty() ? whole : targetRect_;
  const Rectangle from = source_.IsEmpty() ? Rectangle(Point(), picture_->GetOutputSizePixel()) : source_;
  target_->DrawOutDev(to.TopLeft(), to.GetSize(), from.TopLeft(), from.GetSize(), *picture_);
  steps_ = 1;
}
