// Dialogs: top-level windows of their own, transient for their parent. Keys reach the
// control with the focus; Tab moves it, Return presses the default button, Escape closes
// the dialog (a modal one then ends with RET_CANCEL).
//
// A modal Execute on the main loop's thread runs a nested loop until EndDialog. On another
// thread (a worker that holds the solar mutex through its dialog) it gives the solar mutex
// up wholly while it waits, so the main loop can dispatch the dialog's input and the
// timers, and takes back as many holds as it had.
//
// A DialogResponder, when one is set, sees every modal dialog once it is shown and painted,
// before it waits: tests answer dialogs through it. A dialog it did not end then waits for
// its input (which the responder arranged). Headless without a responder nobody could
// answer: its texts go to standard error as the terminal's message boxes show them, and it
// ends with RET_CANCEL at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <tools/resmgr.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/window.hxx>

class Dialog : public Window {
 public:
  // A dialog of `parent` (the default dialog parent when null), centred over it (over the
  // parent window itself, a pane too) when it runs unless it was placed.
  explicit Dialog(Window* parent, WinBits style = WB_MOVEABLE | WB_CLOSEABLE);
  // A dialog of the resource file: its size (application-font units) and title. Until
  // FreeResource its local ids serve the controls, strings (ResourceId::toString) and
  // images made from a ResourceId.
  Dialog(Window* parent, const ResourceId& id);
  ~Dialog() override;

  void FreeResource();
  const ResDialog* GetResDialog() const override { return resource_ ? &*resource_ : nullptr; }

  bool IsInExecute() const { return executing_; }
  // Ends a running Execute with `result`, or leaves it for the next.
  void EndDialog(long result = 0);
  long GetResult() const { return result_; }
  bool Close() override;
  void KeyInput(const KeyEvent& event) override;
  // A dialog's position is in the coordinates of its parent's frame (the top level the
  // parent belongs to: (0, 0) is its top-left corner), on the screen without a parent.
  void SetPosSizePixel(const Point& p, const Size& s) override;
  Point GetPosPixel() const override;

 protected:
  long RunModal();

 private:
  void Centre(Window* parent);
  Point FrameOrigin() const;
  void MoveFocus(bool forward);

  std::optional<ResDialog> resource_;
  ResMgr* scopeManager_ = nullptr;
  sal_uInt16 scopeId_ = 0;
  Window* parent_ = nullptr;
  bool executing_ = false, ended_ = false, placed_ = false;
  long result_ = 0;
};

class ModalDialog : public Dialog {
 public:
  using Dialog::Dialog;
  // Shows the dialog, waits for EndDialog, hides it again and returns the result.
  virtual short Execute();
};

class ModelessDialog : public Dialog {
 public:
  using Dialog::Dialog;
};

// Sees each modal dialog once it is shown; may end it, type into it, or arrange input.
using DialogResponder = std::function<void(Dialog&)>;
// Sets the responder and returns the one it replaces; an empty one takes it away.
DialogResponder SetDialogResponder(DialogResponder responder);

// The message boxes' front end that shows them as dialogs. InitVCL installs it when windows
// go to the X display.
class WindowBoxResponder : public BoxResponder {
 public:
  short Answer(const BoxRequest& request) override;
};
