/*
 * Turns the engine's progress reports into changes on the main window and its questions into modal
 * dialogs, with fixed answers where there is no window. ProgressAction is the main path: it echoes
 * the action, marks and names it on the pane, then passes the percentage to ProgressTransfer,
 * which moves the bar and picks the slide. Code that touches the window first checks `window_` and
 * then holds the solar mutex; DiskDialogParent and RunErrorDialog leave both to their callers.
 * Besides the return values, results travel through `env_`: a new source path, or the archive that
 * was found.
 */
#include "uicallback.hxx"

#include "dialogs.hxx"
#include "setupapp.hxx"
#include "setupwindow.hxx"

#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <osl/thread.h>
#include <tools/direntry.hxx>
#include <vos/mutex.hxx>

#include <algorithm>
#include <cstdio>

namespace {

// One row of the echo table. Formats without "%s" are fine too: printf ignores the surplus
// argument. Each format starts with the line break, so dots can still follow on the same line.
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

// Without a critical-error instance the report is dropped silently.
void Report(int32_t code, const std::string& text) {
  if (Critical* critical = Critical::GetStaticInstance()) critical->Error(code, text);
}

String Ascii(const char* text) { return String::CreateFromAscii(text); }

String ResString(sal_uInt16 id) { return pSetupApp ? pSetupApp->ResString(id) : String(); }


}  // namespace

// `script` may be null, `env` may not. The slides are looked up before the window check, so
// HasSlides answers in a windowless run as well. Only the first slide's bitmap is looked for; it
// stands for the whole show.
UIAgendaCallback::UIAgendaCallback(SetupWindow* window, SiCompiledScript* script, SiEnvironment* env)
    : window_(window), script_(script), env_(env) {
  if (env_->NewInstallation && script_ && !script_->Slides().empty()) {
    startFolder_ = env_->StartPath;
    // Capped before the cast, since a count of 65536 would otherwise wrap to 0.
    slideCount_ = sal_uInt16(std::min<size_t>(script_->Slides().size(), 0xFFFF));
    slidesAvailable_ = setup::IsFile(setup::Join(startFolder_, script_->Slides().front()->Bitmap));
  }
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->Show();
  window_->GetLeftWin()->StartProgress();
}

// Window and environment are still used here, so both must outlive the callback.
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

// A null result makes ProgressAction print nothing for the action, though it still remembers the
// type.
const char* UIAgendaCallback::EchoFormat(SiActionType type) {
  for (const Echo& echo : kEchoes)
    if (echo.type == type) return echo.format;
  return nullptr;
}

void UIAgendaCallback::ProgressAction(SiActionType type, unsigned short percent, const ByteString& item) {
  if (env_->Verbose && env_->ResponseRun) {
    // A named item or a change of action begins a new line; a repeat without an item adds a dot.
    // ACT_COPY with "a.txt" and then twice with an empty item gives "copy file: a.txt..".
    if (!item.IsEmpty() || type != lastAction_) {
      lastAction_ = type;
      // The item is always an argument: a file name never becomes a format.
      if (const char* format = EchoFormat(type)) std::fprintf(stderr, format, item.GetBuffer());
    } else {
      std::fputc('.', stderr);
    }
    std::fflush(stderr);
  }
  // The block gives the mutex back before ProgressTransfer takes it for itself.
  if (window_) {
    vos::LockGuard guard(Application::GetSolarMutex());
    LeftWin& pane = *window_->GetLeftWin();
    pane.SetActionType(type, false);
    // Items are the script's names, in GBK.
    pane.SetItemText(String(item, RTL_TEXTENCODING_GBK));
  }
  ProgressTransfer(percent);
}

// With more than 100 slides a step of 100 / count would be 0: each percent then takes one
// slide, so the first 100 show.
sal_uInt16 UIAgendaCallback::SlideFor(unsigned short percent, sal_uInt16 count) {
  if (count == 0) return 0;
  // With 3 slides the step is 33: 65 percent gives slide 2, 66 gives 3, and 99 gives 4, one past
  // the last. The result is therefore not a valid index by itself; ProgressTransfer checks it
  // against the list.
  const unsigned step = std::max(1u, 100u / count);
  return sal_uInt16(percent / step + 1);
}

void UIAgendaCallback::ProgressTransfer(unsigned short percent) {
  if (!window_) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  window_->GetLeftWin()->SetPercentage(percent);
  if (!slidesAvailable_ || slideCount_ == 0) return;
  sal_uInt16 number = SlideFor(percent, slideCount_);
  // Many percentages share a slide, and it must be handed to the pane only once. `currentSlide_`
  // starts at 0, which SlideFor does not return for a show with slides, so the first report brings
  // up a slide even at 0 percent.
  if (number == currentSlide_) return;
  currentSlide_ = number;
  const auto& slides = script_->Slides();
  // A number past the end leaves the last slide standing, as at 99 and 100 percent of a show of 3.
  if (slides.empty() || number > slides.size()) return;
  // An update of an older workstation installation keeps its first slide.
  if (env_->InstallType == 4 && number != 1) return;
  window_->GetContWin()->AnimSlide(slides[number - 1].get());
}

