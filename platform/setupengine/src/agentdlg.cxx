/*
 * Turns the dialog's current model into a page, gets an answer to it and passes that answer on.
 * Show and DoModal hand the dialog to the front end that `current` points to: the built-in one
 * describes the page and asks in a window or on the terminal, the scripted one asks its script.
 * Show then posts the answer to the application as a user event, while DoModal reduces it to a
 * return code. The page is built from the dialog's state at the moment of asking, so model and
 * environment must be set before either call.
 */
#include <setup/agentdlg.hxx>

#include <setup/environment.hxx>
#include <setup/script.hxx>

#include "agentpage.hxx"

#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>

namespace {

struct ModelName {
  AgentModel model;
  const char* name;
};
// Two models share the text "installation", so a heading cannot be mapped back to its model.
constexpr ModelName kModelNames[] = {
    {AgentModel::None, "none"},
    {AgentModel::ResponseWizard, "response wizard"},
    {AgentModel::CRCCheck, "medium check"},
    {AgentModel::OfficeRepair, "office repair"},
    {AgentModel::WrongSetup, "installed elsewhere"},
    {AgentModel::UpdateOldVersion, "update"},
    {AgentModel::AppServerReInstallation, "application server maintenance"},
    {AgentModel::ReInstallation, "maintenance"},
    {AgentModel::AppServerInstallation, "application server installation"},
    {AgentModel::FirstInstallation, "installation"},
    {AgentModel::PatchSetup, "patch"},
    {AgentModel::UiProcedure, "installation"},
    {AgentModel::EndFirstInstallation, "installation done"},
    {AgentModel::EndInstallation, "done"},
    {AgentModel::ScriptNotFound, "script not found"},
};

// The events a maintenance page offers.
constexpr unsigned long kModifyEvent = 53, kUninstallEvent = 54, kRepairEvent = 55;

// Shows each page as text on standard error. Pages that ask are answered from the
// terminal when there is one (the first letter of a choice; Enter takes the first);
// without a terminal they are cancelled, since nobody agreed to them.
class TerminalFrontEnd : public AgentFrontEnd {
 public:
  AgentAnswer Answer(const SetupAgentDialog& dialog) override {
    AgentPage page = DescribeAgentPage(dialog);
    std::string line = "[" + page.heading + "] " + page.text + "\n";
    // The default choice stands in brackets, as in "[Modify] Repair Uninstall Cancel".
    for (size_t i = 0; i < page.choices.size(); ++i)
      line += i == 0 ? "[" + std::string(page.choices[i].label) + "] " : std::string(page.choices[i].label) + " ";
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // This comes before the terminal test so that a page with a single choice gets that answer,
    // not a cancel, in an unattended run.
    if (page.choices.size() == 1) return page.choices.front().answer;
    if (!::isatty(STDIN_FILENO)) return AgentAnswer::Cancelled();
    char reply[64];
    if (!std::fgets(reply, sizeof reply, stdin)) return AgentAnswer::Cancelled();
    if (reply[0] == '\n') return page.choices.front().answer;
    // The first label with a matching first letter wins, so the labels of one page need different
    // initials. With "r" on the maintenance page, Modify fails, Repair matches and event 55 is the
    // answer. The casts are needed because tolower is undefined for negative char values.
    for (const auto& [label, answer] : page.choices)
      if (std::tolower(static_cast<unsigned char>(label[0])) == std::tolower(static_cast<unsigned char>(reply[0])))
        return answer;
    return AgentAnswer::Cancelled();
  }
};

// The terminal where the toolkit's windows show on no display, the windows where they do.
class DisplayFrontEnd : public AgentFrontEnd {
 public:
  AgentAnswer Answer(const SetupAgentDialog& dialog) override {
    if (Application::IsHeadlessBackend()) return terminal_.Answer(dialog);
    return window_.Answer(dialog);
  }

 private:
  TerminalFrontEnd terminal_;
  WindowAgentFrontEnd window_;
};

}  // namespace

// The result points into `choices` and lasts only as long as the page does. The window compares
// this address with each choice to find its cancel button, so a pointer to a copy would not work.
const AgentPage::Choice* AgentPage::CancelChoice() const {
  for (const Choice& choice : choices)
    if (choice.answer.kind == AgentAnswer::Cancel) return &choice;
  return nullptr;
}

