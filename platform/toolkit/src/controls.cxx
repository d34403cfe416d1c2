/*
 * Paints the basic controls from the style settings and turns mouse and key events into their
 * state. An event handler changes a member and calls Invalidate; Paint later redraws from that
 * member. Mouse and key presses on buttons meet in the virtual Click, which calls the handler or,
 * for OK and Cancel buttons without one, ends the surrounding dialog. Pictures are decoded once,
 * in the constructors that take a resource. Edit keeps its own text, cursor and scroll offset, and
 * its Paint is where the offset follows the cursor.
 */
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/imagefile.hxx>
#include <vcl/prgsbar.hxx>
#include <vcl/virdev.hxx>

#include "windowimpl.hxx"

namespace {

constexpr long kButtonMarginX = 6;  // between a button's text and its edge
constexpr long kButtonMarginY = 4;
constexpr long kCheckBoxSize = 13;
constexpr long kCheckBoxGap = 4;
// Edit::Paint and Edit::MouseButtonDown both use it, so a click lands on the character drawn
// there.
constexpr long kEditMargin = 3;

// Null when the top window is no Dialog; the buttons then fall back to their handler.
Dialog* DialogOf(Window* w) { return dynamic_cast<Dialog*>(w->GetTopWindow()); }

// A raised (or, pressed, sunken) edge inside `rect`.
void DrawBevel(OutputDevice& out, const Rectangle& rect, const StyleSettings& style, bool sunken) {
  out.SetLineColor(sunken ? style.GetShadowColor() : style.GetLightColor());
  out.DrawLine(rect.TopLeft(), Point(rect.Right(), rect.Top()));
  out.DrawLine(rect.TopLeft(), Point(rect.Left(), rect.Bottom()));
  // Drawn second, so the bottom-left and top-right corners take this colour.
  out.SetLineColor(sunken ? style.GetLightColor() : style.GetShadowColor());
  out.DrawLine(Point(rect.Left(), rect.Bottom()), rect.BottomRight());
  out.DrawLine(Point(rect.Right(), rect.Top()), rect.BottomRight());
}

}  // namespace

Font Control::GetLabelFont() const { return vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetLabelFont()); }

Color Control::GetLabelColor() const {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  return IsEnabled() ? style.GetLabelTextColor() : style.GetDisableColor();
}

void Control::DrawFocus(const Rectangle& rect) {
  // Every other pixel, so it shows on any background.
  const Color color = GetSettings().GetStyleSettings().GetButtonTextColor();
  // The dots lie one pixel inside the rectangle: from Left 0 to Right 10 they fall on x = 1, 3, 5,
  // 7 and 9.
  for (long x = rect.Left() + 1; x < rect.Right(); x += 2) {
    DrawPixel(Point(x, rect.Top() + 1), color);
    DrawPixel(Point(x, rect.Bottom() - 1), color);
  }
  for (long y = rect.Top() + 1; y < rect.Bottom(); y += 2) {
    DrawPixel(Point(rect.Left() + 1, y), color);
    DrawPixel(Point(rect.Right() - 1, y), color);
  }
}

// Fills the background and also leaves the field's font set on the device, so text must be
// measured after this call, as Edit::Paint does.
void Control::DrawField() {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  SetFillColor(IsControlBackground() ? GetControlBackground() : (IsEnabled() ? style.GetFieldColor() : style.GetFaceColor()));
  SetLineColor(style.GetShadowColor());
  if (!(GetStyle() & WB_BORDER)) SetLineColor();
  DrawRect(Rectangle(Point(), GetOutputSizePixel()));
  Font font = vcl::detail::EffectiveFont(*this, style.GetAppFont());
  font.SetColor(IsEnabled() ? style.GetFieldTextColor() : style.GetDisableColor());
  SetFont(font);
}

unsigned short Control::TextAlignment() const {
  unsigned short style = 0;
  // Centring wins over right alignment when both bits are set; with neither, the text starts at
  // the left.
  if (GetStyle() & WB_CENTER) style |= TEXT_DRAW_CENTER;
  else if (GetStyle() & WB_RIGHT) style |= TEXT_DRAW_RIGHT;
  if (GetStyle() & WB_VCENTER) style |= TEXT_DRAW_VCENTER;
  return style;
}

void FixedText::Paint(const Rectangle&) {
  Font font = GetLabelFont();
  font.SetColor(GetLabelColor());
  SetFont(font);
  DrawText(Rectangle(Point(), GetOutputSizePixel()), GetText(), TextAlignment() | TEXT_DRAW_MULTILINE | TEXT_DRAW_WORDBREAK);
}

