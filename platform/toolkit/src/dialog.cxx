/*
 * Runs dialogs modally and answers message boxes with one. RunModal shows the dialog and gives a
 * responder, if set, the first chance to answer. If that does not end it, RunModal prints and
 * cancels on a headless backend without a responder, dispatches events itself on the main thread,
 * or sleeps on a worker thread while the main loop dispatches. EndDialog stops these waits by
 * setting ended_ under endLock and waking the scheduler; RunModal then hides the dialog and
 * returns the result.
 */
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/svapp.hxx>

#include <algorithm>
#include <mutex>

#include "scheduler.hxx"
#include "terminal.hxx"
#include "windowimpl.hxx"

namespace {

std::mutex responderLock;
DialogResponder responder;

// Guards every dialog's end flag, so a waiting worker sees the end the main loop makes.
std::mutex endLock;

// Parents come before their children, in child order; this order decides the Tab sequence and
// which button Escape and Return find first.
void Descendants(Window& w, std::vector<Window*>& out) {
  for (sal_uInt16 i = 0; i < w.GetChildCount(); ++i) {
    Window* child = w.GetChild(i);
    out.push_back(child);
    Descendants(*child, out);
  }
}

bool Usable(const Window* w) { return w->IsReallyVisible() && w->IsEnabled(); }

}  // namespace

// Hands back the old responder so the caller can restore it.
DialogResponder SetDialogResponder(DialogResponder next) {
  std::lock_guard lock(responderLock);
  DialogResponder previous = std::move(responder);
  responder = std::move(next);
  return previous;
}

Dialog::Dialog(Window* parent, WinBits style)
    : Window(parent ? parent : Application::GetDefDialogParent(), style, TopLevelTag()),
      parent_(parent ? parent : Application::GetDefDialogParent()) {
  SetIcon(500);
}

Point Dialog::FrameOrigin() const { return parent_ ? parent_->GetTopWindow()->OutputToScreenPixel(Point()) : Point(); }

void Dialog::SetPosSizePixel(const Point& p, const Size& s) {
  // Positions are relative to the parent's frame, while Window gets screen positions: with the
  // frame at (100, 50), (20, 30) becomes (120, 80). A mere resize leaves placed_ alone, so
  // RunModal still centres the dialog.
  if (p != GetPosPixel()) placed_ = true;
  Window::SetPosSizePixel(p + FrameOrigin(), s);
}

Point Dialog::GetPosPixel() const { return Window::GetPosPixel() - FrameOrigin(); }

Dialog::Dialog(Window* parent, const ResourceId& id) : Dialog(parent) {
  ResMgr* manager = id.GetResMgr();
  if (manager) resource_ = manager->GetDialog(id.GetId());
  if (resource_) {
    SetOutputSizePixel(LogicToPixel(Size(resource_->width, resource_->height), UNIT_APPFONT));
    SetText(resource_->title);
    // The scope stays open until FreeResource, which the destructor also calls.
    ResMgr::OpenLocalScope(manager, id.GetId());
    scopeManager_ = manager;
    scopeId_ = id.GetId();
  }
  Centre(parent_);
}

Dialog::~Dialog() { FreeResource(); }

void Dialog::FreeResource() {
  if (!scopeManager_) return;
  ResMgr::CloseLocalScope(scopeManager_, scopeId_);
  // Cleared so that a second call closes nothing.
  scopeManager_ = nullptr;
}

void Dialog::Centre(Window* parent) {
  if (!parent) return;
  const Point at = parent->OutputToScreenPixel(Point());
  const Size outer = parent->GetOutputSizePixel(), inner = GetOutputSizePixel();
  const long dx = (outer.Width() - inner.Width()) / 2, dy = (outer.Height() - inner.Height()) / 2;
  // Bypasses the override, which would add the frame origin and could set placed_. A dialog larger
  // than its parent is aligned with the parent's top or left edge: heights 600 and 700 give dy =
  // -50, raised to 0.
  Window::SetPosSizePixel(Point(at.X() + std::max(dx, 0L), at.Y() + std::max(dy, 0L)), inner);
}

