#include <vcl/metafile.hxx>
#include <vcl/pageprinter.hxx>

GDIMetaFile::GDIMetaFile() = default;
GDIMetaFile::~GDIMetaFile() = default;

Region GDIMetaFile::GetDrawableRegion() const { return Region(Rectangle(Point(), prefSize_)); }

DrawCall GDIMetaFile::Call(DrawCall::Kind kind) const {
  DrawCall call{kind};
  call.color = GetTextColor();
  call.lineColor = GetLineColor();
  call.fillColor = GetFillColor();
  call.line = IsLineColor();
  call.fill = IsFillColor();
  call.font = GetFont();
  return call;
}

void GDIMetaFile::DrawPixel(const Point& p, const Color& c) {
  DrawCall call = Call(DrawCall::Pixel);
  call.pos = p, call.color = c;
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawLine(const Point& from, const Point& to) {
  DrawCall call = Call(DrawCall::Line);
  call.pos = from, call.end = to;
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawRect(const Rectangle& rect) {
  DrawCall call = Call(DrawCall::Rect);
  call.rect = rect;
  calls_.push_back(std::move(call));
}

void GDIMetaFile::Erase() {
  DrawCall call = Call(DrawCall::Erase);
  call.rect = Rectangle(Point(), prefSize_);
  call.color = GetBackground();
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawText(const Point& p, const String& text, StringLength index, StringLength len) {
  DrawCall call = Call(DrawCall::Text);
  call.pos = p, call.text = text.Copy(index, len);
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawText(const Rectangle& rect, const String& text, unsigned short style) {
  DrawCall call = Call(DrawCall::TextInRect);
  call.rect = rect, call.text = text, call.style = style;
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawImage(const Point& p, const Size& size, const ::Image& image) {
  DrawCall call = Call(DrawCall::Picture);
  call.pos = p, call.size = size, call.picture = image;
  calls_.push_back(std::move(call));
}

void GDIMetaFile::DrawOutDev(const Point& destPt, const Size& destSize, const Point& srcPt, const Size& srcSize,
                             const OutputDevice& source) {
  DrawImage(destPt, destSize, ::Image(source.GetBitmap(srcPt, srcSize)));
}

void GDIMetaFile::Play(OutputDevice& target, const Point& offset) const {
  const Color line = target.GetLineColor(), fill = target.GetFillColor(), text = target.GetTextColor(),
              background = target.GetBackground();
  const bool hasLine = target.IsLineColor(), hasFill = target.IsFillColor(), hasBackground = target.IsBackground();
  const Font font = target.GetFont();
  for (const DrawCall& call : calls_) {
    if (call.line) target.SetLineColor(call.lineColor);
    else target.SetLineColor();
    if (call.fill) target.SetFillColor(call.fillColor);
    else target.SetFillColor();
    target.SetFont(call.font);
    target.SetTextColor(call.color);
    Rectangle rect = call.rect;
    rect.Move(offset.X(), offset.Y());
    switch (call.kind) {
      case DrawCall::Pixel: target.DrawPixel(call.pos + offset, call.color); break;
      case DrawCall::Line: target.DrawLine(call.pos + offset, call.end + offset); break;
      case DrawCall::Rect: target.DrawRect(rect); break;
      case DrawCall::Text: target.DrawText(call.pos + offset, call.text); break;
      case DrawCall::TextInRect: target.DrawText(rect, call.text, call.style); break;
      case DrawCall::Picture: target.DrawImage(call.pos + offset, call.size, call.picture); break;
      case DrawCall::Erase:
        // Within the recording's own area only, in its background.
        target.SetLineColor();
        target.SetFillColor(call.color);
        target.DrawRect(rect);
        break;
    }
  }
  if (hasLine) target.SetLineColor(line);
  else target.SetLineColor();
  if (hasFill) target.SetFillColor(fill);
  else target.SetFillColor();
  target.SetFont(font);
  target.SetTextColor(text);
  if (hasBackground) target.SetBackground(background);
}

PagePrinter::PagePrinter(const Size& pagePixels) : page_(pagePixels) {
  SetBackground(COL_WHITE);
  StartPage();
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::StartPage() { SetOutputSizePixel(page_); }

void PagePrinter::EndPage() {
  pages_.push_back(GetBitmap(Point(), page_));
  StartPage();
}