// Needs a window and the solar mutex held.
Window* UIAgendaCallback::DiskDialogParent() {
  window_->ToTop();
  return window_->GetContWin();
}

// Returns 0 to go on with the source path in `env_`, 1 to abort the run and 2 to skip the file.
int UIAgendaCallback::ChangeDisk(const ByteString& file, int, const ByteString& label) {
  if (!window_) {
    // Nobody can insert a disk here: the run must not pass for complete, so the missing
    // file is reported first.
    Report(Critical::DISK, file.str());
    return 2;
  }
  vos::LockGuard guard(Application::GetSolarMutex());
  // With a window, a response run reports the file and still asks for the disk.
  if (env_->ResponseRun) Report(Critical::DISK, file.str());
  SetupInsertDiskDialog dialog(DiskDialogParent(), Point(50, 50), ByteString(env_->DisplayName.c_str()), label,
                               ByteString(env_->SourcePath.c_str()));
  if (!file.IsEmpty()) {
    dialog.SetError();
    dialog.SetFileText(file);
  }
  short answer = dialog.Execute();
  if (answer == RET_OK) {
    env_->SourcePath = setup::FromUnicode(dialog.GetPath());
    return 0;
  }
  // Cancel counts only once it is confirmed; otherwise the run goes on with the source path
  // unchanged.
  if (answer == RET_CANCEL) return setup::ConfirmAbort(window_) ? 1 : 0;
  return answer == SetupInsertDiskDialog::kIgnore ? 2 : 0;
}

// Returns true only when an archive has been opened and handed to `env_`; false means that nobody
// could be asked or that the user confirmed giving up.
bool UIAgendaCallback::RequestBigFile(const ByteString& label) {
  if (env_->ResponseRun || !window_) {
    Report(Critical::DISK, std::string());
    return false;
  }
  vos::LockGuard guard(Application::GetSolarMutex());
  // Here the source path names the archive file, not a folder. "/media/gone/office.arc" is split:
  // the dialog offers "/media/gone" and reports "office.arc" as missing.
  DirEntry archive(ByteString(env_->SourcePath.c_str()));
  archive.ToAbs();
  const String name = archive.GetName();
  SetupInsertDiskDialog dialog(DiskDialogParent(), Point(50, 50), ByteString(env_->DisplayName.c_str()), label,
                               ByteString(setup::FromUnicode(archive.GetPath().GetFull()).c_str()));
  dialog.SetError();
  dialog.SetFileText(ByteString(setup::FromUnicode(name).c_str()));
  while (true) {
    short answer = dialog.Execute();
    if (answer == RET_CANCEL) {
      if (setup::ConfirmAbort(window_)) return false;
      continue;
    }
    // Ignore lands here and asks again: unlike a single file, the archive can't be skipped.
    if (answer != RET_OK) continue;
    // The user picks only the folder; the archive keeps its name. Choosing "/media/disk2" looks
    // for "/media/disk2/office.arc".
    DirEntry chosen = DirEntry(dialog.GetPath()) + DirEntry(name);
    chosen.ToAbs();
    const std::string path = setup::FromUnicode(chosen.GetFull());
    if (!setup::IsFile(path)) continue;
    // Owned here until it opens, so a file that is no archive is freed before the next round.
    auto found = std::make_unique<ArchDirectory>();
    if (!found->SetArchFile(path)) continue;
    // `release` gives up ownership to the environment. The source path follows only now, so failed
    // attempts leave it as it was.
    env_->SetArchive(found.release(), FindArch);
    env_->SourcePath = path;
    return true;
  }
}

// The caller has checked the window and holds the solar mutex.
int UIAgendaCallback::RunErrorDialog(const String& message) {
  window_->ToTop();
  SetupExecErrorDialog dialog(window_);
  dialog.GetMessage().SetText(message);
  switch (dialog.Execute()) {
    case RET_CANCEL: return 1;
    case SetupExecErrorDialog::kRetry: return 2;
    default: return 0;
  }
}

int UIAgendaCallback::ErrorRegisterUnoComponent(const ByteString& component) {
  if (!window_) return 0;
  vos::LockGuard guard(Application::GetSolarMutex());
  // The component name is decoded with the thread's encoding, not as GBK like the progress items.
  String message = ResString(4043);
  message.SearchAndReplace(Ascii("%1"), String(component, osl_getThreadTextEncoding()));
  if (env_->ResponseRun) return 0;
  return RunErrorDialog(message);
}