void Dialog::EndDialog(long result) {
  result_ = result;
  if (executing_) {
    {
      // The lock is taken so a worker between its test and its sleep cannot miss the notification.
      std::lock_guard lock(endLock);
      ended_ = true;
    }
    Scheduler::Get().Changed().notify_all();
    Scheduler::Get().Wake();
  } else {
    Hide();
  }
}

bool Dialog::Close() {
  if (executing_) EndDialog(RET_CANCEL);
  else Hide();
  return true;
}

void Dialog::MoveFocus(bool forward) {
  std::vector<Window*> all, stops;
  Descendants(*this, all);
  for (Window* w : all) {
    if ((w->GetStyle() & WB_TABSTOP) && !(w->GetStyle() & WB_NOTABSTOP) && Usable(w)) stops.push_back(w);
  }
  if (stops.empty()) return;
  auto at = std::find_if(stops.begin(), stops.end(), [](Window* w) { return w->HasFocus(); });
  // Without a focused stop, the start is chosen so the step below reaches the first stop forwards
  // and the last one backwards.
  size_t index = at == stops.end() ? (forward ? stops.size() - 1 : 0) : size_t(at - stops.begin());
  index = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  stops[index]->GrabFocus();
}

void Dialog::KeyInput(const KeyEvent& event) {
  const KeyStroke& key = event.GetKeyCode();
  std::vector<Window*> all;
  Descendants(*this, all);
  switch (key.GetCode()) {
    case KEY_TAB:
      MoveFocus(!key.IsShift());
      return;
    case KEY_ESCAPE:
      for (Window* w : all) {
        // Click runs the button's own handler, just as a mouse click would; Close is left for
        // dialogs with no usable Cancel button.
        if (auto* cancel = dynamic_cast<CancelButton*>(w); cancel && Usable(cancel)) {
          cancel->Click();
          return;
        }
      }
      Close();
      return;
    case KEY_RETURN:
      for (Window* w : all) {
        if (auto* button = dynamic_cast<PushButton*>(w); button && button->IsDefaultButton() && Usable(button)) {
          button->Click();
          return;
        }
      }
      return;
    default:
      Window::KeyInput(event);
  }
}

long Dialog::RunModal() {
  vos::LockGuard solar(Application::GetSolarMutex());
  // Set before the responder runs, so an EndDialog from it sets ended_ instead of merely hiding
  // the dialog.
  executing_ = true;
  {
    std::lock_guard lock(endLock);
    ended_ = false;
  }
  result_ = RET_CANCEL;
  if (!placed_) Centre(parent_);
  Show();
  // The first control one can type into or press has the focus.
  std::vector<Window*> all;
  Descendants(*this, all);
  if (!std::any_of(all.begin(), all.end(), [](Window* w) { return w->HasFocus(); })) {
    for (Window* w : all) {
      if ((w->GetStyle() & WB_TABSTOP) && Usable(w)) {
        w->GrabFocus();
        break;
      }
    }
  }
  Update();

  DialogResponder answer;
  {
    std::lock_guard lock(responderLock);
    // Copied under the lock and called outside it, so the responder may call SetDialogResponder or
    // run another dialog without deadlock.
    answer = responder;
  }
  if (answer) answer(*this);
  auto ended = [this] {
    std::lock_guard lock(endLock);
    return ended_;
  };
  if (!ended()) {
    if (!answer && Application::IsHeadlessBackend()) {
      // Nobody can answer: show what it asked, as a box would, and cancel.
      std::vector<String> texts, buttons;
      size_t cancel = 0;
      for (Window* w : all) {
        if (!w->IsReallyVisible()) continue;
        if (dynamic_cast<FixedText*>(w) && !w->GetText().IsEmpty()) texts.push_back(w->GetText());
        if (dynamic_cast<PushButton*>(w)) {
          if (dynamic_cast<CancelButton*>(w)) cancel = buttons.size();
          buttons.push_back(w->GetText());
        }
      }
      vcl::detail::PrintOnTerminal("Dialog", GetText(), texts, buttons, cancel);
      EndDialog(RET_CANCEL);
    } else if (Application::IsMainThread()) {
      while (!ended()) {
        if (Scheduler::Get().QuitRequested()) {
          EndDialog(RET_CANCEL);
          break;
        }
        Scheduler::Get().RunOne(true);
      }
    } else {
      // The main loop dispatches our input meanwhile; it needs the solar mutex for that.
      const unsigned long held = Application::ReleaseSolarMutex();
      Scheduler::Get().Wake();
      {
        std::unique_lock lock(endLock);
        // Reads ended_ directly: the predicate runs with endLock held, and ended() would lock it
        // twice.
        Scheduler::Get().Changed().wait(lock, [this] { return ended_ || Scheduler::Get().QuitRequested(); });
      }
      // Only after endLock is released: the main thread may hold the solar mutex while EndDialog
      // waits for endLock, and the two would block each other.
      Application::AcquireSolarMutex(held);
      if (!ended()) EndDialog(RET_CANCEL);
    }
  }
  executing_ = false;
  Hide();
  return result_;
}

