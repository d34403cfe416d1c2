#include <vcl/multilineedit.hxx>
#include <vcl/virdev.hxx>

#include <algorithm>

#include "windowimpl.hxx"

namespace {
constexpr long kMargin = 3;
}

MultiLineEdit::MultiLineEdit(Window* parent, WinBits style) : Control(parent, style | WB_TABSTOP) {}

MultiLineEdit::MultiLineEdit(Window* parent, const ResourceId& id) : Control(parent, id, "multilineedit", WB_BORDER | WB_TABSTOP) {
  text_ = Window::GetText();
}

MultiLineEdit::~MultiLineEdit() = default;

void MultiLineEdit::SetText(const String& text) {
  text_ = text;
  cursor_ = 0;
  top_ = 0;
  Invalidate();
}

void MultiLineEdit::SetReadOnly(bool readOnly) {
  SetStyle(readOnly ? GetStyle() | WB_VIEWONLY : GetStyle() & ~WB_VIEWONLY);
  Invalidate();
}

std::vector<MultiLineEdit::Line> MultiLineEdit::Layout() const {
  VirtualDevice measure(*this);
  measure.SetFont(vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetAppFont()));
  const long width = std::max(GetOutputSizePixel().Width() - 2 * kMargin, 1L);
  std::vector<Line> lines;
  StringLength start = 0;
  while (true) {
    const StringLength feed = text_.Search('\n', start);
    const StringLength end = feed == STRING_NOT_FOUND ? text_.Len() : feed;
    StringLength pos = start;
    do {
      const StringLength at = measure.GetTextBreak(text_, width, pos, end - pos);
      if (at == STRING_TO_END || at >= end) {
        lines.push_back({pos, StringLength(end - pos)});
        break;
      }
      StringLength cut = at;
      for (StringLength k = at; k > pos; --k) {
        if (text_.GetChar(k) == ' ') {
          cut = k + 1;  // the blank stays at the end of its line
          break;
        }
      }
      if (cut <= pos) cut = pos + 1;  // not even one character fits: one a line
      lines.push_back({pos, StringLength(cut - pos)});
      pos = cut;
    } while (pos < end);
    if (feed == STRING_NOT_FOUND) break;
    start = feed + 1;
  }
  return lines;
}

std::vector<String> MultiLineEdit::GetLines() const {
  std::vector<String> out;
  for (const Line& line : Layout()) out.push_back(text_.Copy(line.start, line.len));
  return out;
}

long MultiLineEdit::LineOf(const std::vector<Line>& lines, StringLength pos) const {
  for (size_t i = lines.size(); i-- > 0;) {
    if (pos >= lines[i].start) return long(i);
  }
  return 0;
}

long MultiLineEdit::VisibleLines() const {
  VirtualDevice measure(*this);
  measure.SetFont(vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetAppFont()));
  return std::max(1L, (GetOutputSizePixel().Height() - 2 * kMargin) / std::max(1L, measure.GetTextHeight()));
}

void MultiLineEdit::ShowCursor() {
  const long line = LineOf(Layout(), cursor_), visible = VisibleLines();
  if (line < top_) top_ = line;
  if (line >= top_ + visible) top_ = line - visible + 1;
}

void MultiLineEdit::Changed() {
  ShowCursor();
  Invalidate();
  modify_.Call(this);
}

void MultiLineEdit::Resize() { Invalidate(); }

void MultiLineEdit::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  const Size size = GetOutputSizePixel();
  DrawField();
  const long height = GetTextHeight();
  const std::vector<Line> lines = Layout();
  const long cursorLine = LineOf(lines, cursor_);
  SetClipRegion(Region(Rectangle(Point(1, 1), Size(size.Width() - 2, size.Height() - 2))));
  for (long i = top_; i < long(lines.size()); ++i) {
    const long y = kMargin + (i - top_) * height;
    if (y >= size.Height()) break;
    const Line& line = lines[size_t(i)];
    String shown = text_.Copy(line.start, line.len);
    DrawText(Point(kMargin, y), shown);
    if (i == cursorLine && HasFocus() && !IsReadOnly()) {
      const long x = kMargin + GetTextWidth(shown, 0, StringLength(cursor_ - line.start));
      SetLineColor(style.GetFieldTextColor());
      DrawLine(Point(x, y), Point(x, y + height - 1));
    }
  }
  SetClipRegion();
}

