// Script discovery on staged folder trees, in-process.
#include "harness.hxx"
#include "setupapp.hxx"

#include <setup/agentdlg.hxx>
#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/script.hxx>

#include <vcl/msgbox.hxx>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Thrown in place of ending the process, so that a critical error deep inside the search unwinds
// to Find and the test run goes on. The code it carries is the one handed to the exit procedure,
// which need not be the critical error's own number, so Find does not use it.
struct CriticalRaised {
  int code;
};
// An exit procedure is expected not to come back. Throwing keeps that promise, since control
// leaves the caller without running the statements after the call.
[[noreturn]] void ThrowOnExit(int code) { throw CriticalRaised{code}; }

// Builds a script text from its sections. `installation` goes in directly before "end", so it must
// finish with a newline. With `installInfo` false the InstallInfo section is left out, which the
// missing-install-info case depends on.
std::string Script(const std::string& installation, const std::string& rest = "", bool installInfo = true) {
  std::string text = "Installation\n" + installation + "end\n";
  if (installInfo)
    text += "InstallInfo\n  Folder = \".tollaby\";\n  File = \"versions.ini\";\n  Group = \"Versions\";\n"
            "  Key = \"Tollaby Office 1.1\";\nend\n";
  // The root module is put in every time, so a test that wants a script without one has to write
  // its text by hand, as "no root module" does.
  return text + "Module \"root\"\nend\n" + rest;
}

// The body of an Installation section without its "end", so tests can append further lines before
// passing it to Script. DestPath is relative on purpose: with HOME at root_/home it must come out
// as root_/home/tollaby.
const std::string kLocal = "  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = LOCAL;\n  DestPath = \"tollaby\";\n";

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's mode is then set outright to 0755, because databases in folders that others can
    // write are refused and chmod, unlike folder creation, is not narrowed by the umask.
    root_ = harness::MakeScratch("discovery");
    ::chmod(root_.c_str(), 0755);
    home_ = root_ + "/home";
    fs::create_directories(home_);
    // Copied into a string before setenv replaces the variable, since the pointer from getenv may
    // not outlive that call. The test for null is needed because a std::string must not be built
    // from a null pointer.
    oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home_.c_str(), 1);
    // These flags are process-wide and outlive a SetupApp, so a value left by an earlier test
    // would otherwise carry over into this one.
    bResponseWizardPath = bEvil = bScriptDump = bRepair = bOfficeModeOption = bApplicationEnding = false;
    // The three hooks are global too. The two below point at members of this fixture, which
    // googletest creates anew for each test, so TearDown has to take them out again.
    Critical::SetExitProc(&ThrowOnExit);
    SetBoxResponder(&boxes_);
    SetAgentFrontEnd(&wizard_);
    // Several tests replace this object to start a second run without state from the first. The
    // new SetupApp is built before the old one is destroyed, and it has none of the settings made
    // below, so each test sets again what it needs.
    app_ = std::make_unique<SetupApp>();
    app_->bNoGUI = true;
    app_->pEnv->UserInterface = false;
    app_->LoadResources();
  }
  void TearDown() override {
    // The application goes first, while the hooks, HOME and the scratch tree it worked with are
    // still in place.
    app_.reset();
    SetBoxResponder(nullptr);
    SetAgentFrontEnd(nullptr);
    Critical::SetExitProc(nullptr);
    ::setenv("HOME", oldHome_.c_str(), 1);
    fs::remove_all(root_);
  }
  // Runs the search from `start`; the critical error raised, or 0.
  int Find(const std::string& start, bool* result = nullptr) {
    // The search gets its start path with a closing slash. `start` must not be empty, because
    // back() on an empty string is undefined.
    app_->pEnv->StartPath = start.back() == '/' ? start : start + "/";
    // Capturing has to be ended by GetCapturedStderr before it can begin again. Both the normal
    // return and the caught critical error reach that call below.
    testing::internal::CaptureStderr();
    int critical = 0;
    try {
      bool ok = app_->FindAndReadScript();
      if (result) *result = ok;
    } catch (const CriticalRaised&) {
      // The number is taken from the Critical instance, not from the exception: "patch already
      // installed" is critical error 23 but has exit code 0, which would look like no error here.
      critical = Critical::GetStaticInstance()->LastError();
      // An ordinary failure also gives false, but with 0 as the return value. Callers tell the two
      // apart by looking at both.
      if (result) *result = false;
    }
    stderr_ = testing::internal::GetCapturedStderr();
    return critical;
  }
  void Register(const std::string& key, const std::string& folder) {
    // Group, file and folder match the InstallInfo section that Script writes, which is how the
    // search gets here. The whole file is written at once, so a test has one registered
    // installation at a time.
    harness::WriteText(home_ + "/.tollaby/versions.ini", "[Versions]\n" + key + "=" + folder + "\n");
  }

  std::string root_, home_, oldHome_, stderr_;
  ScriptedBoxResponder boxes_;
  ScriptedAgentFrontEnd wizard_;
  std::unique_ptr<SetupApp> app_;
};

