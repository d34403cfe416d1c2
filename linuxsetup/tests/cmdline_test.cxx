// The command line, "setup.ini", the usage text and the resource texts, in-process.
#include "harness.hxx"
#include "setupapp.hxx"

#include <setup/agentdlg.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>

#include <vcl/accel.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Carries a critical error's exit out of the code under test as an exception, so that the test
// process lives on and Parse can catch it.
struct CriticalRaised {
  int code;
};

// Installed as the exit procedure. It must not return, and throwing keeps that promise while
// unwinding back to Parse.
[[noreturn]] void ThrowOnExit(int code) { throw CriticalRaised{code}; }

// A fresh application for each case, with the file-scope flags reset.
struct App {
  SetupApp app;
  // The default start folder does not exist, so no setup.ini or response.ini is picked up by
  // chance. A test that needs one passes its own folder with a trailing slash, because file names
  // are appended directly.
  explicit App(const std::string& startPath = "/nonexistent/") {
    // These flags are globals, not members of SetupApp: a value set by one command line would
    // otherwise still be there for the next App.
    bResponseWizardPath = bEvil = bScriptDump = bRepair = bOfficeModeOption = bApplicationEnding = false;
    aModuleSetName.clear();
    Critical::SetExitProc(&ThrowOnExit);
    app.pEnv->StartPath = startPath;
  }
  // The exit procedure is shared by the whole process, so the end of one App also removes it for
  // another that is still alive.
  ~App() { Critical::SetExitProc(nullptr); }
};

// What one run of ReadParams reported. Everything the options set is read from the App itself.
struct Parsed {
  String error;
  SetupParameter parameter = SETUPPARAM_NONE;
  int critical = 0;  // the critical error that ended the run, 0 for none
};

// Runs one command line through ReadParams. When a critical error cuts the run short, the options
// handled before it remain set in the App, so callers can still check them.
Parsed Parse(App& a, const std::vector<std::string>& args) {
  Parsed p;
  a.app.SetCommandLine(args);
  // Keeps messages about deliberately bad options out of the test log. Google Test allows one
  // capture of a stream at a time, so the capture has to be ended below on both paths; that is why
  // the exception is caught here and not by the caller.
  testing::internal::CaptureStderr();
  try {
    a.app.ReadParams(p.error, p.parameter);
  } catch (const CriticalRaised&) {
    // The error number comes from the Critical instance, since the exception carries only the exit
    // code.
    p.critical = Critical::GetStaticInstance()->LastError();
  }
  testing::internal::GetCapturedStderr();
  return p;
}

// Loads the resources first, so a test can ask for a text without having done so itself. Using the
// same App as the parse gives the wanted text and the reported one a common source.
String Res(App& a, sal_uInt16 id) {
  a.app.LoadResources();
  return a.app.ResString(id);
}

