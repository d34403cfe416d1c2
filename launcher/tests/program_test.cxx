// suitehost itself, run as another process over the null office in a staged installation:
// where start-up ends, what the office was asked to do, the crash handler and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <posixtest.hxx>

namespace {

namespace fs = std::filesystem;
using posixtest::Result;

const int kAborted = 128 + 6;      // SIGABRT
const int kTerminated = 128 + 15;  // SIGTERM, sent by the test to a running office
const int kNoRestore = 333 & 0xFF; // the crash handler's 333, as Linux keeps 8 bits of it

// <root>/program/suitehost with its texts and bootstrap file, <root>/user, <root>/share.
class StagedOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = posixtest::MakeScratch("suitehost");
    std::string bin = posixtest::BinFolder();
    fs::create_directories(root_ + "/program/resource");
    fs::create_directories(root_ + "/user");
    fs::copy_file(bin + "/suitehost", root_ + "/program/suitehost");
    for (const auto& entry : fs::directory_iterator(bin + "/resource")) {
      std::string name = entry.path().filename().string();
      if (name.rfind("dkt645", 0) == 0 || name.rfind("iso645", 0) == 0) {
        fs::copy_file(entry.path(), root_ + "/program/resource/" + name);
      }
    }
    posixtest::WriteText(root_ + "/program/versionsrc", "[Versions]\nSuite 1.1=file://" + root_ + "/user\n");
    posixtest::WriteText(root_ + "/share/registry/office.ini",
                         "[org.zudidedire.Setup/Product]\nName=Suite\nVersion=1.1\n"
                         "[org.zudidedire.Setup/Office/Modules]\nWriter=true\n");
    components_ = "file://" + bin + "/nulloffice.uno.so";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs suitehost with `args`; `variables` go into its bootstrap file.
  Result Start(const std::vector<std::string>& args, std::map<std::string, std::string> variables = {},
               int terminateAfterMs = -1) {
    std::string ini = "[Bootstrap]\nProductKey=Suite 1.1\n";
    variables.try_emplace("UserInstallation", "$ORIGIN/../user");
    variables.try_emplace("UNO_COMPONENTS", components_);
    variables.try_emplace("NULLOFFICE_LOG", "file://" + root_ + "/office.log");
    for (const auto& [name, value] : variables) ini += name + "=" + value + "\n";
    posixtest::WriteText(root_ + "/program/suitehostrc", ini);
    fs::remove(root_ + "/office.log");
    posixtest::RunOptions options;
    options.cwd = root_;
    options.env["LC_ALL"] = locale_;
    options.terminateAfterMs = terminateAfterMs;
    return posixtest::Run(root_ + "/program/suitehost", args, options);
  }
  std::string Log() { return posixtest::ReadText(root_ + "/office.log"); }
  bool Asked(const std::string& line) { return Log().find(line) != std::string::npos; }
  bool LockThere() { return fs::exists(root_ + "/user/.lock"); }

  std::string root_;
  std::string components_;
  std::string locale_ = "C";
};

TEST_F(StagedOffice, WhereStartUpEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> variables;
    const char* stderrHas;  // the report the user saw, or nullptr for none
    int code;               // 1 when the report is an error, so that a script can tell
  } cases[] = {
      {"no service manager", {"-headless"}, {{"UNO_COMPONENTS", "file:///nonexistent/x.uno.so"}},
       "The service manager is not available.", 1},
      {"usage", {"-help"}, {}, "Usage: suitehost [options] [documents...]", 0},
      {"terminate after init", {"-headless", "-terminate_after_init"}, {}, nullptr, 0},
      {"no configuration service", {"-headless"}, {{"UNO_COMPONENTS", ""}}, "The configuration service is not available.",
       1},
      // No user installation, so no single-instance pipe either.
      {"user installation unusable", {"-headless"}, {{"UserInstallation", "nowhere:at all"}},
       "suitehostrc\" is corrupt.", 1},
  };
  for (const Case& c : cases) {
    Result r = Start(c.args, c.variables);
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    if (c.stderrHas) {
      EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.name << ": " << r.err;
    } else {
      EXPECT_EQ(r.err, "") << c.name;
    }
    // Each of these ends before the configuration is started.
    EXPECT_FALSE(Asked("create dez.ada.vivu.configuration.ConfigurationProvider")) << c.name << ":\n" << Log();
    EXPECT_FALSE(Asked("create dez.ada.vivu.office.OfficeWrapper")) << c.name << ":\n" << Log();
    EXPECT_FALSE(LockThere()) << c.name;
  }
}

