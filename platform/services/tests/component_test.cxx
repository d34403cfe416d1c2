// nulloffice.uno loaded by file name as suitehost loads it, with its settings from bootstrap
// variables. One office per process: the settings are read when the first service is made,
// so the tests that need other settings run in a child process of their own.
#include <cppuhelper/shlib.hxx>
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <dez/ada/vivu/frame/XDesktop.hxx>
#include <dez/ada/vivu/lang/XServiceInfo.hxx>
#include <dez/ada/vivu/task/XStatusIndicator.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <unotools/configstore.hxx>
#include <vcl/exceptiontypes.hxx>
#include <vcl/svapp.hxx>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "fixture.hxx"

namespace nulloffice::testing {
namespace {

// The variable holds a file URL: bootstrap values are macro-expanded, and a backslash in a
// Windows path would be taken for an escape.
std::u16string LogPath16() {
  OUString path;
  osl_getSystemPathFromFileURL(OUString::fromUtf8(std::getenv(kLogVariable)), &path);
  return std::u16string(path.view());
}

std::vector<std::string> LogLines() {
  std::ifstream in{std::filesystem::path(LogPath16())};
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ComponentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Through the environment, so that a child process writes to the same file.
    if (!std::getenv(kLogVariable)) {
      auto file = std::filesystem::temp_directory_path() /
                  ("nulloffice-component-" + std::to_string(std::random_device()()) + ".log");
      OUString url;
      osl_getFileURLFromSystemPath(OUString(file.u16string()), &url);
      std::string log = url.toUtf8();
#ifdef _WIN32
      _putenv_s(kLogVariable, log.c_str());
#else
      setenv(kLogVariable, log.c_str(), 1);
#endif
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove(std::filesystem::path(LogPath16())); }

  void SetUp() override {
    manager_ = Reference<vivu::lang::XMultiServiceFactory>(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
    OUString library(U("$SYSBINDIR/" NULLOFFICE_LIBRARY));
    rtl::Bootstrap::expandMacros(library);
    implementations_ = cppu::registerSharedLibraryComponent(manager_, library);
  }
  template <class I>
  Reference<I> Create(const char* service, const Sequence<Any>& arguments = {}) {
    Reference<vivu::uno::XInterface> x = arguments.hasElements()
                                             ? manager_->createInstanceWithArguments(U(service), arguments)
                                             : manager_->createInstance(U(service));
    return Reference<I>(x, vivu::uno::UNO_QUERY);
  }

  Reference<vivu::lang::XMultiServiceFactory> manager_;
  Sequence<OUString> implementations_;
};

TEST_F(ComponentTest, RegistersAndCreatesEveryServiceByName) {
  EXPECT_EQ(implementations_.getLength(), sal_Int32(serviceEntries().size()));
  for (const ServiceEntry& e : serviceEntries()) {
    Reference<vivu::lang::XServiceInfo> info = Create<vivu::lang::XServiceInfo>(e.serviceName);
    ASSERT_TRUE(info.is()) << e.serviceName;
    EXPECT_TRUE(info->supportsService(U(e.serviceName))) << e.serviceName;
  }
  // One office per process: a second service manager reaches the same desktop.
  auto desktop = Create<vivu::frame::XDesktop>("dez.ada.vivu.frame.Desktop");
  SetUp();
  EXPECT_TRUE(desktop == Create<vivu::frame::XDesktop>("dez.ada.vivu.frame.Desktop"));
}

TEST_F(ComponentTest, WritesItsCallsToTheLogNamedByTheBootstrapVariable) {
  auto splash = Create<vivu::task::XStatusIndicator>("dez.ada.vivu.office.SplashScreen", {Any(true)});
  ASSERT_TRUE(splash.is());
  splash->start(U("SplashScreen"), 100);
  splash->setValue(30);
  auto lines = LogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"create dez.ada.vivu.office.SplashScreen", "SplashScreen initialize [true]",
                                      "SplashScreen start SplashScreen 100", "SplashScreen setValue 30"}));
}

