// The event machine in-process, over the toolkit's main loop, with a scripted wizard and
// scripted boxes: the model table, the end and exit paths, aborts, the workstation loop's
// counters, a whole interactive installation on the worker thread, and the response wizard.
#include "harness.hxx"
#include "setupapp.hxx"
#include "setupwindow.hxx"
#include "uicallback.hxx"

#include <setup/agentdlg.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vcl/msgbox.hxx>
#include <vcl/timer.hxx>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

SolarMutex& Solar() { return static_cast<SolarMutex&>(Application::GetSolarMutex()); }

using harness::Step;

// A custom action of the medium that waits until the file it names appears, having said
// that it started: the test decides when the agenda goes on.
const char kWaitProgram[] = "#!/bin/sh\n: > \"$1.started\"\nwhile [ ! -e \"$1\" ]; do sleep 0.01; done\n";

std::string Messages(const ScriptedBoxResponder& boxes) {
  std::string all;
  for (const BoxRequest& box : boxes.Shown()) all += setup::FromUnicode(box.message) + "\n";
  return all;
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = harness::MakeScratch("events");
    ::chmod(root_.c_str(), 0755);
    home_ = root_ + "/home";
    fs::create_directories(home_);
    oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home_.c_str(), 1);
    medium_ = root_ + "/medium";
    harness::BuildMedium(medium_, {"--dest", root_ + "/dest"});
    dest_ = root_ + "/dest";
    bResponseWizardPath = bEvil = bScriptDump = bRepair = bOfficeModeOption = bApplicationEnding = false;
    aModuleSetName.clear();
    SetBoxResponder(&boxes_);
    SetAgentFrontEnd(&wizard_);
    // As inside the toolkit's main.
    Solar().acquire();
    // Runs start programs from their own folders and change the current one.
    ::chdir(root_.c_str());
  }
  void TearDown() override {
    app_.reset();
    Solar().ReleaseAll();
    SetBoxResponder(nullptr);
    SetAgentFrontEnd(nullptr);
    bApplicationEnding = false;
    ::setenv("HOME", oldHome_.c_str(), 1);
    ::chdir("/");
    fs::remove_all(root_);
  }

  // An application that found its script in `start` (the medium by default).
  SetupApp& App(bool ui, const std::string& start = "") {
    app_.reset();
    bApplicationEnding = false;
    app_ = std::make_unique<SetupApp>();
    app_->bNoGUI = !ui;
    app_->pEnv->UserInterface = ui;
    app_->pEnv->StartPath = (start.empty() ? medium_ : start) + "/";
    Critical::GetStaticInstance()->SetFlag(Critical::NOEXIT, true);
    EXPECT_TRUE(app_->LoadResources());
    testing::internal::CaptureStderr();
    bool found = app_->FindAndReadScript();
    stderr_ = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(found) << stderr_;
    return *app_;
  }

  // Posts the events, then runs the main loop until the application quits; `steps` run
  // after the events, in the loop. A run that does not end within a minute is stopped.
  void Loop(const std::vector<unsigned long>& events, std::vector<std::function<void()>> steps = {}) {
    for (unsigned long event : events) app_->PostUserEvent(event);
    std::vector<std::unique_ptr<Step>> posted;
    for (auto& step : steps) {
      posted.push_back(std::make_unique<Step>(Step{std::move(step)}));
      Application::PostUserEvent(LINK(posted.back().get(), Step, Run));
    }
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 6000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!done) {
        timedOut_ = true;
        Application::Quit();
      }
    });
    Application::Execute();
    done = true;
    watchdog.join();
    EXPECT_FALSE(timedOut_) << "the run did not end";
  }
  // A step that ends the loop.
  static std::function<void()> Quit() {
    return [] { Application::Quit(); };
  }
  // Adds records to the medium's script.
  void AddToScript(const std::string& records) {
    harness::WriteText(medium_ + "/setup.ins", harness::ReadText(medium_ + "/setup.ins") + records);
  }
  std::string WaitAction(const std::string& kind) {
    std::string go = root_ + "/go";
    harness::WriteText(medium_ + "/tools/wait", kWaitProgram);
    ::chmod((medium_ + "/tools/wait").c_str(), 0755);
    AddToScript("CustomAction \"ca_wait\"\n  Module = \"mod_root\";\n  Program = \"tools/wait\";\n  Arguments = " +
                SiQuote(go) + ";\n  Kind = " + kind + ";\nend\n");
    return go;
  }
  // Installs the medium into the destination without a user interface.
  void InstallFirst() {
    SetupApp& app = App(false);
    app.pScript->GetRootModule()->Select(6);
    app.PostUserEvent(EVENT_INSTALL);
    app.HandleUserEvents();
    ASSERT_TRUE(setup::IsFile(dest_ + "/program/instdb.ins"));
  }
  // Puts a step into the loop from inside it: it runs after what is queued now.
  void Later(std::function<void()> run) {
    later_.push_back(std::make_unique<Step>(Step{std::move(run)}));
    Application::PostUserEvent(LINK(later_.back().get(), Step, Run));
  }

  std::string root_, home_, oldHome_, medium_, dest_, stderr_;
  ScriptedBoxResponder boxes_;
  ScriptedAgentFrontEnd wizard_;
  std::unique_ptr<SetupApp> app_;
  std::vector<std::unique_ptr<Step>> later_;
  bool timedOut_ = false;
};

