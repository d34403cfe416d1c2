// Buttons. A click (mouse, or Space or Return while it has the focus) calls Click, which
// calls the click handler. In a dialog, an OKButton without a handler ends it with RET_OK,
// a CancelButton with RET_CANCEL; the dialog's default button is pressed by Return.
#pragma once

#include <vcl/ctrl.hxx>
#include <vcl/link.hxx>

class Button : public Control {
 public:
  Button(Window* parent, WinBits style) : Control(parent, style | WB_TABSTOP) {}
  void SetClickHdl(const Link& link) { click_ = link; }
  const Link& GetClickHdl() const { return click_; }
  virtual void Click();

 protected:
  Button(Window* parent, const ResourceId& id, const char* type) : Control(parent, id, type, WB_TABSTOP) {}
  void MouseButtonDown(const MouseEvent& event) override;
  void MouseButtonUp(const MouseEvent& event) override;
  bool IsPressed() const { return pressed_; }

 private:
  Link click_;
  bool pressed_ = false;
};

class PushButton : public Button {
 public:
  explicit PushButton(Window* parent, WinBits style = 0) : Button(parent, style) {}
  PushButton(Window* parent, const ResourceId& id) : Button(parent, id, "pushbutton") {}
  void Paint(const Rectangle& rect) override;
  void KeyInput(const KeyEvent& event) override;
  // What its text needs: the text's width and height and a margin around it.
  Size CalcMinimumSize(long maxWidth = 0) const;
  bool IsDefaultButton() const { return GetStyle() & WB_DEFBUTTON; }

 protected:
  PushButton(Window* parent, const ResourceId& id, const char* type) : Button(parent, id, type) {}
};

class OKButton : public PushButton {
 public:
  explicit OKButton(Window* parent, WinBits style = WB_DEFBUTTON);
  OKButton(Window* parent, const ResourceId& id);
  void Click() override;
};

class CancelButton : public PushButton {
 public:
  explicit CancelButton(Window* parent, WinBits style = 0);
  CancelButton(Window* parent, const ResourceId& id);
  void Click() override;
};

// A box that is ticked or not, with its label beside it. A click toggles it, then calls
// the click handler.
class CheckBox : public Button {
 public:
  explicit CheckBox(Window* parent, WinBits style = 0) : Button(parent, style) {}
  CheckBox(Window* parent, const ResourceId& id) : Button(parent, id, "checkbox") {}
  void Check(bool checked = true);
  bool IsChecked() const { return checked_; }
  void Click() override;
  void Paint(const Rectangle& rect) override;
  void KeyInput(const KeyEvent& event) override;

 private:
  bool checked_ = false;
};