short ModalDialog::Execute() { return short(RunModal()); }

namespace {

class BoxButton : public PushButton {
 public:
  BoxButton(Window* parent, short answer, bool isDefault) : PushButton(parent, isDefault ? WB_DEFBUTTON : 0), answer_(answer) {
    SetText(BoxButtonLabel(answer));
  }
  // The cast holds because WindowBoxResponder parents these buttons to a ModalDialog.
  void Click() override { static_cast<Dialog*>(GetTopWindow())->EndDialog(answer_); }

 private:
  short answer_;
};

}  // namespace

short WindowBoxResponder::Answer(const BoxRequest& request) {
  constexpr long kMargin = 12, kGap = 6, kMinButton = 60, kMaxText = 400;
  ModalDialog box(request.parent);
  box.SetText(request.title);
  FixedText text(&box);
  text.SetText(request.message);
  const Size textSize = text.CalcMinimumSize(kMaxText);
  const std::vector<short> answers = BoxButtons(request.style);
  const short chosen = BoxDefaultButton(request.style);
  std::vector<std::unique_ptr<BoxButton>> buttons;
  long rowWidth = 0, rowHeight = 0;
  for (short answer : answers) {
    buttons.push_back(std::make_unique<BoxButton>(&box, answer, answer == chosen));
    const Size min = buttons.back()->CalcMinimumSize();
    // Needed widths of 50 and 80 make 60 + (80 + 6) = 146; the layout loop below must use the same
    // minimum.
    rowWidth += std::max(min.Width(), kMinButton) + (buttons.size() > 1 ? kGap : 0);
    rowHeight = std::max(rowHeight, min.Height());
  }
  const long width = std::max(textSize.Width(), rowWidth) + 2 * kMargin;
  const long height = kMargin + textSize.Height() + kMargin + rowHeight + kMargin;
  box.SetOutputSizePixel(Size(width, height));
  text.SetPosSizePixel(Point(kMargin, kMargin), textSize);
  text.Show();
  long x = width - kMargin - rowWidth;
  for (auto& button : buttons) {
    const long w = std::max(button->CalcMinimumSize().Width(), kMinButton);
    button->SetPosSizePixel(Point(x, height - kMargin - rowHeight), Size(w, rowHeight));
    button->Show();
    // RunModal leaves the focus alone when a child already has it.
    if (button->IsDefaultButton()) button->GrabFocus();
    x += w + kGap;
  }
  return box.Execute();  // centred over its parent
}