// Without an environment the page is still built, with the product name and paths left empty.
AgentPage DescribeAgentPage(const SetupAgentDialog& dialog) {
  const SiEnvironment* env = dialog.GetEnvironment();
  AgentPage page;
  page.heading = AgentModelName(dialog.GetModel());
  page.title = env ? env->DisplayName : std::string();
  // A reference to the title, so the title has to be filled in before any text uses it.
  const std::string& name = page.title;
  // The default pair, kept by each case below that does not assign its own choices.
  page.choices = {{"Finish", AgentAnswer::Finished()}, {"Cancel", AgentAnswer::Cancelled()}};
  // Marks the page as one with an editable folder. The window then shows `prompt` in place of
  // `text`, while the terminal prints `text`, so these pages set both.
  auto installs = [&](const std::string& prompt) {
    page.destination = true;
    page.prompt = prompt;
  };
  switch (dialog.GetModel()) {
    case AgentModel::ResponseWizard:
      // Once the answers are written there is nothing left to cancel or to choose, so the page
      // offers just Finish and no destination field.
      if (dialog.IsResponseWritten()) {
        page.text = "The answers are in " + (env ? env->ResponsePath : "");
        page.choices = {{"Finish", AgentAnswer::Finished()}};
      } else {
        page.text = "Answers for " + name + " into " + (env ? env->DestPath : "") + ", to be written to " +
                    (env ? env->ResponsePath : "");
        installs("Answers for " + name + ", to be written to " + (env ? env->ResponsePath : "") +
                 ". The installation goes into this folder:");
      }
      break;
    case AgentModel::ReInstallation:
    case AgentModel::AppServerReInstallation:
      page.text = name + " is installed in " + (env ? env->InstallPath : "");
      page.choices = {{"Modify", AgentAnswer::Chosen(kModifyEvent)},
                      {"Repair", AgentAnswer::Chosen(kRepairEvent)},
                      {"Uninstall", AgentAnswer::Chosen(kUninstallEvent)},
                      {"Cancel", AgentAnswer::Cancelled()}};
      break;
    case AgentModel::WrongSetup:
    case AgentModel::OfficeRepair:
      page.text = "Repair " + name + " in " + (env ? env->InstallPath : "");
      break;
    case AgentModel::UpdateOldVersion:
      page.text = "Update the installation in " + (env ? env->InstallPath : "") + " to " + name;
      if (env && env->ReadOnlyDest) page.text += " (that folder cannot be written)";
      break;
    case AgentModel::PatchSetup:
      page.text = "Patch " + name + " in " + (env ? env->DestPath : "");
      break;
    case AgentModel::CRCCheck:
      page.text = "Check the medium of " + name;
      break;
    case AgentModel::EndFirstInstallation:
    case AgentModel::EndInstallation:
      page.text = name + ": setup is done";
      page.choices = {{"Finish", AgentAnswer::Finished()}};
      break;
    case AgentModel::ScriptNotFound:
      page.text = "No setup script was found: " + (env ? env->InstallPath : "");
      page.choices = {{"Finish", AgentAnswer::Finished()}};
      break;
    // Covers the first, application server and UiProcedure installations, and also None.
    default:
      page.text = "Install " + name + " into " + (env ? env->DestPath : "");
      installs("Install " + name + " into this folder:");
      break;
  }
  return page;
}

namespace {

DisplayFrontEnd standard;
// Never null: SetAgentFrontEnd replaces null with the built-in front end, and Show and DoModal
// rely on that when they call through it unchecked.
std::atomic<AgentFrontEnd*> current{&standard};

}  // namespace

const char* AgentModelName(AgentModel model) {
  for (const ModelName& entry : kModelNames)
    if (entry.model == model) return entry.name;
  return "?";
}

// Null selects the built-in front end, and null is returned when that was the previous one, so a
// caller can restore the old state by passing the result back. The object is not owned here and
// must outlive its use.
AgentFrontEnd* SetAgentFrontEnd(AgentFrontEnd* frontEnd) {
  AgentFrontEnd* previous = current.exchange(frontEnd ? frontEnd : &standard);
  return previous == &standard ? nullptr : previous;
}

// Only the model is looked at; the page is not described, so the environment plays no part in a
// scripted answer.
AgentAnswer ScriptedAgentFrontEnd::Answer(const SetupAgentDialog& dialog) {
  return script_.Next(dialog.GetModel(), AgentAnswer::Cancelled());
}

LanguageType SvAgentDlg::Lang2LangType(int32_t language) {
  // Values beyond 16 bits must be caught before the cast, which would otherwise cut 65537 down to
  // 1.
  if (language <= 0 || language > 0xFFFF) return LANGUAGE_SYSTEM;
  return ResourceNumberToLanguage(sal_uInt16(language));
}

SetupAgentDialog::SetupAgentDialog(Window* parent, ResMgr* resources, SiEventTarget* application, bool responseWizard)
    : parent_(parent), resources_(resources), application_(application), responseWizard_(responseWizard) {}

void SetupAgentDialog::SetModel(AgentModel model, bool endPage) {
  model_ = model;
  endPage_ = endPage;
}

void SetupAgentDialog::CreateModel_ReInstallation() {
  SetModel(AgentModel::ReInstallation);
  // The model is set even when there is no script or root module; just the selection is skipped
  // then.
  if (script_ && script_->GetRootModule()) script_->GetRootModule()->Select(5);
}

void SetupAgentDialog::CreateModel_AppServerReInstallation() {
  SetModel(AgentModel::AppServerReInstallation);
  if (script_ && script_->GetRootModule()) script_->GetRootModule()->Select(5);
}

void SetupAgentDialog::CreateModel_UiProcedure(const std::string& procedure) {
  SetModel(AgentModel::UiProcedure);
  procedure_ = procedure;
}

void SetupAgentDialog::Show() {
  visible_ = true;
  // The answer is fetched before the application is checked, so the page appears even when nobody
  // receives the result.
  AgentAnswer answer = current.load()->Answer(*this);
  if (!application_) return;
  switch (answer.kind) {
    case AgentAnswer::Finish:
      // The response wizard finishes in two steps. The first Finish sets the flag and posts
      // kEventFinishResponseWizard; a later Show that ends in Finish finds the flag set and posts
      // the ordinary finish event.
      if (model_ == AgentModel::ResponseWizard && !responseWritten_) {
        responseWritten_ = true;
        application_->PostUserEvent(kEventFinishResponseWizard);
      } else if (finishEvent_) {
        application_->PostUserEvent(finishEvent_);
      }
      break;
    case AgentAnswer::Event:
      application_->PostUserEvent(answer.event);
      break;
    case AgentAnswer::Cancel:
      if (cancelEvent_) application_->PostUserEvent(cancelEvent_);
      break;
  }
}

// Posts nothing and leaves the response flag alone. Modify, Repair and Uninstall all come back as
// RET_OK, so the caller cannot tell which was chosen.
short SetupAgentDialog::DoModal() {
  visible_ = true;
  AgentAnswer answer = current.load()->Answer(*this);
  visible_ = false;
  return answer.kind == AgentAnswer::Cancel ? RET_CANCEL : RET_OK;
}
