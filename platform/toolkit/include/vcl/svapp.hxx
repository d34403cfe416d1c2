// The toolkit's application object and main loop.
//
// One Application object exists per process (usually a static object of the program). The
// toolkit main, SVMain, takes the solar mutex and calls Init, Main and DeInit on it. The main
// loop (Execute) runs user events and timers on the thread that called it, holding the solar
// mutex while it dispatches and releasing it while it waits.
#pragma once

#include <string>

#include <vcl/link.hxx>
#include <vcl/solarmutex.hxx>

class Application {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  virtual void Main() = 0;
  // Asked before the loop ends on a quit request; the base agrees and quits.
  virtual bool QueryExit();
  virtual void Init();
  virtual void DeInit();
  // The crash path: a crash signal or structured exception of the given error (major type in
  // the high byte) arrives here.
  virtual unsigned short HandleException(unsigned short error);

  static Application* GetApp();

  // Runs the main loop until Quit; returns at once when Quit came before it.
  static void Execute();
  static void Quit();
  // Runs the next user event or due timer, waiting for one when there is none.
  static void Yield();
  // Runs everything that is due now, without waiting.
  static void Reschedule();

  // Queues a call of `link` with `data` on the main loop's thread, after the ones already
  // queued. Any thread may post; posting never takes the solar mutex.
  static unsigned long PostUserEvent(const Link& link, void* data = nullptr);
  static bool PostUserEvent(unsigned long& eventId, const Link& link, void* data = nullptr);
  static void RemoveUserEvent(unsigned long eventId);

  static vos::IMutex& GetSolarMutex();
  // Releases the solar mutex completely when this thread holds it; returns the count.
  static unsigned long ReleaseSolarMutex();
  static void AcquireSolarMutex(unsigned long count);

  static bool IsInMain();
  static bool IsInExecute();
  static bool IsShutDown();

  // Ends the process at once through SIGABRT, after writing `message` (when not empty) to
  // standard error.
  [[noreturn]] static void Abort(const std::string& message);

  static void EnableHeadlessMode(bool enable = true);
  static bool IsHeadlessModeEnabled();
  static void SetSystemWindowMode(unsigned short mode);
  static unsigned short GetSystemWindowMode();
};

// The toolkit main: Init, Main, DeInit on the application object, under the solar mutex.
// Meanwhile crash signals reach the application's HandleException with EXC_SYSTEM.
int SVMain();