std::string Script(const std::string& installation, const std::string& rest = "") {
  return "Installation\n" + installation + "end\n"
         "InstallInfo\n  Folder = \".tollaby\";\n  File = \"versions.ini\";\n  Group = \"Versions\";\n"
         "  Key = \"Tollaby Office 1.1\";\nend\nModule \"root\"\nend\n" + rest;
}

// Which pages the wizard opens with, and what it posts when finished or cancelled.
TEST_F(Events, ModelTable) {
  const std::string local = "  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n  Mode = LOCAL;\n";
  const std::string ui = "  UiProcedure = \"ui\";\n";
  const std::string uiProcedure = "Procedure \"ui\"\n  Kind = UI;\nend\n";
  const struct {
    const char* what;
    std::string installation, rest;
    std::function<void(SetupApp&)> prepare;
    AgentModel model;
    unsigned long finish, cancel;
  } cases[] = {
      {"response wizard", local, "", [](SetupApp& a) { a.bResponseWizard = a.bCrcCheck = true; }, AgentModel::ResponseWizard, 42, 42},
      {"medium check", local, "", [](SetupApp& a) { a.bCrcCheck = a.bOfficeRepair = true; }, AgentModel::CRCCheck, 42, 42},
      {"office repair", local, "", [](SetupApp& a) { a.bOfficeRepair = true; }, AgentModel::OfficeRepair, 55, 42},
      {"update", local, "", [](SetupApp& a) { a.pEnv->UpdateFound = true; }, AgentModel::UpdateOldVersion, 44, 42},
      {"update by the second flag", local, "", [](SetupApp& a) { a.pEnv->SecondUpdateFlag = true; },
       AgentModel::UpdateOldVersion, 44, 42},
      {"update declined by the third flag", local, "",
       [](SetupApp& a) { a.pEnv->UpdateFound = a.pEnv->ThirdUpdateFlag = true; }, AgentModel::UpdateOldVersion, 42, 42},
      {"application server maintenance", "  Mode = APPSERVER;\n", "", [](SetupApp& a) { a.pEnv->NewInstallation = false; },
       AgentModel::AppServerReInstallation, 0, 42},
      {"maintenance", local, "", [](SetupApp& a) { a.pEnv->NewInstallation = false; }, AgentModel::ReInstallation, 0, 42},
      {"pages of a procedure", local + ui, uiProcedure, nullptr, AgentModel::UiProcedure, 52, 42},
      {"application server", "  Mode = APPSERVER;\n", "", nullptr, AgentModel::AppServerInstallation, 56, 46},
      {"first installation", local, "", nullptr, AgentModel::FirstInstallation, 52, 46},
      {"patch", "  Mode = PATCH;\n", "", [](SetupApp& a) { a.pEnv->UpdateFound = true; }, AgentModel::PatchSetup, 58, 42},
  };
  for (const auto& c : cases) {
    app_ = std::make_unique<SetupApp>();
    app_->bNoGUI = true;
    app_->pScript = std::make_unique<SiCompiledScript>();
    SiCompiler compiler(Script(c.installation, c.rest));
    ASSERT_TRUE(compiler.CompileTo(app_->pScript.get())) << c.what << ": " << compiler.GetError();
    app_->pEnv->InstallMode = app_->pScript->GetInstallation()->Mode;
    if (c.prepare) c.prepare(*app_);
    app_->pAgentDlg = new SetupAgentDialog(nullptr, nullptr, app_.get(), app_->bResponseWizard);
    app_->pAgentDlg->SetScript(app_->pScript.get());
    app_->GetMainDialogModel();
    ASSERT_TRUE(app_->pAgentDlg) << c.what;
    EXPECT_EQ(app_->pAgentDlg->GetModel(), c.model) << c.what;
    EXPECT_EQ(app_->pAgentDlg->GetFinishEvent(), c.finish) << c.what;
    EXPECT_EQ(app_->pAgentDlg->GetCancelEvent(), c.cancel) << c.what;
  }
}

