// The installer's agenda callback: what the engine reports and asks while an agenda runs.
// The installer has no main window, so every question gets the answer of a run nobody
// watches; in response runs errors go to the critical-error report, and with -V each action
// is echoed on standard error.
#pragma once

#include <setup/agenda.hxx>

class SiCompiledScript;
class SiEnvironment;
class Window;

class UIAgendaCallback : public SiAgendaCallback {
 public:
  UIAgendaCallback(Window* window, SiCompiledScript* script, SiEnvironment* env);

  int ChangeDisk(const ByteString& file, int disk, const ByteString& label) override;
  int ErrorRegisterUnoComponent(const ByteString& component) override;
  int ExecutionError(SiAction* action) override;
  bool RequestBigFile(const ByteString& label) override;
  bool OverwriteFile(const ByteString& path, const SiFile* file) override;
  void ProgressTransfer(unsigned short percent) override;
  void ProgressAction(SiActionType type, unsigned short percent, const ByteString& item) override;
  ByteString GetAdminPassword() override { return ByteString(); }

  // The -V line that begins an action, or null for a type that has none.
  static const char* EchoFormat(SiActionType type);

 private:
  Window* window_;
  SiCompiledScript* script_;
  SiEnvironment* env_;
  SiActionType lastAction_ = ACT_NONE;  // the action the echo's current line belongs to
};
