// A recording device: GDIMetaFile keeps every call drawn into it, with what it drew (text,
// place, size, picture) and how (font, colours), in order, and draws nothing itself. Play
// draws the same calls into another device, moved by an offset. Measuring (GetTextWidth,
// GetTextBreak) answers as every device does, from the fonts.
#pragma once

#include <vector>

#include <vcl/outdev.hxx>

struct DrawCall {
  enum Kind { Pixel, Line, Rect, Text, TextInRect, Picture, Erase };
  Kind kind;
  Point pos;          // Pixel, Line (from), Text, Picture: where
  Point end;          // Line: to
  Size size;          // Picture: the size it was drawn at
  Rectangle rect;     // Rect, TextInRect; Erase: the device's output
  String text;        // Text and TextInRect: what was drawn
  unsigned short style = 0;  // TextInRect
  Image picture;      // Picture (bitmaps and copies of devices too, with a mask for images)
  Color color;        // Pixel: its colour; Text and TextInRect: the text colour; Erase: the background
  Color lineColor, fillColor;
  bool line = true, fill = true;
  Font font;          // the font as the device had it set
};

class GDIMetaFile : public OutputDevice {
 public:
  GDIMetaFile();
  ~GDIMetaFile() override;

  // The size the recording is meant for: what GetOutputSizePixel gives.
  void SetPrefSize(const Size& size) { prefSize_ = size; }
  const Size& GetPrefSize() const { return prefSize_; }
  Size GetOutputSizePixel() const override { return prefSize_; }

  const std::vector<DrawCall>& GetCalls() const { return calls_; }
  size_t GetActionCount() const { return calls_.size(); }
  void Clear() { calls_.clear(); }
  // Draws the calls into `target`, each moved by `offset`, with the colours and fonts they
  // had; the target's own colours, font and clip region are kept.
  void Play(OutputDevice& target, const Point& offset = Point()) const;

  using OutputDevice::DrawBitmap;
  using OutputDevice::DrawImage;
  using OutputDevice::DrawText;
  void DrawPixel(const Point& p, const Color& c) override;
  void DrawLine(const Point& from, const Point& to) override;
  void DrawRect(const Rectangle& rect) override;
  void Erase() override;
  void DrawText(const Point& p, const String& text, StringLength index = 0, StringLength len = STRING_TO_END) override;
  void DrawText(const Rectangle& rect, const String& text, unsigned short style = TEXT_DRAW_LEFT) override;
  void DrawImage(const Point& p, const Size& size, const ::Image& image) override;
  void DrawOutDev(const Point& destPt, const Size& destSize, const Point& srcPt, const Size& srcSize,
                  const OutputDevice& source) override;

 protected:
  vcl::detail::Surface* GetSurface() const override { return nullptr; }
  Region GetDrawableRegion() const override;

 private:
  DrawCall Call(DrawCall::Kind kind) const;

  Size prefSize_;
  std::vector<DrawCall> calls_;
};