// This product version is installed elsewhere: the wizard works on that copy when its
// database reads, and otherwise the run keeps its own script and paths.
TEST_F(Events, InstalledElsewhere) {
  std::string other = root_ + "/other";
  for (bool readable : {true, false}) {
    harness::WriteText(other + "/program/instdb.ins",
                       readable ? Script("  ProductName = \"Tollaby Office\";\n  ProductVersion = \"1.1\";\n"
                                         "  Flags = 64;\n")
                                : "Installation\n  garbage");
    harness::WriteText(home_ + "/.tollaby/versions.ini", "[Versions]\nTollaby Office 1.1=" + other + "\n");
    SetupApp& app = App(false);
    SiCompiledScript* medium = app.pScript.get();
    std::string dest = app.pEnv->DestPath, install = app.pEnv->InstallPath;
    app.pAgentDlg = new SetupAgentDialog(nullptr, nullptr, &app, false);
    app.pAgentDlg->SetScript(medium);
    testing::internal::CaptureStderr();
    app.GetMainDialogModel();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(app.pAgentDlg);
    if (readable) {
      EXPECT_EQ(app.pAgentDlg->GetModel(), AgentModel::WrongSetup);
      EXPECT_EQ(app.pAgentDlg->GetFinishEvent(), 55u);
      EXPECT_EQ(app.pEnv->DestPath, other);
      EXPECT_EQ(app.pEnv->InstallPath, other);
      EXPECT_FALSE(app.pEnv->NewInstallation);
      EXPECT_TRUE(app.pEnv->ScriptFlag);
      EXPECT_EQ(app.pAgentDlg->GetScript(), app.pScript.get());
      EXPECT_NE(app.pScript.get(), medium);
    } else {
      EXPECT_EQ(app.pAgentDlg->GetModel(), AgentModel::UiProcedure);
      EXPECT_EQ(app.pEnv->DestPath, dest);
      EXPECT_EQ(app.pEnv->InstallPath, install);
      EXPECT_FALSE(app.pEnv->InstalledCopyFound);
      EXPECT_TRUE(app.pEnv->NewInstallation);
      EXPECT_EQ(app.pScript.get(), medium);
      EXPECT_EQ(app.pEnv->ModuleSets.size(), 2u);
    }
  }
}

TEST_F(Events, UiProcedureThatAnswersFalse) {
  std::string script = harness::ReadText(medium_ + "/setup.ins");
  script.replace(script.find("  Kind = UI;\n  Result = 1;"), 26, "  Kind = UI;\n  Result = 0;");
  harness::WriteText(medium_ + "/setup.ins", script);
  for (bool response : {false, true}) {
    SetupApp& app = App(true);
    if (response) app.pEnv->ResponsePath = root_ + "/r.ini";
    testing::internal::CaptureStderr();
    // The box is followed by the end event; a response run raises its error and stops.
    if (response)
      Loop({EVENT_START}, {Quit()});
    else
      Loop({EVENT_START});
    std::string err = testing::internal::GetCapturedStderr();
    if (response) {
      EXPECT_EQ(Critical::GetStaticInstance()->LastError(), Critical::UIPROCEDURE);
      EXPECT_NE(err.find("critical error 10: Error: UiProcedure not found\n\nproc_ui"), std::string::npos) << err;
      continue;
    }
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(setup::FromUnicode(boxes_.Shown().back().message), "Error: UiProcedure not found\n\nproc_ui");
    EXPECT_TRUE(bApplicationEnding);
    EXPECT_TRUE(wizard_.Shown().empty());  // no pages open
  }
}

