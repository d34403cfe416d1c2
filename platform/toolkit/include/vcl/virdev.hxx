// A picture in memory that one draws into like a window: the slide show composes its slides
// in one and copies the result to its pane.
#pragma once

#include <vcl/outdev.hxx>

class VirtualDevice : public OutputDevice {
 public:
  VirtualDevice();
  // With the settings (fonts, colours) of `compatible`.
  explicit VirtualDevice(const OutputDevice& compatible);
  ~VirtualDevice() override;

  // A new size; with `erase` (always, as callers expect) the whole picture shows the
  // background. False when the size is empty or too large.
  bool SetOutputSizePixel(const Size& size, bool erase = true);
  Size GetOutputSizePixel() const override;

 protected:
  vcl::detail::Surface* GetSurface() const override { return surface_.get(); }
  Region GetDrawableRegion() const override;

 private:
  std::unique_ptr<vcl::detail::Surface> surface_;
};
