// The toolkit's application object and main loop.
//
// One Application object exists per process (usually a static object of the program). The
// toolkit main, SVMain, takes the solar mutex and calls Init, Main and DeInit on it. The main
// loop (Execute) runs user events and timers on the thread that called it, holding the solar
// mutex while it dispatches and releasing it while it waits.
#pragma once

#include <string>
#include <vector>

#include <tools/string.hxx>
#include <vcl/link.hxx>
#include <vcl/settings.hxx>
#include <vcl/solarmutex.hxx>

class Accelerator;
class Window;

// An event for the application as a whole, from the system or from another process of the
// same program: who sent it, its name and its data.
class ApplicationEvent {
 public:
  ApplicationEvent() = default;
  ApplicationEvent(const String& senderAppName, const ByteString& senderAddress, const ByteString& event, const String& data)
      : senderAppName_(senderAppName), senderAddress_(senderAddress), event_(event), data_(data) {}
  const String& GetSenderAppName() const { return senderAppName_; }
  const ByteString& GetSenderAddress() const { return senderAddress_; }
  const ByteString& GetEvent() const { return event_; }
  const String& GetData() const { return data_; }

 private:
  String senderAppName_;
  ByteString senderAddress_;
  ByteString event_;
  String data_;
};

// What the toolkit tells the application's event listeners (Application::AddEventListener):
// the id of the event, as the data of the listener's call.
struct ToolkitEvent {
  unsigned long id;
};
// The application's settings changed (Application::SetSettings with a real change).
inline constexpr unsigned long TOOLKIT_EVENT_SETTINGS_CHANGED = 1004;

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
  virtual void AppEvent(const ApplicationEvent& event);

  static Application* GetApp();

  // Chooses how windows are shown: on the X display (DISPLAY) when one can be opened and
  // headless mode is off, else headless (the default before InitVCL: windows draw into
  // their buffers, dialogs are answered by a DialogResponder, message boxes on the
  // terminal). With the X display, message boxes become windows too. True for the display.
  static bool InitVCL();
  static void DeInitVCL();
  static bool IsHeadlessBackend();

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

  static vos::Lockable& GetSolarMutex();
  // Releases the solar mutex completely when this thread holds it; returns the count.
  static unsigned long ReleaseSolarMutex();
  static void AcquireSolarMutex(unsigned long count);

  // The thread that runs the main loop: SVMain's, else the first that ran the loop. Only it
  // runs timers, user events and paints.
  static bool IsMainThread();

  static bool IsInMain();
  static bool IsInExecute();
  static bool IsShutDown();

  // Ends the process at once through SIGABRT, after writing `message` (when not empty) to
  // standard error.
  [[noreturn]] static void Abort(const std::string& message);

  static ToolkitSettings GetSettings();
  // Every window takes the parts that changed and hears of it (DataChanged, with the
  // settings it had before).
  static void SetSettings(const ToolkitSettings& settings);
  // The application's main window: the first work window made with WB_APP.
  static Window* GetAppWindow();

  // The program's own file, as a system path, and its arguments (the program not counted),
  // as the process layer has them.
  static String GetAppFileName();
  static sal_uInt16 GetCommandLineParamCount();
  static String GetCommandLineParam(sal_uInt16 index);

  // The application's own name, for the system (window classes, the process list).
  static void SetAppName(const String& name);
  static String GetAppName();
  // The window dialogs without a parent of their own belong to; null for none.
  static void SetDefDialogParent(Window* parent);
  static Window* GetDefDialogParent();

  // The name the application shows in titles; empty until the application sets it.
  static void SetDisplayName(const String& name);
  static String GetDisplayName();

  // Help ids for windows that have none, derived from where they come from. The toolkit keeps
  // the switch; it has no help ids of its own to give.
  static void EnableAutoHelpId(bool enable = true);
  static bool IsAutoHelpIdEnabled();

  // Listeners of the toolkit's events, called on the thread that caused the event with a
  // ToolkitEvent* as data, in the order they were added. A listener may remove itself.
  static void AddEventListener(const Link& listener);
  static void RemoveEventListener(const Link& listener);
  // Tells every listener of the event `id`.
  static void NotifyEventListeners(unsigned long id);

  static void InsertAccel(Accelerator* accelerator);
  static void RemoveAccel(Accelerator* accelerator);
  static std::vector<Accelerator*> GetAccelerators();

  // The office runs as a server without user interface: reports go to standard error, no
  // window opens and no second process is served.
  static void EnableRemoteServer(bool enable = true);
  static bool IsRemoteServer();

  static void EnableHeadlessMode(bool enable = true);
  static bool IsHeadlessModeEnabled();
  static void SetSystemWindowMode(unsigned short mode);
  static unsigned short GetSystemWindowMode();
};

// The toolkit main: Init, Main, DeInit on the application object, under the solar mutex.
// Meanwhile crash signals reach the application's HandleException with EXC_SYSTEM.
int SVMain();