// Event 42 while an agenda exists only asks, and with Yes sets its abort flag; without a
// user interface it sets the flag without asking.
TEST_F(Events, EndWhileAnAgendaExists) {
  const struct {
    bool ui;
    short answer;
    bool aborted, asked;
  } cases[] = {{true, RET_NO, false, true}, {true, RET_YES, true, true}, {false, RET_NO, true, false}};
  for (const auto& c : cases) {
    SetupApp& app = App(c.ui);
    app.pAgenda = std::make_unique<SiAgenda>(nullptr, Link(), 1, app.pEnv.get());
    size_t asked = boxes_.Shown().size();
    boxes_.Push(c.answer);
    if (c.ui) {
      Loop({EVENT_END}, {Quit()});
    } else {
      app.PostUserEvent(EVENT_END);
      app.HandleUserEvents();
    }
    EXPECT_EQ(app.pAgenda->IsAborted(), c.aborted) << c.ui << c.answer;
    EXPECT_EQ(boxes_.Shown().size() > asked, c.asked);
    EXPECT_FALSE(bApplicationEnding);
  }
}

// Events are dropped once the end began, while a script is read, and, with a user
// interface, outside the loop.
TEST_F(Events, DroppedEvents) {
  const struct {
    const char* what;
    std::function<void(SetupApp&)> prepare;
    bool inLoop;
  } cases[] = {
      {"ending", [](SetupApp&) { bApplicationEnding = true; }, true},
      {"reading a script", [](SetupApp& a) { a.bReadingScript = true; }, true},
      {"outside the loop", [](SetupApp&) {}, false},
  };
  for (const auto& c : cases) {
    SetupApp& app = App(true);
    c.prepare(app);
    size_t pages = wizard_.Shown().size();
    if (c.inLoop)
      Loop({EVENT_START}, {Quit()});
    else
      app.UserEvent(EVENT_START);
    EXPECT_EQ(wizard_.Shown().size(), pages) << c.what;
    EXPECT_FALSE(app.pAgentDlg) << c.what;
    app.bReadingScript = false;
  }
}

// The whole interactive installation: the wizard's finish starts the run on the worker
// thread, its close event joins it, writes the database and opens the end pages.
TEST_F(Events, InteractiveInstallationOnTheWorkerThread) {
  SetupApp& app = App(true);
  app.pScript->GetRootModule()->Select(6);
  wizard_.Push(AgentAnswer::Finished());
  wizard_.Push(AgentAnswer::Finished());
  bool onWorker = false;
  // The first step runs before the wizard's finish event, the one it queues after it.
  Loop({EVENT_START}, {[&] { Later([&] { onWorker = app.pExecuter != nullptr && app.bAgendaRunning; }); }});
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(wizard_.Shown(), (std::vector<AgentModel>{AgentModel::UiProcedure, AgentModel::EndFirstInstallation}));
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/suitehost"));
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/instdb.ins"));
  EXPECT_FALSE(app.pExecuter);
  EXPECT_FALSE(app.pAgenda);
  EXPECT_FALSE(app.bAgendaRunning);
  EXPECT_TRUE(bApplicationEnding);
}

// The exit handler's question answered Yes stops the agenda; the removal question for the
// destination answered Yes removes it, links and all, without following a link out.
TEST_F(Events, AbortWithTheUserInterface) {
  std::string go = WaitAction("INSTALL");
  std::string outside = root_ + "/outside";
  harness::WriteText(outside + "/precious.txt", "keep");
  fs::create_directories(dest_);
  fs::create_symlink(outside, dest_ + "/link");
  fs::create_symlink(outside + "/precious.txt", dest_ + "/file-link");
  SetupApp& app = App(true);
  app.pScript->GetRootModule()->Select(6);
  boxes_.Push(RET_YES);  // really abort?
  boxes_.Push(RET_YES);  // remove the destination?
  Loop({EVENT_INSTALL, EVENT_EXIT}, {[&] { harness::WriteText(go, ""); }});
  std::vector<BoxRequest> shown = boxes_.Shown();
  ASSERT_EQ(shown.size(), 2u) << Messages(boxes_);
  EXPECT_EQ(setup::FromUnicode(shown[0].message), "Do you really want to abort the installation?");
  EXPECT_EQ(setup::FromUnicode(shown[1].message),
            "The installation was aborted. Do you want to remove the folder " + dest_ + " and everything in it?");
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_EQ(harness::ReadText(outside + "/precious.txt"), "keep");
  EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*app.pScript->GetInstallationInfo()), "");
  EXPECT_TRUE(bApplicationEnding);
}

