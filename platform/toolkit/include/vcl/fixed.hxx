// Labels, pictures and separator lines.
#pragma once

#include <vcl/bitmap.hxx>
#include <vcl/ctrl.hxx>

// A label: its text in the style's label font and colour (the disabled colour when
// disabled), broken into lines at line feeds and where it is wider than the control.
class FixedText : public Control {
 public:
  explicit FixedText(Window* parent, WinBits style = 0) : Control(parent, style) {}
  FixedText(Window* parent, const ResourceId& id) : Control(parent, id, "fixedtext") {}
  void Paint(const Rectangle& rect) override;
  Size CalcMinimumSize(long maxWidth = 0x7FFF) const;
};

// A picture in the middle of the control.
class FixedImage : public Control {
 public:
  explicit FixedImage(Window* parent, WinBits style = 0) : Control(parent, style) {}
  // Its picture comes with the resource.
  FixedImage(Window* parent, const ResourceId& id);
  void SetImage(const Image& image);
  const Image& GetImage() const { return image_; }
  void Paint(const Rectangle& rect) override;

 private:
  Image image_;
};

class FixedBitmap : public Control {
 public:
  explicit FixedBitmap(Window* parent, WinBits style = 0) : Control(parent, style) {}
  FixedBitmap(Window* parent, const ResourceId& id);
  void SetBitmap(const Bitmap& bitmap);
  const Bitmap& GetBitmap() const { return bitmap_; }
  // Public, so an owner can draw it as part of its own paint.
  void Paint(const Rectangle& rect) override;

 private:
  Bitmap bitmap_;
};

// A separator: a sunken line across the middle, after its text when it has one.
class SeparatorLine : public Control {
 public:
  explicit SeparatorLine(Window* parent, WinBits style = 0) : Control(parent, style) {}
  SeparatorLine(Window* parent, const ResourceId& id) : Control(parent, id, "fixedline") {}
  void Paint(const Rectangle& rect) override;
};