TEST_F(Discovery, DatabaseTwoFoldersUpMeansMaintenance) {
  harness::WriteText(root_ + "/office/instdb.ins",
                     Script("  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = LOCAL;\n"
                            "  DestPath = \"/opt/installed\";\n"));
  // The start folder lies two levels below the database: from office/program/bin the search has to
  // climb through office/program to office.
  fs::create_directories(root_ + "/office/program/bin");
  bool ok = false;
  EXPECT_EQ(Find(root_ + "/office/program/bin", &ok), 0);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_FALSE(app_->pEnv->NewInstallation);
  // The path comes from the DestPath in the database, not from the folder where the database was
  // found; the two differ here so that a mix-up shows.
  EXPECT_EQ(app_->pEnv->InstallPath, "/opt/installed");
  EXPECT_EQ(app_->pEnv->DisplayName, "Tollaby Office 1.1");
}

TEST_F(Discovery, DatabaseThatOthersCanWriteIsRefused) {
  // One case opens the file in a closed folder, the other opens the folder around a closed file.
  // The sticky bit in 01777 does not help: others still can create files in such a folder.
  const struct {
    const char* what;
    mode_t fileMode, folderMode;
  } cases[] = {
      {"world-writable file", 0666, 0755},
      {"world-writable folder", 0644, 01777},
  };
  for (const auto& c : cases) {
    std::string office = root_ + "/" + c.what;
    // Database and medium hold the same script, so the result cannot show by its content which one
    // was read. NewInstallation and the message on stderr are what tell them apart.
    harness::WriteText(office + "/instdb.ins", Script(kLocal));
    harness::WriteText(office + "/medium/setup.ins", Script(kLocal));
    ::chmod((office + "/instdb.ins").c_str(), c.fileMode);
    ::chmod(office.c_str(), c.folderMode);
    app_ = std::make_unique<SetupApp>();
    app_->bNoGUI = true;
    bool ok = false;
    // A refused database is no critical error. The search passes over it and goes on with
    // setup.ins in the start folder, which makes this a new installation.
    EXPECT_EQ(Find(office + "/medium", &ok), 0);
    EXPECT_TRUE(ok) << c.what;
    EXPECT_TRUE(app_->pEnv->NewInstallation) << c.what;
    EXPECT_NE(stderr_.find("is not used"), std::string::npos) << c.what << ": " << stderr_;
  }
  // A link in a closed folder that names a file in a folder every user may write: the
  // file it names is judged, and refused.
  std::string open = root_ + "/open", office = root_ + "/linked";
  harness::WriteText(open + "/instdb.ins", Script(kLocal));
  ::chmod(open.c_str(), 01777);
  harness::WriteText(office + "/medium/setup.ins", Script(kLocal));
  // The link's own folder keeps its closed mode, so a check that looked at the link's location
  // alone would accept the database.
  fs::create_symlink(open + "/instdb.ins", office + "/instdb.ins");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  bool ok = false;
  EXPECT_EQ(Find(office + "/medium", &ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(app_->pEnv->NewInstallation);
  EXPECT_NE(stderr_.find("others can write its folder"), std::string::npos) << stderr_;
}

TEST_F(Discovery, WhereSetupInsIsFound) {
  // The start folder first, then setup.ini's source folder.
  harness::WriteText(root_ + "/start/setup.ins", Script(kLocal));
  bool ok = false;
  Find(root_ + "/start", &ok);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_TRUE(app_->pEnv->NewInstallation);
  // The source path comes without the closing slash that Find put on the start path.
  EXPECT_EQ(app_->pEnv->SourcePath, root_ + "/start");
  EXPECT_EQ(app_->pEnv->DestPath, home_ + "/tollaby");
  ASSERT_TRUE(app_->pScript->GetRootModule());

  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  harness::WriteText(root_ + "/cd/setup.ins", Script(kLocal));
  fs::create_directories(root_ + "/bare");
  // Set by hand, as no setup.ini is read in this test. The start folder is empty, so the script
  // can come from nowhere but here.
  app_->aSourceParam = root_ + "/cd";
  Find(root_ + "/bare", &ok);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_EQ(app_->pEnv->SourcePath, root_ + "/cd");

  // -D decides the destination.
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  app_->aDestParam = "/opt/mine";
  // Both the path and this flag are set, as for a destination named by the user. It then wins over
  // the script's relative "tollaby", which gave home_/tollaby in the first run.
  app_->pEnv->UserDestGiven = true;
  Find(root_ + "/start", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(app_->pEnv->DestPath, "/opt/mine");
}

TEST_F(Discovery, MissingOrBrokenScripts) {
  // Each row runs twice: outside response mode the user is shown something and no critical error
  // is raised, in response mode the error number is expected. A null `shown` stands for resource
  // text 4017. The garbage text ends at its first zero byte, since the string is built from a
  // plain literal.
  const struct {
    const char* what;
    std::string content;  // empty: no setup.ins at all
    int critical;         // in response mode
    const char* shown;    // the message outside response mode
  } cases[] = {
      {"missing medium", "", 7, nullptr},  // the wizard's script-not-found page
      {"truncated", "Installation\n  ProductName = \"Tollaby", 7, nullptr},
      {"garbage", "\x89PNG\r\n\x1a\n\0\0\0", 7, nullptr},
      {"old format", "[Installation]\nProductName=x\n", 5, "Alte Scripts werden nicht mehr unterstuetzt!"},
      {"no root module", "Installation\nend\n", 7, nullptr},
      {"no install info", Script(kLocal, "", false), 9, "INSTALL_INFO\nis missing!"},
  };
  for (bool response : {false, true}) {
    for (const auto& c : cases) {
      // The suffix gives the response run its own folder, so the two passes over one row share no
      // files.
      std::string start = root_ + "/" + c.what + (response ? "-r" : "");
      fs::create_directories(start);
      if (!c.content.empty()) harness::WriteText(start + "/setup.ins", c.content);
      app_ = std::make_unique<SetupApp>();
      app_->bNoGUI = true;
      // Needed for each new object, because the expected text below is looked up in its resources.
      app_->LoadResources();
      // A path that is not empty is what puts the run into response mode.
      if (response) app_->pEnv->ResponsePath = "/r.ini";
      // Both recorders last for the whole test and keep growing, so the counts from before the run
      // mark where this row's boxes and pages begin.
      size_t boxes = boxes_.Shown().size(), pages = wizard_.Shown().size();
      // Starts as true, so that the false expected below must have been written by the run.
      bool ok = true;
      int critical = Find(start, &ok);
      EXPECT_FALSE(ok) << c.what;
      if (response) {
        EXPECT_EQ(critical, c.critical) << c.what;
        continue;
      }
      EXPECT_EQ(critical, 0) << c.what;
      if (c.content.empty()) {
        ASSERT_EQ(wizard_.Shown().size(), pages + 1) << c.what;
        EXPECT_EQ(wizard_.Shown().back(), AgentModel::ScriptNotFound);
        // The path where the script was expected is left in InstallPath even though there is no
        // such file.
        EXPECT_EQ(app_->pEnv->InstallPath, start + "/setup.ins");
        continue;
      }
      std::string wanted = c.shown ? c.shown : setup::FromUnicode(app_->ResString(4017));
      bool seen = false;
      // Looks through the boxes added by this run for an exact match, so other boxes before or
      // after the wanted one do no harm.
      for (size_t i = boxes; i < boxes_.Shown().size(); ++i) seen |= setup::FromUnicode(boxes_.Shown()[i].message) == wanted;
      EXPECT_TRUE(seen) << c.what;
    }
  }
}

// A medium in one big archive: setup.ini names it, and the script comes out of it.
TEST_F(Discovery, ScriptFromABigArchive) {
  harness::WriteText(root_ + "/pack/setup.ins", Script(kLocal));
  std::string error;
  // Each pair gives the name inside the archive and the file its content is taken from.
  ASSERT_TRUE(ArchDirectory::Create(root_ + "/cd.arc", {{"setup.ins", root_ + "/pack/setup.ins"}}, &error)) << error;
  fs::create_directories(root_ + "/start");
  app_->pEnv->BigArchive = true;
  // With BigArchive set the source parameter names the archive file itself, not a folder as in
  // WhereSetupInsIsFound.
  app_->aSourceParam = root_ + "/cd.arc";
  bool ok = false;
  Find(root_ + "/start", &ok);
  ASSERT_TRUE(ok) << stderr_;
  // The script is unpacked into the start folder, and the archive stays attached to the
  // environment after the search.
  EXPECT_TRUE(fs::exists(root_ + "/start/setup.ins"));
  EXPECT_TRUE(app_->pEnv->GetArchive());

  // A damaged archive: the script is not found, and the archive is named.
  harness::WriteText(root_ + "/bad.arc", "SETUP-ARCHIVE 1\n99 setup.ins\nInstallation\n");
  fs::create_directories(root_ + "/start2");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  app_->pEnv->BigArchive = true;
  app_->aSourceParam = root_ + "/bad.arc";
  Find(root_ + "/start2", &ok);
  EXPECT_FALSE(ok);
  // For a missing script this path names setup.ins in the start folder; here it has to name the
  // archive, the thing that could not be read.
  EXPECT_EQ(app_->pEnv->InstallPath, root_ + "/bad.arc");
  // A failed extraction must leave no partial script, which a later search would find first in the
  // start folder.
  EXPECT_FALSE(fs::exists(root_ + "/start2/setup.ins"));
}

TEST_F(Discovery, InstdbInfFallsBackToSetupInf) {
  harness::WriteText(root_ + "/m/setup.inf", Script(kLocal));
  SiCompiledScript script;
  EXPECT_TRUE(app_->ReadScript(root_ + "/m/instdb.inf", &script));
  EXPECT_TRUE(script.GetInstallation());
  SiCompiledScript other;
  // setup.inf lies in the same folder, yet it does not stand in for just any missing name; of the
  // two names asked for here, instdb.inf alone falls back to it.
  EXPECT_FALSE(app_->ReadScript(root_ + "/m/other.inf", &other));
}

TEST_F(Discovery, NetworkVariants) {
  const std::string network = "  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = NETWORK;\n";
  harness::WriteText(root_ + "/server/cd/setup.ins", Script(network));

  // -NET: a server installation takes its source from above the start folder.
  app_->pEnv->Local = false;
  bool ok = false;
  Find(root_ + "/server/cd", &ok);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_TRUE(app_->pEnv->ServerSource);
  // The start folder is server/cd, so the source is its parent and not the folder that holds
  // setup.ins.
  EXPECT_EQ(app_->pEnv->SourcePath, root_ + "/server");

  // A workstation whose registry names no installation: a new one.
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  // No versions.ini has been written under HOME yet. This run has to come before Register below,
  // or it would find the workstation.
  Find(root_ + "/server/cd", &ok);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_TRUE(app_->pEnv->NewInstallation);
  // The script itself says NETWORK. Run without the server setting, it is turned into a
  // workstation installation in the compiled script.
  EXPECT_EQ(app_->pScript->GetInstallation()->Mode, IM_WORKSTATION);

  // A workstation installed before: its database is worked on.
  harness::WriteText(root_ + "/ws/instdb.ins",
                     Script("  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = WORKSTATION;\n"
                            "  Flags = 64;\n"));
  Register("Tollaby Office 1.1", root_ + "/ws");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  Find(root_ + "/server/cd", &ok);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_FALSE(app_->pEnv->NewInstallation);
  // The workstation's database has no DestPath, so the folder has to come from the registry entry.
  EXPECT_EQ(app_->pEnv->DestPath, root_ + "/ws");
  EXPECT_EQ(app_->pEnv->InstallMode, IM_WORKSTATION);
  EXPECT_TRUE(app_->pEnv->ScriptFlag);
}

TEST_F(Discovery, PatchFindsItsBaseAndKnowsWhenItIsInstalled) {
  const std::string patch = "  ProductName = \"Tollaby Patch\";\n  Mode = PATCH;\n  PatchLevel = 2;\n";
  harness::WriteText(root_ + "/cd/setup.ins", Script(patch));
  // Rewrites the base installation's database with the given patch level and leaves the rest as it
  // was. SiQuote turns the scratch path into a script string.
  auto installed = [&](int level) {
    harness::WriteText(root_ + "/opt/program/instdb.ins",
                       Script("  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = LOCAL;\n"
                              "  DestPath = " + SiQuote(root_ + "/opt") + ";\n  PatchLevel = " + std::to_string(level) + ";\n"));
  };
  // Level 1 is below the patch's level 2, so the patch may go on.
  installed(1);
  Register("Tollaby Office 1.1", root_ + "/opt");
  bool ok = false;
  EXPECT_EQ(Find(root_ + "/cd", &ok), 0);
  ASSERT_TRUE(ok) << stderr_;
  EXPECT_EQ(app_->pEnv->DestPath, root_ + "/opt");
  // The name is that of the base product, not "Tollaby Patch", and the base's own script is kept
  // in pOldScript.
  EXPECT_EQ(app_->pEnv->DisplayName, "Tollaby Office 1.1");
  ASSERT_TRUE(app_->pOldScript);

  // The same level again: "patch already installed", critical error 23 in response mode.
  installed(2);
  // The registry entry from the first run is still there, so the raised level in the database is
  // what changes the outcome.
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  app_->LoadResources();
  app_->pEnv->ResponsePath = "/r.ini";
  EXPECT_EQ(Find(root_ + "/cd", &ok), Critical::PATCHINSTALLED);
  // The run ends with a critical error number, yet the process would report success: a patch that
  // is already there is no failure for the caller.
  EXPECT_EQ(Critical::GetStaticInstance()->ExitCode(), 0);

  // Nothing to patch: critical error 9.
  fs::remove_all(root_ + "/opt");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  // versions.ini still names the folder, but nothing is left in it. This error comes even without
  // a response path, unlike the "no install info" row above, which shows a box and returns 0.
  EXPECT_EQ(Find(root_ + "/cd", &ok), Critical::INSTALLINFO);
}

TEST_F(Discovery, FollowProgramOnlyForANewLocalInstallation) {
  // The space in the file name is there to check the quoting of the command.
  std::string with = kLocal + "  FollowProgram = \"tools/after install\";\n";
  harness::WriteText(root_ + "/cd/setup.ins", Script(with));
  harness::WriteText(root_ + "/cd/tools/after install", "#!/bin/sh\n");
  bool ok = false;
  Find(root_ + "/cd", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(app_->pEnv->FollowApps.size(), 1u);
  // The relative name is resolved against the source folder and put in single quotes, so that the
  // space does not split it in a shell.
  EXPECT_EQ(app_->pEnv->FollowApps[0], "'" + root_ + "/cd/tools/after install'");

  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  // The script still says LOCAL and the program is still there; this setting alone keeps it from
  // being queued.
  app_->pEnv->Local = false;
  Find(root_ + "/cd", &ok);
  EXPECT_TRUE(app_->pEnv->FollowApps.empty());

  // With the program gone from the medium, a new local installation queues nothing, and no broken
  // command is left in the list.
  fs::remove(root_ + "/cd/tools/after install");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  Find(root_ + "/cd", &ok);
  EXPECT_TRUE(app_->pEnv->FollowApps.empty());
}

TEST_F(Discovery, LanguagesOfTheScript) {
  // Two of the four entries survive, 1 and 86, in the order of the script: "x" is no number and
  // 99999 lies above 0xFFFF.
  harness::WriteText(root_ + "/cd/setup.ins", Script(kLocal + "  Languages = \"01,86,x,99999\";\n"));
  app_->bLanguageGiven = true;
  app_->nLanguage = 86;
  bool ok = false;
  Find(root_ + "/cd", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(app_->pEnv->Languages.size(), 2u);
  // Language 86 was asked for by the settings above, so the first entry, 1, is left unselected.
  EXPECT_FALSE(app_->pEnv->Languages[0].bSelected);
  EXPECT_TRUE(app_->pEnv->Languages[1].bSelected);
}

// Before a modification run: what goes to the run's languages and which switches are queued.
TEST_F(Discovery, LanguageContextOfAModification) {
  app_->pScript = std::make_unique<SiCompiledScript>();
  // Compiled from memory straight into pScript, because PrepareLanguageContext needs the script
  // and the environment but no search.
  SiCompiler compiler(Script(kLocal + "  Languages = \"01,86,49\";\n  InstalledLanguages = \"01\";\n"
                                      "  DefaultLanguage = 1;\n"));
  ASSERT_TRUE(compiler.CompileTo(app_->pScript.get())) << compiler.GetError();
  SiEnvironment& env = *app_->pEnv;
  env.InstallType = 5;
  // English is installed and now left out; Chinese is chosen; German has no record.
  env.Languages = {{1, false, false}, {86, true, true}};
  app_->PrepareLanguageContext();
  ASSERT_EQ(env.ResponseLanguages.size(), 2u);
  EXPECT_EQ(env.ResponseLanguages[0].nLanguage, 0xFFFF);  // the default language
  EXPECT_EQ(env.ResponseLanguages[1].nLanguage, 86);
  // Each change is queued as two entries, and the loops check that both carry the same language
  // and flag: 86 with true for installing, 1 with false for deleting.
  ASSERT_EQ(env.SwitchInstall.size(), 2u);
  for (const LanguageContext& c : env.SwitchInstall) EXPECT_TRUE(c.nLanguage == 86 && c.bFlag);
  ASSERT_EQ(env.SwitchDelete.size(), 2u);
  for (const LanguageContext& c : env.SwitchDelete) EXPECT_TRUE(c.nLanguage == 1 && !c.bFlag);
  // The record keeps its two-digit form and gains 86. Language 1 is still listed after this call,
  // although its deletion has been queued.
  EXPECT_EQ(app_->pScript->GetInstallation()->InstalledLanguages, "01,86");

  // Outside a modification nothing is queued.
  env.InstallType = 1;
  // The queues of the first call must be emptied, or the check below would see those entries.
  env.SwitchInstall.clear();
  env.SwitchDelete.clear();
  app_->PrepareLanguageContext();
  EXPECT_TRUE(env.SwitchInstall.empty() && env.SwitchDelete.empty());
}

// The header read for the usage text, without compiling.
TEST_F(Discovery, HeaderOnly) {
  const struct {
    const char* what;
    std::string text;
    const char* name;
    int32_t mode;
  } cases[] = {
      {"plain", "Installation\n  ProductName = \"T\";\n  ProductVersion = \"2\";\nend\n", "T 2", 0},
      {"any case head", "INSTALLATION\nProductName=T;\nend\n", "T", 0},
      {"patch lower case", "Installation\n  Mode = \"patch\";\n  ProductName = \"T\";\nend\n", "T", IM_PATCH},
      {"alt key is not the key", "Installation\n  AltProductName = \"Wrong\";\n  ProductName = \"Right\";\nend\n", "Right", 0},
      {"key must stand alone", "Installation\n  MyProductName = \"Wrong\";\nend\n", "", 0},
      {"end stops", "Installation\nend\n  ProductName = \"Late\";\n", "", 0},
      {"further line 21 is not read", "Installation\n" + std::string(20, '\n') + "  ProductName = \"Late\";\n", "", 0},
      {"further line 20 is read", "Installation\n" + std::string(19, '\n') + "  ProductName = \"Ok\";\n", "Ok", 0},
      {"not a script", "[Installation]\nProductName=T\n", "", 0},
  };
  for (const auto& c : cases) {
    std::string start = root_ + "/h/" + c.what;
    harness::WriteText(start + "/setup.ins", c.text);
    app_ = std::make_unique<SetupApp>();
    // This test does not go through Find, so the closing slash is added here.
    app_->pEnv->StartPath = start + "/";
    app_->SimpleFindAndReadScript();
    EXPECT_EQ(app_->pEnv->DisplayName, c.name) << c.what;
    EXPECT_EQ(app_->pEnv->InstallMode, c.mode) << c.what;
  }
}

TEST(HeaderValue, KeyAndValueAsTheCompilerReadsThem) {
  // The key matches in any case but as a whole word, quotes are stripped, and \" inside them
  // becomes a plain quote. An equals sign within quotes belongs to the value, as in "a = b".
  const struct {
    const char* line;
    bool found;
    const char* value;
  } cases[] = {
      {"ProductName = \"Tollaby\";", true, "Tollaby"},
      {"  productname=Tollaby;", true, "Tollaby"},
      {"\tProductName =  \"a = b\" ;", true, "a = b"},
      {"ProductName = \"say \\\"hi\\\"\";", true, "say \"hi\""},
      {"AltProductName = \"x\";", false, ""},
      {"ProductNameX = \"x\";", false, ""},
      {"ProductName", false, ""},
      // What the compiler would refuse is no value.
      {"ProductName = ;", false, ""},
      {"  ProductName=Tollaby;;", false, ""},
  };
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(SetupApp::GetValue(c.line, "ProductName", value), c.found) << c.line;
    // The value is compared just for rows that are found; what the variable holds after a failed
    // call is not laid down here.
    if (c.found) EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST_F(Discovery, OlderVersionIsOfferedForUpdate) {
  // OldVersions is a list separated by semicolons. The first name matches both the registry key
  // and the name and version in the old database.
  harness::WriteText(root_ + "/cd/setup.ins", Script(kLocal + "  OldVersions = \"Tollaby Office 1.0;Tollaby Office 0.9\";\n"));
  harness::WriteText(root_ + "/old/program/instdb.ins",
                     Script("  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.0\";\n  Mode = LOCAL;\n"));
  // A user's own foo.tmp in the old folder must survive the write probe.
  harness::WriteText(root_ + "/old/foo.tmp", "mine");
  Register("Tollaby Office 1.0", root_ + "/old");
  bool ok = false;
  Find(root_ + "/cd", &ok);
  ASSERT_TRUE(ok);
  // Runs after Find, because it works from the script that the search has read.
  app_->CheckForUpdate();
  EXPECT_TRUE(app_->pEnv->UpdateFound);
  EXPECT_EQ(app_->pEnv->InstallPath, root_ + "/old");
  EXPECT_FALSE(app_->pEnv->ReadOnlyDest);
  EXPECT_EQ(harness::ReadText(root_ + "/old/foo.tmp"), "mine");
  EXPECT_FALSE(fs::exists(root_ + "/old/foo1.tmp"));

  // A name that lacks the old product's version is not offered.
  harness::WriteText(root_ + "/cd/setup.ins", Script(kLocal + "  OldVersions = \"Tollaby Office\";\n"));
  // Registry and OldVersions now agree on "Tollaby Office" and the folder is the same, so the
  // version in the old database, 1.0, is the one thing that does not fit.
  Register("Tollaby Office", root_ + "/old");
  app_ = std::make_unique<SetupApp>();
  app_->bNoGUI = true;
  Find(root_ + "/cd", &ok);
  app_->CheckForUpdate();
  EXPECT_FALSE(app_->pEnv->UpdateFound);
}

TEST(WriteProbe, FollowsNoLinkAndKeepsWhatIsThere) {
  std::string dir = harness::MakeScratch("probe");
  harness::WriteText(dir + "/target", "precious");
  // The link takes the probe's first file name. Opening it for writing would go through to the
  // target and could empty it.
  fs::create_symlink(dir + "/target", dir + "/foo.tmp");
  bool definite = false;
  EXPECT_TRUE(setup::ProbeWritable(dir, &definite));
  // It began as false, so ProbeWritable itself must have set it.
  EXPECT_TRUE(definite);
  EXPECT_EQ(harness::ReadText(dir + "/target"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir + "/foo.tmp"));
  EXPECT_FALSE(fs::exists(dir + "/foo1.tmp"));
  fs::remove_all(dir);
}

// "dbversion" is found on PATH and started without a shell; its output is capped.
TEST(DatabaseVersion, ComparesTheProgramsOutput) {
  std::string dir = harness::MakeScratch("dbversion");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  // 7.3 is older than 7.4, while an equal or higher version is not. The last row prints three
  // million nines, and even the capped part of that is a number above 7.4.
  const struct {
    const char* script;
    const char* version;
    bool older;
  } cases[] = {
      {"echo 7.3", "7.4", true},
      {"echo 7.4", "7.4", false},
      {"echo 8.0", "7.4", false},
      // Far more output than any version: read to the end, compared on the cap, reaped.
      {"head -c 3000000 /dev/zero | tr '\\0' 9", "7.4", false},
  };
  for (const auto& c : cases) {
    harness::WriteText(dir + "/dbversion", std::string("#!/bin/sh\n") + c.script + "\n");
    ::chmod((dir + "/dbversion").c_str(), 0755);
    EXPECT_EQ(setup::isDBVersionOlder(c.version), c.older) << c.script;
    // The child was waited for: nothing is left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << c.script;
  }
  // PATH still begins with this folder, so the check below relies on no other "dbversion" further
  // along it. A program that cannot be started counts as older.
  fs::remove(dir + "/dbversion");
  EXPECT_TRUE(setup::isDBVersionOlder("7.4"));  // not startable
  ::setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace
