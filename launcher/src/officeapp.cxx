/*
 * Takes the office process from its service manager and single-instance pipe to the main loop and
 * back out. Init may end the process at once when another office accepts the command line; an
 * error it meets is kept until StartUp can report it. Main enters the loop only when StartUp
 * returns true, and two posted events then open the documents and enable the acceptors. ShutDown
 * takes apart what StartUp put into RunState, and DeInit later disposes of the services, the lock
 * file and the pipe. The splash screen and the lock file are state that these stages share.
 */
#include "officeapp.hxx"

#include <cstdlib>
#include <functional>

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/awt/XWindow.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/frame/XFrame.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <dez/ada/vivu/uno/XCurrentContext.hxx>
#include <svtools/localeoptions.hxx>
#include <svtools/miscoptions.hxx>
#include <svtools/pathoptions.hxx>
#include <tools/lang.hxx>
#include <tools/resmgr.hxx>
#include <unotools/configmgr.hxx>
#include <unotools/contenthub.hxx>
#include <unotools/configstore.hxx>
#include <vcl/exceptiontypes.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/optionalcomponent.hxx>

#include "acceptors.hxx"
#include "centrallogin.hxx"
#include "emergencysave.hxx"
#include "launcharguments.hxx"
#include "launchercontext.hxx"
#include "launcherresources.hxx"
#include "officeipc.hxx"
#include "officeservices.hxx"
#include "servicebootstrap.hxx"
#include "startupdocuments.hxx"
#include "startupmessages.hxx"
#include "usagehelp.hxx"
#include "userlockfile.hxx"

namespace desktop {

bool startPageShown = false;

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

TerminateSignalHandler* terminateHandler = nullptr;
bool inCrashHandler = false;

OUString S(const char16_t* text) { return OUString(text); }

uno::Reference<frame::XDesktop> Desktop() { return uno::Reference<frame::XDesktop>(officeDesktop(), uno::UNO_QUERY); }

// Each shut-down step on its own: one that fails must not keep the later ones (the lock
// file, the pipe) from running.
void Step(const std::function<void()>& step) {
  try {
    step();
  } catch (const uno::Exception&) {
  }
}

void ShowStartPage() {
  startPageShown = true;
  uno::Reference<frame::XFrame> desktop(officeDesktop(), uno::UNO_QUERY);
  if (!desktop.is()) return;
  // "_blank" asks for a new top-level frame. Its container window is needed first, because the
  // start page is created with it as its argument.
  uno::Reference<frame::XFrame> frame = desktop->findFrame(S(u"_blank"), 0);
  if (!frame.is()) return;
  uno::Reference<awt::XWindow> containerWindow = frame->getContainerWindow();
  uno::Reference<uno::XInterface> start =
      createOfficeService(u"dez.ada.vivu.comp.sfx2.view.BackingComp", uno::Sequence<uno::Any>{uno::Any(containerWindow)});
  uno::Reference<frame::XController> controller(start, uno::UNO_QUERY);
  uno::Reference<awt::XWindow> componentWindow(start, uno::UNO_QUERY);
  frame->setComponent(componentWindow, controller);
  if (controller.is()) controller->attachFrame(frame);
  // Shown last, so the window appears with its content already in place.
  if (containerWindow.is()) containerWindow->setVisible(true);
}

}  // namespace

// What Main made and its shut-down takes apart again.
struct OfficeApplication::RunState {
  std::unique_ptr<PathOptions> pathOptions;
  std::unique_ptr<MiscOptions> secondOptions;
  uno::Reference<lang::XComponent> officeWrapper;
  // Tells whether headlessOption holds a value to put back; without it, a kept false could not be
  // told from nothing kept.
  bool headlessOptionKept = false;
  bool headlessOption = false;
};

OfficeApplication::OfficeApplication() { firstRunTimer_.SetTimeoutHdl(LINK(this, OfficeApplication, FirstRunTimerHdl)); }

OfficeApplication::~OfficeApplication() = default;

void OfficeApplication::Init() {
  uno::Reference<lang::XMultiServiceFactory> factory = createServiceManager();
  // SetBootstrapError keeps the first error only, so a pipe failure further down does not replace
  // this one. Nothing is shown here; StartUp reports it.
  if (!factory.is()) SetBootstrapError(BOOTSTRAP_NO_SERVICE_MANAGER);
  comphelper::setProcessServiceFactory(factory);

  if (IsRemoteServer()) return;
  switch (startInstancePipe()) {
    case PIPE_HANDED_OVER:
      // Another office took the command line over.
      std::_Exit(0);
    case PIPE_FAILED:
      SetBootstrapError(BOOTSTRAP_INSTALLATION_PROBLEM);
      break;
    case PIPE_SERVING:
      // A process that only prints its usage must not go on serving the pipe, or a later start
      // would hand its documents to an office that is about to end.
      if (commandLineArguments().IsHelp()) stopInstancePipe();
      break;
  }
  // Reached only by a process that took part in the pipe start; DeInit deletes the handler under
  // the same IsRemoteServer condition.
  terminateHandler = new TerminateSignalHandler;
}