// Wraps at maxWidth with the font and the break flags Paint uses, so the size matches what is
// drawn later. The height of 0x7FFF just leaves room for the lines.
Size FixedText::CalcMinimumSize(long maxWidth) const {
  VirtualDevice measure(*this);
  measure.SetFont(GetLabelFont());
  return measure.GetTextRect(Rectangle(Point(), Size(maxWidth, 0x7FFF)), GetText(), TEXT_DRAW_MULTILINE | TEXT_DRAW_WORDBREAK).GetSize();
}

namespace {

// Empty when there is no resource or no picture in it. Unlike ImageOf, this asks for no mask, so
// the result carries only colours.
Bitmap PictureOf(const ResControl* resource) {
  Bitmap bitmap;
  if (resource && !resource->picture.empty()) vcl::ReadPicture(resource->picture.data(), resource->picture.size(), bitmap);
  return bitmap;
}

Image ImageOf(const ResControl* resource) {
  Bitmap bitmap, mask;
  if (resource && !resource->picture.empty()) vcl::ReadPicture(resource->picture.data(), resource->picture.size(), bitmap, &mask);
  return Image(bitmap, mask);
}

// The offset is negative for a picture larger than the control, which cuts both sides about
// equally: 20 outside and 30 inside give -5.
Point Centred(const Size& outer, const Size& inner) { return Point((outer.Width() - inner.Width()) / 2, (outer.Height() - inner.Height()) / 2); }

}  // namespace

FixedImage::FixedImage(Window* parent, const ResourceId& id) : Control(parent, id, "fixedimage") { image_ = ImageOf(GetLoadedResource()); }

void FixedImage::SetImage(const Image& image) {
  image_ = image;
  Invalidate();
}

void FixedImage::Paint(const Rectangle&) {
  if (!image_.IsEmpty()) DrawImage(Centred(GetOutputSizePixel(), image_.GetSizePixel()), image_);
}

FixedBitmap::FixedBitmap(Window* parent, const ResourceId& id) : Control(parent, id, "fixedbitmap") { bitmap_ = PictureOf(GetLoadedResource()); }

void FixedBitmap::SetBitmap(const Bitmap& bitmap) {
  bitmap_ = bitmap;
  Invalidate();
}

void FixedBitmap::Paint(const Rectangle&) {
  if (!bitmap_.IsEmpty()) DrawBitmap(Centred(GetOutputSizePixel(), bitmap_.GetSizePixel()), bitmap_);
}

void SeparatorLine::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  const Size size = GetOutputSizePixel();
  // With a label the line starts kCheckBoxGap behind it; without one it spans the full width.
  long x = 0;
  if (!GetText().IsEmpty()) {
    Font font = GetLabelFont();
    font.SetColor(GetLabelColor());
    SetFont(font);
    DrawText(Point(0, (size.Height() - GetTextHeight()) / 2), GetText());
    x = GetTextWidth(GetText()) + kCheckBoxGap;
  }
  const long y = size.Height() / 2;
  SetLineColor(style.GetShadowColor());
  DrawLine(Point(x, y), Point(size.Width() - 1, y));
  SetLineColor(style.GetLightColor());
  DrawLine(Point(x, y + 1), Point(size.Width() - 1, y + 1));
}

void Button::Click() { click_.Call(this); }

void Button::MouseButtonDown(const MouseEvent& event) {
  if (!event.IsLeft()) return;
  pressed_ = true;
  GrabFocus();
  Invalidate();
}

void Button::MouseButtonUp(const MouseEvent& event) {
  if (!pressed_) return;
  // Released state first, Click last: the handler may end the dialog, and by then the button has
  // nothing left to do. A release outside the button cancels the press.
  pressed_ = false;
  Invalidate();
  if (Rectangle(Point(), GetOutputSizePixel()).IsInside(event.GetPosPixel())) Click();
}

void PushButton::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  Rectangle rect(Point(), GetOutputSizePixel());
  SetLineColor();
  SetFillColor(IsControlBackground() ? GetControlBackground() : style.GetFaceColor());
  DrawRect(rect);
  if (IsDefaultButton()) {
    SetFillColor();
    SetLineColor(style.GetButtonTextColor());
    DrawRect(rect);
    // The default button's frame takes one pixel, so the bevel and the focus dots move inwards by
    // it; the text keeps the full rectangle and stays put.
    rect = Rectangle(rect.Left() + 1, rect.Top() + 1, rect.Right() - 1, rect.Bottom() - 1);
  }
  DrawBevel(*this, rect, style, IsPressed());
  Font font = vcl::detail::EffectiveFont(*this, style.GetAppFont());
  font.SetColor(IsEnabled() ? style.GetButtonTextColor() : style.GetDisableColor());
  SetFont(font);
  Rectangle text(Point(), GetOutputSizePixel());
  if (IsPressed()) text.Move(1, 1);
  DrawText(text, GetText(), TEXT_DRAW_CENTER | TEXT_DRAW_VCENTER);
  if (HasFocus()) DrawFocus(Rectangle(rect.Left() + 1, rect.Top() + 1, rect.Right() - 1, rect.Bottom() - 1));
}

