// The application object in this process over the null office's recording fakes: exit with
// and without a veto, the first-run job, the solar mutex around the start-up events, and a
// shut-down that carries on after a failing step. The command line of this process is empty.
#include "officeapp.hxx"

#include "userlockfile.hxx"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include <comphelper/processfactory.hxx>
#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/lang/XSingleComponentFactory.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <nulloffice/fakes.hxx>
#include <nulloffice/nulloffice.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.h>
#include <unotools/configstore.hxx>
#include <vcl/dialog.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/optionalcomponent.hxx>
#include <vcl/timer.hxx>
#include <vos/pipe.hxx>

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace dez::ada::vivu;
using rtl::OUString;

// Runs a step on the main loop once start-up is over (after the start-up events), then ends
// the loop.
class InLoop : public Timer {
 public:
  // The timer is due at once but needs a running loop to fire, so the object is made before Main
  // and has to live until Main returns.
  explicit InLoop(std::function<void()> step) : step_(std::move(step)) {
    SetTimeout(0);
    Start();
  }
  // Quit follows the step even when an ASSERT made the step return early, so a failed check does
  // not leave Main looping.
  void Timeout() override {
    step_();
    Application::Quit();
  }

 private:
  std::function<void()> step_;
};

// Each test gets a scratch office tree. The bootstrap file, configuration store, pipe folder and
// box responder are process-wide, so whatever is redirected for a test has to be put back.
class OfficeApp : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("officeapp-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "user" / "user" / "registry");
    fs::create_directories(root_ / "share" / "registry");
    osl_getFileURLFromSystemPath(OUString::fromUtf8(root_.string()), &rootUrl_);
    // With $ORIGIN as the program folder, the user installation is root_/user, where LockThere
    // looks for the lock file.
    std::ofstream(root_ / "program" / "suitehostrc") << "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=$ORIGIN/../user\n";
    std::ofstream(root_ / "share" / "registry" / "office.ini") << "[org.zudidedire.Setup/Office/Modules]\nWriter=true\n";
    std::ofstream(root_ / "user" / "user" / "registry" / "office.ini") << "[org.zudidedire.Office.Common/Misc]\nFirstRun=true\n";
    rtl_bootstrap_setIniFileName(rootUrl_ + OUString(u"/program/suitehostrc"));
    // Reloaded after the bootstrap file is set, so that the store reads this test's tree; TearDown
    // keeps the same order.
    utl::ConfigurationStore::get().reload();
    vos::NamedPipe::setFolderForTesting(OUString((root_ / "pipes").u16string().c_str()));
    previousResponder_ = SetBoxResponder(&answers_);
  }
  // The responder is a member of this fixture, so the process must not keep a pointer to it. The
  // folder is deleted last, after the settings that lead into it are reset.
  void TearDown() override {
    SetBoxResponder(previousResponder_);
    Timer::SetClock({});
    comphelper::setProcessServiceFactory({});
    rtl_bootstrap_setIniFileName(OUString());
    utl::ConfigurationStore::get().reload();
    vos::NamedPipe::setFolderForTesting(OUString());
    fs::remove_all(root_);
  }
  // Init and Main as the toolkit main runs them, with the null office's fakes registered in
  // the service manager that Init made.
  void Run(OfficeApplication& app, std::function<void()> inLoop, nulloffice::Behaviour behaviour = {},
           std::function<void()> moreServices = {}) {
    // Init comes first because it makes the service manager that the fakes are put into;
    // moreServices follows, so that it can add to them and use office_. DeInit is left to the
    // test, which may check or change things before it.
    app.Init();
    office_ = nulloffice::registerServices(comphelper::getProcessServiceFactory(), behaviour);
    if (moreServices) moreServices();
    InLoop step(std::move(inLoop));
    Application::GetSolarMutex().acquire();
    app.Main();
    Application::ReleaseSolarMutex();
  }
  // The position of the first trace line that starts with `prefix`, or -1.
  long Position(const std::string& prefix) {
    auto trace = office_->trace();
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i].rfind(prefix, 0) == 0) return long(i);
    }
    return -1;
  }
  bool LockThere() { return fs::exists(root_ / "user" / ".lock"); }

  fs::path root_;
  OUString rootUrl_;
  ScriptedBoxResponder answers_;
  BoxResponder* previousResponder_ = nullptr;
  std::shared_ptr<nulloffice::Office> office_;
};

