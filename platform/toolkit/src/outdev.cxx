#include <vcl/outdev.hxx>

#include <osl/file.h>

#include <algorithm>
#include <filesystem>

#include "surface.hxx"
#include "textengine.hxx"
#include "windowimpl.hxx"

using vcl::detail::Surface;

namespace {

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  if (alpha >= 255) return over;
  if (alpha == 0) return under;
  const unsigned inverse = 255 - alpha;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= ((a * alpha + b * inverse + 127) / 255) << shift;
  }
  return out;
}

bool IsCjk(sal_Unicode c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Where a line may break before text[i]: at or after a blank, or beside a Chinese character.
bool MayBreakBefore(const std::u16string& text, size_t i, size_t start) {
  if (i <= start || i >= text.size()) return false;
  return text[i] == u' ' || text[i - 1] == u' ' || IsCjk(text[i]) || IsCjk(text[i - 1]);
}

}  // namespace

std::vector<DrawRecord> DrawRecorder::Of(DrawRecord::Kind kind) const {
  std::vector<DrawRecord> found;
  for (const DrawRecord& r : records) {
    if (r.kind == kind) found.push_back(r);
  }
  return found;
}

OutputDevice::OutputDevice() = default;
OutputDevice::~OutputDevice() = default;

void OutputDevice::SetFont(const Font& font) {
  font_ = font;
  textColor_ = font.GetColor();
}

void OutputDevice::SetBackground() { backgroundSet_ = false; }
void OutputDevice::SetBackground(const Color& c) { background_ = c, backgroundSet_ = true; }

void OutputDevice::Record(DrawRecord::Kind kind, const Rectangle& area, const String& text) {
  if (!recorder_) return;
  Color color = kind == DrawRecord::Text ? textColor_ : (fillSet_ || !lineSet_ ? fillColor_ : lineColor_);
  recorder_->records.push_back({kind, area, text, color, vcl::detail::EffectiveFont(*this, font_)});
}

Region OutputDevice::Clip() const {
  Region region = GetDrawableRegion();
  if (clipSet_) {
    Region user = clip_;
    user.Move(GetOrigin().X(), GetOrigin().Y());
    region.Intersect(user);
  }
  return region;
}

void OutputDevice::Fill(const Rectangle& deviceRect, const Color& c, const Region& clip) {
  Surface* surface = GetSurface();
  if (!surface || deviceRect.IsEmpty()) return;
  Rectangle target = deviceRect;
  target.Move(GetOrigin().X(), GetOrigin().Y());
  for (const Rectangle& part : clip.GetRects()) {
    Rectangle r = part.GetIntersection(target);
    if (r.IsEmpty()) continue;
    for (long y = r.Top(); y <= r.Bottom(); ++y) std::fill_n(surface->Row(y) + r.Left(), r.GetWidth(), c.GetColor());
    Drawn(r);
  }
}

void OutputDevice::DrawPixel(const Point& p, const Color& c) {
  Record(DrawRecord::Pixel, Rectangle(p, Size(1, 1)));
  Fill(Rectangle(p, Size(1, 1)), c, Clip());
}

void OutputDevice::DrawLine(const Point& from, const Point& to) {
  Record(DrawRecord::Line, Rectangle(from, Size(1, 1)).Union(Rectangle(to, Size(1, 1))));
  if (!lineSet_) return;
  const Region clip = Clip();
  if (from.X() == to.X() || from.Y() == to.Y()) {
    Fill(Rectangle(std::min(from.X(), to.X()), std::min(from.Y(), to.Y()), std::max(from.X(), to.X()), std::max(from.Y(), to.Y())), lineColor_, clip);
    return;
  }
  long x = from.X(), y = from.Y();
  const long dx = std::labs(to.X() - x), dy = -std::labs(to.Y() - y), sx = x < to.X() ? 1 : -1, sy = y < to.Y() ? 1 : -1;
  long error = dx + dy;
  while (true) {
    Fill(Rectangle(Point(x, y), Size(1, 1)), lineColor_, clip);
    if (x == to.X() && y == to.Y()) break;
    const long twice = 2 * error;
    if (twice >= dy) error += dy, x += sx;
    if (twice <= dx) error += dx, y += sy;
  }
}