TEST_F(StagedOffice, WithoutItsResourceFileTheLauncherSpeaksEnglish) {
  locale_ = "zh_CN.UTF-8";
  Result chinese = Start({"-headless"}, {{"UNO_COMPONENTS", "file:///nonexistent/x.uno.so"}});
  EXPECT_NE(chinese.err.find("无法启动程序。"), std::string::npos) << chinese.err;
  fs::remove_all(root_ + "/program/resource");
  Result r = Start({"-headless"}, {{"UNO_COMPONENTS", "file:///nonexistent/x.uno.so"}});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("The program cannot be started.\nThe service manager is not available.\nStart setup application "
                       "to repair the installation from CD, or the folder containing the installation packages."),
            std::string::npos)
      << r.err;
}

TEST_F(StagedOffice, ForeignLockRefusedEndsStartUpAndStays) {
  const std::string foreign = "[Lockdata]\nUser=someone\nHost=elsewhere\nStamp=00\nTime=Thu Dec 31 09:00:00 2026\n";
  posixtest::WriteText(root_ + "/user/.lock", foreign);
  // Nobody at the terminal: the question takes its default, No.
  Result r = Start({"-nologo"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("by user someone on computer elsewhere since Thu Dec 31 09:00:00 2026"), std::string::npos) << r.err;
  EXPECT_EQ(posixtest::ReadText(root_ + "/user/.lock"), foreign);
  EXPECT_FALSE(Asked("create dez.ada.vivu.configuration.ConfigurationProvider"));
}

TEST_F(StagedOffice, FullStartAndEnd) {
  // The document cannot be loaded: the batch leaves nothing open, so the office ends itself,
  // without a default document instead.
  Result r = Start({"-nologo", "-nolockcheck", "letter.odt"}, {{"NULLOFFICE_REFUSE_LOAD", "*"}});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string log = Log();
  std::vector<std::string> order = {
      "create dez.ada.vivu.configuration.ConfigurationProvider",
      "create dez.ada.vivu.office.OfficeWrapper",
      "create dez.ada.vivu.office.Quickstart",
      "create dez.ada.vivu.document.TypeDetection",
      "Desktop addTerminateListener",
      "Desktop loadComponentFromURL file://" + root_ + "/letter.odt _default 0 [Referer=private:OpenEvent, "
      "InteractionHandler=<InteractionHandler>, MacroExecutionMode=3, UpdateDocMode=2] -> nothing",
      "Desktop terminate -> true",
      "create dez.ada.vivu.bridge.OleApplicationRegistration",
  };
  size_t at = 0;
  for (const std::string& step : order) {
    size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " after position " << at << " in\n" << log;
    at = found;
  }
  EXPECT_EQ(log.find("BackingComp"), std::string::npos);  // arguments were given: no start page
  EXPECT_EQ(log.find("private:factory/swriter"), std::string::npos);
  EXPECT_FALSE(LockThere());
}

TEST_F(StagedOffice, StartPageOnlyWithoutAnyArgument) {
  Result withNone = Start({}, {}, 1500);
  EXPECT_EQ(withNone.code, kTerminated);
  EXPECT_TRUE(Asked("create dez.ada.vivu.comp.sfx2.view.BackingComp")) << Log();
  EXPECT_TRUE(Asked("SplashScreen start SplashScreen 100"));
  EXPECT_FALSE(Asked("Desktop loadComponentFromURL"));
}

TEST_F(StagedOffice, CrashHandler) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* type;
    const char* times;
    int code;
    bool box;   // the crash box was shown
    bool lock;  // the lock file is still there afterwards
  } cases[] = {
      {"system crash", {"-nologo", "-nolockcheck", "x.odt"}, "0x0100", "1", kAborted, true, true},
      // A system crash aborts even without restore; the lock stays for the next start to take over.
      {"system crash, no restore", {"-nologo", "-norestore", "x.odt"}, "0x0100", "1", kAborted, false, true},
      {"user crash, no restore", {"-nologo", "-norestore", "x.odt"}, "0x0400", "1", kNoRestore, false, false},
      {"resource crash goes on", {"-nologo", "-nolockcheck", "x.odt"}, "0x0500", "1", kTerminated, false, true},
      {"user crash goes on", {"-nologo", "-nolockcheck", "x.odt"}, "0x0400", "1", kTerminated, false, true},
      {"display crash", {"-nologo", "-nolockcheck", "x.odt"}, "0x0200", "1", kAborted, true, true},
      // The emergency save asks for the desktop again and crashes once more.
      {"crash while handling", {"-nologo", "-nolockcheck", "x.odt"}, "0x0400", "2", kAborted, false, true},
  };
  for (const Case& c : cases) {
    fs::remove(root_ + "/user/.lock");
    Result r = Start(c.args,
                     {{"NULLOFFICE_CRASH_AT", "create dez.ada.vivu.frame.Desktop"}, {"NULLOFFICE_CRASH_TYPE", c.type},
                      {"NULLOFFICE_CRASH_TIMES", c.times}},
                     3000);
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find("[Error]") != std::string::npos, c.box) << c.name << ": " << r.err;
    EXPECT_EQ(LockThere(), c.lock) << c.name;
  }
}

}  // namespace
