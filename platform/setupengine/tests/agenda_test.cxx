#include <setup/agenda.hxx>
#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/database.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vcl/svapp.hxx>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string ProgramBeside(const char* name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::string Read(const std::string& path) {
  std::string bytes, error;
  setup::ReadWholeFile(path, &bytes, &error);
  return bytes;
}

void Write(const std::string& path, const std::string& text) {
  std::string error;
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(setup::WriteNewFile(path, text, &error)) << error;
}

bool Compile(const std::string& bytes, SiCompiledScript* script) {
  SiCompiler compiler(bytes);
  bool ok = compiler.CompileTo(script);
  EXPECT_TRUE(ok) << compiler.GetError();
  return ok;
}

// What the agenda told its callback, in order.
struct Recorder : SiAgendaCallback {
  std::vector<std::string> calls;
  std::vector<int> percents;
  std::function<int(const std::string&)> changeDisk = [](const std::string&) { return 2; };
  std::function<int(SiAction*)> executionError = [](SiAction*) { return 0; };
  std::function<bool(const std::string&)> overwrite = [](const std::string&) { return true; };
  std::string password;
  SiAgenda** agenda = nullptr;  // to read its state while it closes

  int ChangeDisk(const ByteString& file, int, const ByteString&) override {
    calls.push_back("disk " + file.str());
    return changeDisk(file.str());
  }
  int ExecutionError(SiAction* action) override {
    calls.push_back("error " + std::to_string(action->Type));
    return executionError(action);
  }
  bool OverwriteFile(const ByteString& path, const SiFile*) override {
    calls.push_back("overwrite " + fs::path(path.str()).filename().string());
    return overwrite(path.str());
  }
  ByteString GetAdminPassword() override {
    calls.push_back("password");
    return ByteString(password.c_str());
  }
  void StartCompileHelp() override { calls.push_back("help{"); }
  void EndCompileHelp() override { calls.push_back("}help"); }
  void StartRegister() override { calls.push_back("register{"); }
  void EndRegister() override { calls.push_back("}register"); }
  void StartRegisterUNO() override { calls.push_back("uno{"); }
  void EndRegisterUNO() override { calls.push_back("}uno"); }
  void ProgressTransfer(unsigned short percent) override {
    percents.push_back(percent);
    if (percent == 100 && agenda && *agenda) calls.push_back("closing state " + std::to_string((*agenda)->GetState()));
  }
  void ProgressAction(SiActionType type, unsigned short percent, const ByteString& item) override {
    calls.push_back(std::to_string(type) + " " + item.str());
    ProgressTransfer(percent);
  }
  size_t Index(const std::string& call) const {
    return size_t(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
};

class AgendaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/agenda-XXXXXX";
    root_ = ::mkdtemp(pattern);
    medium_ = root_ + "/medium";
    home_ = root_ + "/home";
    fs::create_directories(home_);
    oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home_.c_str(), 1);
    std::string command = ProgramBeside("mksetupmedium") + " " + medium_ + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(Compile(Read(medium_ + "/setup.ins"), &script_));
    env_.SourcePath = medium_;
    env_.DestPath = root_ + "/dest";
    script_.GetRootModule()->Select(1);
  }
  void TearDown() override {
    ::setenv("HOME", oldHome_.c_str(), 1);
    fs::remove_all(root_);
  }
  // An agenda of the given kind with a recorder as its callback.
  std::unique_ptr<SiAgenda> Make(Recorder** recorder) {
    *recorder = new Recorder;
    return std::make_unique<SiAgenda>(*recorder, Link(), 1, &env_);
  }
  // The installed database, read back.
  void Database(SiCompiledScript* database) {
    std::string path = root_ + "/instdb.ins";
    SiDatabase db(path);
    ASSERT_TRUE(db.Create(script_, IM_LOCAL, env_.SourcePath, false)) << db.GetError();
    ASSERT_TRUE(Compile(Read(path), database));
  }

  std::string root_, medium_, home_, oldHome_;
  SiCompiledScript script_;
  SiEnvironment env_;
};