void OutputDevice::DrawRect(const Rectangle& rect) {
  Record(DrawRecord::Rect, rect);
  if (rect.IsEmpty()) return;
  const Region clip = Clip();
  if (fillSet_) Fill(rect, fillColor_, clip);
  if (lineSet_) {
    Fill(Rectangle(rect.Left(), rect.Top(), rect.Right(), rect.Top()), lineColor_, clip);
    Fill(Rectangle(rect.Left(), rect.Bottom(), rect.Right(), rect.Bottom()), lineColor_, clip);
    Fill(Rectangle(rect.Left(), rect.Top(), rect.Left(), rect.Bottom()), lineColor_, clip);
    Fill(Rectangle(rect.Right(), rect.Top(), rect.Right(), rect.Bottom()), lineColor_, clip);
  }
}

void OutputDevice::Erase() {
  const Rectangle all(Point(), GetOutputSizePixel());
  Record(DrawRecord::Erase, all);
  Fill(all, background_, Clip());
}

void OutputDevice::DrawTextLine(const Point& p, const String& text, const Region& clip, const Color& color) {
  Surface* surface = GetSurface();
  if (!surface || text.IsEmpty()) return;
  const Font font = vcl::detail::EffectiveFont(*this, font_);
  const vcl::detail::TextMetrics metrics = vcl::detail::GetTextMetrics(font);
  if (!font_.IsTransparent()) Fill(Rectangle(p, Size(vcl::detail::TextWidth(font, text.str()), metrics.height())), font_.GetFillColor(), clip);
  const long originX = p.X() + GetOrigin().X(), baseline = p.Y() + GetOrigin().Y() + metrics.ascent;
  const Rectangle bound = clip.GetBoundRect();
  vcl::detail::ForEachGlyph(font, text.str(), [&](long pen, const vcl::detail::GlyphImage& glyph) {
    const Rectangle box(Point(originX + pen + glyph.left, baseline - glyph.top), Size(glyph.width, glyph.height));
    if (!box.IsOver(bound)) return;
    for (const Rectangle& part : clip.GetRects()) {
      const Rectangle r = part.GetIntersection(box);
      if (r.IsEmpty()) continue;
      for (long y = r.Top(); y <= r.Bottom(); ++y) {
        std::uint32_t* row = surface->Row(y);
        const std::uint8_t* coverage = glyph.coverage.data() + size_t(y - box.Top()) * size_t(glyph.width);
        for (long x = r.Left(); x <= r.Right(); ++x) row[x] = Blend(row[x], color.GetColor(), coverage[x - box.Left()]);
      }
      Drawn(r);
    }
  });
}

void OutputDevice::DrawText(const Point& p, const String& text, StringLength index, StringLength len) {
  String piece = text.Copy(index, len);
  Record(DrawRecord::Text, Rectangle(p, Size(GetTextWidth(piece), GetTextHeight())), piece);
  DrawTextLine(p, piece, Clip(), textColor_);
}