TEST(OptionCode, ArgumentIsCutAtColonAndComparedWhole) {
  App a;
  // The cut comes before the comparison: "-r:/tmp/a" is looked up as "-r", while ":-crc" is cut
  // down to nothing and stays unknown.
  const struct {
    const char* argument;
    int32_t code;
  } cases[] = {
      {"-crc", OPT_CRC}, {"/Crc", OPT_CRC}, {"-C", OPT_CRC}, {"-net", OPT_NET}, {"-N", OPT_NET},
      {"-VIRTUAL", OPT_VIRTUAL}, {"-v", OPT_VERBOSE}, {"-debug", OPT_DEBUG}, {"-noexit", OPT_NOEXIT},
      {"-responsefileautopilot", OPT_RSPA}, {"-rspa:x", OPT_RSPA}, {"-rsp1", OPT_RSP1}, {"-rsp2", OPT_RSP2},
      {"-mset", OPT_MSET}, {"-r:/tmp/a", OPT_R}, {"-sdump", OPT_SDUMP}, {"-officemode", OPT_OFFICEMODE},
      {"-repair", OPT_REPAIR}, {"-reinstall", OPT_REINSTALL}, {"-deinstall", OPT_DEINSTALL},
      {"-noreg", OPT_NOREG}, {"-ause", OPT_AUSE}, {"-evil", OPT_EVIL}, {"-unoevil", OPT_UNOEVIL},
      {"-d", OPT_D}, {"-f", OPT_F}, {"-dontdeletetemp", OPT_DONTDELETETEMP}, {"-patch", OPT_PATCH},
      {"-update", OPT_UPDATE}, {"-nogui", OPT_NOGUI}, {"-h", OPT_HELP}, {"/?", OPT_HELP}, {"-help", OPT_HELP},
      {"-l:49", OPT_LANGUAGE}, {"-language", OPT_LANGUAGE},
      // Compared whole: neither a prefix nor a longer word matches.
      {"-cr", OPT_UNKNOWN}, {"-crcx", OPT_UNKNOWN}, {"-rsp", OPT_UNKNOWN},
      // The first character must be a dash or a slash.
      {"crc", OPT_UNKNOWN}, {"+crc", OPT_UNKNOWN}, {"", OPT_UNKNOWN}, {"-", OPT_UNKNOWN}, {":-crc", OPT_UNKNOWN},
      // "SOW..." is ignored, in any case.
      {"-SOWxyz", OPT_IGNORED}, {"-sow", OPT_IGNORED}, {"/sow:1", OPT_IGNORED}, {"-so", OPT_UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(a.app.GetParameter(c.argument), c.code) << c.argument;
}

// Whole command lines: what they set, which error they report, and where parsing stops.
TEST(ReadParams, CommandLineTable) {
  // A value may follow its option after a colon or as the next argument. Only the first colon
  // separates, so "-R:/a:b" gives "/a:b". An ignored option such as "-SOWx" still counts as an
  // option and cannot serve as the value of -R. A language that is no number, as in "-L chinese",
  // gives 0 but is still marked as given.
  const struct {
    std::vector<std::string> args;
    std::string responsePath;
    // 0 for -R and -RSPA, 1 for -RSP1, 2 for -RSP2.
    int responseKind;
    sal_uInt16 errorId;  // 4034 unknown, 4019 value missing
    int critical;
    // Null where a row has nothing more to check. Some checks ignore their argument because the
    // value they look at is a global.
    std::function<bool(const SetupApp&)> check;
  } cases[] = {
      {{"-R", "/tmp/a.txt"}, "/tmp/a.txt", 0, 0, 0, nullptr},
      {{"-R:/tmp/a.txt"}, "/tmp/a.txt", 0, 0, 0, nullptr},
      {{"-R:/a:b"}, "/a:b", 0, 0, 0, nullptr},
      {{"-R:"}, "", 0, 4019, 0, nullptr},
      {{"-R"}, "", 0, 4019, 0, nullptr},
      {{"-R", ""}, "", 0, 4019, 0, nullptr},
      // The option after -R is no value, and parsing stops at the failure.
      {{"-R", "-NOGUI"}, "", 0, 4019, 0, [](const SetupApp& s) { return !s.bNoGUIRequested; }},
      // -RSPA leaves an option alone; -NOGUI without a response file is critical error 6.
      {{"-RSPA", "-NOGUI"}, "", 0, 0, 6, [](const SetupApp& s) { return s.bResponseWizard && s.bNoGUIRequested; }},
      {{"-RSPA", "answers.txt"}, "answers.txt", 0, 0, 0, [](const SetupApp&) { return bResponseWizardPath; }},
      {{"-RSP1:r.ini", "-MSET", "full"}, "r.ini", 1, 0, 0, [](const SetupApp&) { return aModuleSetName == "full"; }},
      {{"-RSP2", "r.ini", "-NOGUI"}, "r.ini", 2, 0, 0, [](const SetupApp& s) { return s.bNoGUIRequested; }},
      {{"-R", "-SOWx"}, "", 0, 4019, 0, nullptr},
      {{"bare"}, "", 0, 4034, 0, nullptr},
      {{"-crc", "-what", "-H"}, "", 0, 4034, 0, [](const SetupApp& s) { return s.bCrcCheck; }},
      {{"-SOWxyz", "-sow", "-d", "/opt/t"}, "", 0, 0, 0,
       [](const SetupApp& s) { return s.aDestParam == "/opt/t" && s.pEnv->UserDestGiven; }},
      // -D and -PATCH share one string; only -D says a destination was given.
      {{"-patch:/p", "-d:/d"}, "", 0, 0, 0, [](const SetupApp& s) { return s.aDestParam == "/d"; }},
      {{"-d:/d", "-patch:/p"}, "", 0, 0, 0, [](const SetupApp& s) { return s.aDestParam == "/p" && s.pEnv->UserDestGiven; }},
      {{"-patch:/p"}, "", 0, 0, 0, [](const SetupApp& s) { return !s.pEnv->UserDestGiven; }},
      {{"-L:49"}, "", 0, 0, 0, [](const SetupApp& s) { return s.nLanguage == 49 && s.bLanguageGiven; }},
      {{"-L", "chinese"}, "", 0, 0, 0, [](const SetupApp& s) { return s.nLanguage == 0 && s.bLanguageGiven; }},
      {{"-net", "-v", "-virtual", "-noreg"}, "", 0, 0, 0,
       [](const SetupApp& s) { return !s.pEnv->Local && s.pEnv->Verbose && s.pEnv->OptVirtual && s.pEnv->OptNoReg; }},
      {{"-F", "/usr/bin/prog", "-update:/old"}, "", 0, 0, 0,
       [](const SetupApp& s) { return s.aFollowProgram == "/usr/bin/prog" && s.aUpdatePath == "/old"; }},
      {{"-R:/a", "-R:/b"}, "/b", 0, 0, 0, nullptr},
      // In response mode a bad option is critical error 6 instead of an error text.
      {{"-R:/a", "-bogus"}, "/a", 0, 0, 6, nullptr},
  };
  for (const auto& c : cases) {
    // Options add up in the application and its environment, so each row needs a new one.
    App a;
    Parsed p = Parse(a, c.args);
    std::string line;
    // The brackets make an empty argument visible in a failure message: "-R" followed by "" prints
    // as "[-R][]".
    for (const auto& arg : c.args) line += "[" + arg + "]";
    EXPECT_EQ(a.app.pEnv->ResponsePath, c.responsePath) << line;
    EXPECT_EQ(a.app.pEnv->ResponseKind, c.responseKind) << line;
    EXPECT_EQ(p.critical, c.critical) << line;
    if (c.errorId) {
      String wanted = Res(a, c.errorId);
      // The position of "%1" is used as a length below, so a text without it must end the test
      // here.
      ASSERT_NE(wanted.Search(String::CreateFromAscii("%1")), STRING_NOT_FOUND);
      // Only the part before "%1" is compared, because what follows depends on the argument filled
      // in. ErrorTextNamesTheWholeArgument checks a complete text.
      EXPECT_EQ(p.error.Copy(0, wanted.Search(String::CreateFromAscii("%1"))),
                wanted.Copy(0, wanted.Search(String::CreateFromAscii("%1"))))
          << line;
      EXPECT_NE(p.error.Search(Res(a, 4009)), STRING_NOT_FOUND) << line;
    } else {
      // This covers the rows with a critical error too: they must leave the error text empty.
      EXPECT_TRUE(p.error.IsEmpty()) << line << ": " << p.error;
    }
    // Calling an empty std::function throws, hence the test before the call.
    if (c.check) EXPECT_TRUE(c.check(a.app)) << line;
  }
}

// The seven run modes, tested in a fixed order.
TEST(RunMode, ChosenInFixedOrder) {
  std::string start = harness::MakeScratch("runmode") + "/";
  // The first five rows carry several modes at once, and each drops the winner of the row before.
  // Rows two and three have the same arguments and differ only in response.ini, which shows that
  // the file beats -sdump but not -crc.
  const struct {
    std::vector<std::string> args;
    bool responseIni;
    SetupRunMode mode;
  } cases[] = {
      {{"-crc", "-sdump", "-rspa", "-repair", "-r:/a"}, true, RUN_CRC},
      {{"-sdump", "-rspa", "-repair", "-r:/a"}, true, RUN_RESPONSEINI},
      {{"-sdump", "-rspa", "-repair", "-r:/a"}, false, RUN_SDUMP},
      {{"-rspa", "-repair", "-r:/a"}, false, RUN_RSPA},
      {{"-repair", "-rsp2:/a"}, false, RUN_REPAIR},
      {{"-rsp1:/a"}, false, RUN_RESPONSE},
      {{"-r", "/a"}, false, RUN_RESPONSE},
      {{"-d:/opt", "-l:86"}, false, RUN_INTERACTIVE},
      {{}, false, RUN_INTERACTIVE},
  };
  for (const auto& c : cases) {
    // Clears what an earlier row left behind; removing a file that is not there is no error.
    fs::remove(start + "response.ini");
    if (c.responseIni) harness::WriteText(start + "response.ini", "[Installation]\n");
    App a(start);
    Parse(a, c.args);
    EXPECT_EQ(a.app.ChooseRunMode(), c.mode) << (c.args.empty() ? "(none)" : c.args[0]);
  }
  fs::remove_all(start);
}

TEST(ReadParams, ErrorTextNamesTheWholeArgument) {
  App a;
  // The valid option in front shows that the text names the argument that failed, not simply the
  // first one.
  Parsed p = Parse(a, {"-d:/x", "-frobnicate:now"});
  String wanted = Res(a, 4034);
  wanted.SearchAndReplace(String::CreateFromAscii("%1"), String::CreateFromAscii("-frobnicate:now"));
  wanted.AppendAscii("\n\n");
  wanted += Res(a, 4009);
  EXPECT_EQ(p.error, wanted);
}

TEST(ReadParams, HelpIsAskedForOnlyByItsOption) {
  App a;
  EXPECT_EQ(Parse(a, {"-?"}).parameter, SETUPPARAM_HELP);
  App b;
  EXPECT_EQ(Parse(b, {"-l:1"}).parameter, SETUPPARAM_NONE);
}

TEST(ReadParams, SetupIniGivesTheSource) {
  std::string start = harness::MakeScratch("setupini") + "/";
  // Spaces around the key and the value are dropped, and a Path outside [Source] is not used. For
  // big=256 the low byte is 0, so the archive does not count as big.
  const struct {
    const char* ini;
    const char* source;
    bool big;
  } cases[] = {
      {"[Source]\nPath=/media/cd\n", "/media/cd", false},
      {"[Source]\nPath = /media/big.arc\nbig=1\noffset=99\n", "/media/big.arc", true},
      {"[Source]\nPath=/m\nbig=256\n", "/m", false},  // only the low byte counts
      {"[Other]\nPath=/x\n", "", false},
  };
  for (const auto& c : cases) {
    harness::WriteText(start + "setup.ini", c.ini);
    App a(start);
    // An empty command line is enough: setup.ini is read without any option asking for it.
    Parse(a, {});
    EXPECT_EQ(a.app.aSourceParam, c.source) << c.ini;
    EXPECT_EQ(a.app.pEnv->SourcePath, c.source) << c.ini;
    EXPECT_EQ(a.app.pEnv->BigArchive, c.big) << c.ini;
  }
  fs::remove_all(start);
}

// Rows: 4050, 4052, ... 4072; 4064 only for a patch, and then it counts for the width.
TEST(Usage, RowsAlignToTheLongestOptionPlusTwo) {
  for (bool patch : {false, true}) {
    App a;
    ASSERT_TRUE(a.app.LoadResources());
    // Set before UsageText is called, since the mode decides whether row 4064 is listed.
    if (patch) a.app.pEnv->InstallMode = IM_PATCH;
    String text = a.app.UsageText(SETUPPARAM_HELP);
    std::string out = setup::FromUnicode(text);
    std::string head = setup::FromUnicode(a.app.ResString(4005)) + "\n\n";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
    std::vector<sal_uInt16> ids;
    // Even ids hold the options and the odd id after each holds its description: twelve rows for a
    // patch, eleven otherwise.
    for (sal_uInt16 id = 4050; id <= 4072; id += 2)
      if (id != 4064 || patch) ids.push_back(id);
    size_t width = 0;
    // Measured on the String, not on the converted std::string, whose byte count can be larger for
    // text beyond ASCII.
    for (sal_uInt16 id : ids) width = std::max<size_t>(width, a.app.ResString(id).Len());
    std::string rows;
    for (sal_uInt16 id : ids) {
      std::string option = setup::FromUnicode(a.app.ResString(id));
      // With a longest option of 12 characters, one of 8 gets 12 + 2 - 8 = 6 spaces, so all
      // descriptions start in column 14.
      rows += option + std::string(width + 2 - a.app.ResString(id).Len(), ' ') +
              setup::FromUnicode(a.app.ResString(sal_uInt16(id + 1))) + "\n";
    }
    EXPECT_EQ(out.substr(head.size()), rows);
    EXPECT_EQ(out.find("-patch:") != std::string::npos, patch);
  }
}

TEST(Resources, LanguageIsReadFromTheFileName) {
  // The two digits after "set645" are the language: "set64586.res" gives 86. With a digit missing,
  // other characters in their place or no such name, the fallback 7 passed in below comes back.
  const struct {
    const char* name;
    int32_t language;
  } cases[] = {
      {"/x/resource/set64501.res", 1}, {"set64586.res", 86}, {"SET64586.RES", 86},
      {"/r/setset64549.res", 49},  // the last "set" counts
      {"set645", 7}, {"set6458", 7}, {"set64x01", 7}, {"set645ab.res", 7}, {"/set/x.res", 7}, {"", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(setup::LanguageFromResourceName(c.name, 7), c.language) << c.name;
}

TEST(Resources, LoadsTheAskedLanguageAndFallsBack) {
  {
    App a;
    // Must be set before LoadResources, which reads the wanted language here and writes back the
    // one it really loaded.
    a.app.nLanguage = 86;
    ASSERT_TRUE(a.app.LoadResources());
    EXPECT_EQ(a.app.nLanguage, 86);
    EXPECT_EQ(Application::GetSettings().GetUILanguage(), SvAgentDlg::Lang2LangType(86));
    ASSERT_TRUE(a.app.pPatchResMgr);
    EXPECT_EQ(a.app.aPatchName, String(ByteString("服务包 1"), RTL_TEXTENCODING_UTF8));
  }
  {
    App a;
    a.app.nLanguage = 49;  // no German texts: the system's language is used
    ASSERT_TRUE(a.app.LoadResources());
    // Which of the two it is depends on the machine running the test.
    EXPECT_TRUE(a.app.nLanguage == 1 || a.app.nLanguage == 86);
  }
  App a;
  ASSERT_TRUE(a.app.LoadResources());
  for (sal_uInt16 id : {1009, 1010, 1027, 1029, 1030, 1031, 2000, 2004, 2005, 2006, 2007, 4005, 4009, 4015, 4017,
                        4019, 4020, 4021, 4034, 4043, 4044, 4045, 4046})
    EXPECT_TRUE(a.app.pResMgr->HasString(id)) << id;
  EXPECT_TRUE(a.app.pResMgr->GetBox(1006));
  // The usage rows, options and descriptions alike; UsageText takes its lines from these ids.
  for (sal_uInt16 id = 4050; id <= 4073; ++id) EXPECT_TRUE(a.app.pResMgr->HasString(id)) << id;
}

TEST(Resources, PlaceholdersAreFilledInOnePass) {
  auto S = [](const char* t) { return String::CreateFromAscii(t); };
  // Text that only resembles a placeholder, such as a lone "%" or the unfinished "%PRODUCT", stays
  // as it is.
  const struct {
    const char* text;
    const char* name;
    const char* expected;
  } cases[] = {
      {"Install %PRODUCTNAME %PRODUCTVERSION", "Tollaby", "Install Tollaby 1.1"},
      {"%PRODUCTNAME%PRODUCTNAME", "T", "TT"},
      // A name holding its own placeholder is not filled in again.
      {"[%PRODUCTNAME]", "%PRODUCTNAME", "[%PRODUCTNAME]"},
      {"%PRODUCTPATCHNAME / %PREVIOUSPRODUCTVERSION", "x", "SP1 / 1.0"},
      {"100% sure, %PRODUCT", "x", "100% sure, %PRODUCT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(setup::FillPlaceholders(S(c.text), S(c.name), S("1.1"), S("SP1"), S("1.0")), S(c.expected)) << c.text;
}

TEST(Resources, HookUsesTheSecondNameForTheResponseWizard) {
  App a;
  ASSERT_TRUE(a.app.LoadResources());
  a.app.pEnv->ProductName = "Tollaby Office";
  a.app.pEnv->AltProductName = "Tollaby Server";
  String text = String::CreateFromAscii("%PRODUCTNAME");
  setup::ResourceHook_Setup(text);
  EXPECT_EQ(text, String::CreateFromAscii("Tollaby Office"));
  bResponseWizardPath = true;
  // The hook rewrites the string in place, so the placeholder has to be put back before the second
  // call.
  text = String::CreateFromAscii("%PRODUCTNAME");
  setup::ResourceHook_Setup(text);
  EXPECT_EQ(text, String::CreateFromAscii("Tollaby Server"));
  bResponseWizardPath = false;
}

// The application accelerator reaches the exit handler, which for it only switches the
// full-screen mode; the same handler without it ends the run.
TEST(Shell, AcceleratorDoesNotEndTheRun) {
  App a;
  a.app.bNoGUI = true;
  a.app.SetAccelerators();
  std::vector<Accelerator*> accelerators = Application::GetAccelerators();
  ASSERT_NE(std::find(accelerators.begin(), accelerators.end(), a.app.pAccel), accelerators.end());
  a.app.pAccel->Select();
  // Runs the waiting events before the check, which could otherwise pass only because the
  // handler's work was still queued.
  a.app.HandleUserEvents();
  EXPECT_FALSE(bApplicationEnding);
  // A null sender stands for a caller other than the accelerator, so this call takes the path that
  // ends the run.
  a.app.ExitHdl(nullptr);
  a.app.HandleUserEvents();
  EXPECT_TRUE(bApplicationEnding);
  // The flag is a global and would outlast this test.
  bApplicationEnding = false;
}

}  // namespace