TEST_F(AgendaTest, InstallsThenRemovesWhatItInstalled) {
  Recorder* recorder;
  auto install = Make(&recorder);
  install->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(install->Run(&script_, 0));
  for (const char* file : {"program/suitehost", "readme.txt", "program/words.dat", "share/registry/common.ini",
                           "share/registry/forms.ini", "help/help.idx", "program/services.ini"})
    EXPECT_TRUE(setup::IsFile(env_.DestPath + "/" + file)) << file;
  // A program stays a program.
  struct stat st;
  ASSERT_EQ(::stat((env_.DestPath + "/program/suitehost").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(Read(env_.DestPath + "/help/help.idx"), "start.txt\nwriter.txt\n");
  EXPECT_NE(Read(env_.DestPath + "/program/services.ini").find("uno_exchange=program/exchange.uno"), std::string::npos);
  ASSERT_FALSE(recorder->percents.empty());
  EXPECT_EQ(recorder->percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(recorder->percents.begin(), recorder->percents.end()));
  EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*script_.GetInstallationInfo()), env_.DestPath);
  EXPECT_TRUE(script_.FindModule("mod_writer")->Installed);

  // The database remembers what the archive unpacked, so removal needs no medium.
  SiCompiledScript database;
  Database(&database);
  fs::remove_all(medium_);
  // A file of the user's own stays, and so does the folder holding it.
  Write(env_.DestPath + "/share/mine.txt", "keep");
  auto remove = Make(&recorder);
  remove->CreateForUninstall(&database, 2);
  ASSERT_TRUE(remove->Run(&database, 2));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/program"));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/help"));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/share/registry"));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/share/mine.txt"));
  EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*script_.GetInstallationInfo()), "");
  EXPECT_FALSE(database.FindModule("mod_writer")->Installed);
}

// Each slot is called where it applies: the registrations inside their brackets, a further
// help step on the same line, the close after the last action.
TEST_F(AgendaTest, CallbackSlotsInTheirPlaces) {
  Recorder* recorder;
  SiAgenda* self = nullptr;
  auto install = Make(&recorder);
  self = install.get();
  recorder->agenda = &self;
  install->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(install->Run(&script_, 0));
  const auto& calls = recorder->calls;
  size_t help = recorder->Index("help{");
  ASSERT_LT(help + 3, calls.size());
  EXPECT_EQ(calls[help + 1], "5 ");
  EXPECT_EQ(calls[help + 2], "5 ");
  EXPECT_EQ(calls[help + 3], "}help");
  size_t registry = recorder->Index("register{");
  ASSERT_LT(registry + 2, calls.size());
  EXPECT_EQ(calls[registry + 1], "4 ");
  EXPECT_EQ(calls[registry + 2], "}register");
  size_t uno = recorder->Index("uno{");
  ASSERT_LT(uno + 2, calls.size());
  EXPECT_EQ(calls[uno + 1], "11 exchange.uno");
  EXPECT_EQ(calls[uno + 2], "}uno");
  EXPECT_LT(recorder->Index("2 suitehost"), help);
  EXPECT_EQ(calls.back(), "closing state 2");
  EXPECT_EQ(install->GetState(), SiAgenda::STATE_DONE);

  // Installed again: each existing file is offered to the callback before it is replaced;
  // one it keeps stays as it is.
  Write(env_.DestPath + "/readme.txt", "mine");
  auto again = Make(&recorder);
  recorder->overwrite = [](const std::string& path) { return fs::path(path).filename() != "readme.txt"; };
  again->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(again->Run(&script_, 0));
  EXPECT_LT(recorder->Index("overwrite suitehost"), recorder->calls.size());
  EXPECT_EQ(recorder->Index("2 suitehost") + 1, recorder->Index("overwrite suitehost"));
  EXPECT_EQ(Read(env_.DestPath + "/readme.txt"), "mine");
}

// Every byte of every regular file below `folder` that holds `secret`.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& secret) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && Read(entry.path().string()).find(secret) != std::string::npos)
      found.push_back(entry.path().string());
  return found;
}

