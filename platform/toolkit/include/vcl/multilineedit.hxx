// A text field of several lines: line feeds in its text start new lines, and lines wider
// than the field break at blanks (or anywhere in a word wider than the field). The lines
// scroll so that the cursor stays in view. With WB_VIEWONLY the text is shown only: keys
// scroll it, Return and Escape go to the dialog.
#pragma once

#include <vcl/ctrl.hxx>
#include <vcl/link.hxx>

class MultiLineEdit : public Control {
 public:
  explicit MultiLineEdit(Window* parent, WinBits style = WB_BORDER);
  MultiLineEdit(Window* parent, const ResourceId& id);
  ~MultiLineEdit() override;

  void SetText(const String& text) override;
  String GetText() const override { return text_; }
  void SetReadOnly(bool readOnly = true);
  bool IsReadOnly() const { return GetStyle() & WB_VIEWONLY; }
  StringLength GetCursorPos() const { return cursor_; }
  // Called after every change the user makes.
  void SetModifyHdl(const Link& link) { modify_ = link; }

  // The lines as the field shows them (after breaking), and the first one in view.
  std::vector<String> GetLines() const;
  long GetTopLine() const { return top_; }

  void Paint(const Rectangle& rect) override;
  void Resize() override;
  void KeyInput(const KeyEvent& event) override;
  void MouseButtonDown(const MouseEvent& event) override;

 private:
  struct Line {
    StringLength start, len;
  };
  std::vector<Line> Layout() const;
  long LineOf(const std::vector<Line>& lines, StringLength pos) const;
  long VisibleLines() const;
  void ShowCursor();
  void Changed();

  String text_;
  StringLength cursor_ = 0;
  long top_ = 0;
  Link modify_;
};
