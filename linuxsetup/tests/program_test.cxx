// The program "setup" as another process: exit codes, standard error, the log, the X
// server's font path, the test tool, the exported symbols, and its windows on the display.
#include "harness.hxx"

#include <gtest/gtest.h>

#include <xserver.hxx>
#undef None
#undef Bool

#include <chrono>
#include <thread>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;
using harness::Result;
using harness::RunOptions;

namespace {

const uid_t kOtherUser = 65534;
const int kPatienceMs = 60000;

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new harness::Xvfb(); }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(x_->Ok()) << "Xvfb did not start";
    root_ = harness::MakeScratch("setupprog");
    ::chmod(root_.c_str(), 0755);
    home_ = root_ + "/home";
    fs::create_directories(home_);
    medium_ = root_ + "/medium";
    harness::BuildMedium(medium_);
  }
  void TearDown() override { fs::remove_all(root_); }

  Result Setup(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}, uid_t uid = 0,
               const std::string& display = "", mode_t mask = 022) {
    RunOptions options;
    options.umask = mask;
    options.cwd = root_;
    // The windows stay in their buffers, so boxes show on standard error, where the cases
    // read them; the cases with windows on the display say so.
    options.env = {{"DISPLAY", display.empty() ? x_->Display() : display}, {"HOME", home_},
                   {"LC_ALL", "C"}, {"LANG", "C"}, {"LC_MESSAGES", ""},
                   {"UNO_TYPES", ""}, {"XAUTHORITY", ""}, {"TOOLKIT_HEADLESS", "1"}};
    for (auto& [k, v] : env) options.env[k] = v;
    options.uid = uid;
    // A window nobody answers would wait for ever.
    options.terminateAfterMs = kPatienceMs;
    return harness::Run(medium_ + "/setup", args, options);
  }

  static harness::Xvfb* x_;
  std::string root_, home_, medium_;
};
harness::Xvfb* Program::x_ = nullptr;

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Waits (up to 20 s) for a top window titled `title` on `display` and sends it `keys`, as
// a person at the display would; false when none showed. Windows come and go meanwhile: one
// that went away between the listing and a question about it is no error of the test.
bool KeysToWindow(const std::string& display, const std::string& title, std::vector<KeySym> keys) {
  XSetErrorHandler(IgnoreError);
  vcl::test::Server server(display.c_str());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    for (XWindow window : server.TopWindows()) {
      if (server.Title(window) != title) continue;
      for (KeySym key : keys) server.SendKey(window, key);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(Program, WithoutADisplayItCannotStart) {
  Result r = Setup({}, {{"DISPLAY", ""}});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.err, "cannot connect to X server\n");
  // Without a user interface no display is needed.
  r = Setup({"-RSP2:" + root_ + "/none.ini"}, {{"DISPLAY", ""}});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.find("cannot connect"), std::string::npos);
}

