// suitehost itself, run as another process over the null office in a staged installation:
// where start-up ends, what the office was asked to do, the crash handler and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <posixtest.hxx>
#include <rtl/digest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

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
  void TearDown() override {
    // A crashed or killed office leaves its socket behind.
    fs::remove(SocketPath());
    fs::remove(SocketPath() + ".lock");
    fs::remove_all(root_);
  }

  // Writes the bootstrap file with `variables` and starts afresh with the office's log.
  void Stage(std::map<std::string, std::string> variables) {
    std::string ini = "[Bootstrap]\nProductKey=Suite 1.1\n";
    variables.try_emplace("UserInstallation", "$ORIGIN/../user");
    variables.try_emplace("UNO_COMPONENTS", components_);
    variables.try_emplace("NULLOFFICE_LOG", "file://" + root_ + "/office.log");
    for (const auto& [name, value] : variables) ini += name + "=" + value + "\n";
    posixtest::WriteText(root_ + "/program/suitehostrc", ini);
    fs::remove(root_ + "/office.log");
  }
  // Runs suitehost with `args`; `variables` go into its bootstrap file.
  Result Start(const std::vector<std::string>& args, std::map<std::string, std::string> variables = {},
               int terminateAfterMs = -1) {
    Stage(std::move(variables));
    return Again(args, terminateAfterMs);
  }
  // Runs suitehost once more as staged, in `cwd` (the scratch folder when empty).
  Result Again(const std::vector<std::string>& args, int terminateAfterMs = -1, const std::string& cwd = {}) {
    return posixtest::Run(root_ + "/program/suitehost", args, Options(terminateAfterMs, cwd));
  }
  posixtest::RunOptions Options(int terminateAfterMs, const std::string& cwd = {}) {
    posixtest::RunOptions options;
    options.cwd = cwd.empty() ? root_ : cwd;
    options.env["LC_ALL"] = locale_;
    options.terminateAfterMs = terminateAfterMs;
    return options;
  }

  // An office that keeps running in the background until it ends or is signalled.
  struct Running {
    std::future<Result> result;
    std::atomic<pid_t> pid{0};
  };
  // Starts it and waits until it has opened its start-up documents.
  std::unique_ptr<Running> StartRunning(const std::vector<std::string>& args,
                                        std::map<std::string, std::string> variables = {}) {
    Stage(std::move(variables));
    auto running = std::make_unique<Running>();
    posixtest::RunOptions options = Options(60000);
    Running* raw = running.get();
    options.started = [raw](pid_t pid) { raw->pid = pid; };
    std::string program = root_ + "/program/suitehost";
    running->result = std::async(std::launch::async, [program, args, options] { return posixtest::Run(program, args, options); });
    WaitForLog("create dez.ada.vivu.comp.ole.EmbedServer");
    return running;
  }
  bool WaitForLog(const std::string& line, int ms = 30000) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (Asked(line)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Where the office of this user installation serves its pipe.
  std::string SocketPath() {
    std::u16string url = fs::path("file://" + root_ + "/user").u16string();
    std::string bytes;
    for (char16_t c : url) {
      bytes += char(c & 0xFF);
      bytes += char(c >> 8);
    }
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
    rtl_digest_MD5(bytes.data(), sal_uInt32(bytes.size()), digest, sizeof digest);
    char hex[4];
    std::string suffix;
    for (sal_uInt8 b : digest) {
      std::snprintf(hex, sizeof hex, "%x", b);
      suffix += hex;
    }
    return "/tmp/suite-" + std::to_string(geteuid()) + "/SingleOfficeIPC_" + suffix;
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

// The null office carries a copy of the toolkit and the office libraries of its own, for a
// host that has none to share; inside suitehost it must use the program's (one application
// object, one help viewer, one configuration store). The dynamic loader tells where each of
// its references went: none may stay in its own copy of something the program has.
TEST_F(StagedOffice, TheNullOfficeBindsToTheProgramsToolkitAndConfiguration) {
  Result table = posixtest::Run("/usr/bin/nm", {"--defined-only", root_ + "/program/suitehost"});
  if (table.code != 0) GTEST_SKIP() << "nm cannot list the program's symbols: " << table.err;
  std::set<std::string> programHas;
  std::istringstream lines(table.out);
  for (std::string address, type, name; lines >> address >> type >> name;) programHas.insert(name);

  Stage({});
  posixtest::RunOptions options = Options(-1);
  options.env["LD_DEBUG"] = "bindings";
  options.env["LD_DEBUG_OUTPUT"] = root_ + "/bindings";
  Result r = posixtest::Run(root_ + "/program/suitehost", {"-headless", "-terminate_after_init"}, options);
  ASSERT_EQ(r.code, 0) << r.err;

  // "binding file <from> [0] to <to> [0]: normal symbol `<name>'"
  const std::string component = "nulloffice.uno.so [0] to ";
  std::set<std::string> ownCopies, toProgram;
  for (const auto& entry : fs::directory_iterator(root_)) {
    if (entry.path().filename().string().rfind("bindings.", 0) != 0) continue;
    std::istringstream log(posixtest::ReadText(entry.path()));
    for (std::string line; std::getline(log, line);) {
      size_t from = line.find(component), quote = line.find('`'), end = line.rfind('\'');
      if (from == std::string::npos || quote == std::string::npos || end <= quote) continue;
      std::string name = line.substr(quote + 1, end - quote - 1);
      std::string to = line.substr(from + component.size());
      if (to.rfind(root_ + "/program/suitehost [", 0) == 0) {
        toProgram.insert(name);
      } else if (to.find("nulloffice.uno.so [") != std::string::npos && programHas.count(name)) {
        ownCopies.insert(name);
      }
    }
  }
  std::string copies;
  for (const std::string& name : ownCopies) copies += "\n  " + name;
  EXPECT_TRUE(ownCopies.empty()) << "bound to the null office's own copy:" << copies;
  EXPECT_TRUE(toProgram.count("_ZN3utl18ConfigurationStore3getEv"));  // utl::ConfigurationStore::get()
  EXPECT_TRUE(toProgram.count("_ZN4Help3SetEPS_"));                  // Help::Set(Help*)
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
  Result r = Start({"-nologo", "-nolockcheck", "letter.sxw"}, {{"NULLOFFICE_REFUSE_LOAD", "*"}});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string log = Log();
  std::vector<std::string> order = {
      "create dez.ada.vivu.configuration.ConfigurationProvider",
      "create dez.ada.vivu.office.OfficeWrapper",
      "create dez.ada.vivu.office.Quickstart",
      "create dez.ada.vivu.document.TypeDetection",
      "Desktop addTerminateListener",
      "Desktop loadComponentFromURL file://" + root_ + "/letter.sxw _default 0 [Referer=private:OpenEvent, "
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
  // Ended once its start-up is through, however long that takes on a loaded machine.
  auto running = StartRunning({});
  kill(running->pid, SIGTERM);
  Result withNone = running->result.get();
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
      {"system crash", {"-nologo", "-nolockcheck", "x.sxw"}, "0x0100", "1", kAborted, true, true},
      // A system crash aborts even without restore; the lock stays for the next start to take over.
      {"system crash, no restore", {"-nologo", "-norestore", "x.sxw"}, "0x0100", "1", kAborted, false, true},
      {"user crash, no restore", {"-nologo", "-norestore", "x.sxw"}, "0x0400", "1", kNoRestore, false, false},
      {"resource crash goes on", {"-nologo", "-nolockcheck", "x.sxw"}, "0x0500", "1", kTerminated, false, true},
      {"user crash goes on", {"-nologo", "-nolockcheck", "x.sxw"}, "0x0400", "1", kTerminated, false, true},
      {"display crash", {"-nologo", "-nolockcheck", "x.sxw"}, "0x0200", "1", kAborted, true, true},
      // The emergency save asks for the desktop again and crashes once more.
      {"crash while handling", {"-nologo", "-nolockcheck", "x.sxw"}, "0x0400", "2", kAborted, false, true},
  };
  for (const Case& c : cases) {
    fs::remove(root_ + "/user/.lock");
    const std::map<std::string, std::string> crash = {{"NULLOFFICE_CRASH_AT", "create dez.ada.vivu.frame.Desktop"},
                                                      {"NULLOFFICE_CRASH_TYPE", c.type},
                                                      {"NULLOFFICE_CRASH_TIMES", c.times}};
    Result r;
    if (c.code == kTerminated) {
      // One that goes on is ended once its start-up is through.
      auto running = StartRunning(c.args, crash);
      EXPECT_TRUE(Asked("create dez.ada.vivu.comp.ole.EmbedServer")) << c.name << ": " << Log();
      kill(running->pid, SIGTERM);
      r = running->result.get();
    } else {
      r = Start(c.args, crash, 30000);
    }
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find("[Error]") != std::string::npos, c.box) << c.name << ": " << r.err;
    EXPECT_EQ(LockThere(), c.lock) << c.name;
  }
}

// A crash after start-up saves the changed document; the next start offers it back and
// opens the saved copy as the document it came from.
TEST_F(StagedOffice, ACrashedDocumentComesBackAtTheNextStart) {
  posixtest::WriteText(root_ + "/letter.sxw", "the user's document");
  Result crashed = Start({"-nologo", "-accept=pipe,name=demo", "letter.sxw"},
                         {{"NULLOFFICE_MODIFIED", "true"}, {"NULLOFFICE_CRASH_AT", "Acceptor initialize [true]"}}, 30000);
  EXPECT_EQ(crashed.code, kAborted) << crashed.err;
  ASSERT_TRUE(Asked("Acceptor initialize [pipe,name=demo, false]")) << Log();
  std::string stored = Log();
  size_t at = stored.find("Document 1 storeToURL file://" + root_ + "/user/user/backup/");
  ASSERT_NE(at, std::string::npos) << stored;
  const size_t from = at + std::string("Document 1 storeToURL ").size();
  std::string backup = stored.substr(from, stored.find(' ', from) - from);

  // Nobody at the terminal: the question takes its default, Yes.
  auto again = StartRunning({"-nologo"});
  kill(again->pid, SIGTERM);
  Result restored = again->result.get();
  EXPECT_NE(restored.err.find("letter.sxw\" was saved when"), std::string::npos) << restored.err;
  EXPECT_NE(Log().find("Desktop loadComponentFromURL " + backup + " _default 0 [Referer=private:user, AsTemplate=false, "
                       "SalvagedFile=file://" + root_ + "/letter.sxw]"),
            std::string::npos)
      << Log();
  EXPECT_EQ(posixtest::ReadText(root_ + "/letter.sxw"), "the user's document");
}

// The installation hook loads the setup engine only from the program's folder, whatever the
// library search path and the working folder hold.
TEST_F(StagedOffice, TheInstallationHookIgnoresLibrariesElsewhere) {
  const std::string work = root_ + "/work";
  fs::create_directories(work);
  fs::copy_file(std::string(LAUNCHER_MODULES) + "/full/set645mi.DLL", work + "/set645mi.DLL");
  posixtest::WriteText(root_ + "/program/initialize.ini", "[Setup]\n");
  Stage({});
  posixtest::RunOptions options = Options(-1, work);
  options.env["LD_LIBRARY_PATH"] = ".";
  options.env["LAUNCHER_MODULE_MARKER"] = root_ + "/marker.txt";
  Result r = posixtest::Run(root_ + "/program/suitehost", {"-headless", "-terminate_after_init"}, options);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(root_ + "/marker.txt")) << posixtest::ReadText(root_ + "/marker.txt");

  // The engine beside the program is the one that runs.
  fs::copy_file(std::string(LAUNCHER_MODULES) + "/full/set645mi.DLL", root_ + "/program/set645mi.DLL");
  r = posixtest::Run(root_ + "/program/suitehost", {"-headless", "-terminate_after_init"}, options);
  EXPECT_NE(posixtest::ReadText(root_ + "/marker.txt").find("InstallerInitializeInstallation " + root_ + "/program/suitehost"),
            std::string::npos);
}

// "-userid" names the user installation, a relative path against the working folder.
TEST_F(StagedOffice, UserIdNamesTheUserInstallation) {
  fs::create_directories(root_ + "/other");
  posixtest::WriteText(root_ + "/other/.lock", "[Lockdata]\nUser=someone\nHost=elsewhere\nStamp=00\nTime=then\n");
  Result r = Start({"-nologo", "-userid:other"});
  EXPECT_NE(r.err.find("by user someone on computer elsewhere"), std::string::npos) << r.err;  // its lock was read
  EXPECT_FALSE(LockThere());
}

// A second start hands its command line to the running office and ends at once with 0.
TEST_F(StagedOffice, SecondStartsHandTheirCommandLineOver) {
  // No arguments at all: the office shows its start page, a window to bring forward.
  auto a = StartRunning({}, {{"UserInstallation", "file://" + root_ + "/user"}});
  ASSERT_TRUE(Asked("create dez.ada.vivu.comp.sfx2.view.BackingComp")) << Log();

  Result none = Again({});
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_TRUE(WaitForLog("Window 1 toFront")) << Log();

  Result help = Again({"-help"});
  EXPECT_EQ(help.code, 0) << help.err;
  EXPECT_EQ(help.err, "");  // the usage shows in the running office, not here

  fs::create_directories(root_ + "/work/rel");
  Result print = Again({"-pt", "Hall Printer", "rel/doc.sxw"}, -1, root_ + "/work");
  EXPECT_EQ(print.code, 0) << print.err;
  EXPECT_TRUE(WaitForLog("setPrinter [Name=Hall Printer]")) << Log();
  EXPECT_TRUE(Asked("Desktop loadComponentFromURL file://" + root_ + "/work/rel/doc.sxw _blank 0")) << Log();

  kill(a->pid, SIGTERM);
  Result first = a->result.get();
  EXPECT_NE(first.err.find("Usage: suitehost [options] [documents...]"), std::string::npos) << first.err;
}