// The way suitehost comes to it: the library named by UNO_COMPONENTS in the bootstrap ini.
TEST_F(ComponentTest, ComesUpThroughUnoComponentsInTheBootstrapIni) {
  OUString library(U("$SYSBINDIR/" NULLOFFICE_LIBRARY));
  rtl::Bootstrap::expandMacros(library);
  auto ini = std::filesystem::temp_directory_path() / ("nulloffice-" + std::to_string(std::random_device()()) + ".ini");
  std::ofstream(ini) << "[Bootstrap]\nUNO_COMPONENTS=" << library.toUtf8() << "\n";
  OUString iniUrl;
  osl_getFileURLFromSystemPath(OUString(ini.u16string()), &iniUrl);
  Reference<vivu::uno::XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext(iniUrl);
  std::filesystem::remove(ini);
  ASSERT_TRUE(context.is());
  Reference<vivu::lang::XMultiServiceFactory> manager(context->getServiceManager(), vivu::uno::UNO_QUERY);
  EXPECT_TRUE(Reference<vivu::frame::XDesktop>(manager->createInstance(U("dez.ada.vivu.frame.Desktop")), vivu::uno::UNO_QUERY).is());
  Reference<vivu::lang::XComponent>(context, vivu::uno::UNO_QUERY_THROW)->dispose();
}

#ifndef _WIN32
// The program exports its toolkit and configuration code, as suitehost does, and the library
// uses those copies: what the launcher changed in memory is what the office reads.
TEST_F(ComponentTest, SharesTheProgramsConfigurationStore) {
  utl::ConfigurationStore::get().setValue(U("test.Shared/Node"), U("Key"), U("from the program"));
  auto provider = Create<vivu::lang::XMultiServiceFactory>("dez.ada.vivu.configuration.ConfigurationProvider");
  Reference<vivu::container::XNameAccess> node(
      provider->createInstanceWithArguments(U("dez.ada.vivu.configuration.ConfigurationAccess"),
                                            {Any(vivu::beans::NamedValue(U("nodepath"), Any(U("/test.Shared/Node"))))}),
      vivu::uno::UNO_QUERY);
  ASSERT_TRUE(node.is());
  EXPECT_EQ(node->getByName(U("Key")), Any(U("from the program")));
}

class ComponentChildTest : public ComponentTest {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // In the child only: settings first, then the library's first service.
  void Start(std::initializer_list<std::pair<const char*, const char*>> settings) {
    for (const auto& [name, value] : settings) rtl::Bootstrap::set(U(name), U(value));
    ComponentTest::SetUp();
  }
};

TEST_F(ComponentChildTest, VetoSettingMakesTerminateRefuse) {
  EXPECT_EXIT(
      {
        Start({{kVetoTerminationVariable, "true"}});
        std::exit(Create<vivu::frame::XDesktop>("dez.ada.vivu.frame.Desktop")->terminate() ? 0 : 3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(LogLines().back(), "Desktop terminate -> false (a document refused to close)");
}

TEST_F(ComponentChildTest, SystemCrashIsARealAccessViolationAfterTheLine) {
  EXPECT_EXIT(
      {
        Start({{kCrashAtVariable, "create dez.ada.vivu.task.JobExecutor"}, {kCrashTypeVariable, "0x0100"}});
        Create<vivu::uno::XInterface>("dez.ada.vivu.task.JobExecutor");
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(LogLines().back(), "create dez.ada.vivu.task.JobExecutor");
}

class CrashRecorder : public Application {
 public:
  void Main() override {}
  unsigned short HandleException(unsigned short error) override {
    errors.push_back(error);
    return 0;
  }
  std::vector<unsigned short> errors;
};

// The other crash types reach the program's own application object, through its toolkit.
TEST_F(ComponentChildTest, OtherCrashTypesReachTheProgramsApplication) {
  EXPECT_EXIT(
      {
        CrashRecorder app;
        Start({{kCrashAtVariable, "JobExecutor trigger"}, {kCrashTypeVariable, "0x0400"}});
        Create<vivu::task::XJobExecutor>("dez.ada.vivu.task.JobExecutor")->trigger(U("x"));
        std::exit(app.errors == std::vector<unsigned short>{EXC_USER} ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}
#endif

}  // namespace
}  // namespace nulloffice::testing
