// Start-up failure reports: their texts, where they go in server mode, the repair decision,
// and which report each configuration failure gets. The boxes are answered by a script; the
// setup program is a recording stand-in beside a staged program.
#include "startupmessages.hxx"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include <comphelper/processfactory.hxx>
#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <unotools/bootstrap.hxx>
#include <unotools/configstore.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace dez::ada::vivu;

#ifndef _WIN32
// A setup stand-in in `folder` that writes down its arguments, each in brackets, to
// "setup.args" beside it. The record appears whole: it is written aside, then renamed.
void WriteSetupRecorder(const fs::path& folder) {
  const fs::path setup = folder / "setup.exe";
  std::ofstream(setup) << "#!/bin/sh\nd=$(dirname \"$0\")\n"
                          "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$d/setup.args.new\"\n"
                          "mv \"$d/setup.args.new\" \"$d/setup.args\"\n";
  fs::permissions(setup, fs::perms::owner_all);
}
#endif

// The arguments the stand-in in `folder` recorded (the record is then removed), or "not
// started" when none came within 30 s (`expected`) or 200 ms.
std::string RecordedArguments(const fs::path& folder, bool expected) {
  const fs::path record = folder / "setup.args";
  const auto limit = std::chrono::milliseconds(expected ? 30000 : 200);
  for (auto begin = std::chrono::steady_clock::now(); !fs::exists(record) && std::chrono::steady_clock::now() - begin < limit;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!fs::exists(record)) return "not started";
  std::ifstream in(record);
  std::string args((std::istreambuf_iterator<char>(in)), {});
  fs::remove(record);
  return args;
}
using rtl::OUString;

std::string Utf8(const String& s) { return ByteString(s, RTL_TEXTENCODING_UTF8).str(); }
String S(const char* utf8) { return String(ByteString(utf8), RTL_TEXTENCODING_UTF8); }

// A service factory whose configuration provider fails the way a test asks.
class FailingFactory : public cppu::WeakImplHelper1<lang::XMultiServiceFactory> {
 public:
  explicit FailingFactory(std::function<void()> fail) : fail_(std::move(fail)) {}
  uno::Reference<uno::XInterface> createInstance(const OUString&) override {
    fail_();
    return {};
  }
  uno::Reference<uno::XInterface> createInstanceWithArguments(const OUString& name, const uno::Sequence<uno::Any>&) override {
    return createInstance(name);
  }
  uno::Sequence<OUString> getAvailableServiceNames() override { return {}; }

 private:
  std::function<void()> fail_;
};

// A program folder with a bootstrap file, a user installation and a product configuration,
// and a "setup.exe" that writes down its arguments.
#ifdef _WIN32
const char kVersionFile[] = "versions.ini";
#else
const char kVersionFile[] = "versionsrc";
#endif

class StartupMessages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef _WIN32
    // The texts below are the English ones.
    setenv("LC_ALL", "en_US.UTF-8", 1);
#endif
  }
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("startup-messages-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "user");
    fs::create_directories(root_ / "share" / "registry");
    osl_getFileURLFromSystemPath(OUString::fromUtf8(root_.string()), &rootUrl_);
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Setup/Product]\nName=%PRODUCTNAME Office\nVersion=1.1\nExtension=SP1\n";
    std::ofstream(root_ / "program" / kVersionFile) << "[Versions]\nSuite 1.1=" << rootUrl_.toUtf8() << "/user\n";
    Bootstrap("");
    osl_setExecutableFileForTesting(rootUrl_ + OUString(u"/program/suitehost"));
    previous_ = SetBoxResponder(&answers_);
  }
  void TearDown() override {
    SetBoxResponder(previous_);
    Application::EnableRemoteServer(false);
    comphelper::setProcessServiceFactory({});
    osl_setExecutableFileForTesting(OUString());
    rtl_bootstrap_setIniFileName(OUString());
    utl::ConfigurationStore::get().reload();
    fs::remove_all(root_);
  }
  void Bootstrap(const std::string& extra) {
    std::ofstream(root_ / "program" / "bootstraprc")
        << "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=$ORIGIN/../user\n" << extra;
    rtl_bootstrap_setIniFileName(rootUrl_ + OUString(u"/program/bootstraprc"));
    utl::ConfigurationStore::get().reload();
  }
  void InstallSetupRecorder() {
#ifndef _WIN32
    WriteSetupRecorder(root_ / "program");
#endif
  }
  // What the setup stand-in was started with, or "not started". An expected start may take
  // long on a busy machine; one that is not expected is given a moment to show up.
  std::string SetupArguments(bool expected = true) { return RecordedArguments(root_ / "program", expected); }

  fs::path root_;
  OUString rootUrl_;
  ScriptedBoxResponder answers_;
  BoxResponder* previous_ = nullptr;
};