std::string Rot13(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char('a' + (c - 'a' + 13) % 26);
    else if (c >= 'A' && c <= 'Z') c = char('A' + (c - 'A' + 13) % 26);
  }
  return text;
}

// A step that declares the administrator password gets it on its input, from the callback,
// asked once for that step; it shows in no file, report, message or output of the run.
TEST_F(AgendaTest, AdminPasswordReachesOnlyItsStep) {
  // The program keeps the password only rot13-encoded, so that finding the password itself
  // anywhere below the test folder is a leak.
  Write(medium_ + "/tools/needs-password", "#!/bin/sh\nIFS= read -r line\nprintf '%s' \"$line\" | tr A-Za-z N-ZA-Mn-za-m > \"$1\"\n");
  Write(medium_ + "/tools/plain", "#!/bin/sh\n[ -t 0 ] || cat > /dev/null\nexit 0\n");
  fs::permissions(medium_ + "/tools/needs-password", fs::perms::owner_all);
  fs::permissions(medium_ + "/tools/plain", fs::perms::owner_all);
  const std::string seen = root_ + "/seen";
  SiCustomActionDecl asks;
  asks.Id = "ca_asks";
  asks.Program = "tools/needs-password";
  asks.Arguments = seen;
  asks.AdminPassword = true;
  SiCustomActionDecl plain;
  plain.Id = "ca_plain";
  plain.Program = "tools/plain";
  ASSERT_TRUE(script_.Add(asks) && script_.Add(plain));
  const std::string password = "Hunter2-Quiet Zebra";
  Recorder* recorder;
  auto install = Make(&recorder);
  recorder->password = password;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  install->CreateForInstall(&script_, IM_LOCAL, false);
  bool ok = install->Run(&script_, 0);
  std::string err = testing::internal::GetCapturedStderr(), out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ok);
  EXPECT_EQ(Read(seen), Rot13(password));
  EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "password"), 1);
  EXPECT_EQ(recorder->Index("10 tools/needs-password") + 1, recorder->Index("password"));
  EXPECT_EQ(err.find(password), std::string::npos);
  EXPECT_EQ(out.find(password), std::string::npos);
  for (const std::string& call : recorder->calls) EXPECT_EQ(call.find(password), std::string::npos) << call;
  for (const SiAction& action : install->Actions()) EXPECT_EQ(action.Error.find(password), std::string::npos);
  SiDatabase(root_ + "/instdb.ins").Create(script_, IM_LOCAL, env_.SourcePath, false);
  EXPECT_EQ(FilesHolding(root_, password), std::vector<std::string>{});
  for (const char* own : {"/proc/self/cmdline", "/proc/self/environ"}) EXPECT_EQ(Read(own).find(password), std::string::npos) << own;
}

// A program that ends without reading a long password fails or succeeds on its own; the
// installer is not ended by the closed pipe.
TEST_F(AgendaTest, AdminPasswordForAProgramThatDoesNotRead) {
  Write(medium_ + "/tools/quick", "#!/bin/sh\nexit 0\n");
  fs::permissions(medium_ + "/tools/quick", fs::perms::owner_all);
  SiCustomActionDecl quick;
  quick.Id = "ca_quick";
  quick.Program = "tools/quick";
  quick.AdminPassword = true;
  ASSERT_TRUE(script_.Add(quick));
  Recorder* recorder;
  auto install = Make(&recorder);
  recorder->password = std::string(1 << 20, 'p');  // beyond what a pipe holds
  install->CreateForInstall(&script_, IM_LOCAL, false);
  EXPECT_TRUE(install->Run(&script_, 0));
}

TEST(Wipe, OverwritesTheBytesWhereTheyLie) {
  std::string secret(64, 's');  // beyond the short-string buffer: the bytes stay allocated after clear
  const char* bytes = secret.data();
  setup::Wipe(secret);
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(std::string(bytes, 64), std::string(64, '\0'));
  ByteString text(std::string(64, 't'));
  const char* textBytes = text.str().data();
  setup::Wipe(text);
  EXPECT_EQ(text.Len(), 0);
  EXPECT_EQ(std::string(textBytes, 64), std::string(64, '\0'));
}