void PushButton::KeyInput(const KeyEvent& event) {
  const unsigned short code = event.GetKeyCode().GetCode();
  // Return presses the focused button itself and is not passed on, so the dialog's default button
  // does not get it.
  if (!event.GetKeyCode().GetModifiers() && (code == KEY_SPACE || code == KEY_RETURN)) {
    Click();
    return;
  }
  Button::KeyInput(event);
}

Size PushButton::CalcMinimumSize(long) const {
  VirtualDevice measure(*this);
  measure.SetFont(vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetAppFont()));
  return Size(measure.GetTextWidth(GetText()) + 2 * kButtonMarginX, measure.GetTextHeight() + 2 * kButtonMarginY);
}

OKButton::OKButton(Window* parent, WinBits style) : PushButton(parent, style) {}
OKButton::OKButton(Window* parent, const ResourceId& id) : PushButton(parent, id, "okbutton") { SetStyle(GetStyle() | WB_DEFBUTTON); }

void OKButton::Click() {
  Dialog* dialog = DialogOf(this);
  // A handler replaces the default action: with one set, the dialog stays open unless the handler
  // ends it.
  if (GetClickHdl().IsSet() || !dialog) PushButton::Click();
  else dialog->EndDialog(RET_OK);
}

CancelButton::CancelButton(Window* parent, WinBits style) : PushButton(parent, style) {}
CancelButton::CancelButton(Window* parent, const ResourceId& id) : PushButton(parent, id, "cancelbutton") {}

void CancelButton::Click() {
  Dialog* dialog = DialogOf(this);
  // Dialog::KeyInput calls this for Escape too, so a handler set here also answers that key.
  if (GetClickHdl().IsSet() || !dialog) PushButton::Click();
  else dialog->EndDialog(RET_CANCEL);
}

// Changing the state from code repaints but calls no handler; only Click does that.
void CheckBox::Check(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Invalidate();
}

void CheckBox::Click() {
  // Toggled before the handler runs, so the handler reads the new state.
  Check(!checked_);
  Button::Click();
}

void CheckBox::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  const Size size = GetOutputSizePixel();
  const Rectangle box(Point(0, (size.Height() - kCheckBoxSize) / 2), Size(kCheckBoxSize, kCheckBoxSize));
  SetLineColor(style.GetShadowColor());
  SetFillColor(IsEnabled() ? style.GetFieldColor() : style.GetFaceColor());
  DrawRect(box);
  if (checked_) {
    // A tick from the lower middle up to the right.
    SetLineColor(IsEnabled() ? style.GetFieldTextColor() : style.GetDisableColor());
    for (long d = 0; d < 2; ++d) {
      DrawLine(Point(box.Left() + 3, box.Top() + 6 + d), Point(box.Left() + 5, box.Top() + 8 + d));
      DrawLine(Point(box.Left() + 5, box.Top() + 8 + d), Point(box.Left() + 9, box.Top() + 4 + d));
    }
  }
  Font font = GetLabelFont();
  font.SetColor(GetLabelColor());
  SetFont(font);
  const Rectangle text(Point(kCheckBoxSize + kCheckBoxGap, 0), Size(size.Width() - kCheckBoxSize - kCheckBoxGap, size.Height()));
  DrawText(text, GetText(), TEXT_DRAW_VCENTER);
  if (HasFocus()) {
    const Rectangle used = GetTextRect(text, GetText(), TEXT_DRAW_VCENTER);
    DrawFocus(Rectangle(used.Left() - 2, used.Top() - 2, used.Right() + 2, used.Bottom() + 2));
  }
}

void CheckBox::KeyInput(const KeyEvent& event) {
  if (event.GetKeyCode().GetCode() == KEY_SPACE && !event.GetKeyCode().GetModifiers()) {
    Click();
    return;
  }
  Button::KeyInput(event);
}

Edit::Edit(Window* parent, WinBits style) : Control(parent, style | WB_TABSTOP) {}

// The qualified call reads the text the base class holds, and SetText copies it into text_, which
// this class edits and paints.
Edit::Edit(Window* parent, const ResourceId& id) : Control(parent, id, "edit", WB_BORDER | WB_TABSTOP) { SetText(Window::GetText()); }

Edit::~Edit() { Wipe(); }

void Edit::Wipe() {
  // A password leaves no copy of itself in the field's memory.
  for (StringLength i = 0; i < text_.Len(); ++i) text_.SetChar(i, 0);
  // cursor_ is not touched here, so a caller that goes on using the field must reset it, as
  // SetText does.
  text_ = String();
}

