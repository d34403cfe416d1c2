// The services before the first document, over real folders in a scratch installation: the
// session's temporary folder and what an earlier session recorded, the acceptor string and
// the portal user installation of RegisterServices, the content hub's arguments, and the
// setup engine's hook with real libraries in a scratch program folder.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <cstdlib>

#include <nulloffice/fakes.hxx>
#include <svtools/internaloptions.hxx>
#include <unotools/contenthub.hxx>
#include <vos/security.hxx>

#include "acceptors.hxx"
#include "launcharguments.hxx"
#include "servicebootstrap.hxx"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace desktop::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ServiceBootstrapTest : public OfficeFixture {
 protected:
  ServiceBootstrapTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    // The system's temporary folder of this test.
    systemTemp_ = root_ / "systemp";
    fs::create_directories(systemTemp_);
    for (const char* name : kTempVariables) {
      kept_.push_back(Variable(name));
      SetVariable(name, systemTemp_.string());
    }
    resetAcceptorsForTesting();
  }
  void TearDown() override {
    removeSessionTempDir();
    utl::ContentHub::ShutDown();
    resetAcceptorsForTesting();
    for (size_t i = 0; i < kept_.size(); ++i) SetVariable(kTempVariables[i], kept_[i]);
    OfficeFixture::TearDown();
  }

  // Where osl finds the system's temporary folder.
#ifdef _WIN32
  static constexpr const char* kTempVariables[] = {"TMP", "TEMP"};
#else
  static constexpr const char* kTempVariables[] = {"TMPDIR"};
#endif

  // The user layer of the configuration: the temporary path and what was recorded.
  void Configure(const std::string& temp, const std::string& recorded) {
    std::ofstream ini(root_ / "user" / "user" / "registry" / "office.ini");
    if (!temp.empty()) ini << "[org.zudidedire.Office.Common/Path/Current]\nTemp=" << temp << "\n";
    if (!recorded.empty()) ini << "[org.zudidedire.Office.Common/Recovery]\nCurrentTempURL=" << recorded << "\n";
    ini.close();
    utl::ConfigurationStore::get().reload();
  }
  std::string Recorded() {
    utl::ConfigurationStore::get().reload();  // what is on the disk
    return Utf8(InternalOptions().GetCurrentTempURL());
  }
  static fs::path PathOf(const OUString& url) {
    OUString path;
    osl_getSystemPathFromFileURL(url, &path);
    return fs::path(path.toUtf8());
  }

  fs::path systemTemp_;
  std::vector<std::string> kept_;
};

TEST_F(ServiceBootstrapTest, SessionFolderAndWhatAnEarlierSessionLeft) {
  const fs::path temp = root_ / "temp";
  const fs::path outside = root_ / "outside";
  struct Case {
    const char* name;
    std::string configured;  // the temporary path, a file URL
    fs::path recorded;       // an earlier session's folder, made on the disk (empty: none)
    bool recordedIsLink;     // the record names a link to `outside`
    fs::path madeIn;         // where the new folder must be
    bool recordedGoes;       // whether the earlier folder is deleted
  } cases[] = {
      {"trailing slash", FileUrl(temp) + "/", {}, false, temp, false},
      {"an earlier session's folder", FileUrl(temp), temp / "sessionold.tmp", false, temp, true},
      {"one in the system's folder", FileUrl(temp), systemTemp_ / "sessionold.tmp", false, temp, true},
      {"a folder outside the temporary folders", FileUrl(temp), outside / "documents", false, temp, false},
      {"deeper inside the temporary folder", FileUrl(temp), temp / "a" / "b", false, temp, false},
      {"a link in the temporary folder", FileUrl(temp), temp / "sessionlink.tmp", true, temp, false},
      {"an unusable temporary path", FileUrl(root_ / "plain.txt" / "temp"), {}, false, systemTemp_, false},
  };
  std::ofstream(root_ / "plain.txt") << "a file, no folder";
  for (const Case& c : cases) {
    fs::remove_all(temp);
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside / "keep.sxw") << "the user's";
    std::string recorded;
    if (!c.recorded.empty()) {
      fs::create_directories(c.recorded.parent_path());
      std::error_code linked;
      if (c.recordedIsLink) {
        fs::create_directory_symlink(outside, c.recorded, linked);
        if (linked) continue;  // no links here (Wine has none)
      } else {
        fs::create_directories(c.recorded);
        std::ofstream(c.recorded / "left.tmp") << "x";
        // A link inside it goes with it; what it points to stays.
        fs::create_directory_symlink(outside, c.recorded / "to-outside", linked);
      }
      recorded = FileUrl(c.recorded);
    }
    Configure(c.configured, recorded);

    createSessionTempDir();
    const OUString made = sessionTempDirUrl();
    ASSERT_FALSE(made.isEmpty()) << c.name;
    EXPECT_EQ(PathOf(made).parent_path(), c.madeIn) << c.name;
    EXPECT_TRUE(fs::is_directory(PathOf(made))) << c.name;
    EXPECT_EQ(Recorded(), Utf8(made)) << c.name;
    if (!c.recorded.empty()) EXPECT_EQ(fs::exists(fs::symlink_status(c.recorded)), !c.recordedGoes) << c.name;
    EXPECT_TRUE(fs::exists(outside / "keep.sxw")) << c.name;

    removeSessionTempDir();
    EXPECT_FALSE(fs::exists(PathOf(made))) << c.name;
    EXPECT_EQ(Recorded(), "") << c.name;
    EXPECT_TRUE(sessionTempDirUrl().isEmpty()) << c.name;
  }
}

