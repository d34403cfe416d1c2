/*
 * Puts the static application interface on top of the scheduler, its solar mutex and one
 * registered application object. SVMain claims the main thread, takes the solar mutex and runs
 * Init, Main and DeInit in that order; Execute then dispatches items until a quit is requested.
 * Settings, names, accelerators and listeners sit in one record behind its own mutex, while plain
 * switches are atomics and need no lock.
 */
#include <vcl/svapp.hxx>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <vcl/exceptiontypes.hxx>
#include <osl/file.h>
#include <vos/process.hxx>
#include <vos/signal.hxx>

#include "scheduler.hxx"
#include "windowimpl.hxx"

namespace {

Application* theApp = nullptr;
std::atomic<bool> inMain{false};
std::atomic<int> inExecute{0};
std::atomic<bool> shutDown{false};
std::atomic<bool> headless{false};
std::atomic<unsigned short> windowMode{0};
std::atomic<bool> remoteServer{false};
std::atomic<bool> autoHelpIds{false};

// What other threads may read while the main thread changes it.
struct Shared {
  // Held only while a member is read or changed, not while listeners run. It is not recursive, so
  // a callback that asked for the settings under it would deadlock.
  std::mutex mutex;
  ToolkitSettings settings;
  String displayName;
  String appName;
  Window* defDialogParent = nullptr;
  std::vector<Accelerator*> accelerators;
  std::vector<Link> listeners;
};
Shared& shared() {
  static Shared s;
  return s;
}

// Gives 0 when no application object exists, as the default HandleException does.
unsigned short Report(unsigned short error) {
  Application* app = Application::GetApp();
  return app ? app->HandleException(error) : 0;
}

// Hands crashes to the application while the toolkit main runs. When the application
// returns, the crash takes its default course: a real fault would only come back.
class CrashHandler : public vos::SignalHandler {
 public:
  Action signal(SignalInfo* info) override {
    // The mask keeps the signal number inside the minor bits, so it cannot alter the major type it
    // is combined with.
    if (info->Signal == SIGNAL_SYSTEM) Report(EXC_SYSTEM | (info->SystemSignal & EXC_MINORTYPE));
    return ACTION_CALL_NEXT;
  }
};

// The pointer itself is volatile, so the compiler must load it at run time and cannot reason from
// its being null.
int* volatile nowhere = nullptr;

}  // namespace

namespace vcl::test {

// A system exception is raised by a real write through a null pointer, so it takes the same way
// through the signal handler as a crash would. Other types go straight to the application.
void TriggerException(unsigned short majorType) {
  if (majorType == EXC_SYSTEM) {
    // Emits no instruction, but makes the compiler finish earlier memory writes before the
    // faulting store.
    asm volatile("" ::: "memory");
    *nowhere = 1;
    return;
  }
  Report(majorType);
}

}  // namespace vcl::test

Application::Application() { theApp = this; }

Application::~Application() {
  // An application constructed later has already replaced the pointer, and the end of the older
  // one must not clear it.
  if (theApp == this) theApp = nullptr;
}

bool Application::QueryExit() {
  Quit();
  return true;
}

void Application::Init() {}
void Application::DeInit() {}
unsigned short Application::HandleException(unsigned short) { return 0; }
void Application::AppEvent(const ApplicationEvent&) {}

Application* Application::GetApp() { return theApp; }

void Application::Execute() {
  Scheduler& scheduler = Scheduler::Get();
  // A counter rather than a flag, because a handler may start a nested loop: when the inner one
  // ends, the count drops from 2 to 1 and IsInExecute stays true.
  ++inExecute;
  while (!scheduler.QuitRequested()) scheduler.RunOne(true);
  // The quit request is used up by the loop it ended; a later loop runs again.
  scheduler.ClearQuit();
  --inExecute;
}

void Application::Quit() { Scheduler::Get().RequestQuit(); }

void Application::Yield() { Scheduler::Get().RunOne(true); }

// Runs whatever is due without waiting. Work that keeps posting new work keeps this loop going.
void Application::Reschedule() {
  while (Scheduler::Get().RunOne(false)) {
  }
}

unsigned long Application::PostUserEvent(const Link& link, void* data) { return Scheduler::Get().Post(link, data); }

bool Application::PostUserEvent(unsigned long& eventId, const Link& link, void* data) {
  eventId = Scheduler::Get().Post(link, data);
  // Event ids start at 1, which leaves 0 free to mean that nothing was posted.
  return eventId != 0;
}

void Application::RemoveUserEvent(unsigned long eventId) { Scheduler::Get().Remove(eventId); }

vos::Lockable& Application::GetSolarMutex() { return Scheduler::Get().solarMutex(); }

// The result is the number of nested holds given up, for instance 3, and goes back to
// AcquireSolarMutex to restore them. It is 0 when the calling thread holds none, and acquiring 0
// does nothing.
unsigned long Application::ReleaseSolarMutex() { return Scheduler::Get().solarMutex().ReleaseAll(); }

void Application::AcquireSolarMutex(unsigned long count) { Scheduler::Get().solarMutex().AcquireCount(count); }

bool Application::IsMainThread() { return Scheduler::Get().IsMainThread(); }

bool Application::IsInMain() { return inMain; }
bool Application::IsInExecute() { return inExecute > 0; }
bool Application::IsShutDown() { return shutDown; }