// A missing medium file: the callback may point the source elsewhere (the copy then comes
// from there), stop the run, or skip the file.
TEST_F(AgendaTest, MissingMediumFileAsksForTheDisk) {
  std::string second = root_ + "/second";
  fs::copy(medium_, second, fs::copy_options::recursive);
  fs::remove(medium_ + "/words.dat");
  const struct {
    const char* what;
    int answer;
    bool ok, copied;
  } cases[] = {
      {"another source", 0, true, true},
      {"abort", 1, false, false},
      {"skip", 2, true, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(env_.DestPath);
    env_.SourcePath = medium_;
    Recorder* recorder;
    auto install = Make(&recorder);
    int asked = 0;
    recorder->changeDisk = [&](const std::string& file) {
      EXPECT_EQ(file, env_.SourcePath + "/words.dat") << c.what;
      if (++asked > 1) ADD_FAILURE() << c.what << ": asked again for a file the new source has";
      if (c.answer == 0) env_.SourcePath = second;
      return c.answer;
    };
    install->CreateForInstall(&script_, IM_LOCAL, false);
    EXPECT_EQ(install->Run(&script_, 0), c.ok) << c.what;
    EXPECT_EQ(asked, 1) << c.what;
    EXPECT_EQ(fs::exists(env_.DestPath + "/program/words.dat"), c.copied) << c.what;
    EXPECT_EQ(install->IsAborted(), !c.ok) << c.what;
  }
}

TEST_F(AgendaTest, FailedActionIsIgnoredRetriedOrStopsTheRun) {
  Write(medium_ + "/share.arc", "SETUP-ARCHIVE 1\n50 a\nshort\n");
  const struct {
    const char* what;
    int answer;
    bool ok, registered;
  } cases[] = {
      {"ignore", 0, true, true},
      {"abort", 1, false, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(env_.DestPath);
    fs::remove_all(home_ + "/.tollaby");
    Recorder* recorder;
    auto install = Make(&recorder);
    recorder->executionError = [&](SiAction* action) {
      EXPECT_EQ(action->Type, ACT_UNPACK);
      EXPECT_EQ(action->FileName, "share.arc");
      EXPECT_FALSE(action->Error.empty());
      return c.answer;
    };
    install->CreateForInstall(&script_, IM_LOCAL, false);
    EXPECT_EQ(install->Run(&script_, 0), c.ok) << c.what;
    EXPECT_EQ(recorder->Index("error 3") < recorder->calls.size(), true) << c.what;
    EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*script_.GetInstallationInfo()) == env_.DestPath, c.registered) << c.what;
  }
  // Retry: the second try finds the archive mended.
  fs::remove_all(env_.DestPath);
  Recorder* recorder;
  auto install = Make(&recorder);
  std::string good = root_ + "/good.arc";
  std::string error;
  ASSERT_TRUE(ArchDirectory::Create(good, {{"x", medium_ + "/readme.txt"}}, &error)) << error;
  recorder->executionError = [&](SiAction*) {
    fs::copy_file(good, medium_ + "/share.arc", fs::copy_options::overwrite_existing);
    return 2;
  };
  install->CreateForInstall(&script_, IM_LOCAL, false);
  EXPECT_TRUE(install->Run(&script_, 0));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/share/x"));
}

TEST_F(AgendaTest, AbortStopsBeforeTheNextActionButNotTheClose) {
  Recorder* recorder;
  auto install = Make(&recorder);
  install->CreateForInstall(&script_, IM_LOCAL, false);
  install->SetAbort();
  EXPECT_FALSE(install->Run(&script_, 0));
  EXPECT_FALSE(fs::exists(env_.DestPath));
  EXPECT_FALSE(script_.FindModule("mod_writer")->Installed);

  // Asked for while the agenda closes, an abort comes too late to undo the run.
  struct AbortWhileClosing : Recorder {
    SiAgenda* target = nullptr;
    void ProgressTransfer(unsigned short percent) override {
      if (percent == 100 && target && target->GetState() == SiAgenda::STATE_CLOSING) target->SetAbort();
    }
  };
  auto* late = new AbortWhileClosing;
  SiAgenda agenda(late, Link(), 1, &env_);
  late->target = &agenda;
  agenda.CreateForInstall(&script_, IM_LOCAL, false);
  EXPECT_TRUE(agenda.Run(&script_, 0));
  EXPECT_FALSE(agenda.IsAborted());
}