TEST_F(ServiceBootstrapTest, AFolderThatCannotBeDeletedKeepsItsRecord) {
#ifdef _WIN32
  GTEST_SKIP() << "folder permissions are not how Windows refuses a deletion";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root may delete any folder";
  const fs::path temp = root_ / "temp";
  Configure(FileUrl(temp), "");
  createSessionTempDir();
  const OUString made = sessionTempDirUrl();
  fs::create_directories(PathOf(made) / "inner");
  std::ofstream(PathOf(made) / "inner" / "file.tmp") << "x";
  fs::permissions(PathOf(made) / "inner", fs::perms::owner_read | fs::perms::owner_exec);
  removeSessionTempDir();
  EXPECT_EQ(Recorded(), Utf8(made));  // the next start deletes it
  fs::permissions(PathOf(made) / "inner", fs::perms::owner_all);
  createSessionTempDir();
  EXPECT_FALSE(fs::exists(PathOf(made)));
#endif
}

TEST_F(ServiceBootstrapTest, RegisterServicesInItsOrder) {
  OUString identity;
  vos::Security().getUserIdent(identity);
  const std::string id = Utf8(identity);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string startOptions;  // the start options' connection string
    bool installUser;          // a portal user installation is registered
    bool remoteServer;         // the toolkit's server mode without user interface
    std::vector<std::string> acceptors;
    std::string hub;  // the content hub's arguments
    bool serverAfter;
  } cases[] = {
      {"nothing given", {}, "", false, false, {}, "[Local, Office, PIPE, " + id + ", PORTAL, ]", false},
      {"the start options' string", {}, "pipe,name=options", false, false, {"pipe,name=options"},
       "[Local, Office, PIPE, " + id + ", PORTAL, ]", false},
      {"-accept= wins", {"-accept=pipe,name=given"}, "pipe,name=options", false, false, {"pipe,name=given"},
       "[Local, Office, PIPE, " + id + ", PORTAL, ]", false},
      {"two -accept= options", {"-accept=pipe,name=a", "-accept=pipe,name=b"}, "", false, false,
       {"pipe,name=a", "pipe,name=b"}, "[Local, Office, PIPE, " + id + ", PORTAL, ]", false},
      {"-server without a portal installation", {"-server"}, "", false, false, {}, "[Local, Office, PIPE, " + id + ", PORTAL, ]",
       false},
      {"-server with one", {"-server", "-portal,desk"}, "", true, false, {}, "[Server, Office, PIPE, " + id + ", PORTAL, ,desk]",
       true},
      {"server mode: no start options, the portal installation made", {}, "pipe,name=options", true, true, {},
       "[Local, Office, PIPE, " + id + ", PORTAL, ]", false},
  };
  bool installUserRegistered = false;
  for (const Case& c : cases) {
    std::vector<OUString> args;
    for (const std::string& a : c.args) args.push_back(U(a));
    LaunchArguments arguments(args);
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Setup/Office/Modules]\nWriter=true\n[org.zudidedire.Setup/Office]\nConnectionURL=" << c.startOptions
        << "\n";
    utl::ConfigurationStore::get().reload();
    // Registered once it is needed, and from then on (the rows that need none come first).
    if (c.installUser && !installUserRegistered) {
      nulloffice::registerInstallUser(manager_, office_);
      installUserRegistered = true;
    }
    ASSERT_EQ(c.installUser, installUserRegistered) << c.name;
    Application::EnableRemoteServer(c.remoteServer);
    office_->clearTrace();

    RegisterServices(manager_, arguments);
    Application::EnableRemoteServer(false);

    std::vector<std::string> accepted;
    for (const OUString& a : acceptorStrings()) accepted.push_back(Utf8(a));
    EXPECT_EQ(accepted, c.acceptors) << c.name;
    EXPECT_EQ(Trace("ContentHub initialize"), std::vector<std::string>{"ContentHub initialize " + c.hub}) << c.name << "\n" << Dump();
    EXPECT_EQ(arguments.IsServer(), c.serverAfter) << c.name;
    EXPECT_EQ(Trace("InstallUser initialize").size(), c.remoteServer ? 1u : 0u) << c.name;
    if (c.remoteServer) EXPECT_EQ(Trace("InstallUser initialize")[0], "InstallUser initialize [void]") << c.name;
    EXPECT_FALSE(sessionTempDirUrl().isEmpty()) << c.name;  // the last step

    removeSessionTempDir();
    utl::ContentHub::ShutDown();
    EXPECT_EQ(Trace("ContentHub dispose").size(), 1u) << c.name;
    resetAcceptorsForTesting();
  }
}