TEST_F(OfficeApp, ExitGoesAheadOnlyWithoutAVetoAndOnlyThenDropsTheLock) {
  OfficeApplication app;
  Run(app, [&] {
    ASSERT_TRUE(LockThere());
    nulloffice::Behaviour veto;
    veto.vetoTermination = true;
    office_->setBehaviour(veto);
    // Drops the lines of the start-up, so the two expected below come from this QueryExit alone:
    // it suspends the quickstart veto and, after the refusal, sets it back.
    office_->clearTrace();
    EXPECT_FALSE(app.QueryExit());
    EXPECT_TRUE(LockThere());
    auto trace = office_->traceStartingWith("Desktop setPropertyValue SuspendQuickstartVeto");
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "Desktop setPropertyValue SuspendQuickstartVeto true");
    EXPECT_EQ(trace[1], "Desktop setPropertyValue SuspendQuickstartVeto false");

    // A default Behaviour takes the veto away, so the same application can now exit. The lock goes
    // in QueryExit itself, before DeInit.
    office_->setBehaviour({});
    EXPECT_TRUE(app.QueryExit());
    EXPECT_FALSE(LockThere());
  });
  app.DeInit();
}

TEST_F(OfficeApp, FirstRunJobStartsThreeSecondsAfterStartUp) {
  // The clock stands at 1000 while start-up runs, so the job is due at 4000: adding 2999 gives
  // 3999, a millisecond early, and one more reaches it. The variable is declared before the
  // application, so it outlives it.
  std::atomic<std::uint64_t> now{1000};
  Timer::SetClock([&] { return now.load(); });
  OfficeApplication app;
  Run(app, [&] {
    EXPECT_EQ(Position("JobExecutor trigger"), -1);
    now += 2999;
    // Handles due timers from inside this step, since the loop cannot go on until the step
    // returns.
    Application::Reschedule();
    EXPECT_EQ(Position("JobExecutor trigger"), -1);
    now += 1;
    Application::Reschedule();
    EXPECT_NE(Position("JobExecutor trigger onFirstRunInitialization"), -1) << office_->trace().size();
  });
  app.DeInit();
  // Only the first run starts it.
  utl::ConfigurationStore::get().reload();
  // The default passed is true, so a missing entry fails the check too; the value has to be
  // written as false.
  EXPECT_FALSE(utl::ConfigurationStore::get().getBool(OUString(u"org.zudidedire.Office.Common/Misc"), OUString(u"FirstRun"), true));
  EXPECT_NE(Position("create dez.ada.vivu.comp.ole.EmbedServer"), -1);
}

TEST_F(OfficeApp, SolarMutexIsGivenUpWhileTheStartUpEventsArePosted) {
  OfficeApplication app;
  std::thread waiter;
  std::atomic<bool> waiting{false};
  // Run's steps are written out here because the mutex has to be held twice and the waiter started
  // before Main.
  app.Init();
  office_ = nulloffice::registerServices(comphelper::getProcessServiceFactory());
  InLoop step([] {});
  Application::GetSolarMutex().acquire();
  Application::GetSolarMutex().acquire();  // held twice, as a nested caller would
  waiter = std::thread([&] {
    // Set before the acquire, because the thread then blocks on the mutex that the test already
    // holds. The flag alone does not prove it is blocked, so the pause after it gives it time to
    // get there.
    waiting = true;
    Application::GetSolarMutex().acquire();
    office_->record("waiter ran");
    Application::GetSolarMutex().release();
  });
  while (!waiting) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  app.Main();
  // ReleaseSolarMutex gives up all holds and returns their number. It has to come before the join,
  // or a waiter still blocked on the mutex would never end.
  EXPECT_EQ(Application::ReleaseSolarMutex(), 2u);  // taken back as often as it was held
  waiter.join();
  long waiter_ = Position("waiter ran");
  // Needed before the comparisons: a missing line gives -1, which would count as earlier than the
  // OLE registration.
  ASSERT_NE(waiter_, -1);
  EXPECT_LT(Position("Desktop addTerminateListener"), waiter_);
  EXPECT_LT(waiter_, Position("create dez.ada.vivu.bridge.OleApplicationRegistration"));
  app.DeInit();
}