void Application::Abort(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

ToolkitSettings Application::GetSettings() {
  std::lock_guard lock(shared().mutex);
  return shared().settings;
}

void Application::SetSettings(const ToolkitSettings& settings) {
  unsigned long flags;
  {
    std::lock_guard lock(shared().mutex);
    // The comparison has to come before the assignment, which overwrites the old values. Equal
    // settings give 0, and then nobody is told.
    flags = shared().settings.GetChangeFlags(settings);
    shared().settings = settings;
  }
  if (flags) vcl::detail::SettingsChanged(settings, flags);
  if (flags) NotifyEventListeners(TOOLKIT_EVENT_SETTINGS_CHANGED);
}

// Duplicates are kept: a listener added twice is called twice, and RemoveEventListener takes away
// one registration at a time.
void Application::AddEventListener(const Link& listener) {
  std::lock_guard lock(shared().mutex);
  shared().listeners.push_back(listener);
}

void Application::RemoveEventListener(const Link& listener) {
  std::lock_guard lock(shared().mutex);
  auto& listeners = shared().listeners;
  auto it = std::find(listeners.begin(), listeners.end(), listener);
  if (it != listeners.end()) listeners.erase(it);
}

// Walks a copy, so listeners may add or remove others while being called. One added meanwhile
// first hears the next event.
void Application::NotifyEventListeners(unsigned long id) {
  std::vector<Link> listeners;
  {
    std::lock_guard lock(shared().mutex);
    listeners = shared().listeners;
  }
  ToolkitEvent event{id};
  for (const Link& listener : listeners) {
    bool still;
    {
      std::lock_guard lock(shared().mutex);
      // An earlier listener may have removed this one, and perhaps deleted what it would call, so
      // the live list is asked again just before the call.
      still = std::find(shared().listeners.begin(), shared().listeners.end(), listener) != shared().listeners.end();
    }
    if (still) listener.Call(&event);
  }
}

String Application::GetAppFileName() {
  rtl::OUString url, path;
  vos::StartupInfo().getExecutableFile(url);
  return osl_getSystemPathFromFileURL(url, &path) == osl_File_E_None ? String(path) : String();
}

sal_uInt16 Application::GetCommandLineParamCount() {
  // Capped before narrowing: 65536 arguments would otherwise turn into a count of 0.
  return sal_uInt16(std::min<sal_uInt32>(vos::StartupInfo().getCommandArgCount(), 0xFFFF));
}

String Application::GetCommandLineParam(sal_uInt16 index) {
  rtl::OUString argument;
  vos::StartupInfo().getCommandArg(index, argument);
  return String(argument);
}

void Application::SetAppName(const String& name) {
  std::lock_guard lock(shared().mutex);
  shared().appName = name;
}

String Application::GetAppName() {
  std::lock_guard lock(shared().mutex);
  return shared().appName;
}

void Application::SetDefDialogParent(Window* parent) {
  std::lock_guard lock(shared().mutex);
  shared().defDialogParent = parent;
}

Window* Application::GetDefDialogParent() {
  std::lock_guard lock(shared().mutex);
  return shared().defDialogParent;
}

void Application::SetDisplayName(const String& name) {
  std::lock_guard lock(shared().mutex);
  shared().displayName = name;
}

String Application::GetDisplayName() {
  std::lock_guard lock(shared().mutex);
  return shared().displayName;
}

// Ignores null and repeats, so an accelerator is listed once. The list holds bare pointers and
// deletes none of them.
void Application::InsertAccel(Accelerator* accelerator) {
  std::lock_guard lock(shared().mutex);
  auto& list = shared().accelerators;
  if (accelerator && std::find(list.begin(), list.end(), accelerator) == list.end()) list.push_back(accelerator);
}

void Application::RemoveAccel(Accelerator* accelerator) {
  std::lock_guard lock(shared().mutex);
  auto& list = shared().accelerators;
  list.erase(std::remove(list.begin(), list.end(), accelerator), list.end());
}

std::vector<Accelerator*> Application::GetAccelerators() {
  std::lock_guard lock(shared().mutex);
  return shared().accelerators;
}

void Application::EnableAutoHelpId(bool enable) { autoHelpIds = enable; }
bool Application::IsAutoHelpIdEnabled() { return autoHelpIds; }

void Application::EnableRemoteServer(bool enable) { remoteServer = enable; }
bool Application::IsRemoteServer() { return remoteServer; }

void Application::EnableHeadlessMode(bool enable) { headless = enable; }
bool Application::IsHeadlessModeEnabled() { return headless; }
void Application::SetSystemWindowMode(unsigned short mode) { windowMode = mode; }
unsigned short Application::GetSystemWindowMode() { return windowMode; }

int SVMain() {
  Application* app = Application::GetApp();
  // Without an application object there is nothing to run, and 1 tells the caller so.
  if (!app) return 1;
  CrashHandler crashes;
  // Done before any application code runs, since otherwise the first thread to ask would become
  // the main thread.
  Scheduler::Get().ClaimMainThread();
  SolarMutex& solar = Scheduler::Get().solarMutex();
  solar.acquire();
  app->Init();
  inMain = true;
  app->Main();
  inMain = false;
  // Set before DeInit, so cleanup code already sees the shutdown, though it still runs under the
  // solar mutex.
  shutDown = true;
  app->DeInit();
  // Drops all nested holds, not just the one taken above, in case the application left some
  // behind.
  solar.ReleaseAll();
  return 0;
}