void Edit::SetText(const String& text) {
  Wipe();
  // Text beyond maxLen_ is cut off. The modify handler is not called for text set from code.
  text_ = text.Copy(0, maxLen_);
  cursor_ = text_.Len();
  scroll_ = 0;
  Invalidate();
}

// One echo character stands for each character of the text, so cursor_ is a valid index into both
// strings.
String Edit::Shown() const {
  if (!IsPassword()) return text_;
  String echo;
  for (StringLength i = 0; i < text_.Len(); ++i) echo += echo_ ? echo_ : sal_Unicode('*');
  return echo;
}

void Edit::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  const Size size = GetOutputSizePixel();
  DrawField();
  const String shown = Shown();
  const long inner = std::max(size.Width() - 2 * kEditMargin, 1L);
  // Keep the cursor inside the field.
  const long cursorX = GetTextWidth(shown, 0, cursor_);
  // With 94 pixels inside and the cursor at 120, scroll_ goes from 0 to 26; moving back to 10 then
  // sets it to 10.
  if (cursorX - scroll_ > inner) scroll_ = cursorX - inner;
  if (cursorX < scroll_) scroll_ = cursorX;
  const long y = (size.Height() - GetTextHeight()) / 2;
  // Keeps scrolled text off the border.
  SetClipRegion(Region(Rectangle(Point(1, 1), Size(size.Width() - 2, size.Height() - 2))));
  DrawText(Point(kEditMargin - scroll_, y), shown);
  if (HasFocus()) {
    SetLineColor(style.GetFieldTextColor());
    DrawLine(Point(kEditMargin + cursorX - scroll_, y), Point(kEditMargin + cursorX - scroll_, y + GetTextHeight() - 1));
  }
  SetClipRegion();
}

void Edit::KeyInput(const KeyEvent& event) {
  const KeyStroke& key = event.GetKeyCode();
  const sal_Unicode c = event.GetCharCode();
  bool changed = false;
  switch (key.GetCode()) {
    case KEY_BACKSPACE:
      if (cursor_ > 0) text_.Erase(--cursor_, 1), changed = true;
      break;
    case KEY_DELETE:
      if (cursor_ < text_.Len()) text_.Erase(cursor_, 1), changed = true;
      break;
    case KEY_LEFT:
      if (cursor_ > 0) --cursor_;
      break;
    case KEY_RIGHT:
      if (cursor_ < text_.Len()) ++cursor_;
      break;
    case KEY_HOME:
      cursor_ = 0;
      break;
    case KEY_END:
      cursor_ = text_.Len();
      break;
    default:
      // Control characters and Control or Alt combinations go to the base class; a character that
      // no longer fits is swallowed.
      if (c >= 0x20 && c != 0x7F && !(key.GetModifiers() & (KEY_CONTROL | KEY_ALT))) {
        if (text_.Len() < maxLen_) {
          text_.Insert(String(c), cursor_++);
          changed = true;
        }
        break;
      }
      Control::KeyInput(event);  // Return, Escape and Tab belong to the dialog
      return;
  }
  Invalidate();
  // Last, so the handler finds text and cursor up to date; mere cursor moves do not call it.
  if (changed) modify_.Call(this);
}

void Edit::MouseButtonDown(const MouseEvent& event) {
  GrabFocus();
  // The cursor goes to the character boundary nearest the click.
  const String shown = Shown();
  const long x = event.GetPosPixel().X() - kEditMargin + scroll_;
  StringLength best = 0;
  for (StringLength i = 0; i <= shown.Len(); ++i) {
    // With boundaries at 0, 8 and 16, a click at 11 picks index 1. The strict comparison keeps the
    // left one on a tie.
    if (std::labs(GetTextWidth(shown, 0, i) - x) < std::labs(GetTextWidth(shown, 0, best) - x)) best = i;
  }
  cursor_ = best;
  Invalidate();
}

void ProgressBar::SetValue(unsigned short percent) {
  percent = std::min<unsigned short>(percent, 100);
  if (percent_ == percent) return;
  percent_ = percent;
  Invalidate();
}

void ProgressBar::Paint(const Rectangle&) {
  const StyleSettings& style = GetSettings().GetStyleSettings();
  const Size size = GetOutputSizePixel();
  SetLineColor(style.GetShadowColor());
  SetFillColor(style.GetFieldColor());
  DrawRect(Rectangle(Point(), size));
  // Measured inside a one-pixel border: a width of 102 at 50 percent fills 50 pixels. Dividing
  // first would lose the fraction.
  const long filled = (size.Width() - 2) * percent_ / 100;
  if (filled > 0) {
    SetLineColor();
    SetFillColor(style.GetHighlightColor());
    DrawRect(Rectangle(Point(1, 1), Size(filled, size.Height() - 2)));
  }
}
