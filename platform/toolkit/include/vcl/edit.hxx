// A one-line text field. With WB_PASSWORD in its style (or an echo character set) it
// draws an echo character for each one typed, and wipes its text when it changes or goes.
#pragma once

#include <vcl/ctrl.hxx>
#include <vcl/link.hxx>

class Edit : public Control {
 public:
  explicit Edit(Window* parent, WinBits style = WB_BORDER);
  Edit(Window* parent, const ResourceId& id);
  ~Edit() override;

  void SetText(const String& text) override;
  String GetText() const override { return text_; }
  void SetMaxTextLen(StringLength max) { maxLen_ = max; }
  StringLength GetMaxTextLen() const { return maxLen_; }
  void SetEchoChar(sal_Unicode echo) { echo_ = echo, Invalidate(); }
  sal_Unicode GetEchoChar() const { return echo_; }
  bool IsPassword() const { return echo_ || (GetStyle() & WB_PASSWORD); }
  StringLength GetCursorPos() const { return cursor_; }
  // Called after every change the user makes.
  void SetModifyHdl(const Link& link) { modify_ = link; }

  void Paint(const Rectangle& rect) override;
  void KeyInput(const KeyEvent& event) override;
  void MouseButtonDown(const MouseEvent& event) override;

 private:
  String Shown() const;
  void Wipe();

  String text_;
  StringLength cursor_ = 0;
  StringLength maxLen_ = STRING_LONGEST;
  sal_Unicode echo_ = 0;
  long scroll_ = 0;  // pixels of the text left of the field
  Link modify_;
};