struct Poster : SiEventTarget {
  std::mutex lock;
  std::vector<unsigned long> events;
  bool heldSolar = true;
  SiEnvironment* env = nullptr;
  void PostUserEvent(unsigned long event) override {
    std::lock_guard guard(lock);
    events.push_back(event);
    heldSolar = static_cast<SolarMutex&>(Application::GetSolarMutex()).IsHeldByCurrentThread();
  }
  SiEnvironment* GetEnvironment() override { return env; }
};

TEST_F(AgendaTest, WorkerPostsTheCloseWithoutTheSolarMutex) {
  Recorder* recorder;
  auto install = Make(&recorder);
  install->CreateForInstall(&script_, IM_LOCAL, false);
  Poster poster;
  {
    ThreadExecuter executer(install.get(), &poster);
    executer.GetData().pScript = &script_;
    executer.create();
    executer.join();
    EXPECT_TRUE(executer.Result());
  }
  ASSERT_EQ(poster.events, std::vector<unsigned long>{ThreadExecuter::kEventCloseInstallation});
  EXPECT_FALSE(poster.heldSolar);
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));
}

// What a modification removes is no longer installed, so the next one copies it again:
// the database keeps each module's installed state as the runs left it.
TEST_F(AgendaTest, ModificationsRemoveAndAddModules) {
  script_.FindModule("mod_writer")->Select(4);
  Recorder* recorder;
  auto install = Make(&recorder);
  install->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(install->Run(&script_, 0));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/program/words.dat"));
  EXPECT_EQ(Read(env_.DestPath + "/help/help.idx"), "start.txt\n");
  SiCompiledScript database;
  Database(&database);
  EXPECT_FALSE(database.FindModule("mod_writer")->Installed);

  for (bool writer : {true, false, true}) {
    database.GetRootModule()->Select(5);
    database.FindModule("mod_writer")->Selected = writer;
    auto change = Make(&recorder);
    change->CreateForChange(&database, 3);
    ASSERT_TRUE(change->Run(&database, 3));
    EXPECT_EQ(setup::IsFile(env_.DestPath + "/program/words.dat"), writer);
    EXPECT_EQ(setup::IsFile(env_.DestPath + "/help/writer.txt"), writer);
    EXPECT_EQ(Read(env_.DestPath + "/help/help.idx"), writer ? "start.txt\nwriter.txt\n" : "start.txt\n");
    EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));
    // Written and read back, the database agrees.
    std::string path = root_ + "/changed.ins";
    SiDatabase db(path);
    ASSERT_TRUE(db.Create(database));
    SiCompiledScript again;
    ASSERT_TRUE(Compile(Read(path), &again));
    EXPECT_EQ(again.FindModule("mod_writer")->Installed, writer);
  }
}

TEST_F(AgendaTest, RecoverPutsBackWhatIsInstalled) {
  Recorder* recorder;
  auto install = Make(&recorder);
  install->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(install->Run(&script_, 0));
  SiCompiledScript database;
  Database(&database);
  fs::remove(env_.DestPath + "/readme.txt");
  fs::remove(env_.DestPath + "/share/registry/forms.ini");
  auto recover = Make(&recorder);
  recover->CreateForRecover(&database);
  ASSERT_TRUE(recover->Run(&database, 4));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/readme.txt"));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/share/registry/forms.ini"));
}

