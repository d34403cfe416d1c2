// The wizard's pages as windows of the toolkit.
#include <setup/agentdlg.hxx>

#include <setup/environment.hxx>

#include "agentpage.hxx"

#include <osl/thread.h>
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/svapp.hxx>

#include <algorithm>
#include <memory>

namespace {

constexpr long kMargin = 12, kGap = 6, kTextWidth = 420, kMinButton = 80;
// A choice ends the dialog with its index above this; Cancel, Escape and the close box end
// it with RET_CANCEL.
constexpr long kFirstChoice = 100;

// The environment's names and paths are 8-bit text in the thread's encoding, as the
// installer keeps them.
String Text(const std::string& text) { return String(ByteString(text.c_str()), osl_getThreadTextEncoding()); }
std::string Bytes(const String& text) { return ByteString(text, osl_getThreadTextEncoding()).str(); }

class AgentPageDialog : public ModalDialog {
 public:
  AgentPageDialog(Window* parent, const AgentPage& page, const std::string& destination);

  // The answer a result of Execute stands for.
  AgentAnswer AnswerOf(long result) const;
  bool HasDestination() const { return destination_ != nullptr; }
  std::string GetDestination() const { return Bytes(destination_->GetText()); }

 private:
  DECL_LINK(ChoiceHdl, PushButton*);
  DECL_LINK(BrowseHdl, PushButton*);

  const AgentPage& page_;
  FixedText text_;
  std::unique_ptr<Edit> destination_;
  std::unique_ptr<PushButton> browse_;
  std::vector<std::unique_ptr<PushButton>> buttons_;
};

AgentPageDialog::AgentPageDialog(Window* parent, const AgentPage& page, const std::string& destination)
    : ModalDialog(parent), page_(page), text_(this) {
  // The product and the page, so that the page is told apart from the installer's window
  // and its boxes.
  SetText(Text((page.title.empty() ? "Setup" : page.title) + " - " + page.heading));
  text_.SetText(Text(page.destination ? page.prompt : page.text));
  const Size textSize = text_.CalcMinimumSize(kTextWidth);
  long y = kMargin;
  text_.SetPosSizePixel(Point(kMargin, y), Size(kTextWidth, textSize.Height()));
  text_.Show();
  y += textSize.Height() + kGap;

  // The buttons first: their height is the row's, which the field shares.
  const AgentPage::Choice* cancel = page.CancelChoice();
  long rowWidth = 0, rowHeight = 0;
  for (size_t i = 0; i < page.choices.size(); ++i) {
    const AgentPage::Choice& choice = page.choices[i];
    std::unique_ptr<PushButton> button;
    if (&choice == cancel) {
      button = std::make_unique<CancelButton>(this);
    } else {
      button = std::make_unique<PushButton>(this, i == 0 ? WB_DEFBUTTON : 0);
      button->SetClickHdl(LINK(this, AgentPageDialog, ChoiceHdl));
    }
    button->SetText(Text(choice.label));
    const Size min = button->CalcMinimumSize();
    rowWidth += std::max(min.Width(), kMinButton) + (i ? kGap : 0);
    rowHeight = std::max(rowHeight, min.Height());
    buttons_.push_back(std::move(button));
  }
  if (page.destination) {
    browse_ = std::make_unique<PushButton>(this);
    browse_->SetText(Text("Browse..."));
    browse_->SetClickHdl(LINK(this, AgentPageDialog, BrowseHdl));
    const long browseWidth = std::max(browse_->CalcMinimumSize().Width(), kMinButton);
    destination_ = std::make_unique<Edit>(this);
    destination_->SetText(Text(destination));
    destination_->SetPosSizePixel(Point(kMargin, y), Size(kTextWidth - browseWidth - kGap, rowHeight));
    browse_->SetPosSizePixel(Point(kMargin + kTextWidth - browseWidth, y), Size(browseWidth, rowHeight));
    destination_->Show();
    browse_->Show();
    y += rowHeight + kGap;
  }
  const long width = std::max(kTextWidth, rowWidth) + 2 * kMargin;
  y += kGap;
  long x = width - kMargin - rowWidth;
  for (auto& button : buttons_) {
    const long w = std::max(button->CalcMinimumSize().Width(), kMinButton);
    button->SetPosSizePixel(Point(x, y), Size(w, rowHeight));
    button->Show();
    x += w + kGap;
  }
  SetOutputSizePixel(Size(width, y + rowHeight + kMargin));
  // Return presses the default choice wherever the focus is; the field takes typing first.
  if (destination_) destination_->GrabFocus();
  else buttons_.front()->GrabFocus();
}

IMPL_LINK(AgentPageDialog, ChoiceHdl, PushButton*, button) {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].get() == button) EndDialog(kFirstChoice + long(i));
  return 0;
}

IMPL_LINK(AgentPageDialog, BrowseHdl, PushButton*, ) {
  PathDialog chooser(this);
  chooser.SetPath(destination_->GetText());
  if (chooser.Execute() == RET_OK) destination_->SetText(chooser.GetPath());
  // Back in the field, Return finishes the page rather than opening the chooser again.
  destination_->GrabFocus();
  return 0;
}

AgentAnswer AgentPageDialog::AnswerOf(long result) const {
  if (result >= kFirstChoice && size_t(result - kFirstChoice) < page_.choices.size())
    return page_.choices[size_t(result - kFirstChoice)].answer;
  // Cancelled: a page that only tells has nothing to cancel and is done.
  const AgentPage::Choice* cancel = page_.CancelChoice();
  return cancel ? cancel->answer : page_.choices.front().answer;
}

}  // namespace

AgentAnswer WindowAgentFrontEnd::Answer(const SetupAgentDialog& dialog) {
  AgentPage page = DescribeAgentPage(dialog);
  SiEnvironment* env = dialog.GetEnvironment();
  vos::LockGuard guard(Application::GetSolarMutex());
  AgentPageDialog window(dialog.GetParentWindow(), page, env ? env->DestPath : std::string());
  AgentAnswer answer = window.AnswerOf(window.Execute());
  if (env && window.HasDestination() && answer.kind != AgentAnswer::Cancel && !window.GetDestination().empty())
    env->DestPath = window.GetDestination();
  return answer;
}
