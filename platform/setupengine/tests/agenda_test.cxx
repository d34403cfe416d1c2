#include <setup/agenda.hxx>
#include <setup/critical.hxx>
#include <setup/database.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string ProgramBeside(const char* name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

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
    std::string bytes, error;
    ASSERT_TRUE(setup::ReadWholeFile(medium_ + "/setup.ins", &bytes, &error));
    SiCompiler compiler(bytes);
    ASSERT_TRUE(compiler.CompileTo(&script_)) << compiler.GetError();
    env_.SourcePath = medium_;
    env_.DestPath = root_ + "/dest";
    script_.GetRootModule()->Select(1);
  }
  void TearDown() override {
    ::setenv("HOME", oldHome_.c_str(), 1);
    fs::remove_all(root_);
  }

  std::string root_, medium_, home_, oldHome_;
  SiCompiledScript script_;
  SiEnvironment env_;
};

struct Recorder : SiAgendaCallback {
  std::vector<int>* percents;
  std::vector<int>* errors;
  Recorder(std::vector<int>* p, std::vector<int>* e) : percents(p), errors(e) {}
  void Progress(int percent) override { percents->push_back(percent); }
  bool ExecutionError(const SiAction&, int code, const std::string&) override {
    errors->push_back(code);
    return false;
  }
};

TEST_F(AgendaTest, InstallsThenRemovesWhatItInstalled) {
  std::vector<int> percents, errors;
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  install->SetCallback(new Recorder(&percents, &errors));
  ASSERT_TRUE(install->Run()) << (errors.empty() ? 0 : errors[0]);
  for (const char* file : {"program/suitehost", "readme.txt", "program/words.dat", "share/registry/common.ini", "share/registry/forms.ini"})
    EXPECT_TRUE(setup::IsFile(env_.DestPath + "/" + file)) << file;
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*script_.GetInstallationInfo()), env_.DestPath);

  // The database remembers what the archive unpacked, so removal needs no medium.
  std::string error;
  ASSERT_TRUE(SiDatabase::Create(script_, env_, env_.DestPath + "/program/instdb.ins", &error)) << error;
  fs::remove_all(medium_);
  std::string bytes;
  ASSERT_TRUE(setup::ReadWholeFile(env_.DestPath + "/program/instdb.ins", &bytes, &error));
  SiCompiledScript database;
  ASSERT_TRUE(SiCompiler(bytes).CompileTo(&database));
  // A file of the user's own stays, and so does the folder holding it.
  ASSERT_TRUE(setup::WriteNewFile(env_.DestPath + "/share/mine.txt", "keep", &error));
  fs::remove(env_.DestPath + "/program/instdb.ins");

  auto remove = SiAgenda::CreateForUninstall(&database, &env_);
  ASSERT_TRUE(remove->Run());
  EXPECT_FALSE(fs::exists(env_.DestPath + "/program"));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/share/registry"));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/share/mine.txt"));
  EXPECT_EQ(SiHelp::IsVersionAlreadyInstalled(*script_.GetInstallationInfo()), "");
}

TEST_F(AgendaTest, MissingMediumFileStopsWithDiskError) {
  fs::remove(medium_ + "/words.dat");
  std::vector<int> percents, errors;
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  install->SetCallback(new Recorder(&percents, &errors));
  EXPECT_FALSE(install->Run());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Critical::DISK);
}

TEST_F(AgendaTest, DamagedArchiveStopsWithUnpackError) {
  std::string error;
  ASSERT_TRUE(setup::WriteNewFile(medium_ + "/share.arc", "SETUP-ARCHIVE 1\n50 a\nshort\n", &error));
  std::vector<int> percents, errors;
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  install->SetCallback(new Recorder(&percents, &errors));
  EXPECT_FALSE(install->Run());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Critical::UNPACK);
}

TEST_F(AgendaTest, AbortStopsBeforeTheNextAction) {
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  install->SetAbort();
  EXPECT_FALSE(install->Run());
  EXPECT_FALSE(fs::exists(env_.DestPath));
}

TEST_F(AgendaTest, RunsOnAThreadOfItsOwn) {
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  std::atomic<int> calls{0};
  std::thread::id worker;
  {
    ThreadExecuter executer(install.get(), [&](bool ok) {
      worker = std::this_thread::get_id();
      calls += ok ? 1 : 100;
    });
    executer.create();
    executer.join();
    EXPECT_TRUE(executer.Result());
  }
  EXPECT_EQ(calls.load(), 1);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));
}

TEST_F(AgendaTest, ModuleLeftOutIsNotCopied) {
  script_.FindModule("mod_writer")->Select(4);
  auto install = SiAgenda::CreateForInstall(&script_, &env_);
  ASSERT_TRUE(install->Run());
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));
  EXPECT_FALSE(fs::exists(env_.DestPath + "/program/words.dat"));
}

TEST_F(AgendaTest, ChangeRemovesWhatWasLeftOutAndAddsWhatWasChosen) {
  script_.FindModule("mod_writer")->Select(4);
  ASSERT_TRUE(SiAgenda::CreateForInstall(&script_, &env_)->Run());
  std::string error, bytes;
  ASSERT_TRUE(SiDatabase::Create(script_, env_, root_ + "/instdb.ins", &error));
  ASSERT_TRUE(setup::ReadWholeFile(root_ + "/instdb.ins", &bytes, &error));
  SiCompiledScript database;
  ASSERT_TRUE(SiCompiler(bytes).CompileTo(&database));
  EXPECT_FALSE(database.FindModule("mod_writer")->Installed);

  // Now the other way round: Writer in, the root's own files stay.
  for (const auto& module : database.Modules()) module->Selected = module->Installed;
  database.FindModule("mod_writer")->Selected = true;
  auto change = SiAgenda::CreateForChange(&database, &env_);
  ASSERT_TRUE(change->Run());
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/words.dat"));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));

  database.FindModule("mod_writer")->Installed = true;
  database.FindModule("mod_writer")->Selected = false;
  ASSERT_TRUE(SiAgenda::CreateForChange(&database, &env_)->Run());
  EXPECT_FALSE(fs::exists(env_.DestPath + "/program/words.dat"));
  EXPECT_TRUE(setup::IsFile(env_.DestPath + "/program/suitehost"));
}

TEST_F(AgendaTest, ResponseFileChoosesTheRunAndTheModules) {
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
    std::string error;
    ASSERT_TRUE(setup::WriteNewFile(root_ + "/r.ini", c.text, &error));
    env_.ResponsePath = root_ + "/r.ini";
    script_.GetRootModule()->Select(1);
    ResponseFile response(&env_, &script_);
    EXPECT_EQ(response.Read(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(response.ProcessEvents(), c.event) << c.text;
  }
  // The first case chose the destination and left Writer out.
  std::string error;
  ASSERT_TRUE(setup::WriteNewFile(root_ + "/r.ini", "[Installation]\nDestination=/opt/x\n[Modules]\nmod_writer=0\n", &error));
  ResponseFile response(&env_, &script_);
  ASSERT_TRUE(response.Read());
  EXPECT_EQ(env_.DestPath, "/opt/x");
  EXPECT_FALSE(script_.FindModule("mod_writer")->Selected);
  // Written back, it reads the same.
  ASSERT_TRUE(response.Write(root_ + "/w.ini"));
  env_.ResponsePath = root_ + "/w.ini";
  script_.GetRootModule()->Select(1);
  ResponseFile again(&env_, &script_);
  ASSERT_TRUE(again.Read());
  EXPECT_FALSE(script_.FindModule("mod_writer")->Selected);
  EXPECT_TRUE(script_.GetRootModule()->Selected);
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