// A workstation of a network installation copies its own files from the server's folder.
TEST_F(AgendaTest, WorkstationCopiesItsFilesFromTheServer) {
  Recorder* recorder;
  auto server = Make(&recorder);
  server->CreateForInstall(&script_, IM_NETWORK, true);
  ASSERT_TRUE(server->Run(&script_, 0));
  SiEnvironment workstation;
  workstation.SourcePath = env_.DestPath;
  workstation.DestPath = root_ + "/ws";
  SiAgenda agenda(new Recorder, Link(), 1, &workstation);
  agenda.CreateForInstall(&script_, IM_WORKSTATION, true);
  ASSERT_TRUE(agenda.Run(&script_, 1));
  EXPECT_TRUE(setup::IsFile(root_ + "/ws/user/settings.ini"));
  EXPECT_FALSE(fs::exists(root_ + "/ws/program"));
}

// A medium in one big archive: copies come out of it, and a part it lacks is asked for
// through the environment's handler, which may stop the run.
TEST_F(AgendaTest, BigArchiveMedium) {
  std::string big = root_ + "/big";
  std::string command = ProgramBeside("mksetupmedium") + " " + big + " --big >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto* archive = new ArchDirectory;
  ASSERT_TRUE(archive->SetArchFile(big + "/medium.arc")) << archive->GetError();
  static std::string missing;
  static SiAgenda* running = nullptr;
  env_.BigArchive = true;
  env_.SetArchive(archive, [](ArchDirectory*, const char* file) -> const char* {
    missing = file;
    running->SetAbort();
    return nullptr;
  });
  env_.SourcePath = big;
  Recorder* recorder;
  auto install = Make(&recorder);
  running = install.get();
  install->CreateForInstall(&script_, IM_LOCAL, false);
  ASSERT_TRUE(install->Run(&script_, 0));
  EXPECT_EQ(Read(env_.DestPath + "/readme.txt"), "Read me first.\n");
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/share/registry/forms.ini"));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/share/.share.arc.part"));

  // The same archive without the word list.
  std::vector<std::pair<std::string, std::string>> members;
  std::string unpacked = root_ + "/unpacked";
  ASSERT_TRUE(archive->ExtractAll(unpacked));
  for (const auto& member : archive->Members())
    if (member.name != "words.dat") members.push_back({member.name, unpacked + "/" + member.name});
  auto* partial = new ArchDirectory;
  std::string error;
  ASSERT_TRUE(ArchDirectory::Create(root_ + "/partial.arc", members, &error)) << error;
  ASSERT_TRUE(partial->SetArchFile(root_ + "/partial.arc"));
  env_.SetArchive(partial, env_.GetFindArch());
  fs::remove_all(env_.DestPath);
  auto second = Make(&recorder);
  running = second.get();
  second->CreateForInstall(&script_, IM_LOCAL, false);
  EXPECT_FALSE(second->Run(&script_, 0));
  EXPECT_EQ(missing, "words.dat");
}