void MultiLineEdit::KeyInput(const KeyEvent& event) {
  const KeyStroke& key = event.GetKeyCode();
  const sal_Unicode c = event.GetCharCode();
  const std::vector<Line> lines = Layout();
  const long line = LineOf(lines, cursor_), last = long(lines.size()) - 1;
  if (IsReadOnly()) {
    switch (key.GetCode()) {
      case KEY_UP: top_ = std::max(0L, top_ - 1); break;
      case KEY_DOWN: top_ = std::max(0L, std::min(top_ + 1, last - VisibleLines() + 1)); break;
      case KEY_HOME: top_ = 0; break;
      case KEY_END: top_ = std::max(0L, last - VisibleLines() + 1); break;
      default: Control::KeyInput(event); return;  // Return, Escape and Tab belong to the dialog
    }
    Invalidate();
    return;
  }
  auto lineEnd = [&](long i) {
    const Line& l = lines[size_t(i)];
    // A line broken at a blank ends before it; one ending at a line feed or the text at its end.
    const StringLength end = l.start + l.len;
    return i < last && end > l.start && text_.GetChar(end - 1) == ' ' && end == lines[size_t(i + 1)].start ? StringLength(end - 1) : end;
  };
  auto column = [&](long to) {
    const StringLength offset = cursor_ - lines[size_t(line)].start;
    return std::min<StringLength>(StringLength(lines[size_t(to)].start + offset), lineEnd(to));
  };
  switch (key.GetCode()) {
    case KEY_RETURN:
      if (key.GetModifiers() & (KEY_CONTROL | KEY_ALT)) break;
      text_.Insert(String(sal_Unicode('\n')), cursor_++);
      Changed();
      return;
    case KEY_BACKSPACE:
      if (cursor_ > 0) {
        text_.Erase(--cursor_, 1);
        Changed();
      }
      return;
    case KEY_DELETE:
      if (cursor_ < text_.Len()) {
        text_.Erase(cursor_, 1);
        Changed();
      }
      return;
    case KEY_LEFT: if (cursor_ > 0) --cursor_; break;
    case KEY_RIGHT: if (cursor_ < text_.Len()) ++cursor_; break;
    case KEY_HOME: cursor_ = lines[size_t(line)].start; break;
    case KEY_END: cursor_ = lineEnd(line); break;
    case KEY_UP: if (line > 0) cursor_ = column(line - 1); break;
    case KEY_DOWN: if (line < last) cursor_ = column(line + 1); break;
    default:
      if (c >= 0x20 && c != 0x7F && !(key.GetModifiers() & (KEY_CONTROL | KEY_ALT))) {
        text_.Insert(String(c), cursor_++);
        Changed();
        return;
      }
      Control::KeyInput(event);  // Escape and Tab belong to the dialog
      return;
  }
  ShowCursor();
  Invalidate();
}

void MultiLineEdit::MouseButtonDown(const MouseEvent& event) {
  GrabFocus();
  if (IsReadOnly()) return;
  const std::vector<Line> lines = Layout();
  VirtualDevice measure(*this);
  measure.SetFont(vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetAppFont()));
  const long height = std::max(1L, measure.GetTextHeight());
  const long i = std::clamp((event.GetPosPixel().Y() - kMargin) / height + top_, 0L, long(lines.size()) - 1);
  const Line& line = lines[size_t(i)];
  const String shown = text_.Copy(line.start, line.len);
  const long x = event.GetPosPixel().X() - kMargin;
  StringLength best = 0;
  for (StringLength k = 0; k <= shown.Len(); ++k) {
    if (std::labs(measure.GetTextWidth(shown, 0, k) - x) < std::labs(measure.GetTextWidth(shown, 0, best) - x)) best = k;
  }
  cursor_ = line.start + best;
  Invalidate();
}