// Only failures to make a folder, copy or unpack are handled; other actions and a null one get 0,
// which lets the run go on.
int UIAgendaCallback::ExecutionError(SiAction* action) {
  if (!action) return 0;
  SiActionType type = action->Type;
  if (type != ACT_MAKEFOLDER && type != ACT_COPY && type != ACT_UNPACK) return 0;
  String text;
  // The resource texts are used only when a user may see them; otherwise the built-in English ones
  // serve. The guard ends with this block and is taken anew for the dialog.
  if (env_->UserInterface && !env_->ResponseRun && pSetupApp) {
    vos::LockGuard guard(Application::GetSolarMutex());
    text = ResString(type == ACT_MAKEFOLDER ? 4020 : type == ACT_COPY ? 4021 : 4015);
  } else {
    text = Ascii(type == ACT_MAKEFOLDER ? "An error occured while creating directory: "
                 : type == ACT_COPY     ? "An error occurred while copying the file %1 to %2"
                                        : "An error occurred while unpacking the file %1");
  }
  String file = setup::ToUnicode(action->FileName);
  bool font = false;
  if (type == ACT_MAKEFOLDER) {
    // The folder text has no placeholder, so the path goes at its end.
    text += setup::ToUnicode(setup::Join(env_->DestPath, action->DirName));
  } else if (type == ACT_COPY) {
    text.SearchAndReplace(Ascii("%1"), file);
    // "%2" becomes the target folder, not the full file name: "/opt/tollaby" and "program" give
    // "/opt/tollaby/program".
    text.SearchAndReplace(Ascii("%2"), setup::ToUnicode(setup::Join(env_->DestPath, action->DirName)));
  } else {
    text.SearchAndReplace(Ascii("%1"), file);
    // A font that does not unpack is not worth stopping a run for.
    font = DirEntry(file).GetExtension().EqualsIgnoreCaseAscii(Ascii("ttf"));
  }
  // Comes before the early return below, so a response run reports even a font that is otherwise
  // passed over.
  if (env_->ResponseRun)
    Report(type == ACT_MAKEFOLDER ? Critical::FOLDER : type == ACT_COPY ? Critical::COPY : Critical::UNPACK,
           setup::FromUnicode(text));
  if (!window_ || font || env_->ResponseRun) return 0;
  vos::LockGuard guard(Application::GetSolarMutex());
  return RunErrorDialog(text);
}

// True means overwrite. The rules run from the broadest to the narrowest, and the first that
// applies decides; the dialog is the last resort.
bool UIAgendaCallback::OverwriteFile(const ByteString& path, const SiFile* file) {
  if (env_->ResponseRun || !window_ || !file) return true;
  vos::LockGuard guard(Application::GetSolarMutex());
  // Tested before SKIP_ALL, so an update or a patch overwrites even after that answer.
  if (overwriteAnswer_ == OverwriteFileDialog::OVERWRITE_ALL || env_->UpdateFound || env_->SecondUpdateFlag ||
      env_->InstallMode == IM_PATCH)
    return true;
  if (overwriteAnswer_ == OverwriteFileDialog::SKIP_ALL) return false;
  if (file->OverwritesWithoutQuestion()) return true;

  DirEntry existing(path);
  const std::string existingName = setup::FromUnicode(existing.GetName());
  // The size can depend on the name of the file on disk, so the name has to be found first.
  const uint64_t newSize = file->SizeFor(existingName);
  FileStat stat(existing);
  const uint64_t oldSize = stat.GetSize();
  // Dates are compared as YYYYMMDD and times as HHMMSS; dividing by 100 drops the hundredths. An
  // identical file is written again unless its entry asks for a comparison.
  if (oldSize == newSize && stat.DateModified().GetDate() == file->Date && stat.TimeModified().GetTime() / 100 == file->Time)
    return !file->IsCompare();
  if (file->IsCompare()) {
    // In 64 bits: ten times a size of some hundred megabytes does not fit in 32.
    if (oldSize == newSize) return false;
    // For an existing file of 1000 bytes, 10001 new bytes overwrite and 99 keep the old file,
    // while anything from 100 to 10000 except 1000 itself goes to the dialog.
    if (newSize > oldSize * 10) return true;
    if (newSize * 10 < oldSize) return false;
  }
  window_->ToTop();
  OverwriteFileDialog dialog(window_);
  dialog.SetExistFile(existing);
  // Takes the packed numbers apart: 20261231 becomes day 31, month 12, year 2026, and 123000
  // becomes 12:30:00.
  dialog.SetSourceFile(newSize, Date(sal_uInt16(file->Date % 100), sal_uInt16(file->Date / 100 % 100), sal_uInt16(file->Date / 10000)),
                       Time(sal_uInt16(file->Time / 10000), sal_uInt16(file->Time / 100 % 100), sal_uInt16(file->Time % 100)));
  dialog.Execute();
  // Kept for the next call, but only the two "all" answers are looked at there; after a plain one
  // the user is asked again.
  overwriteAnswer_ = dialog.GetAnswer();
  return overwriteAnswer_ == OverwriteFileDialog::OVERWRITE || overwriteAnswer_ == OverwriteFileDialog::OVERWRITE_ALL;
}

// Whatever ends the dialog, the typed text goes back to the engine, and only there: the
// field is wiped as it is read.
ByteString UIAgendaCallback::GetAdminPassword() {
  if (!window_) return ByteString();
  vos::LockGuard guard(Application::GetSolarMutex());
  // Declared after the guard and so destroyed before it: the dialog goes away while the mutex is
  // still held.
  GetAdminPasswordDlg dialog(window_);
  dialog.Execute();
  return dialog.GetPass();
}