TEST_F(AgendaTest, ResponseFileChoosesTheRunTheModulesAndTheWorkstations) {
  const struct {
    const char* text;
    bool ok;
    unsigned long event;
  } cases[] = {
      {"[Installation]\nDestination=/opt/x\n[Modules]\nmod_writer=0\n", true, 52},
      {"[Installation]\nAction=uninstall\n", true, 54},
      {"[Installation]\nAction=modify\n", true, 53},
      {"[Installation]\nAction=repair\n", true, 55},
      {"[Installation]\nAction=format-disk\n", false, 0},
      {"[Modules]\nmod_writer=1\n", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    Write(root_ + "/r.ini", c.text);
    env_.ResponsePath = root_ + "/r.ini";
    script_.GetRootModule()->Select(1);
    ResponseFile response(&env_, &script_);
    EXPECT_EQ(response.Read(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(response.ProcessEvents(), c.event) << c.text;
  }
  // An installation that finds an older version updates it first.
  env_.UpdateFound = true;
  EXPECT_EQ(ResponseFile(&env_, &script_).ProcessEvents(), 44u);
  env_.UpdateFound = false;
  // A patch medium's installation is the patch run.
  env_.InstallMode = IM_PATCH;
  EXPECT_EQ(ResponseFile(&env_, &script_).ProcessEvents(), 58u);
  env_.InstallMode = IM_NONE;

  Write(root_ + "/r.ini",
        "[Installation]\nDestination=/opt/x\nLanguages=01,86\n[Modules]\nmod_writer=0\n"
        "[Workstations]\n/home/a=86\n/home/b=\n");
  env_.ResponsePath = root_ + "/r.ini";
  ResponseFile response(&env_, &script_);
  ASSERT_TRUE(response.Read());
  EXPECT_EQ(env_.DestPath, "/opt/x");
  EXPECT_FALSE(script_.FindModule("mod_writer")->Selected);
  ASSERT_EQ(env_.ResponseLanguages.size(), 2u);
  EXPECT_EQ(env_.ResponseLanguages[0].nLanguage, kDefaultLanguage);
  EXPECT_EQ(env_.ResponseLanguages[1].nLanguage, 86);
  ASSERT_EQ(env_.Workstations.size(), 2u);
  EXPECT_EQ(env_.Workstations[0]->Folder, "/home/a");
  EXPECT_EQ(env_.Workstations[0]->nLanguage, 86);
  EXPECT_EQ(env_.Workstations[1]->nLanguage, kDefaultLanguage);

  // Written back, it reads the same; a wizard's new file says so.
  env_.Languages = {{1, true, true}, {86, false, false}};
  response.NewFile = true;
  ASSERT_TRUE(response.Write(root_ + "/w.ini"));
  std::string written = Read(root_ + "/w.ini");
  EXPECT_NE(written.find("Languages=01\n"), std::string::npos) << written;
  EXPECT_NE(written.find("NewFile=1\n"), std::string::npos) << written;
  env_.Workstations.clear();
  env_.ResponsePath = root_ + "/w.ini";
  script_.GetRootModule()->Select(1);
  ResponseFile again(&env_, &script_);
  ASSERT_TRUE(again.Read());
  EXPECT_TRUE(again.NewFile);
  EXPECT_FALSE(script_.FindModule("mod_writer")->Selected);
  EXPECT_TRUE(script_.GetRootModule()->Selected);
  EXPECT_EQ(env_.Workstations.size(), 2u);
}

// The run's exit code: 1 after any critical error but "patch already installed".
TEST(CriticalTest, ExitCodeUnderNoExit) {
  Critical critical;
  critical.SetFlag(Critical::NOEXIT, true);
  testing::internal::CaptureStderr();
  critical.Error(Critical::PATCHINSTALLED, "already there");
  EXPECT_EQ(critical.ExitCode(), 0);
  critical.Error(Critical::SCRIPT, "");
  EXPECT_EQ(critical.ExitCode(), 1);
  critical.Error(Critical::PATCHINSTALLED, "");
  EXPECT_EQ(critical.ExitCode(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("setup: critical error 23: already there\n"), std::string::npos);
  EXPECT_NE(err.find("setup: critical error 7\n"), std::string::npos);
}

TEST(CriticalTest, LogIsNotWrittenThroughASymlink) {
  char pattern[] = "/tmp/critlog-XXXXXX";
  std::string dir = ::mkdtemp(pattern);
  std::string victim = dir + "/victim", log = dir + "/Setup_err.txt";
  std::string error;
  ASSERT_TRUE(setup::WriteNewFile(victim, "precious\n", &error));
  ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
  Critical critical;
  critical.SetFlag(Critical::NOEXIT | Critical::LOGFILE, true);
  critical.SetLogFileName(log);
  testing::internal::CaptureStderr();
  critical.Error(Critical::UNO, "bootstrap");
  testing::internal::GetCapturedStderr();
  std::string bytes;
  ASSERT_TRUE(setup::ReadWholeFile(victim, &bytes, &error));
  EXPECT_EQ(bytes, "precious\n");
  fs::remove(log);
  critical.Error(Critical::UNO, "bootstrap");
  struct stat st;
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777 & ~0022u, 0644u & ~0022u);
  ASSERT_TRUE(setup::ReadWholeFile(log, &bytes, &error));
  EXPECT_EQ(bytes, "setup: critical error 36: bootstrap\n");
  fs::remove_all(dir);
}

}  // namespace
