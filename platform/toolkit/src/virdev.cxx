/*
 * Gives drawing code an off-screen surface, with settings from the application or from a
 * compatible device, whose font it also takes.
 */
#include <vcl/svapp.hxx>
#include <vcl/virdev.hxx>

#include "surface.hxx"

VirtualDevice::VirtualDevice() : surface_(std::make_unique<vcl::detail::Surface>()) { settings_ = Application::GetSettings(); }

VirtualDevice::VirtualDevice(const OutputDevice& compatible) : surface_(std::make_unique<vcl::detail::Surface>()) {
  settings_ = compatible.GetSettings();
  SetFont(compatible.GetFont());
}

VirtualDevice::~VirtualDevice() = default;

// The new surface is built aside and moved in last, so a failed Resize leaves the old picture
// intact. Without `erase` the overlap is kept: 100x50 to 80x60 copies 50 rows of 80 pixels.
bool VirtualDevice::SetOutputSizePixel(const Size& size, bool erase) {
  vcl::detail::Surface resized;
  if (!resized.Resize(size, GetBackground().GetColor())) return false;
  if (!erase) {
    // Keep what fits of the old picture.
    for (long y = 0; y < std::min(resized.height, surface_->height); ++y) {
      std::copy_n(surface_->Row(y), std::min(resized.width, surface_->width), resized.Row(y));
    }
  }
  *surface_ = std::move(resized);
  return true;
}

Size VirtualDevice::GetOutputSizePixel() const { return Size(surface_->width, surface_->height); }

Region VirtualDevice::GetDrawableRegion() const { return Region(surface_->Bounds()); }
