#include "uicallback.hxx"

#include "setupapp.hxx"
#include "setupwindow.hxx"

#include <setup/critical.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <vos/mutex.hxx>

#include <cstdio>

namespace {

struct Echo {
  SiActionType type;
  const char* format;  // "%s" takes the item
};
constexpr Echo kEchoes[] = {
    {ACT_MAKEFOLDER, "\nmake directory: %s"},
    {ACT_COPY, "\ncopy file: %s"},
    {ACT_UNPACK, "\nunpack file: %s"},
    {ACT_WRITECONFIG, "\nwrite local configuration: "},
    {ACT_BUILDHELP, "\nbuild help files: "},
    {ACT_DELETE, "\ndelete files: %s"},
    {ACT_REMOVEFOLDER, "\nremove directory: %s"},
    {ACT_UNREGISTER, "\nunregister profiles: "},
    {ACT_CALLPROCEDURE, "\ncall procedure: %s"},
    {ACT_CUSTOM, "\nexecute custom plugin: %s"},
    {ACT_REGISTERUNO, "\nregister uno component: %s"},
    {ACT_REGISTERCONFIG, "\nregister configuration: "},
};

void Report(int32_t code, const std::string& text) {
  if (Critical* critical = Critical::GetStaticInstance()) critical->Error(code, text);
}

}  // namespace

UIAgendaCallback::UIAgendaCallback(SetupWindow* window, SiCompiledScript* script, SiEnvironment* env)
    : window_(window), script_(script), env_(env) {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->Show();
  window_->GetLeftWin()->StartProgress();
}

UIAgendaCallback::~UIAgendaCallback() {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->GetContWin()->Reset();
  window_->GetLeftWin()->ShowInstInfo(true, SUBMODE_NONE, env_, 0, 0);
  window_->GetLeftWin()->StopProgress();
}

void UIAgendaCallback::Mark(SiActionType type) {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->GetLeftWin()->SetActionType(type, false);
}

void UIAgendaCallback::StartCompileHelp() { Mark(ACT_BUILDHELP); }
void UIAgendaCallback::StartRegister() { Mark(ACT_WRITECONFIG); }
void UIAgendaCallback::StartRegisterUNO() { Mark(ACT_REGISTERUNO); }

// The ends of the brackets change nothing on the pane; they only wait their turn at the
// mutex, as the beginnings do.
void UIAgendaCallback::WaitForWindow() {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
}

void UIAgendaCallback::EndCompileHelp() { WaitForWindow(); }
void UIAgendaCallback::EndRegister() { WaitForWindow(); }
void UIAgendaCallback::EndRegisterUNO() { WaitForWindow(); }

const char* UIAgendaCallback::EchoFormat(SiActionType type) {
  for (const Echo& echo : kEchoes)
    if (echo.type == type) return echo.format;
  return nullptr;
}

void UIAgendaCallback::ProgressAction(SiActionType type, unsigned short percent, const ByteString& item) {
  if (env_->Verbose && env_->ResponseRun) {
    if (!item.IsEmpty() || type != lastAction_) {
      lastAction_ = type;
      // The item is always an argument: a file name never becomes a format.
      if (const char* format = EchoFormat(type)) std::fprintf(stderr, format, item.GetBuffer());
    } else {
      std::fputc('.', stderr);
    }
    std::fflush(stderr);
  }
  if (window_) {
    vos::LockGuard guard(Application::GetSolarMutex());
    LeftWin& pane = *window_->GetLeftWin();
    pane.SetActionType(type, false);
    // Items are the script's names, in GBK.
    pane.SetItemText(String(item, RTL_TEXTENCODING_GBK));
  }
  ProgressTransfer(percent);
}

void UIAgendaCallback::ProgressTransfer(unsigned short percent) {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->GetLeftWin()->SetPercentage(percent);
}

int UIAgendaCallback::ChangeDisk(const ByteString& file, int, const ByteString&) {
  // Nobody can insert a disk here: the run must not pass for complete, so the missing
  // file is reported first.
  Report(Critical::DISK, file.str());
  return 2;
}

bool UIAgendaCallback::RequestBigFile(const ByteString&) {
  Report(Critical::DISK, std::string());
  return false;
}

int UIAgendaCallback::ErrorRegisterUnoComponent(const ByteString&) { return 0; }

int UIAgendaCallback::ExecutionError(SiAction* action) {
  if (!action) return 0;
  SiActionType type = action->Type;
  if (type != ACT_MAKEFOLDER && type != ACT_COPY && type != ACT_UNPACK) return 0;
  String text;
  if (env_->UserInterface && !env_->ResponseRun && pSetupApp) {
    vos::LockGuard guard(Application::GetSolarMutex());
    text = pSetupApp->ResString(type == ACT_MAKEFOLDER ? 4020 : type == ACT_COPY ? 4021 : 4015);
  } else {
    text = String::CreateFromAscii(type == ACT_MAKEFOLDER ? "An error occured while creating directory: "
                                   : type == ACT_COPY     ? "An error occurred while copying the file %1 to %2"
                                                          : "An error occurred while unpacking the file %1");
  }
  String file = setup::ToUnicode(action->FileName);
  if (type == ACT_MAKEFOLDER) {
    text += setup::ToUnicode(setup::Join(env_->DestPath, action->DirName));
  } else if (type == ACT_COPY) {
    text.SearchAndReplace(String::CreateFromAscii("%1"), file);
    text.SearchAndReplace(String::CreateFromAscii("%2"), setup::ToUnicode(setup::Join(env_->DestPath, action->DirName)));
  } else {
    text.SearchAndReplace(String::CreateFromAscii("%1"), file);
  }
  if (env_->ResponseRun)
    Report(type == ACT_MAKEFOLDER ? Critical::FOLDER : type == ACT_COPY ? Critical::COPY : Critical::UNPACK,
           setup::FromUnicode(text));
  // The installer has no error dialog to ask with: the action is ignored.
  return 0;
}

bool UIAgendaCallback::OverwriteFile(const ByteString&, const SiFile*) { return true; }