TEST_F(StagedOffice, APrintBatchThatLeavesNothingOpenEndsTheOffice) {
  auto a = StartRunning({"-nologo", "-nodefault"}, {{"UserInstallation", "file://" + root_ + "/user"}});
  Result print = Again({"-p", "report.sxw"});
  EXPECT_EQ(print.code, 0) << print.err;
  Result first = a->result.get();  // it ends by itself
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_TRUE(Asked("Desktop loadComponentFromURL file://" + root_ + "/report.sxw _blank 0")) << Log();
  EXPECT_TRUE(Asked("Desktop terminate -> true"));
  EXPECT_FALSE(LockThere());
  EXPECT_FALSE(fs::exists(SocketPath()));
}

TEST_F(StagedOffice, AKilledOfficesPipeIsTakenOver) {
  auto a = StartRunning({"-nologo", "-nodefault"}, {{"UserInstallation", "file://" + root_ + "/user"}});
  ASSERT_TRUE(fs::exists(SocketPath()));
  kill(a->pid, SIGKILL);
  EXPECT_EQ(a->result.get().code, 128 + SIGKILL);
  ASSERT_TRUE(fs::exists(SocketPath()));  // left behind, with nobody answering

  // The next start serves the pipe itself (and takes over its own stale lock).
  auto c = StartRunning({"-nologo", "-nodefault"}, {{"UserInstallation", "file://" + root_ + "/user"}});
  ASSERT_TRUE(Asked("create dez.ada.vivu.office.OfficeWrapper")) << Log();
  Result none = Again({});
  EXPECT_EQ(none.code, 0) << none.err;
  kill(c->pid, SIGTERM);
  c->result.get();
}

TEST_F(StagedOffice, TerminateSignalStopsThePipeDespiteAStalledClient) {
  auto a = StartRunning({"-nologo", "-nodefault"}, {{"UserInstallation", "file://" + root_ + "/user"}});
  std::string path = SocketPath();
  int stalled = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(send(stalled, "-tof", 4, MSG_NOSIGNAL), 4);  // and nothing more
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto start = std::chrono::steady_clock::now();
  kill(a->pid, SIGTERM);
  Result first = a->result.get();
  EXPECT_EQ(first.code, kTerminated);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(fs::exists(path));  // the next start is the office, at once
  char byte;
  pollfd p{stalled, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_LE(recv(stalled, &byte, 1, 0), 0);
  close(stalled);
}

}  // namespace