void OfficeApplication::Main() {
  // StartUp may install the launcher's own context around this one, so the old one is put back on
  // every way out of Main.
  uno::Reference<uno::XCurrentContext> keptContext = uno::getCurrentContext();
  RunState run;
  if (StartUp(run)) {
    // The main loop, after the solar mutex was given up entirely while the two start-up
    // events are posted, so the pipe thread and others waiting for it can run.
    vos::Lockable& solar = GetSolarMutex();
    unsigned long held = 0;
    // The successful try adds one level to those this thread already holds, and the release
    // reports them all, hence the minus one: held once before, the release returns 2 and 1 level
    // is taken back. If the try fails, held stays 0.
    if (solar.tryToAcquire()) held = ReleaseSolarMutex() - 1;
    PostUserEvent(LINK(this, OfficeApplication, OpenClients));
    PostUserEvent(LINK(this, OfficeApplication, EnableAcceptors));
    AcquireSolarMutex(held);
    Execute();
    ShutDown(run);
  }
  uno::setCurrentContext(keptContext);
}

// A false return skips the main loop and ShutDown, so whatever was made until then is freed by
// RunState's destructor. Ends the user chose, or asked for by an option, return plain false and
// leave the exit code at 0.
bool OfficeApplication::StartUp(RunState& run) {
  LaunchArguments& arguments = commandLineArguments();
  // Every end below that tells the user of an error also tells a calling script: exit code 1.
  auto failed = [this] {
    exitCode_ = 1;
    return false;
  };
  if (bootstrapError_ != BOOTSTRAP_OK) {
    handleBootstrapErrors(bootstrapError_);
    return failed();
  }
  if (arguments.IsHelp()) {
    showUsageHelp();
    return false;
  }

  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  ResMgr::SetStringHook(replaceProductMacros);
  SetAppName(String::CreateFromAscii("suitehost"));

  lockFile_ = new UserLockFile;
  // Check runs only when neither option is given. When it fails, the stamp tells the two reasons
  // apart: with a stamp the user refused to go on, without one the lock itself could not be set
  // up, which is an error.
  if (!arguments.IsInvisible() && !arguments.IsNoLockcheck() && !lockFile_->Check()) {
    if (lockFile_->HasStamp()) return false;  // the user declined a foreign lock
    showStartupError(internalFailureText());
    return failed();
  }

  if (!IsRemoteServer()) installLauncherContext();
  ShowSplash();
  if (GetSettings().IsOptionalComponentEnabled()) {
    bool userQuit = false;
    // A failure alone does not stop the start; only a failure together with the user's wish to
    // quit does.
    if (!InitOptionalComponent(true, userQuit) && userQuit) return false;
  }
  if (!centralLogin(false)) return false;
  runInstallerHook(GetAppFileName());
  // Everything above, the installer hook included, has run by now, but the configuration has not
  // been started. The exit code stays 0.
  if (arguments.IsTerminateAfterInit()) return false;
  bool declined = false;
  if (!startConfiguration(&declined)) return declined ? false : failed();

  SetSplashProgress(15);
  {
    // Needed just for the product's title, so the manager is freed at the end of the block.
    // Without the file the title is empty.
    std::unique_ptr<ResMgr> office(ResMgr::CreateResMgr("iso645", GetSettings().GetUILanguage()));
    String title = office ? office->ReadString(0) : String();
    SetSplashProgress(20);
    SetDisplayName(title);
  }

  try {
    RegisterServices(factory);
    SetSplashProgress(30);
    run.pathOptions = std::make_unique<PathOptions>();
    SetSplashProgress(40);
    run.secondOptions = std::make_unique<MiscOptions>();
    SetSplashProgress(45);

    // The interface language arrives as a decimal number in a path variable, the locale as an ISO
    // string. Both go into one copy of the settings, which is then set once and replaces any
    // interface language chosen while looking for the launcher's resource file.
    LanguageType uiLanguage =
        LanguageType(String(PathOptions().SubstituteVariable(S(u"$(langid)"))).ToInt32());
    LanguageType localeLanguage = ConvertIsoStringToLanguage(LocaleOptions().GetLocaleConfigString());
    ToolkitSettings settings = GetSettings();
    settings.SetUILanguage(uiLanguage);
    settings.SetLanguage(localeLanguage);
    SetSettings(settings);

    // After the languages are set, so that the start page comes up in them.
    if (arguments.IsEmpty()) ShowStartPage();
    run.officeWrapper = uno::Reference<lang::XComponent>(
        createOfficeService(u"dez.ada.vivu.office.OfficeWrapper", uno::Sequence<uno::Any>{uno::Any(), uno::Any(splash_)}),
        uno::UNO_QUERY);
    SetSplashProgress(65);
  } catch (const lang::WrappedTargetException& e) {
    // This handler has to stand before the one for uno::Exception, its base class, which would
    // otherwise catch the exception and lose the detail. The wrapped value is an Any that need not
    // hold an exception, so its type class is tested before the cast.
    String detail;
    if (e.TargetException.getValueTypeClass() == uno::TypeClass_EXCEPTION) {
      detail = String(static_cast<const uno::Exception*>(e.TargetException.getValue())->Message);
    }
    showStartupError(configAccessErrorText(String(e.Message), detail));
    return failed();
  } catch (const uno::Exception& e) {
    showStartupError(startupErrorText(String(e.Message)));
    return failed();
  }

  SetSplashProgress(75);
  if (arguments.IsHeadless()) {
    MiscOptions misc;
    // The user's choice is kept before it is switched off for this run; ShutDown puts it back.
    run.headlessOption = misc.UseSystemFileDialog();
    run.headlessOptionKept = true;
    misc.SetUseSystemFileDialog(false);
  }
  SetSystemWindowMode(2);
  loadRemoteControl();
  SetSplashProgress(80);
  if (!arguments.IsInvisible()) startQuickstarter();

  if (!IsRemoteServer()) {
    try {
      uno::Reference<uno::XInterface> typeDetection = createOfficeService(u"dez.ada.vivu.document.TypeDetection");
      SetSplashProgress(85);
      uno::Reference<frame::XDesktop> desktop = Desktop();
      // The listener ties the desktop's end to the pipe: it vetoes while document requests are
      // pending and, once the end is agreed, makes the pipe thread turn new clients away.
      if (desktop.is()) desktop->addTerminateListener(new OfficeIPCThreadController);
      SetSplashProgress(100);
    } catch (const uno::Exception& e) {
      showStartupError(startupErrorText(String(e.Message)));
      return failed();
    }
  }
  return true;
}

