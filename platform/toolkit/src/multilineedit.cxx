#include <vcl/multilineedit.hxx>

MultiLineEdit::MultiLineEdit(Window* parent, WinBits style) : Control(parent, style | WB_TABSTOP) {}
MultiLineEdit::MultiLineEdit(Window* parent, const ResourceId& id) : MultiLineEdit(parent, WB_BORDER) { LoadResource(id, "multilineedit"); }
MultiLineEdit::~MultiLineEdit() = default;
void MultiLineEdit::SetText(const String& text) { text_ = text, cursor_ = 0, top_ = 0, Invalidate(); }
void MultiLineEdit::SetReadOnly(bool readOnly) { SetStyle(readOnly ? GetStyle() | WB_READONLY : GetStyle() & ~WB_READONLY); }
std::vector<String> MultiLineEdit::GetLines() const { return {text_}; }
void MultiLineEdit::Paint(const Rectangle&) {}
void MultiLineEdit::Resize() {}
void MultiLineEdit::KeyInput(const KeyEvent& event) { Control::KeyInput(event); }
void MultiLineEdit::MouseButtonDown(const MouseEvent&) { GrabFocus(); }
