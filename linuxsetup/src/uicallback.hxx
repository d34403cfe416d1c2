// The installer's agenda callback: what the engine reports and asks while an agenda runs.
// With the main window it shows the run there, from the agenda's thread under the solar
// mutex (its dialogs too, which give the mutex up wholly while they wait): the window comes
// up with the progress started, each action marks its phase and names its item, the
// percentages fill the bar and step the slide show of a new installation, questions and
// errors get their dialogs, and when the callback goes the progress stops. Without a window
// every question gets the answer of a run nobody watches; in response runs errors go to the
// critical-error report, and with -V each action is echoed on standard error.
#pragma once

#include <setup/agenda.hxx>

#include <string>

class SetupWindow;
class Window;
class String;
class SiCompiledScript;
class SiEnvironment;

class UIAgendaCallback : public SiAgendaCallback {
 public:
  // `window` may be null (a run without a user interface).
  UIAgendaCallback(SetupWindow* window, SiCompiledScript* script, SiEnvironment* env);
  ~UIAgendaCallback() override;

  int ChangeDisk(const ByteString& file, int disk, const ByteString& label) override;
  int ErrorRegisterUnoComponent(const ByteString& component) override;
  int ExecutionError(SiAction* action) override;
  bool RequestBigFile(const ByteString& label) override;
  bool OverwriteFile(const ByteString& path, const SiFile* file) override;
  void StartCompileHelp() override;
  void EndCompileHelp() override;
  void StartRegister() override;
  void EndRegister() override;
  void StartRegisterUNO() override;
  void EndRegisterUNO() override;
  void ProgressTransfer(unsigned short percent) override;
  void ProgressAction(SiActionType type, unsigned short percent, const ByteString& item) override;
  ByteString GetAdminPassword() override;

  // The -V line that begins an action, or null for a type that has none.
  static const char* EchoFormat(SiActionType type);
  // The slide (from 1) that `percent` asks for when the show has `count` slides; 0 for none.
  static sal_uInt16 SlideFor(unsigned short percent, sal_uInt16 count);

  bool HasSlides() const { return slidesAvailable_; }
  sal_uInt16 GetCurrentSlide() const { return currentSlide_; }
  sal_uInt16 GetOverwriteAnswer() const { return overwriteAnswer_; }

 private:
  // Marks the action on the progress pane, under the solar mutex.
  void Mark(SiActionType type);
  void WaitForWindow();
  // The slide-show pane, where the disk dialogs show, with the main window on top.
  Window* DiskDialogParent();
  // Retry 2, Cancel 1, anything else 0.
  int RunErrorDialog(const String& message);

  SetupWindow* window_;
  SiCompiledScript* script_;
  SiEnvironment* env_;
  sal_uInt16 overwriteAnswer_ = 0;  // the last overwrite answer: an "all" holds for the run
  bool slidesAvailable_ = false;
  std::string startFolder_;
  sal_uInt16 slideCount_ = 0;
  sal_uInt16 currentSlide_ = 0;
  SiActionType lastAction_ = ACT_NONE;  // the action the echo's current line belongs to
};
