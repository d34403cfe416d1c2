// The installer's agenda callback: what the engine reports and asks while an agenda runs.
// With the main window it shows the run there, from the agenda's thread under the solar
// mutex: the window comes up with the progress started, each action marks its phase and
// names its item, the percentages fill the bar, and when the callback goes the progress
// stops. Every question gets the answer of a run nobody watches; in response runs errors go
// to the critical-error report, and with -V each action is echoed on standard error.
#pragma once

#include <setup/agenda.hxx>

class SetupWindow;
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
  ByteString GetAdminPassword() override { return ByteString(); }

  // The -V line that begins an action, or null for a type that has none.
  static const char* EchoFormat(SiActionType type);

 private:
  // Marks the action on the progress pane, under the solar mutex.
  void Mark(SiActionType type);
  void WaitForWindow();

  SetupWindow* window_;
  SiCompiledScript* script_;
  SiEnvironment* env_;
  SiActionType lastAction_ = ACT_NONE;  // the action the echo's current line belongs to
};
