// The office application: the toolkit's application object of suitehost. It starts the
// office in a fixed order, runs its main loop, shuts it down, and handles crashes.
#pragma once

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <dez/ada/vivu/task/XStatusIndicator.hxx>
#include <vcl/svapp.hxx>
#include <vcl/timer.hxx>

#include <memory>

namespace desktop {

class UserLockFile;
class TerminateSignalHandler;

class OfficeApplication : public Application {
 public:
  enum BootstrapError {
    BOOTSTRAP_OK = 0,
    BOOTSTRAP_NO_SERVICE_MANAGER = 1,
    BOOTSTRAP_NO_CONFIGURATION = 2,
    BOOTSTRAP_INSTALLATION_PROBLEM = 3  // the installation's state tells what is wrong
  };

  OfficeApplication();
  ~OfficeApplication() override;

  void Main() override;
  bool QueryExit() override;
  void Init() override;
  void DeInit() override;
  unsigned short HandleException(unsigned short error) override;
  void AppEvent(const ApplicationEvent& event) override;

  void SetBootstrapError(BootstrapError error) {
    if (bootstrapError_ == BOOTSTRAP_OK) bootstrapError_ = error;
  }
  BootstrapError GetBootstrapError() const { return bootstrapError_; }
  // What the program ends with: 1 when start-up ended with an error message, else 0.
  int GetExitCode() const { return exitCode_; }

  // A user event: ends the office when no default document could be opened.
  DECL_STATIC_LINK(OfficeApplication, terminateDesktopEvent, void*);

 private:
  void ShowSplash();
  void SetSplashProgress(sal_Int32 value);
  void CloseSplash();
  void CheckFirstRun();
  void RegisterOleServices();
  void startQuickstarter();
  void runFirstRunJob();
  struct RunState;
  // Main's start-up steps, false when start-up ends early; and the steps after the main loop.
  bool StartUp(RunState& run);
  void ShutDown(RunState& run);

  DECL_LINK(OpenClients, void*);
  DECL_LINK(EnableAcceptors, void*);
  DECL_LINK(FirstRunTimerHdl, Timer*);

  dez::ada::vivu::uno::Reference<dez::ada::vivu::task::XStatusIndicator> splash_;
  BootstrapError bootstrapError_ = BOOTSTRAP_OK;
  int exitCode_ = 0;
  UserLockFile* lockFile_ = nullptr;  // lives until the process ends
  Timer firstRunTimer_;
};

// Set when the command line held no arguments and the start page was shown instead of a
// document.
extern bool startPageShown;

// Asks the desktop to end the office. When it agrees, the main loop ends too: the desktop of
// an office library with a toolkit of its own (a Windows DLL has one) cannot reach ours.
bool terminateDesktop();

}  // namespace desktop
