// The engine's wizard: the pages a setup run shows before and after its work, chosen as one
// model. A modeless wizard (StartAgentDlg, Show) ends by posting its finish or its cancel
// event to the application; it never calls the application back. A modal one (DoModal)
// returns its answer. What answers the pages is a front end behind AgentFrontEnd: a person
// at the windows or at a terminal by default (a run without either cancels), a script in
// tests.
#pragma once

#include <setup/eventtarget.hxx>

#include <tools/answerscript.hxx>
#include <tools/lang.hxx>
#include <tools/resmgr.hxx>

#include <cstdint>
#include <string>
#include <vector>

class SiCompiledScript;
class Window;

enum class AgentModel {
  None,
  ResponseWizard,
  CRCCheck,
  OfficeRepair,
  WrongSetup,
  UpdateOldVersion,
  AppServerReInstallation,
  ReInstallation,
  AppServerInstallation,
  FirstInstallation,
  PatchSetup,
  UiProcedure,
  EndFirstInstallation,
  EndInstallation,
  ScriptNotFound,
};

// How a page sequence ended: finished, cancelled, or (the maintenance pages) with the
// event of the run the user chose.
struct AgentAnswer {
  enum Kind { Finish, Cancel, Event } kind = Cancel;
  unsigned long event = 0;
  static AgentAnswer Finished() { return {Finish, 0}; }
  static AgentAnswer Cancelled() { return {Cancel, 0}; }
  static AgentAnswer Chosen(unsigned long event) { return {Event, event}; }
};

class SetupAgentDialog;

class AgentFrontEnd {
 public:
  virtual ~AgentFrontEnd() = default;
  virtual AgentAnswer Answer(const SetupAgentDialog& dialog) = 0;
};

// Shows each page as a modal dialog of the toolkit over the wizard's parent: the page's
// text, on pages that install somewhere the destination in a field with a button that
// opens the folder chooser, and a button for each choice. Return presses the first choice,
// Escape and the close box cancel (a page that only tells is finished by them). A changed
// destination goes into the environment when the page is not cancelled.
class WindowAgentFrontEnd : public AgentFrontEnd {
 public:
  AgentAnswer Answer(const SetupAgentDialog& dialog) override;
};

// Installs the front end that answers the wizard and returns the one it replaces; null
// puts the standard one back: the windows when the toolkit's windows show on a display,
// the terminal otherwise. The caller keeps ownership.
AgentFrontEnd* SetAgentFrontEnd(AgentFrontEnd* frontEnd);

// For tests: answers from a script, in order, and records the models it was shown. When
// the script runs out it cancels.
class ScriptedAgentFrontEnd : public AgentFrontEnd {
 public:
  ScriptedAgentFrontEnd(std::initializer_list<AgentAnswer> answers = {}) : script_(answers) {}
  AgentAnswer Answer(const SetupAgentDialog& dialog) override;
  void Push(AgentAnswer answer) { script_.Push(answer); }
  std::vector<AgentModel> Shown() const { return script_.Shown(); }

 private:
  tools::AnswerScript<AgentModel, AgentAnswer> script_;
};

class SvAgentDlg {
 public:
  virtual ~SvAgentDlg() = default;
  // The language type of an installer language number (1 English, 86 Chinese ...).
  static LanguageType Lang2LangType(int32_t language);
  void StartAgentDlg() { started_ = true; }
  bool IsStarted() const { return started_; }
  // The pages speak `language` from now on.
  void SwitchLanguage(uint16_t language) { nLanguage = language; }

  uint16_t nLanguage = 0;  // the language the pages speak

 private:
  bool started_ = false;
};

class SetupAgentDialog : public SvAgentDlg {
 public:
  SetupAgentDialog(Window* parent, ResMgr* resources, SiEventTarget* application, bool responseWizard);

  void CreateModel_ResponseWizard() { SetModel(AgentModel::ResponseWizard); }
  void CreateModel_CRCCheck() { SetModel(AgentModel::CRCCheck); }
  void CreateModel_OfficeRepair() { SetModel(AgentModel::OfficeRepair); }
  void CreateModel_WrongSetup() { SetModel(AgentModel::WrongSetup); }
  void CreateModel_UpdateOldVersion() { SetModel(AgentModel::UpdateOldVersion); }
  // The maintenance pages start from what is installed.
  void CreateModel_AppServerReInstallation();
  void CreateModel_ReInstallation();
  void CreateModel_AppServerInstallation() { SetModel(AgentModel::AppServerInstallation); }
  void CreateModel_FirstInstallation() { SetModel(AgentModel::FirstInstallation); }
  void CreateModel_PatchSetup() { SetModel(AgentModel::PatchSetup); }
  // Pages a script's UI procedure built.
  void CreateModel_UiProcedure(const std::string& procedure);
  void CreateModel_EndFirstInstallation(bool endPage) { SetModel(AgentModel::EndFirstInstallation, endPage); }
  void CreateModel_EndInstallation(bool endPage) { SetModel(AgentModel::EndInstallation, endPage); }
  void CreateModel_ScriptNotFound() { SetModel(AgentModel::ScriptNotFound); }

  AgentModel GetModel() const { return model_; }
  bool HasEndPage() const { return endPage_; }
  const std::string& GetProcedure() const { return procedure_; }
  bool IsResponseWizard() const { return responseWizard_; }
  bool IsResponseWritten() const { return responseWritten_; }

  void SetFinishEvent(unsigned long event) { finishEvent_ = event; }
  void SetCancelEvent(unsigned long event) { cancelEvent_ = event; }
  unsigned long GetFinishEvent() const { return finishEvent_; }
  unsigned long GetCancelEvent() const { return cancelEvent_; }

  void SetScript(SiCompiledScript* script) { script_ = script; }
  void SetOldScript(SiCompiledScript* script) { oldScript_ = script; }
  void SetPatchResMgr(ResMgr* resources) { patchResources_ = resources; }
  Window* GetParentWindow() const { return parent_; }
  SiCompiledScript* GetScript() const { return script_; }
  SiCompiledScript* GetOldScript() const { return oldScript_; }
  SiEnvironment* GetEnvironment() const { return application_ ? application_->GetEnvironment() : nullptr; }

  // Shows the pages; when the front end is done, the event it chose is posted. The
  // response wizard first posts its finishing event (57) so the file gets written, and
  // ends with its finish event when it is shown again.
  void Show();
  void Hide() { visible_ = false; }
  bool IsVisible() const { return visible_; }
  // Runs the pages and returns RET_OK or RET_CANCEL; posts nothing.
  short DoModal();

  static constexpr unsigned long kEventFinishResponseWizard = 57;

 private:
  void SetModel(AgentModel model, bool endPage = false);

  Window* parent_;
  ResMgr* resources_;
  ResMgr* patchResources_ = nullptr;
  SiEventTarget* application_;
  bool responseWizard_;
  bool responseWritten_ = false;
  bool visible_ = false;
  AgentModel model_ = AgentModel::None;
  bool endPage_ = false;
  std::string procedure_;
  unsigned long finishEvent_ = 0, cancelEvent_ = 0;
  SiCompiledScript* script_ = nullptr;
  SiCompiledScript* oldScript_ = nullptr;
};

// The name of a model, as the terminal front end and the tests print it.
const char* AgentModelName(AgentModel model);