TEST_F(StartupMessages, TextsOfStartupErrors) {
  EXPECT_EQ(Utf8(startupErrorText(S("detail"))), "The program cannot be started.\ndetail");
  EXPECT_EQ(Utf8(configAccessErrorText(S("ignored"), String())), "The program cannot be started.");
  EXPECT_EQ(Utf8(configAccessErrorText(S("ignored"), S("why"))),
            "The program cannot be started.\n\nThe following internal error has occured:\n\nwhy");

  OUString file = rootUrl_ + OUString(u"/program/bootstraprc");
  std::string path = (root_ / "program" / "bootstraprc").string();
  struct Case {
    int reason;
    std::string text;
  } cases[] = {
      {1, "The installation path is not available."},
      {2, "The configuration file \"" + path + "\" is missing."},
      {4, "The configuration file \"" + path + "\" is corrupt."},
      {6, "The main configuration file \"" + path + "\" does not support the current version."},
      {7, ""},
      {9, "An internal failure occurred."},
      {10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(bootstrapFailureText(c.reason, file)), c.text) << c.reason;
}

TEST_F(StartupMessages, ProductPlaceholdersAreFilledInOnce) {
  // The product's name holds its own placeholder: one pass, no endless replacing.
  String text = S("%PRODUCTNAME %PRODUCTVERSION%PRODUCTEXTENSION, %PRODUCTNAME");
  replaceProductMacros(text);
  EXPECT_EQ(Utf8(text), "%PRODUCTNAME Office 1.1SP1, %PRODUCTNAME Office");
  String plain = S("no placeholder");
  replaceProductMacros(plain);
  EXPECT_EQ(Utf8(plain), "no placeholder");
}

TEST_F(StartupMessages, ServerModeReportsOnStandardErrorOnly) {
  Application::EnableRemoteServer(true);
  InstallSetupRecorder();
  struct Case {
    std::function<void()> report;
    std::string stderrText;
  } cases[] = {
      {[] { handleBootstrapErrors(1); }, "The program cannot be started. The service manager is not available.\n"},
      {[] { handleBootstrapErrors(2); }, "The program cannot be started. The configuration service is not available.\n"},
      {[] { showStartupError(S("pipe 失败")); }, "pipe ??"},
      {[] { offerInstallationRepair(2, S("broken")); }, "broken"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    c.report();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
  }
  EXPECT_TRUE(answers_.Shown().empty());
  EXPECT_EQ(SetupArguments(false), "not started");
}

TEST_F(StartupMessages, BootstrapErrorBoxes) {
  handleBootstrapErrors(1);
  ASSERT_EQ(answers_.Shown().size(), 1u);
  BoxRequest box = answers_.Shown()[0];
  EXPECT_EQ(Utf8(box.message),
            "The program cannot be started.\nThe service manager is not available.\nStart setup application to repair "
            "the installation from CD, or the folder containing the installation packages.");
  EXPECT_EQ(Utf8(box.title), "Suite 1.1");  // the product key
  EXPECT_EQ(box.style, WB_OK | WB_DEF_OK);

  // A failed pipe with a sound installation still says something.
  handleBootstrapErrors(3);
  ASSERT_EQ(answers_.Shown().size(), 2u);
  EXPECT_EQ(Utf8(answers_.Shown()[1].message), "The program cannot be started.\nAn internal failure occurred.");
}

#ifndef _WIN32
TEST_F(StartupMessages, RepairDecision) {
  InstallSetupRecorder();
  struct Case {
    const char* name;
    std::string bootstrap;  // added to the bootstrap file
    int status;
    short answer;           // 0: no box expected
    const char* question;   // the last line of the box
    std::string setup;
  } cases[] = {
      {"network installation starts setup at once", "InstallMode=NETWORK\n", 1, 0, nullptr, "[]"},
      {"missing user installation: check, yes", "", 1, RET_YES, "Start setup application to check installation?", "[]"},
      {"missing user installation: check, no", "", 1, RET_NO, "Start setup application to check installation?",
       "not started"},
      // The base and the user installation differ here, so every installation counts as shared.
      {"shared installation: check", "", 3, RET_YES, "Start setup application to check installation?", "[]"},
      {"single installation broken: repair", "BaseInstallation=$ORIGIN/../user\n", 3, RET_YES,
       "Start setup application to repair installation?", "[-repair]"},
      {"other status: nothing", "BaseInstallation=$ORIGIN/../user\n", 0, 0, nullptr, "not started"},
  };
  for (const Case& c : cases) {
    Bootstrap(c.bootstrap);
    size_t before = answers_.Shown().size();
    if (c.answer) answers_.Push(c.answer);
    offerInstallationRepair(c.status, S("message"));
    auto shown = answers_.Shown();
    if (c.question) {
      ASSERT_EQ(shown.size(), before + 1) << c.name;
      EXPECT_EQ(Utf8(shown.back().message), std::string("message\n") + c.question) << c.name;
      EXPECT_EQ(shown.back().style, WB_YES_NO | WB_DEF_YES) << c.name;
    } else {
      EXPECT_EQ(shown.size(), before) << c.name;
    }
    EXPECT_EQ(SetupArguments(c.setup != "not started"), c.setup) << c.name;
  }
}

TEST_F(StartupMessages, SetupBesideAProgramInAFolderWithASpace) {
  fs::path spaced = root_ / "program files";
  fs::create_directories(spaced);
  OUString url;
  osl_getFileURLFromSystemPath(OUString::fromUtf8(spaced.string()), &url);
  osl_setExecutableFileForTesting(url + OUString(u"/suitehost"));
  WriteSetupRecorder(spaced);
  startSetupProgram(OUString(u"-repair"));
  EXPECT_EQ(RecordedArguments(spaced, true), "[-repair]");

  // No setup program: the user is told to start it by hand.
  fs::remove(spaced / "setup.exe");
  startSetupProgram(OUString());
  ASSERT_FALSE(answers_.Shown().empty());
  EXPECT_EQ(Utf8(answers_.Shown().back().message), "Couldn't start setup application! Please start it manually.");
}
#endif

TEST_F(StartupMessages, ConfigurationFailureReports) {
  using namespace dez::ada::vivu::configuration;
  Bootstrap("BaseInstallation=$ORIGIN/../user\n");  // one installation: repairs are offered as such
  std::string bootstrapPath = (root_ / "program" / "bootstraprc").string();
  OUString bootstrapUrl = rootUrl_ + OUString(u"/program/bootstraprc");
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string message;  // of the one box shown
  } cases[] = {
      {"missing bootstrap file", [&] { throw MissingBootstrapFileException(OUString(u"x"), {}, bootstrapUrl); },
       "The configuration file \"" + bootstrapPath + "\" is missing.\nStart setup application to repair installation?"},
      {"invalid bootstrap file", [&] { throw InvalidBootstrapFileException(OUString(u"x"), {}, bootstrapUrl); },
       "The configuration file \"" + bootstrapPath + "\" is corrupt.\nStart setup application to repair installation?"},
      // Made readable on the way (no fallback provider can be made here).
      {"backend access", [] { throw backend::BackendAccessException(OUString(u"no access")); },
       "The program cannot be started.\nA general access error occurred while accessing your central configuration."},
      {"cannot load", [] { throw CannotLoadConfigurationException(OUString(u"x")); },
       "An internal failure occurred.\nStart setup application to repair installation?"},
      {"other", [] { throw lang::IllegalArgumentException(OUString(u"x")); },
       "An internal failure occurred.\nStart setup application to repair installation?"},
      {"not registered", [] { throw lang::ServiceNotRegisteredException(OUString(u"x")); },
       "The program cannot be started.\nThe configuration service is not available.\nStart setup application to "
       "repair the installation from CD, or the folder containing the installation packages."},
  };
  for (const Case& c : cases) {
    comphelper::setProcessServiceFactory(new FailingFactory(c.fail));
    size_t before = answers_.Shown().size();
    answers_.Push(RET_NO);
    EXPECT_FALSE(startConfiguration()) << c.name;
    auto shown = answers_.Shown();
    ASSERT_EQ(shown.size(), before + 1) << c.name;
    EXPECT_EQ(Utf8(shown.back().message), c.message) << c.name;
  }
}

}  // namespace
}  // namespace desktop