// The order is that of StartUp reversed: the wrapper is disposed while the options objects still
// exist. The file dialog option goes back first, so that it is restored before the configuration
// is stored in the last step.
void OfficeApplication::ShutDown(RunState& run) {
  if (run.headlessOptionKept) Step([&] { MiscOptions().SetUseSystemFileDialog(run.headlessOption); });
  Step([] { removeSessionTempDir(); });
  Step([] { clearAcceptors(); });
  Step([] { unloadRemoteControl(); });
  Step([&] {
    if (run.officeWrapper.is()) run.officeWrapper->dispose();
    run.officeWrapper.clear();
  });
  run.secondOptions.reset();
  run.pathOptions.reset();
  Step([] { utl::ContentHub::ShutDown(); });
  Step([] { utl::ConfigurationManager::GetConfigManager()->StoreConfigItems(); });
}

// The splash screen stays up until the startup documents have been handled, and the first-run
// check waits until it is gone.
IMPL_LINK(OfficeApplication, OpenClients, void*, /*unused*/) {
  openStartupDocuments();
  CloseSplash();
  CheckFirstRun();
  RegisterOleServices();
  return 0;
}

IMPL_LINK(OfficeApplication, EnableAcceptors, void*, /*unused*/) {
  enableAcceptors();
  return 0;
}

bool terminateDesktop() {
  uno::Reference<frame::XDesktop> desktop = Desktop();
  if (!desktop.is() || !desktop->terminate()) return false;
  // Outside the loop (a test driving the office directly) there is nothing to end.
  if (Application::IsInExecute()) Application::Quit();
  return true;
}

IMPL_STATIC_LINK(OfficeApplication, terminateDesktopEvent, void*, /*unused*/) {
  terminateDesktop();
  return 0;
}

void OfficeApplication::ShowSplash() {
  LaunchArguments& arguments = commandLineArguments();
  OUString list;
  // Nothing is drawn for starts that show no window of their own or only print. splash_ then stays
  // empty, which turns the progress and close calls into no-ops. The list's text is not used, only
  // whether it was given.
  if (IsRemoteServer() || arguments.IsInvisible() || arguments.IsQuickstart() || arguments.IsMinimized() ||
      arguments.IsNoLogo() || arguments.IsTerminateAfterInit() || arguments.GetPrintList(list) ||
      arguments.GetPrintToList(list)) {
    return;
  }
  splash_ = uno::Reference<task::XStatusIndicator>(
      createOfficeService(u"dez.ada.vivu.office.SplashScreen",
                 uno::Sequence<uno::Any>{uno::Any(true)}),
      uno::UNO_QUERY);
  if (splash_.is()) splash_->start(S(u"SplashScreen"), 100);
}