// An uninstall that is stopped keeps the database, so the half-removed copy can still be
// maintained.
TEST_F(Events, AbortedUninstallKeepsTheDatabase) {
  std::string go = WaitAction("REMOVE");
  InstallFirst();
  SetupApp& app = App(true, dest_ + "/program");
  ASSERT_FALSE(app.pEnv->NewInstallation);
  boxes_.Push(RET_YES);
  Loop({EVENT_UNINSTALL, EVENT_EXIT}, {[&] { harness::WriteText(go, ""); }});
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/instdb.ins"));
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/suitehost"));
  EXPECT_EQ(boxes_.Shown().size(), 1u) << Messages(boxes_);  // no removal question for an installed copy
}

// The update removes the old version first; when that removal is stopped, the new version
// is not installed over what is left.
TEST_F(Events, StoppedRemovalOfTheOldVersionInstallsNothing) {
  std::string go = WaitAction("REMOVE");
  InstallFirst();
  std::string old = dest_;
  std::string medium2 = root_ + "/medium2";
  harness::BuildMedium(medium2, {"--version", "1.2", "--old-versions", "Tollaby Office 1.1", "--dest", root_ + "/new"});
  SetupApp& app = App(false, medium2);
  app.pScript->GetRootModule()->Select(6);
  app.CheckForUpdate();
  ASSERT_TRUE(app.pEnv->UpdateFound);
  std::thread stopper([&] {
    while (!fs::exists(go + ".started")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    app.pAgenda->SetAbort();
    harness::WriteText(go, "");
  });
  app.PostUserEvent(EVENT_UPDATEOLDVERSION);
  app.HandleUserEvents();
  stopper.join();
  EXPECT_TRUE(bApplicationEnding);
  EXPECT_FALSE(app.pAgenda);
  // The old version's database and files are still there, and nothing of 1.2.
  std::string database = harness::ReadText(old + "/program/instdb.ins");
  EXPECT_NE(database.find("ProductVersion = \"1.1\""), std::string::npos);
  EXPECT_TRUE(setup::IsFile(old + "/program/suitehost"));
}

// Event 48: the first sets the count of pending workstations; each takes the next; with
// none left it ends the installation. A workstation folder that cannot be made is reported
// with its language and folder.
TEST_F(Events, WorkstationCounters) {
  InstallFirst();
  SetupApp& app = App(false, dest_ + "/program");
  harness::WriteText(root_ + "/blocker", "a file where a folder should be");
  for (uint16_t language : {uint16_t(86), uint16_t(1)})
    app.pEnv->Workstations.push_back(std::make_unique<InitiateWorkstation>(
        InitiateWorkstation{root_ + "/blocker/ws" + std::to_string(language), language}));
  app.PostUserEvent(EVENT_NEXTWORKSTATION);
  app.HandleUserEvents();
  EXPECT_EQ(app.nWorkstationCount, 2);
  EXPECT_EQ(app.nWorkstationIndex, 2);
  std::vector<BoxRequest> shown = boxes_.Shown();
  ASSERT_EQ(shown.size(), 2u) << Messages(boxes_);
  EXPECT_EQ(setup::FromUnicode(shown[0].message), "The workstation installation for language 86 cannot be made in " +
                                                      root_ + "/blocker/ws86: the folder cannot be created or entered.");
  // The third event found none left: the end pages, then the end.
  EXPECT_EQ(wizard_.Shown().back(), AgentModel::EndInstallation);
  EXPECT_TRUE(bApplicationEnding);
}

// Event 46 removes the cancelled installation's destination only when it is empty.
TEST_F(Events, CancelledFirstInstallationRemovesOnlyAnEmptyDestination) {
  for (bool empty : {true, false}) {
    SetupApp& app = App(false);
    fs::remove_all(dest_);
    fs::create_directories(dest_);
    if (!empty) harness::WriteText(dest_ + "/mine.txt", "keep");
    app.pEnv->DeleteDestOnCancel = true;
    app.PostUserEvent(EVENT_FIRSTCANCELLED);
    app.HandleUserEvents();
    EXPECT_EQ(fs::exists(dest_), !empty);
    EXPECT_TRUE(bApplicationEnding);
  }
}

// "delme" goes from an absolute installation folder, never from the current one.
TEST_F(Events, DelmeOnlyInAnAbsoluteFolder) {
  std::string here = root_ + "/here";
  fs::create_directories(here + "/inst");
  fs::current_path(here);
  for (const char* installPath : {"inst", ""}) {
    harness::WriteText(here + "/delme", "mine");
    harness::WriteText(here + "/inst/delme", "mine");
    SetupApp& app = App(false);
    app.pEnv->InstallPath = installPath;
    app.pEnv->DestPath = root_ + "/nowhere";
    app.pScript = std::make_unique<SiCompiledScript>();  // no root module: no run
    app.PostUserEvent(EVENT_UNINSTALL);
    app.HandleUserEvents();
    EXPECT_TRUE(fs::exists(here + "/delme")) << installPath;
    EXPECT_TRUE(fs::exists(here + "/inst/delme")) << installPath;
  }
  SetupApp& app = App(false);
  app.pEnv->InstallPath = here + "/inst";
  app.pScript = std::make_unique<SiCompiledScript>();
  app.PostUserEvent(EVENT_UNINSTALL);
  app.HandleUserEvents();
  EXPECT_FALSE(fs::exists(here + "/inst/delme"));
}

TEST_F(Events, ResponseWizardWritesItsFileBesideTheDestination) {
  SetupApp& app = App(true);
  app.bResponseWizard = true;
  wizard_.Push(AgentAnswer::Finished());  // write it
  wizard_.Push(AgentAnswer::Finished());  // done
  app.RunMode(RUN_RSPA);
  std::string file = root_ + "/responsefile.txt";
  ASSERT_EQ(app.pEnv->ResponsePath, file);
  std::string text = harness::ReadText(file);
  EXPECT_NE(text.find("[Installation]\nDestination=" + dest_ + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("NewFile=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[JAVA]\nJavaSupport=preinstalled_or_none\n"), std::string::npos) << text;
  EXPECT_EQ(wizard_.Shown(), (std::vector<AgentModel>{AgentModel::ResponseWizard, AgentModel::ResponseWizard}));
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_TRUE(bApplicationEnding);
}

// A plug-in that fails: the file the wizard started goes again; an older file stays.
TEST_F(Events, FailingResponsePlugin) {
  harness::WriteText(medium_ + "/tools/fail", "#!/bin/sh\necho \"$@\" > \"$0.args\"\nexit 1\n");
  ::chmod((medium_ + "/tools/fail").c_str(), 0755);
  AddToScript("CustomAction \"ca_ask\"\n  Module = \"mod_writer\";\n  Program = \"tools/fail\";\n  Arguments = \"-q\";\n"
              "  Kind = RESPONSE;\nend\n");
  std::string file = root_ + "/answers.txt";
  for (bool existed : {false, true}) {
    if (existed) harness::WriteText(file, "[Installation]\nDestination=/opt/old\n");
    SetupApp& app = App(true);
    app.bResponseWizard = true;
    app.pEnv->ResponsePath = file;
    wizard_.Push(AgentAnswer::Finished());
    wizard_.Push(AgentAnswer::Finished());
    testing::internal::CaptureStderr();
    app.RunMode(RUN_RSPA);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::exists(file), existed);
    // The plug-in is told the file's name.
    EXPECT_EQ(harness::ReadText(medium_ + "/tools/fail.args"), "-q " + file + "\n");
  }
}

// With the main window, a run shows it with the progress in its pane's sub-mode; the window
// goes while the medium's own program runs, and at the end.
TEST_F(Events, RunsShowTheirPaneOnTheMainWindow) {
  const struct {
    unsigned long event;
    const char* kind;
    SiInstallSubMode pane;
  } cases[] = {{EVENT_INSTALL, "INSTALL", PANE_INSTALL}, {EVENT_UNINSTALL, "REMOVE", SUBMODE_UNINSTALL}};
  for (const auto& c : cases) {
    harness::BuildMedium(medium_, {"--dest", dest_});
    std::string go = WaitAction(c.kind);
    if (c.event == EVENT_UNINSTALL) InstallFirst();
    SetupApp& app = App(true, c.event == EVENT_UNINSTALL ? dest_ + "/program" : "");
    if (c.event == EVENT_INSTALL) app.pScript->GetRootModule()->Select(6);
    app.pWindow = new SetupWindow;
    app.pWindow->InitChildren(app.pResMgr);
    SiInstallSubMode pane = -1;
    bool shownBefore = false, hiddenMeanwhile = false, progress = false;
    // Looks from the main loop, on a timer so that the loop lets the agenda's thread in.
    struct Watch : AutoTimer {
      std::function<bool()> look;
      void Timeout() override {
        if (look()) Stop();
      }
    } watch;
    watch.look = [&] {
      if (!fs::exists(go + ".started")) return false;
      pane = app.pWindow->GetLeftWin()->GetSubMode();
      hiddenMeanwhile = !app.pWindow->IsVisible();
      progress = app.pWindow->GetLeftWin()->IsProgressRunning() || app.pWindow->GetLeftWin()->GetAnimator().IsRunning();
      harness::WriteText(go, "");
      return true;
    };
    watch.SetTimeout(5);
    Loop({c.event}, {[&] {
           shownBefore = app.pWindow->IsVisible();
           watch.Start();
         }});
    EXPECT_TRUE(shownBefore) << c.event;
    EXPECT_EQ(pane, c.pane) << c.event;
    EXPECT_TRUE(hiddenMeanwhile) << c.event;
    EXPECT_TRUE(progress) << c.event;
    EXPECT_FALSE(app.pWindow->IsVisible()) << c.event;
    EXPECT_EQ(app.pWindow->GetLeftWin()->GetSubMode(), SUBMODE_NONE) << c.event;
    EXPECT_FALSE(app.pWindow->GetLeftWin()->GetProgressBar()) << c.event;
    for (const std::string& left : {medium_, dest_, home_ + "/.tollaby", go, go + ".started"}) fs::remove_all(left);
  }
}

// A missing part of a big archive without the main window: the run reports it and stops.
TEST_F(Events, MissingArchivePartWithoutAWindow) {
  SetupApp& app = App(false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(FindArch(nullptr, "words.dat"), nullptr);  // no agenda yet
  app.pAgenda = std::make_unique<SiAgenda>(nullptr, Link(), 1, app.pEnv.get());
  EXPECT_EQ(FindArch(nullptr, "words.dat"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Critical::GetStaticInstance()->LastError(), Critical::DISK);
  EXPECT_NE(err.find("critical error 17: words.dat"), std::string::npos) << err;
  EXPECT_TRUE(app.pAgenda->IsAborted());
}

TEST_F(Events, TreesCloseToTheRootOrHomeAreNotRemoved) {
  SetupApp& app = App(false);
  std::string tree = root_ + "/tree";
  harness::WriteText(tree + "/a/b.txt", "x");
  testing::internal::CaptureStderr();
  for (const std::string& folder : {std::string(), std::string("/"), home_, home_ + "/", std::string("/tmp"),
                                    std::string("relative/tree"), home_ + "/../home"}) {
    EXPECT_FALSE(setup::MayKillEntireDir(folder)) << folder;
    app.KillEntireDir(folder);
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(home_));
  EXPECT_TRUE(setup::MayKillEntireDir(tree));
  app.KillEntireDir(tree);
  EXPECT_FALSE(fs::exists(tree));
}

// Slide files are removed after a new installation; a name that would lead out of the
// destination is left alone.
TEST_F(Events, SlideFilesStayInsideTheDestination) {
  SetupApp& app = App(false);
  app.pEnv->DestPath = dest_;
  harness::WriteText(dest_ + "/slide1.bmp", "slide");
  harness::WriteText(root_ + "/outside.bmp", "keep");
  SiSlide slide;
  slide.Id = "slide_out";
  slide.Bitmap = "../outside.bmp";
  ASSERT_TRUE(app.pScript->Add(slide));
  SiFile file;
  file.Id = "file_out";
  file.ModuleId = "mod_root";
  file.Name = "../outside.bmp";
  ASSERT_TRUE(app.pScript->Add(file));
  app.KillSlideshowFiles(app.pScript.get());
  EXPECT_FALSE(fs::exists(dest_ + "/slide1.bmp"));
  EXPECT_TRUE(app.pScript->Find<SiFile>("file_slide")->Removed);
  EXPECT_EQ(harness::ReadText(root_ + "/outside.bmp"), "keep");
  EXPECT_FALSE(app.pScript->Find<SiFile>("file_out")->Removed);
}

TEST(FollowApps, SplittingAnEntry) {
  const struct {
    const char* entry;
    const char* path;
    const char* arguments;  // null: untouched
  } cases[] = {
      {"tools/run", "tools/run", nullptr},
      {"tools/run -x -y", "tools/run", "-x -y"},
      {"'my tools/run' -x", "my tools/run", "-x"},
      {"'it''s/run'", "it's/run", nullptr},
      {"'a b'c -x", "a bc", "-x"},
      {"'unclosed path -x", "unclosed", "path -x"},
      {"/abs/run ", "/abs/run", ""},
  };
  for (const auto& c : cases) {
    std::string arguments = "untouched";
    EXPECT_EQ(SetupApp::SplitParameter(c.entry, arguments), c.path) << c.entry;
    EXPECT_EQ(arguments, c.arguments ? c.arguments : "untouched") << c.entry;
  }
}

TEST(FollowApps, ArgumentsOfAnArgumentText) {
  const struct {
    const char* text;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"-x", {"-x"}},
      {"  -x   -y ", {"-x", "-y"}},
      {"'a b' 'c d'", {"a b", "c d"}},
      {"-f 'my file' -q", {"-f", "my file", "-q"}},
      {"x'y'", {"x", "y"}},
      {"''", {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(_CountParams(c.text), c.arguments.size()) << c.text;
    for (size_t i = 0; i < c.arguments.size(); ++i) EXPECT_EQ(_GetParam(c.text, sal_uInt16(i)), c.arguments[i]) << c.text;
  }
}

}  // namespace

namespace {

// Without a window every question gets the answer of an unwatched run; in a response run
// the errors go to the critical-error report first.
TEST(AgendaCallback, AnswersWithoutAWindow) {
  SetupApp app;
  app.LoadResources();
  Critical::GetStaticInstance()->SetFlag(Critical::NOEXIT, true);
  SiEnvironment env;
  env.DestPath = "/opt/t";
  UIAgendaCallback callback(nullptr, nullptr, &env);
  const struct {
    const char* what;
    bool response;
    std::function<int()> call;
    int answer;
    int critical;  // the error reported, 0 for none
    const char* text;
  } cases[] = {
      {"disk", false, [&] { return callback.ChangeDisk("/cd/words.dat", 0, "T"); }, 2, 17, "/cd/words.dat"},
      {"archive", true, [&] { return int(callback.RequestBigFile("T")); }, 0, 17, ""},
      {"component", true, [&] { return callback.ErrorRegisterUnoComponent("x.uno"); }, 0, 0, nullptr},
      {"overwrite", false, [&] { return int(callback.OverwriteFile("/opt/t/a", nullptr)); }, 1, 0, nullptr},
      {"copy in a response run", true, [&] {
         SiAction action{ACT_COPY, "program", "a.txt"};
         return callback.ExecutionError(&action);
       }, 0, 18, "An error occurred while copying the file a.txt to /opt/t/program"},
      {"folder in a response run", true, [&] {
         SiAction action{ACT_MAKEFOLDER, "share"};
         return callback.ExecutionError(&action);
       }, 0, 20, "An error occured while creating directory: /opt/t/share"},
      {"unpack without a report", false, [&] {
         SiAction action{ACT_UNPACK, "", "fonts.arc"};
         return callback.ExecutionError(&action);
       }, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    env.ResponseRun = c.response;
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.call(), c.answer) << c.what;
    std::string err = testing::internal::GetCapturedStderr();
    if (!c.critical) {
      EXPECT_EQ(err, "") << c.what;
      continue;
    }
    EXPECT_EQ(Critical::GetStaticInstance()->LastError(), c.critical) << c.what;
    std::string line = "setup: critical error " + std::to_string(c.critical) + (*c.text ? std::string(": ") + c.text : "") + "\n";
    EXPECT_EQ(err, line) << c.what;
  }
  EXPECT_EQ(callback.GetAdminPassword(), ByteString());
}

// -V: each new action starts a line in its own words, repeats add a dot; the item is
// written as it is, whatever it holds.
TEST(AgendaCallback, VerboseEcho) {
  SiEnvironment env;
  env.Verbose = env.ResponseRun = true;
  UIAgendaCallback callback(nullptr, nullptr, &env);
  testing::internal::CaptureStderr();
  callback.ProgressAction(ACT_COPY, 0, "a.txt");
  callback.ProgressAction(ACT_COPY, 1, "100%s%n.txt");
  callback.ProgressAction(ACT_BUILDHELP, 2, "");
  callback.ProgressAction(ACT_BUILDHELP, 3, "");
  callback.ProgressAction(SiActionType(13), 4, "odd");
  callback.ProgressAction(ACT_WRITECONFIG, 5, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\ncopy file: a.txt\ncopy file: 100%s%n.txt\nbuild help files: .\nwrite local configuration: ");
  // Not in an interactive run.
  env.ResponseRun = false;
  testing::internal::CaptureStderr();
  callback.ProgressAction(ACT_COPY, 0, "a.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