std::string Dump(const std::vector<std::string>& trace) {
  std::string text;
  for (const std::string& line : trace) text += line + "\n";
  return text;
}

TEST_F(OfficeApp, SplashFollowsTheStartUpSteps) {
  OfficeApplication app;
  Run(app, [] {});
  app.DeInit();
  // Progress between the steps it stands for; the splash closes once the documents are open.
  const std::vector<std::string> order = {
      "create dez.ada.vivu.office.SplashScreen",
      "SplashScreen start SplashScreen 100",
      "create dez.ada.vivu.configuration.ConfigurationProvider",
      "SplashScreen setValue 15",
      "SplashScreen setValue 20",
      "SplashScreen setValue 30",
      "SplashScreen setValue 40",
      "SplashScreen setValue 45",
      "create dez.ada.vivu.office.OfficeWrapper",
      "SplashScreen setValue 65",
      "SplashScreen setValue 75",
      "SplashScreen setValue 80",
      "create dez.ada.vivu.office.Quickstart",
      "create dez.ada.vivu.document.TypeDetection",
      "SplashScreen setValue 85",
      "Desktop addTerminateListener",
      "SplashScreen setValue 100",
      "SplashScreen end",
      "create dez.ada.vivu.bridge.OleApplicationRegistration",
      "create dez.ada.vivu.comp.ole.EmbedServer",
  };
  auto trace = office_->trace();
  // The steps are matched as prefixes in this order, with other lines allowed between them. The
  // index stays on the line that matched, so two equal steps in a row would both be met by one
  // line. The ten values listed are also counted after the loop, which catches extra progress.
  size_t at = 0;
  for (const std::string& step : order) {
    while (at < trace.size() && trace[at].rfind(step, 0) != 0) ++at;
    ASSERT_LT(at, trace.size()) << step << "\n" << Dump(trace);
  }
  EXPECT_EQ(office_->traceStartingWith("SplashScreen setValue").size(), 10u);
}

TEST_F(OfficeApp, FailedLoginEndsStartUpBeforeTheConfiguration) {
  // A central backend, no password in the cache: the login dialog, which the user cancels.
  std::ofstream(root_ / "program" / "configmgr.ini")
      << "[Bootstrap]\nCFG_BackendService=dez.ada.vivu.configuration.backend.LdapSingleBackend\n";
  // Places the executable in the scratch program folder, beside the configmgr.ini just written.
  // The path is process-wide and is reset after DeInit.
  osl_setExecutableFileForTesting(rootUrl_ + OUString(u"/program/suitehost"));
  int dialogs = 0;
  // The responder plays the user and counts the dialogs. It captures a local by reference, so the
  // former one is put back before the test ends.
  DialogResponder before = SetDialogResponder([&](Dialog& dialog) {
    ++dialogs;
    dialog.EndDialog(RET_CANCEL);
  });
  OfficeApplication app;
  bool looped = false;
  // The password cache is registered through moreServices because office_ is set inside Run, after
  // Init has made the manager.
  Run(app, [&] { looped = true; }, {}, [&] { nulloffice::registerPasswordCache(comphelper::getProcessServiceFactory(), office_); });
  app.DeInit();
  SetDialogResponder(before);
  osl_setExecutableFileForTesting(OUString());

  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(app.GetExitCode(), 0);  // the user's own choice is no error
  EXPECT_FALSE(looped);
  EXPECT_NE(Position("create dez.ada.vivu.office.SplashScreen"), -1);  // the splash came before it
  // The login reads the installation's language through a provider of its own; the
  // configuration start never came.
  EXPECT_EQ(Position("ConfigurationProvider setPropertyValue PrefetchNodes"), -1);
  EXPECT_FALSE(LockThere());
}

TEST_F(OfficeApp, OptionalComponentCancelledEndsStartUp) {
  // In the "not enabled" case the starter would report a quit, so going on there shows that it was
  // not asked. When it is enabled, start-up ends only if starting fails and the user quits as
  // well.
  struct Case {
    const char* name;
    bool enabled;
    bool starts;
    bool quit;
    bool goesOn;  // start-up reaches the configuration
  } cases[] = {
      {"not enabled", false, false, true, true},
      {"starts", true, true, false, true},
      {"fails, user goes on", true, false, false, true},
      {"fails, user quits", true, false, true, false},
  };
  for (const Case& c : cases) {
    ToolkitSettings settings = Application::GetSettings();
    settings.EnableOptionalComponent(c.enabled);
    Application::SetSettings(settings);
    int calls = 0;
    bool cancelOffered = false;
    SetOptionalComponentStarter([&](bool showCancelChoice, bool& userQuit) {
      ++calls;
      cancelOffered = showCancelChoice;
      userQuit = c.quit;
      return c.starts;
    });
    OfficeApplication app;
    bool looped = false;
    Run(app, [&] { looped = true; });
    app.DeInit();
    // The starter captures locals of this round, and TearDown resets neither it nor the setting,
    // so both are reset here.
    SetOptionalComponentStarter({});
    settings.EnableOptionalComponent(false);
    Application::SetSettings(settings);

    EXPECT_EQ(calls, c.enabled ? 1 : 0) << c.name;
    if (c.enabled) EXPECT_TRUE(cancelOffered) << c.name;
    EXPECT_EQ(looped, c.goesOn) << c.name;
    EXPECT_NE(Position("create dez.ada.vivu.office.SplashScreen"), -1) << c.name;  // the splash came first
    EXPECT_EQ(Position("create dez.ada.vivu.configuration.ConfigurationProvider") != -1, c.goesOn) << c.name;
    EXPECT_FALSE(LockThere()) << c.name;
    EXPECT_EQ(app.GetExitCode(), 0) << c.name;  // the user's own choice is no error
  }
}

// Takes a service over and throws instead of making it.
class ThrowingFactory : public cppu::WeakImplHelper2<lang::XSingleComponentFactory, lang::XServiceInfo> {
 public:
  ThrowingFactory(const char16_t* service, std::function<void()> fail) : service_(service), fail_(std::move(fail)) {}
  // The callback is expected to throw; one that returned would make the service a null reference
  // instead.
  uno::Reference<uno::XInterface> createInstanceWithContext(const uno::Reference<uno::XComponentContext>&) override {
    fail_();
    return {};
  }
  uno::Reference<uno::XInterface> createInstanceWithArgumentsAndContext(const uno::Sequence<uno::Any>&,
                                                                      const uno::Reference<uno::XComponentContext>& c) override {
    return createInstanceWithContext(c);
  }
  OUString getImplementationName() override { return OUString(u"test.Throwing.") + service_; }
  sal_Bool supportsService(const OUString& name) override { return name == service_; }
  uno::Sequence<OUString> getSupportedServiceNames() override { return {service_}; }

 private:
  OUString service_;
  std::function<void()> fail_;
};

TEST_F(OfficeApp, FailingOfficeServicesEndStartUpWithAReport) {
  // In the wrapped case the report shows the inner exception's message under a heading of its own,
  // not "outer"; the other failures show their own message directly.
  struct Case {
    const char* name;
    const char16_t* service;
    std::function<void()> fail;
    std::string message;
  } cases[] = {
      {"wrapped configuration failure", u"dez.ada.vivu.office.OfficeWrapper",
       [] {
         throw lang::WrappedTargetException(OUString(u"outer"), {},
                                            uno::Any(uno::RuntimeException(OUString(u"no access to the registry"))));
       },
       "The program cannot be started.\n\nThe following internal error has occured:\n\nno access to the registry"},
      {"other failure while registering", u"dez.ada.vivu.office.OfficeWrapper",
       [] { throw lang::IllegalArgumentException(OUString(u"bad wrapper"), {}, 0); },
       "The program cannot be started.\nbad wrapper"},
      {"type detection fails", u"dez.ada.vivu.document.TypeDetection",
       [] { throw uno::RuntimeException(OUString(u"no filters")); }, "The program cannot be started.\nno filters"},
  };
  for (const Case& c : cases) {
    OfficeApplication app;
    app.Init();
    office_ = nulloffice::registerServices(comphelper::getProcessServiceFactory());
    uno::Reference<container::XSet> set(comphelper::getProcessServiceFactory(), uno::UNO_QUERY_THROW);
    // The cast picks one of the two interface bases, since converting straight to XInterface would
    // be ambiguous.
    set->insert(uno::Any(uno::Reference<uno::XInterface>(
        static_cast<lang::XSingleComponentFactory*>(new ThrowingFactory(c.service, c.fail)))));
    bool looped = false;
    InLoop step([&] { looped = true; });
    // The responder keeps the boxes of earlier cases, so one report means exactly one box more
    // than this.
    size_t before = answers_.Shown().size();
    Application::GetSolarMutex().acquire();
    app.Main();
    Application::ReleaseSolarMutex();
    app.DeInit();
    EXPECT_FALSE(looped) << c.name;
    auto shown = answers_.Shown();
    ASSERT_EQ(shown.size(), before + 1) << c.name;
    EXPECT_EQ(ByteString(shown.back().message, RTL_TEXTENCODING_UTF8).str(), c.message) << c.name;
    EXPECT_FALSE(LockThere()) << c.name;
    EXPECT_EQ(app.GetExitCode(), 1) << c.name;
  }
}

TEST_F(OfficeApp, ALockThatCannotBeMadeEndsStartUpWithAnError) {
  // Without random bytes the lock cannot be made. The source is process-wide, so it is reset once
  // DeInit is done, or later tests would fail to start as well.
  UserLockFile::SetRandomSourceForTesting([](unsigned char*, size_t) { return false; });
  OfficeApplication app;
  bool looped = false;
  Run(app, [&] { looped = true; });
  app.DeInit();
  UserLockFile::SetRandomSourceForTesting({});
  EXPECT_FALSE(looped);
  EXPECT_EQ(app.GetExitCode(), 1);
  auto shown = answers_.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ByteString(shown[0].message, RTL_TEXTENCODING_UTF8).str(),
            "The program cannot be started.\nAn internal failure occurred.");
  // No provider was created, which shows that the lock is taken before the configuration starts.
  EXPECT_EQ(Position("create dez.ada.vivu.configuration.ConfigurationProvider"), -1);
}

// A service manager whose default context cannot be read: the first shut-down step fails.
class BrokenManager : public cppu::WeakImplHelper2<lang::XMultiServiceFactory, beans::XPropertySet> {
 public:
  uno::Reference<uno::XInterface> createInstance(const OUString&) override { return {}; }
  uno::Reference<uno::XInterface> createInstanceWithArguments(const OUString&, const uno::Sequence<uno::Any>&) override {
    return {};
  }
  uno::Sequence<OUString> getAvailableServiceNames() override { return {}; }
  void setPropertyValue(const OUString&, const uno::Any&) override {}
  uno::Any getPropertyValue(const OUString&) override { throw uno::RuntimeException(OUString(u"broken")); }
};

TEST_F(OfficeApp, ShutDownCarriesOnAfterAStepFails) {
  OfficeApplication app;
  Run(app, [] {});
  ASSERT_TRUE(LockThere());
  // Swapped in after Main, so start-up has a working manager and the exception meets DeInit alone.
  // The steps after the failing one still have to remove the lock and clear the process's factory.
  comphelper::setProcessServiceFactory(new BrokenManager);
  app.DeInit();
  EXPECT_FALSE(LockThere());  // the lock file is still removed
  EXPECT_FALSE(comphelper::getProcessServiceFactory().is());
}

}  // namespace
}  // namespace desktop