TEST_F(Program, UsageOnStandardOutput) {
  Result r = Setup({"-h"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Setup program of Tollaby Office 1.1\nUsage: setup [options]\n\n-r:<file>     Unattended", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\n-h            This text\n\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("-patch:"), std::string::npos);
  // A bad option before -H: only the error text, and the run failed.
  r = Setup({"-bogus", "-h"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "[Error] \nUnknown option: -bogus\n\nCall \"setup -h\" for a list of the options.\n[OK] \n");
}

TEST_F(Program, ExitCodesTellSuccessFromFailure) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* err;  // a line standard error must hold
  } cases[] = {
      {"interactive start", {}, 0, nullptr},
      {"-NOGUI without a response file", {"-nogui"}, 1, "setup: critical error 6\n"},
      {"missing response file", {"-rsp2", "/nonexistent.ini"}, 1, "setup: critical error 2: /nonexistent.ini\n"},
      {"-NOEXIT goes on, still fails", {"-noexit", "-nogui", "-h"}, 1, "setup: critical error 6\n"},
      {"missing value", {"-d"}, 1, "\nThe option -d needs a value.\n"},
  };
  for (const auto& c : cases) {
    Result r = Setup(c.args);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
    if (c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << "\n" << r.err;
  }
}

// A user interface (and so a display) is needed unless a response file runs without one.
TEST_F(Program, UserInterfaceDecision) {
  std::string answers = root_ + "/answers.ini";
  harness::WriteText(answers, "[Installation]\nAction=install\n");
  const struct {
    std::vector<std::string> args;
    bool needsDisplay;
  } cases[] = {
      {{"-debug", "-rsp1:" + answers}, true},
      {{"-r:" + answers}, true},
      {{"-r:" + answers, "-nogui"}, false},
      {{"-rsp1:" + answers}, false},
      {{"-rsp2:" + answers}, false},
      {{"-h"}, true},
  };
  for (const auto& c : cases) {
    Result r = Setup(c.args, {{"DISPLAY", ""}});
    EXPECT_EQ(r.err == "cannot connect to X server\n", c.needsDisplay) << c.args[0] << "\n" << r.err;
    EXPECT_EQ(r.code == 255, c.needsDisplay) << c.args[0];
  }
}

// Exactly one run mode, in a fixed order: -CRC, response.ini, -SDUMP, -RSPA, -REPAIR, -R.
// Each leaves its own mark: the wizard page it opens, or what it writes.
TEST_F(Program, RunModeOrder) {
  std::string dest = home_ + "/tollaby";
  const struct {
    const char* what;
    bool responseIni;
    std::vector<std::string> args;
    int code;
    const char* page;  // the first wizard page shown on standard error
    bool installs, dump;
  } cases[] = {
      {"-CRC before response.ini", true, {"-crc"}, 0, "[medium check]", false, false},
      {"response.ini before -SDUMP", true, {"-sdump"}, 0, nullptr, true, false},
      {"response.ini needs a user interface", true, {"-rsp2:" + root_ + "/a.ini"}, 1, nullptr, false, false},
      {"-SDUMP", false, {"-sdump", "-d:" + root_ + "/dump", "-repair"}, 0, nullptr, false, true},
      {"-RSPA", false, {"-rspa", "-repair"}, 0, "[response wizard]", false, false},
      {"-REPAIR needs a user interface", false, {"-repair", "-rsp2:" + root_ + "/a.ini"}, 1, nullptr, false, false},
      {"interactive", false, {}, 0, "[installation]", false, false},
  };
  for (const auto& c : cases) {
    fs::remove(medium_ + "/response.ini");
    fs::remove_all(root_ + "/dump");
    fs::remove_all(dest);
    fs::remove_all(home_ + "/.tollaby");
    if (c.responseIni)
      harness::WriteText(medium_ + "/response.ini", "[Installation]\ninstallDir=" + dest + "\n[Modules]\nmod_writer=1\n");
    Result r = Setup(c.args);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
    if (c.page)
      EXPECT_EQ(r.err.find(c.page), r.err.find('[')) << c.what << "\n" << r.err;
    else
      EXPECT_EQ(r.err.find("[medium check]"), std::string::npos) << c.what;
    EXPECT_EQ(fs::exists(dest + "/program/instdb.ins"), c.installs) << c.what << "\n" << r.err;
    EXPECT_EQ(fs::exists(root_ + "/dump/script.htm"), c.dump) << c.what;
    // The prepared answers go once a run used them, and only then.
    if (c.responseIni) EXPECT_EQ(fs::exists(medium_ + "/response.ini"), !c.installs) << c.what;
    if (!c.dump) continue;
    EXPECT_NE(harness::ReadText(root_ + "/dump/script.htm").find("<li>Writer <small>(mod_writer)</small></li>"),
              std::string::npos);
  }
}

// A network installation asks whether to go on when the file-creation mask keeps others
// from reading the files; only for -NET, and only for bits besides group and other write.
TEST_F(Program, NetworkInstallationChecksTheCreationMask) {
  const char* question = "The file creation mask keeps other users from reading the files of Tollaby Office 1.1.";
  const struct {
    std::vector<std::string> args;
    mode_t mask;
    bool asked;
  } cases[] = {
      {{"-net"}, 022, false},
      {{"-net"}, 002, false},
      {{"-net"}, 027, true},
      {{}, 027, false},
  };
  for (const auto& c : cases) {
    Result r = Setup(c.args, {}, 0, "", c.mask);
    EXPECT_EQ(r.code, 0) << std::oct << c.mask << "\n" << r.err;
    EXPECT_EQ(r.err.find(question) != std::string::npos, c.asked) << std::oct << c.mask << "\n" << r.err;
    // The preselected answer, No, quits before the wizard opens.
    EXPECT_EQ(r.err.find("[installation]") == std::string::npos, c.asked) << std::oct << c.mask << "\n" << r.err;
  }
}

// An application server is installed from a response file or the response wizard only.
TEST_F(Program, ApplicationServerNeedsAResponseFile) {
  std::string script = harness::ReadText(medium_ + "/setup.ins");
  script.replace(script.find("\"LOCAL\""), 7, "APPSERVER");
  harness::WriteText(medium_ + "/setup.ins", script);
  const char* refusal = "An application server installation can only be made with a response file.";
  Result r = Setup({});
  EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[application server installation]"), std::string::npos) << r.err;
  r = Setup({"-rspa"});
  EXPECT_EQ(r.err.find(refusal), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[response wizard]"), std::string::npos) << r.err;
}

TEST_F(Program, UsageReadsOnlyTheScriptsHeader) {
  harness::WriteText(medium_ + "/setup.ins",
                     "Installation\n  ProductName = \"Tollaby Office\";\n  ProductVersion = \"2.0\";\nend\n\x01garbage");
  Result r = Setup({"-h"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Setup program of Tollaby Office 2.0\n", 0), 0u) << r.out;
}

TEST_F(Program, MissingMediumAndBrokenScript) {
  fs::remove(medium_ + "/setup.ins");
  Result r = Setup({});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("[script not found] No setup script was found: " + medium_ + "/setup.ins"), std::string::npos)
      << r.err;
  r = Setup({"-rsp2:" + root_ + "/r.ini"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("setup: critical error 7"), std::string::npos) << r.err;

  harness::WriteText(medium_ + "/setup.ins", "Installation\n  ProductName = \"Tol");
  r = Setup({});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("The setup script could not be read."), std::string::npos) << r.err;
}

// Without a terminal nobody agrees to the wizard's pages: it is cancelled, and the run ends.
TEST_F(Program, InteractiveStartShowsTheWizard) {
  Result r = Setup({"-d:" + root_ + "/dest"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[installation] Install Tollaby Office 1.1 into " + root_ + "/dest\n[Finish] Cancel"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(root_ + "/dest"));
}

TEST_F(Program, PatchAlreadyInstalledEndsWell) {
  harness::WriteText(medium_ + "/setup.ins",
                     "Installation\n  ProductName = \"P\";\n  Mode = PATCH;\n  PatchLevel = 1;\nend\n"
                     "InstallInfo\n  Folder = \".tollaby\";\n  File = \"versions.ini\";\n  Group = \"Versions\";\n"
                     "  Key = \"Tollaby Office 1.1\";\nend\nModule \"root\"\nend\n");
  harness::WriteText(root_ + "/opt/program/instdb.ins",
                     "Installation\n  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = LOCAL;\n"
                     "  PatchLevel = 1;\nend\nInstallInfo\nend\nModule \"root\"\nend\n");
  harness::WriteText(home_ + "/.tollaby/versions.ini", "[Versions]\nTollaby Office 1.1=" + root_ + "/opt\n");
  Result r = Setup({});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Service Pack 1 for Tollaby Office 1.1 is already installed."), std::string::npos) << r.err;
  r = Setup({"-rsp2:" + root_ + "/r.ini"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("setup: critical error 23"), std::string::npos) << r.err;
}

TEST_F(Program, FailedRuntimeStartIsLogged) {
  Result r = Setup({}, {{"UNO_TYPES", "file:///nonexistent/types.dat"}});
  EXPECT_EQ(r.code, 1);
  std::string log = harness::ReadText(root_ + "/Setup_err.txt");
  EXPECT_EQ(log,
            "Cannot open the type file file:///nonexistent/types.dat\n"
            "setup: critical error 36: The component runtime could not be started. The installation medium may be damaged.\n");
  struct stat st;
  ASSERT_EQ(::stat((root_ + "/Setup_err.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A maintenance run names the installation to repair.
  harness::WriteText(medium_ + "/instdb.ins",
                     "Installation\n  ProductName = \"T\";\n  SourcePath = \"/media/cd\";\nend\nInstallInfo\nend\nModule \"r\"\nend\n");
  fs::remove(root_ + "/Setup_err.txt");
  r = Setup({}, {{"UNO_TYPES", "/nonexistent/types.dat"}});
  EXPECT_NE(harness::ReadText(root_ + "/Setup_err.txt").find("The installation in /media/cd may be damaged"), std::string::npos);
}

TEST_F(Program, WithoutItsTextsEveryRunEndsInCriticalError1) {
  std::string bare = root_ + "/bare";
  fs::create_directories(bare);
  fs::copy_file(harness::BinFolder() + "/setup", bare + "/setup");
  fs::copy_file(harness::BinFolder() + "/libsuite_uno.so", bare + "/libsuite_uno.so");
  harness::WriteText(bare + "/setup.ins", harness::ReadText(medium_ + "/setup.ins"));
  RunOptions options;
  options.env = {{"DISPLAY", x_->Display()}, {"HOME", home_}};
  Result r = harness::Run(bare + "/setup", {"-h"}, options);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "setup: critical error 1\n");
}

TEST_F(Program, TestToolIsLoadedAndUnloaded) {
  std::string marker = root_ + "/marker";
  Result r = Setup({}, {{"STS645_MARKER", marker}});
  EXPECT_FALSE(fs::exists(marker));  // not beside the program: not loaded
  fs::copy_file(harness::BinFolder() + "/libsts645li.so", medium_ + "/libsts645li.so");
  r = Setup({}, {{"STS645_MARKER", marker}});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(harness::ReadText(marker), "create\ndestroy\n");
}

// The toolkit looks up the icons by name, the engine is handed the missing-part handler,
// and the progress animations go with them.
TEST_F(Program, SymbolsAreExportedByName) {
  Result r = harness::Run("nm", {"-D", "--defined-only", medium_ + "/setup"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* symbol : {" T vcl_customIcon1\n", " T vcl_customIcon500\n", " T FindArch\n", " R pProgressAnim\n",
                             " R pProgressAnimHC\n"})
    EXPECT_NE(r.out.find(symbol), std::string::npos) << symbol;
}

// With the windows on the display: an unattended run from a response file shows its
// window and ends by itself, installed; an interactive start shows the wizard's page as a
// window, and Escape there cancels the run.
TEST_F(Program, WindowedRunsEndByThemselves) {
  std::string answers = root_ + "/answers.ini", dest = root_ + "/dest";
  harness::WriteText(answers, "[Installation]\nDestination=" + dest + "\n");
  Result r = Setup({"-r:" + answers}, {{"TOOLKIT_HEADLESS", ""}});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dest + "/program/instdb.ins")) << r.err;
  fs::remove_all(home_ + "/.tollaby");
  bool wizard = false;
  std::thread answer([&] { wizard = KeysToWindow(x_->Display(), "Tollaby Office 1.1 - installation", {XK_Escape}); });
  r = Setup({"-d:" + root_ + "/other"}, {{"TOOLKIT_HEADLESS", ""}});
  answer.join();
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(wizard) << "the wizard's page is a window\n" << r.err;
  EXPECT_EQ(r.err.find("[installation]"), std::string::npos) << "and no text on the terminal\n" << r.err;
  EXPECT_FALSE(fs::exists(root_ + "/other")) << "cancelled";
}

// A windowed response run whose medium lacks a file: critical error 17 on standard error,
// then the insert-disk dialog (a dialog of the main window, titled as it is); a folder
// typed into it that holds the file makes the run go on from there.
TEST_F(Program, WindowedResponseRunAsksForAMissingFile) {
  const std::string spare = root_ + "/spare";
  fs::copy(medium_, spare, fs::copy_options::recursive);
  fs::remove(medium_ + "/readme.txt");
  std::string answers = root_ + "/answers.ini", dest = root_ + "/dest";
  harness::WriteText(answers, "[Installation]\nDestination=" + dest + "\n");
  bool asked = false;
  std::thread answer([&] {
    vcl::test::Server server(x_->Display().c_str());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && !asked) {
      for (XWindow window : server.TopWindows()) {
        if (server.Title(window) != "Tollaby Office 1.1 Setup" || server.Property(window, "WM_TRANSIENT_FOR", XA_WINDOW).empty()) continue;
        // The folder field has the focus: the other medium's folder goes at its end.
        server.SendKey(window, XK_End);
        server.Type(window, "/../spare");
        server.SendKey(window, XK_Return);
        asked = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  Result r = Setup({"-r:" + answers, "-noexit"}, {{"TOOLKIT_HEADLESS", ""}});
  answer.join();
  EXPECT_TRUE(asked) << r.err;
  EXPECT_NE(r.err.find("setup: critical error 17: " + medium_ + "/readme.txt"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dest + "/readme.txt")) << "the file came from the other folder\n" << r.err;
  EXPECT_TRUE(fs::exists(dest + "/program/instdb.ins")) << r.err;
}

// A question of the run is a window on the display, answered by its keys: Tab to Yes and
// Return go on to the wizard.
TEST_F(Program, BoxesAreWindowsAnsweredByKeys) {
  std::thread answer;
  RunOptions options;
  options.umask = 027;
  options.cwd = root_;
  options.terminateAfterMs = kPatienceMs;
  options.env = {{"DISPLAY", x_->Display()}, {"HOME", home_}, {"LC_ALL", "C"}, {"UNO_TYPES", ""}, {"XAUTHORITY", ""}};
  options.started = [&](pid_t) {
    answer = std::thread([&] {
      vcl::test::Server server(x_->Display().c_str());
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < end) {
        std::vector<XWindow> windows = server.TopWindows();
        if (!windows.empty()) {
          server.SendKey(windows.back(), XK_Tab);
          server.SendKey(windows.back(), XK_Return);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  };
  bool wizard = false;
  std::thread cancel([&] { wizard = KeysToWindow(x_->Display(), "Tollaby Office 1.1 - installation", {XK_Escape}); });
  Result r = harness::Run(medium_ + "/setup", {"-net"}, options);
  answer.join();
  cancel.join();
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("The file creation mask"), std::string::npos) << "the box is no text on the terminal";
  EXPECT_TRUE(wizard) << "Yes goes on to the wizard\n" << r.err;
}

bool xError = false;
int NoteError(Display*, XErrorEvent*) {
  xError = true;
  return 0;
}

TEST_F(Program, FontPathElementThatWentAwayIsDropped) {
  // Its own server: the font path changes here last for the server's life.
  harness::Xvfb x;
  ASSERT_TRUE(x.Ok());
  Result r = Setup({"-h"}, {}, 0, x.Display());
  EXPECT_EQ(r.err.find("error in fontpath"), std::string::npos) << r.err;

  std::string fonts = root_ + "/fonts";
  harness::WriteText(fonts + "/fonts.dir", "0\n");
  Display* display = XOpenDisplay(x.Display().c_str());
  ASSERT_TRUE(display);
  auto oldHandler = XSetErrorHandler(NoteError);
  int count = 0;
  char** path = XGetFontPath(display, &count);
  std::vector<char*> elements(path, path + count);
  std::string extra = fonts + "/";
  elements.push_back(extra.data());
  xError = false;
  XSetFontPath(display, elements.data(), int(elements.size()));
  XSync(display, False);
  ASSERT_FALSE(xError);
  XFreeFontPath(path);
  fs::remove_all(fonts);

  r = Setup({"-h"}, {}, 0, x.Display());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "error in fontpath (salvaged)\n");
  path = XGetFontPath(display, &count);
  for (int i = 0; i < count; ++i) EXPECT_NE(std::string(path[i]), extra);
  XFreeFontPath(path);
  // Repaired once, the path stays quiet.
  r = Setup({"-h"}, {}, 0, x.Display());
  EXPECT_EQ(r.err, "");
  XSetErrorHandler(oldHandler);
  XCloseDisplay(display);
}

// Another user than root, with its own HOME, on a server that lets it in.
class Unprivileged : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    if (::getuid() != 0) GTEST_SKIP() << "needs root to become another user";
    x2_ = std::make_unique<harness::Xvfb>(true);
    ASSERT_TRUE(x2_->Ok());
    fs::permissions(home_, fs::perms::all);
    ::chown(home_.c_str(), kOtherUser, kOtherUser);
  }
  std::unique_ptr<harness::Xvfb> x2_;
};

TEST_F(Unprivileged, NetworkInstallationAsksTheUserFirst) {
  Result r = Setup({"-net"}, {}, kOtherUser, x2_->Display());
  // The question's preselected answer, No, quits the run.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("You are not logged in as root. Only the administrator can install Tollaby Office 1.1"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("[installation]"), std::string::npos) << r.err;
}

TEST_F(Unprivileged, UnwritableOldInstallationIsNoticedWithoutLeftovers) {
  harness::WriteText(medium_ + "/setup.ins",
                     harness::ReadText(medium_ + "/setup.ins")
                         .replace(harness::ReadText(medium_ + "/setup.ins").find("end\n"), 4,
                                  "  OldVersions = \"Tollaby Office 1.0\";\nend\n"));
  std::string old = root_ + "/old";
  harness::WriteText(old + "/program/instdb.ins",
                     "Installation\n  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.0\";\n  Mode = LOCAL;\n"
                     "end\nInstallInfo\nend\nModule \"r\"\nend\n");
  harness::WriteText(home_ + "/.tollaby/versions.ini", "[Versions]\nTollaby Office 1.0=" + old + "\n");
  ::chown((home_ + "/.tollaby").c_str(), kOtherUser, kOtherUser);
  Result r = Setup({}, {}, kOtherUser, x2_->Display());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[update] Update the installation in " + old + " to Tollaby Office 1.1 (that folder cannot be written)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(old + "/foo.tmp"));
}

}  // namespace