void OfficeApplication::SetSplashProgress(sal_Int32 value) {
  if (splash_.is()) splash_->setValue(value);
}

void OfficeApplication::CloseSplash() {
  if (!splash_.is()) return;
  splash_->end();
  splash_.clear();
}

void OfficeApplication::CheckFirstRun() {
  utl::ConfigurationStore& store = utl::ConfigurationStore::get();
  const OUString misc = S(u"org.zudidedire.Office.Common/Misc");
  // A missing setting counts as false, so the job runs only where the configuration asks for it.
  if (!store.getBool(misc, S(u"FirstRun"), false)) return;
  firstRunTimer_.SetTimeout(3000);
  firstRunTimer_.Start();
  // Cleared and stored before the timer fires, so the job is not started again by the next run
  // even if this one ends within the three seconds.
  store.setBool(misc, S(u"FirstRun"), false);
  store.store();
}

IMPL_LINK(OfficeApplication, FirstRunTimerHdl, Timer*, /*unused*/) {
  runFirstRunJob();
  return 0;
}

void OfficeApplication::runFirstRunJob() {
  try {
    uno::Reference<task::XJobExecutor> jobs(createOfficeService(u"dez.ada.vivu.task.JobExecutor"),
                                            uno::UNO_QUERY);
    if (jobs.is()) jobs->trigger(S(u"onFirstRunInitialization"));
  } catch (const uno::Exception&) {
  }
}

void OfficeApplication::RegisterOleServices() {
  createOfficeService(u"dez.ada.vivu.bridge.OleApplicationRegistration");
  createOfficeService(u"dez.ada.vivu.comp.ole.EmbedServer");
}

void OfficeApplication::startQuickstarter() {
  try {
    createOfficeService(u"dez.ada.vivu.office.Quickstart",
               uno::Sequence<uno::Any>{uno::Any(commandLineArguments().IsQuickstart())});
  } catch (const uno::Exception&) {
  }
}

bool OfficeApplication::QueryExit() {
  uno::Reference<frame::XDesktop> desktop = Desktop();
  uno::Reference<beans::XPropertySet> properties(desktop, uno::UNO_QUERY);
  // The quickstarter would otherwise veto the end. The suspension is taken back below when the
  // desktop refuses, so that the veto works again for the office that goes on.
  if (properties.is()) properties->setPropertyValue(S(u"SuspendQuickstartVeto"), uno::Any(true));
  // Without a desktop nobody can object, which counts as agreement.
  if (!desktop.is() || desktop->terminate()) {
    if (lockFile_) lockFile_->Remove();
    return true;
  }
  if (properties.is()) properties->setPropertyValue(S(u"SuspendQuickstartVeto"), uno::Any(false));
  return false;
}

void OfficeApplication::DeInit() {
  Step([&] { CloseSplash(); });
  // The service manager is disposed while it is still the process's factory, and only then is the
  // global reference cleared. The pipe stops after that, and the signal handler, which also stops
  // the pipe, goes last.
  Step([] { disposeServiceManager(comphelper::getProcessServiceFactory()); });
  Step([] { comphelper::setProcessServiceFactory({}); });
  Step([&] {
    if (lockFile_) lockFile_->Remove();
  });
  if (!IsRemoteServer()) {
    Step([] { stopInstancePipe(); });
    Step([] {
      delete terminateHandler;
      terminateHandler = nullptr;
    });
  }
}

unsigned short OfficeApplication::HandleException(unsigned short error) {
  SetSystemWindowMode(GetSystemWindowMode() & ~1);
  SetDefDialogParent(nullptr);
  if (inCrashHandler) Abort(std::string());  // a second crash while handling the first
  inCrashHandler = true;
  // Documents are saved before any box is shown, since showing one may itself fail.
  emergencySave(1);

  const unsigned short major = error & EXC_MAJORTYPE;
  LaunchArguments& arguments = commandLineArguments();
  // The box takes its text from the launcher's resources, so it is left out for the error that
  // says resources could not be loaded.
  if (!arguments.IsNoRestore() && major != EXC_USER && major != EXC_RSCNOTLOADED) {
    ErrorDialog box(nullptr, LauncherResId(10002));
    box.Execute();
  }
  if (major == EXC_SYSTEM || major == EXC_DISPLAY) Abort(std::string());
  // Leaves without DeInit or destructors, so the lock file has to be removed here; otherwise the
  // next start would find it.
  if (arguments.IsNoRestore()) {
    if (lockFile_) lockFile_->Remove();
    std::_Exit(333);
  }
  // The program goes on after this exception, so a later one must count as a first crash again.
  inCrashHandler = false;
  return 0;
}

void OfficeApplication::AppEvent(const ApplicationEvent& event) { handleApplicationEvent(event); }

}  // namespace desktop
