#include "setupwindow.hxx"

#include <vos/mutex.hxx>

namespace {

constexpr sal_uInt16 kFixedImage = 1033;
constexpr Point kFixedImagePos(25, 7);

}  // namespace

ContWin::ContWin(Window* parent, WinBits bits, ResMgr* resources)
    : Window(parent, bits | WB_CLIPCHILDREN), fixedImage_(ResourceId(kFixedImage, resources)) {}

void ContWin::Reset() { Invalidate(); }

void ContWin::Paint(const Rectangle&) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (IsMinimized()) return;
  DrawImage(kFixedImagePos, fixedImage_);
}