TEST_F(ServiceBootstrapTest, AContentHubThatCannotStartEndsRegistration) {
  // A service manager without the hub's service: the process factory cannot start it.
  vivu::uno::Reference<vivu::lang::XMultiServiceFactory> bare(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
  comphelper::setProcessServiceFactory(bare);
  LaunchArguments arguments{std::vector<OUString>{U("-headless")}};
  try {
    RegisterServices(bare, arguments);
    ADD_FAILURE() << "no exception";
  } catch (const vivu::uno::Exception& e) {
    EXPECT_EQ(Utf8(e.Message), "RegisterServices, configureUcb");
  }
  EXPECT_TRUE(sessionTempDirUrl().isEmpty());  // the session folder comes after the hub
  EXPECT_TRUE(Application::IsHeadlessModeEnabled());  // the steps before it ran
  Application::EnableHeadlessMode(false);
  comphelper::setProcessServiceFactory(manager_);
  vivu::uno::Reference<vivu::lang::XComponent>(bare, vivu::uno::UNO_QUERY)->dispose();
}

#ifdef LAUNCHER_MODULES
// The setup engine's hook with real libraries beside a scratch program.
TEST_F(ServiceBootstrapTest, InstallerHookLoadsOnlyTheProgramFoldersEngine) {
  const fs::path program = root_ / "program";
  const fs::path marker = root_ / "marker.txt";
  const fs::path working = root_ / "working";
  fs::create_directories(working);
  const std::string keptMarker = Variable("LAUNCHER_MODULE_MARKER");
  SetVariable("LAUNCHER_MODULE_MARKER", marker.string());
  const std::string programPath = (program / "suitehost").string();
  struct Case {
    const char* name;
    bool markerFile;
    const char* engine;  // "full", "bare" or nullptr: what lies in the program folder
    bool decoy;          // a full engine in the working folder
    bool result;
    std::vector<std::string> calls;
  } cases[] = {
      {"no marker", false, "full", false, false, {}},
      {"marker and engine", true, "full", false, true,
       {"load", "InstallerInitializeInstallation " + programPath, "unload"}},
      {"an engine without the function", true, "bare", false, true, {"load", "unload"}},
      {"no engine", true, nullptr, false, true, {}},
      {"a decoy in the working folder", true, nullptr, true, true, {}},
  };
  const fs::path keptFolder = fs::current_path();
  for (const Case& c : cases) {
    fs::remove(program / "initialize.ini");
    fs::remove(program / "set645mi.DLL");
    fs::remove(working / "set645mi.DLL");
    fs::remove(marker);
    if (c.markerFile) std::ofstream(program / "initialize.ini") << "[Setup]\n";
    if (c.engine) fs::copy_file(fs::path(LAUNCHER_MODULES) / c.engine / "set645mi.DLL", program / "set645mi.DLL");
    if (c.decoy) fs::copy_file(fs::path(LAUNCHER_MODULES) / "full" / "set645mi.DLL", working / "set645mi.DLL");
    fs::current_path(working);
    bool result = runInstallerHook(U(programPath));
    fs::current_path(keptFolder);
    EXPECT_EQ(result, c.result) << c.name;
    std::vector<std::string> calls;
    std::ifstream in(marker);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    EXPECT_EQ(calls, c.calls) << c.name;
  }
  SetVariable("LAUNCHER_MODULE_MARKER", keptMarker);
}
#endif

}  // namespace
}  // namespace desktop::testing