std::vector<String> OutputDevice::BreakLines(const String& text, long width, unsigned short style) const {
  std::vector<String> lines;
  std::vector<String> paragraphs;
  if (style & (TEXT_DRAW_MULTILINE | TEXT_DRAW_WORDBREAK)) {
    const std::u16string& all = text.str();
    size_t start = 0;
    while (true) {
      size_t end = all.find(u'\n', start);
      std::u16string line = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      paragraphs.emplace_back(line.data(), StringLength(line.size()));
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
  } else {
    paragraphs.push_back(text);
  }
  for (const String& paragraph : paragraphs) {
    if (!(style & TEXT_DRAW_WORDBREAK) || width <= 0) {
      lines.push_back(paragraph);
      continue;
    }
    const std::u16string& s = paragraph.str();
    size_t start = 0;
    do {
      StringLength cut = GetTextBreak(paragraph, width, StringLength(start));
      if (cut == STRING_TO_END || cut >= s.size()) {
        lines.emplace_back(s.data() + start, StringLength(s.size() - start));
        break;
      }
      size_t end = cut;
      while (end > start && !MayBreakBefore(s, end, start)) --end;
      if (end == start) end = std::max<size_t>(cut, start + 1);  // one word wider than the line
      std::u16string line = s.substr(start, end - start);
      while (!line.empty() && line.back() == u' ') line.pop_back();
      lines.emplace_back(line.data(), StringLength(line.size()));
      start = end;
      while (start < s.size() && s[start] == u' ') ++start;
    } while (start < s.size());
  }
  return lines;
}

Rectangle OutputDevice::GetTextRect(const Rectangle& rect, const String& text, unsigned short style) const {
  std::vector<String> lines = BreakLines(text, rect.GetWidth(), style);
  long width = 0;
  for (const String& line : lines) width = std::max(width, GetTextWidth(line));
  const long height = long(lines.size()) * GetTextHeight();
  long x = rect.Left(), y = rect.Top();
  if (style & TEXT_DRAW_CENTER) x += (rect.GetWidth() - width) / 2;
  else if (style & TEXT_DRAW_RIGHT) x += rect.GetWidth() - width;
  if (style & TEXT_DRAW_VCENTER) y += (rect.GetHeight() - height) / 2;
  else if (style & TEXT_DRAW_BOTTOM) y += rect.GetHeight() - height;
  return Rectangle(Point(x, y), Size(width, height));
}

void OutputDevice::DrawText(const Rectangle& rect, const String& text, unsigned short style) {
  if (rect.IsEmpty()) return;
  std::vector<String> lines = BreakLines(text, rect.GetWidth(), style);
  const long lineHeight = GetTextHeight();
  const Rectangle used = GetTextRect(rect, text, style);
  Region clip = Clip();
  Rectangle limit = rect;
  limit.Move(GetOrigin().X(), GetOrigin().Y());
  clip.Intersect(limit);
  const Color color = style & TEXT_DRAW_DISABLE ? settings_.GetStyleSettings().GetDisableColor() : textColor_;
  long y = used.Top();
  for (const String& line : lines) {
    long x = rect.Left();
    const long w = GetTextWidth(line);
    if (style & TEXT_DRAW_CENTER) x += (rect.GetWidth() - w) / 2;
    else if (style & TEXT_DRAW_RIGHT) x += rect.GetWidth() - w;
    Record(DrawRecord::Text, Rectangle(Point(x, y), Size(w, lineHeight)), line);
    DrawTextLine(Point(x, y), line, clip, color);
    y += lineHeight;
  }
}

void OutputDevice::DrawBitmap(const Point& p, const ::Bitmap& bitmap) { DrawBitmap(p, bitmap.GetSizePixel(), bitmap); }

void OutputDevice::DrawBitmap(const Point& p, const Size& size, const ::Bitmap& bitmap) {
  DrawImage(p, size, ::Image(bitmap));
}

void OutputDevice::DrawImage(const Point& p, const ::Image& image) { DrawImage(p, image.GetSizePixel(), image); }

void OutputDevice::DrawImage(const Point& p, const Size& size, const ::Image& image) {
  Record(image.HasMask() ? DrawRecord::Image : DrawRecord::Bitmap, Rectangle(p, size));
  Surface* surface = GetSurface();
  const ::Bitmap& bitmap = image.GetBitmap();
  if (!surface || bitmap.IsEmpty() || size.Width() <= 0 || size.Height() <= 0) return;
  const Size from = bitmap.GetSizePixel();
  const bool masked = image.HasMask();
  Rectangle target(p, size);
  target.Move(GetOrigin().X(), GetOrigin().Y());
  const Region clip = Clip();
  for (const Rectangle& part : clip.GetRects()) {
    const Rectangle r = part.GetIntersection(target);
    if (r.IsEmpty()) continue;
    for (long y = r.Top(); y <= r.Bottom(); ++y) {
      const long sy = (y - target.Top()) * from.Height() / size.Height();
      std::uint32_t* row = surface->Row(y);
      for (long x = r.Left(); x <= r.Right(); ++x) {
        const long sx = (x - target.Left()) * from.Width() / size.Width();
        if (masked && image.GetMask().GetPixel(sx, sy) == COL_WHITE) continue;
        row[x] = bitmap.GetPixel(sx, sy).GetColor();
      }
    }
    Drawn(r);
  }
}

void OutputDevice::DrawOutDev(const Point& destPt, const Size& destSize, const Point& srcPt, const Size& srcSize, const OutputDevice& source) {
  Record(DrawRecord::OutDev, Rectangle(destPt, destSize));
  DrawImage(destPt, destSize, ::Image(source.GetBitmap(srcPt, srcSize)));
}

::Bitmap OutputDevice::GetBitmap(const Point& p, const Size& size) const {
  ::Bitmap result(size, COL_BLACK);
  const Surface* surface = GetSurface();
  if (result.IsEmpty() || !surface) return result;
  const Rectangle wanted(p + GetOrigin(), size);
  const Rectangle have = wanted.GetIntersection(surface->Bounds());
  for (long y = have.Top(); y <= have.Bottom(); ++y) {
    for (long x = have.Left(); x <= have.Right(); ++x) result.SetPixel(x - wanted.Left(), y - wanted.Top(), Color(surface->Row(y)[x]));
  }
  return result;
}

Color OutputDevice::GetPixel(const Point& p) const {
  const Surface* surface = GetSurface();
  const Point at = p + GetOrigin();
  if (!surface || !surface->Bounds().IsInside(at)) return COL_BLACK;
  return Color(surface->Row(at.Y())[at.X()]);
}

long OutputDevice::GetTextWidth(const String& text, StringLength index, StringLength len) const {
  const String piece = text.Copy(index, len);
  return vcl::detail::TextWidth(vcl::detail::EffectiveFont(*this, font_), piece.str());
}

long OutputDevice::GetTextHeight() const { return vcl::detail::GetTextMetrics(vcl::detail::EffectiveFont(*this, font_)).height(); }

StringLength OutputDevice::GetTextBreak(const String& text, long width, StringLength index, StringLength len, long charExtra, bool) const {
  const String piece = text.Copy(index, len);
  std::vector<long> positions;
  vcl::detail::TextPositions(vcl::detail::EffectiveFont(*this, font_), piece.str(), positions);
  for (size_t i = 0; i < piece.Len(); ++i) {
    if (positions[i + 1] + long(i + 1) * charExtra > width) return StringLength(index + i);
  }
  return STRING_TO_END;
}

namespace {

// The application font's character cell: its average letter width and its text height.
Size AppFontCell(const OutputDevice& device) {
  const Font font = vcl::detail::EffectiveFont(device, device.GetSettings().GetStyleSettings().GetAppFont());
  static const std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const long width = (vcl::detail::TextWidth(font, letters) + 26) / 52;
  return Size(std::max(width, 1L), std::max(vcl::detail::GetTextMetrics(font).height(), 1L));
}

long Scale(long value, long numerator, long denominator) {
  const long product = value * numerator;
  return product >= 0 ? (product + denominator / 2) / denominator : -((-product + denominator / 2) / denominator);
}

}  // namespace

Size OutputDevice::LogicToPixel(const Size& s, const Units& mode) const {
  if (mode.GetUnit() != UNIT_APPFONT) return s;
  const Size cell = AppFontCell(*this);
  return Size(Scale(s.Width(), cell.Width(), 4), Scale(s.Height(), cell.Height(), 8));
}

Point OutputDevice::LogicToPixel(const Point& p, const Units& mode) const {
  const Size s = LogicToPixel(Size(p.X(), p.Y()), mode);
  return Point(s.Width(), s.Height());
}

Rectangle OutputDevice::LogicToPixel(const Rectangle& r, const Units& mode) const {
  return Rectangle(LogicToPixel(r.TopLeft(), mode), LogicToPixel(r.GetSize(), mode));
}

Size OutputDevice::PixelToLogic(const Size& s, const Units& mode) const {
  if (mode.GetUnit() != UNIT_APPFONT) return s;
  const Size cell = AppFontCell(*this);
  return Size(Scale(s.Width(), 4, cell.Width()), Scale(s.Height(), 8, cell.Height()));
}

Point OutputDevice::PixelToLogic(const Point& p, const Units& mode) const {
  const Size s = PixelToLogic(Size(p.X(), p.Y()), mode);
  return Point(s.Width(), s.Height());
}

bool OutputDevice::AddTempDevFont(const String& fileUrl, const String& fontName) {
  rtl::OUString path;
  String file = fileUrl;
  if (fileUrl.SearchAscii("file:") == 0) {
    if (osl_getSystemPathFromFileURL(rtl::OUString(fileUrl), &path) != osl_File_E_None) return false;
    file = String(path);
  }
  const std::string system = ByteString(file, RTL_TEXTENCODING_UTF8).str();
  std::error_code ignored;
  if (system.empty() || !std::filesystem::is_regular_file(system, ignored)) return false;
  if (!vcl::detail::AddTemporaryFont(system, fontName)) return false;
  vcl::detail::FontsChanged();
  return true;
}
