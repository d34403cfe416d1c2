// Installation runs of the program "setup" on generated media, as other processes, from
// response files without a user interface: what lands on disk, in the database and in the
// version registry, and what the installed copy of setup does with its own installation.
#include "harness.hxx"

#include <setup/archive.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using harness::Result;
using harness::RunOptions;

namespace {

class Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = harness::MakeScratch("setupruns");
    ::chmod(root_.c_str(), 0755);
    home_ = root_ + "/home";
    fs::create_directories(home_);
    medium_ = root_ + "/medium";
    dest_ = root_ + "/dest";
    harness::BuildMedium(medium_, {"--dest", dest_});
  }
  void TearDown() override { fs::remove_all(root_); }

  Result Setup(const std::string& program, const std::vector<std::string>& args,
               std::map<std::string, std::string> env = {}) {
    RunOptions options;
    options.cwd = root_;
    options.env = {{"DISPLAY", ""}, {"HOME", home_}, {"LC_ALL", "C"}, {"LANG", "C"}, {"UNO_TYPES", ""},
                   {"JVMACCESS_RUNTIMELIB", ""}, {"FOLLOW_RECORD", ""}};
    for (auto& [k, v] : env) options.env[k] = v;
    return harness::Run(program, args, options);
  }
  // A response file, as the option that names it.
  std::string Answers(const std::string& name, const std::string& text) {
    harness::WriteText(root_ + "/" + name, text);
    return "-rsp2:" + root_ + "/" + name;
  }
  Result Install(const std::vector<std::string>& extra = {}, std::map<std::string, std::string> env = {}) {
    std::vector<std::string> args = {Answers("install.ini", "[Installation]\nDestination=" + dest_ + "\n")};
    args.insert(args.end(), extra.begin(), extra.end());
    return Setup(medium_ + "/setup", args, env);
  }
  // The installed copy of setup, run on its own installation.
  Result Maintain(const std::string& action, const std::string& modules = "") {
    std::string text = "[Installation]\nAction=" + action + "\n";
    if (!modules.empty()) text += "[Modules]\n" + modules;
    return Setup(dest_ + "/program/setup", {Answers(action + ".ini", text)});
  }
  static bool Database(const std::string& path, SiCompiledScript* script) {
    std::string bytes, error;
    if (!setup::ReadWholeFile(path, &bytes, &error)) return false;
    SiCompiler compiler(bytes);
    bool ok = compiler.CompileTo(script);
    EXPECT_TRUE(ok) << compiler.GetError();
    return ok;
  }
  std::string Registry() { return fs::exists(home_ + "/.tollaby/versions.ini") ? harness::ReadText(home_ + "/.tollaby/versions.ini") : ""; }
  static void WaitFor(const std::string& path) {
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::string root_, home_, medium_, dest_;
};

mode_t Mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(Runs, InstallMakesTheFilesTheDatabaseAndTheVersionKey) {
  Result r = Install();
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* file : {"program/setup", "program/suitehost", "program/resource/set64501.res", "readme.txt",
                           "program/words.dat", "share/registry/forms.ini", "help/help.idx", "user/settings.ini"})
    EXPECT_TRUE(setup::IsFile(dest_ + "/" + file)) << file;
  // The slides were only needed while the run lasted.
  EXPECT_FALSE(fs::exists(dest_ + "/slide1.bmp"));
  EXPECT_EQ(Mode(dest_ + "/program/setup"), 0755u);
  EXPECT_EQ(Mode(dest_ + "/program/suitehost"), 0755u);
  EXPECT_EQ(Mode(dest_ + "/readme.txt"), 0644u);
  SiCompiledScript database;
  ASSERT_TRUE(Database(dest_ + "/program/instdb.ins", &database));
  const SiInstallation* record = database.GetInstallation();
  EXPECT_EQ(record->DestPath, dest_);
  EXPECT_EQ(record->SourcePath, medium_);
  EXPECT_EQ(record->Mode, IM_LOCAL);
  EXPECT_TRUE(database.FindModule("mod_writer")->Installed);
  EXPECT_TRUE(database.Find<SiFile>("file_slide")->Removed);
  EXPECT_EQ(Registry(), "[Versions]\nTollaby Office 1.1=" + dest_ + "\n");
}

// The installed setup finds its database above itself and works on that installation.
TEST_F(Runs, InstalledSetupMaintainsItsInstallation) {
  ASSERT_EQ(Install().code, 0);
  const struct {
    const char* action;
    const char* modules;
    bool writer;
  } changes[] = {{"modify", "mod_writer=0\n", false}, {"modify", "mod_writer=1\n", true}};
  for (const auto& c : changes) {
    Result r = Maintain(c.action, c.modules);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(setup::IsFile(dest_ + "/program/words.dat"), c.writer) << c.modules;
    EXPECT_TRUE(setup::IsFile(dest_ + "/program/suitehost")) << c.modules;
    SiCompiledScript database;
    ASSERT_TRUE(Database(dest_ + "/program/instdb.ins", &database));
    EXPECT_EQ(database.FindModule("mod_writer")->Installed, c.writer) << c.modules;
    EXPECT_TRUE(database.FindModule("mod_root")->Installed) << c.modules;
  }

  fs::remove(dest_ + "/readme.txt");
  fs::remove(dest_ + "/share/registry/common.ini");
  Result r = Maintain("repair");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(harness::ReadText(dest_ + "/readme.txt"), "Read me first.\n");
  EXPECT_TRUE(setup::IsFile(dest_ + "/share/registry/common.ini"));

  // A file of the user's own keeps its folder; everything of the installation goes.
  harness::WriteText(dest_ + "/share/notes.txt", "mine");
  r = Maintain("uninstall");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(dest_ + "/program"));
  EXPECT_FALSE(fs::exists(dest_ + "/help"));
  EXPECT_EQ(harness::ReadText(dest_ + "/share/notes.txt"), "mine");
  EXPECT_EQ(Registry(), "[Versions]\n");
}

// A medium in one big archive that lacks a part: without a window nobody can supply it,
// so the run reports it and stops, and no database claims the installation.
TEST_F(Runs, StoppedRunWritesNoDatabase) {
  std::string big = root_ + "/big";
  harness::BuildMedium(big, {"--big", "--dest", dest_});
  ArchDirectory archive;
  ASSERT_TRUE(archive.SetArchFile(big + "/medium.arc"));
  std::string unpacked = root_ + "/unpacked", error;
  ASSERT_TRUE(archive.ExtractAll(unpacked));
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& member : archive.Members())
    if (member.name != "words.dat") members.push_back({member.name, unpacked + "/" + member.name});
  ASSERT_TRUE(ArchDirectory::Create(big + "/medium.arc", members, &error)) << error;
  Result r = Setup(big + "/setup", {"-noexit", Answers("a.ini", "[Installation]\nDestination=" + dest_ + "\n")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("setup: critical error 17: words.dat\n"), std::string::npos) << r.err;
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/suitehost"));  // what came before the missing part
  EXPECT_FALSE(fs::exists(dest_ + "/program/instdb.ins"));
  EXPECT_EQ(Registry(), "");
}

TEST_F(Runs, MissingMediumFileIsNamed) {
  fs::remove(medium_ + "/words.dat");
  Result r = Install();
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("setup: critical error 17: " + medium_ + "/words.dat\n"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dest_ + "/program/instdb.ins"));
}

TEST_F(Runs, PatchKeepsTheDatabaseItChanges) {
  ASSERT_EQ(Install().code, 0);
  std::string before = harness::ReadText(dest_ + "/program/instdb.ins");
  std::string patch = root_ + "/patch";
  harness::BuildMedium(patch, {"--name", "Tollaby Patch", "--mode", "PATCH", "--patch-level", "2"});
  Result r = Setup(patch + "/setup", {"-patch:" + dest_, Answers("p.ini", "[Installation]\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(harness::ReadText(dest_ + "/Backup_PP2/program/instdb.ins"), before);
  SiCompiledScript database;
  ASSERT_TRUE(Database(dest_ + "/program/instdb.ins", &database));
  EXPECT_EQ(database.GetInstallation()->PatchLevel, 2);
  EXPECT_TRUE(database.GetInstallation()->Patched);
  // The installation stays a local one of its own product.
  EXPECT_EQ(database.GetInstallation()->Mode, IM_LOCAL);
  EXPECT_EQ(database.GetInstallation()->ProductName, "Tollaby Office");
  // Once in, the same patch is not applied again.
  r = Setup(patch + "/setup", {"-patch:" + dest_, Answers("p.ini", "[Installation]\n")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("setup: critical error 23"), std::string::npos) << r.err;
}

// While the installation's office runs, nothing of it is changed, and the run fails.
TEST_F(Runs, RunningOfficeStopsTheRun) {
  ASSERT_EQ(Install().code, 0);
  std::string office = dest_ + "/program/suitehost";
  char* argv[] = {const_cast<char*>(office.c_str()), const_cast<char*>("--wait"), const_cast<char*>("30"), nullptr};
  // In a process group of its own, so that the office and what it started end together.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, office.c_str(), nullptr, &attributes, argv, environ), 0);
  posix_spawnattr_destroy(&attributes);
  Result r = Maintain("modify", "mod_writer=0\n");
  ::kill(-pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("setup: critical error 4: " + dest_), std::string::npos) << r.err;
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/words.dat"));
  // Once it ended, the same run goes through.
  EXPECT_EQ(Maintain("modify", "mod_writer=0\n").code, 0);
  EXPECT_FALSE(fs::exists(dest_ + "/program/words.dat"));
}

// A network installation, then one workstation after the other, each with its own database.
TEST_F(Runs, WorkstationLoopWritesEachDatabase) {
  std::string network = root_ + "/network";
  harness::BuildMedium(network, {"--mode", "NETWORK"});
  std::string ws1 = root_ + "/ws1", ws2 = root_ + "/ws2";
  Result r = Setup(network + "/setup", {"-net", "-d:" + dest_,
                                        Answers("n.ini", "[Installation]\n[Workstations]\n" + ws1 + "=86\n" + ws2 + "=\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  SiCompiledScript server;
  ASSERT_TRUE(Database(dest_ + "/program/instdb.ins", &server));
  EXPECT_EQ(server.GetInstallation()->Mode, IM_NETWORK);
  for (const std::string& ws : {ws1, ws2}) {
    SiCompiledScript database;
    ASSERT_TRUE(Database(ws + "/instdb.ins", &database)) << ws;
    EXPECT_EQ(database.GetInstallation()->Mode, IM_WORKSTATION) << ws;
    EXPECT_EQ(database.GetInstallation()->DestPath, ws) << ws;
    EXPECT_EQ(database.GetInstallation()->SourcePath, dest_) << ws;
    EXPECT_TRUE(setup::IsFile(ws + "/user/settings.ini")) << ws;
    EXPECT_FALSE(fs::exists(ws + "/program")) << ws;
  }
  SiCompiledScript first;
  ASSERT_TRUE(Database(ws1 + "/instdb.ins", &first));
  EXPECT_EQ(first.GetInstallation()->InstalledLanguages, "86");
}

// An older version that the new one names is removed before the new one goes in its place.
TEST_F(Runs, UpdateRemovesTheOldVersionFirst) {
  std::string old = root_ + "/old";
  harness::BuildMedium(old, {"--version", "1.0", "--dest", dest_});
  harness::WriteText(old + "/old.txt", "of 1.0 only\n");
  harness::WriteText(old + "/setup.ins", harness::ReadText(old + "/setup.ins") +
                                             "File \"file_old\"\n  Module = \"mod_root\";\n  Name = \"old.txt\";\nend\n");
  ASSERT_EQ(Setup(old + "/setup", {Answers("o.ini", "[Installation]\n")}).code, 0);
  ASSERT_TRUE(setup::IsFile(dest_ + "/old.txt"));
  std::string fresh = root_ + "/fresh";
  harness::BuildMedium(fresh, {"--version", "1.1", "--old-versions", "Tollaby Office 1.0", "--dest", root_ + "/elsewhere"});
  Result r = Setup(fresh + "/setup", {Answers("u.ini", "[Installation]\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(dest_ + "/old.txt"));
  EXPECT_TRUE(setup::IsFile(dest_ + "/program/suitehost"));
  EXPECT_FALSE(fs::exists(root_ + "/elsewhere"));
  SiCompiledScript database;
  ASSERT_TRUE(Database(dest_ + "/program/instdb.ins", &database));
  EXPECT_EQ(database.GetInstallation()->ProductVersion, "1.1");
  EXPECT_EQ(Registry(), "[Versions]\nTollaby Office 1.1=" + dest_ + "\n");
}

// Which modules an unattended run takes: -RSP2 every set, -RSP1 the set -MSET names.
TEST_F(Runs, ModuleSetsOfUnattendedRuns) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* error;
    bool writer;
  } cases[] = {
      {"-RSP2 selects every set", {"-rsp2:@"}, 0, nullptr, true},
      {"-RSP1 takes the named set", {"-rsp1:@", "-mset:Minimal"}, 0, nullptr, false},
      {"-RSP1 needs a set", {"-rsp1:@"}, 1, "setup: critical error 11\n", false},
      {"an unknown set", {"-rsp1:@", "-mset:Everything"}, 1, "setup: critical error 31: Everything\n", false},
  };
  for (const auto& c : cases) {
    fs::remove_all(dest_);
    fs::remove_all(home_ + "/.tollaby");
    harness::WriteText(root_ + "/s.ini", "[Installation]\nDestination=" + dest_ + "\n[Modules]\nmod_writer=0\n");
    std::vector<std::string> args;
    for (std::string arg : c.args) {
      if (arg.find('@') != std::string::npos) arg.replace(arg.find('@'), 1, root_ + "/s.ini");
      args.push_back(arg);
    }
    Result r = Setup(medium_ + "/setup", args);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
    if (c.error) EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(setup::IsFile(dest_ + "/program/words.dat"), c.writer) << c.what;
    EXPECT_EQ(setup::IsFile(dest_ + "/program/suitehost"), c.code == 0) << c.what;
  }
}

// -V echoes each action of an unattended run: a line per new action, a dot for a further
// step of the same one.
TEST_F(Runs, VerboseTranscript) {
  Result r = Install({"-v"});
  ASSERT_EQ(r.code, 0) << r.err;
  size_t first = r.err.find("\ncopy file: suitehost\ncopy file: readme.txt\ncopy file: words.dat\n");
  EXPECT_NE(first, std::string::npos) << r.err;
  size_t help = r.err.find("\nbuild help files: .\n");
  EXPECT_NE(help, std::string::npos) << r.err;
  EXPECT_LT(first, help);
  EXPECT_NE(r.err.find("\nmake directory: " + dest_ + "/program\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\nregister uno component: exchange.uno"), std::string::npos) << r.err;
  // Without -V, nothing of it.
  fs::remove_all(dest_);
  r = Install();
  EXPECT_EQ(r.err.find("copy file:"), std::string::npos) << r.err;
}

// The script's follow-up program starts from its own folder with the installer's
// environment, Java variables included; -F starts another program instead and the end
// pages and follow-up programs are left out.
TEST_F(Runs, FollowUpPrograms) {
  std::string record = root_ + "/follow.txt";
  Result r = Install({}, {{"FOLLOW_RECORD", record}, {"JVMACCESS_RUNTIMELIB", "file:///opt/jre/lib/libjvm.so"}});
  ASSERT_EQ(r.code, 0) << r.err;
  WaitFor(record);
  std::string text = harness::ReadText(record);
  EXPECT_NE(text.find("args:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("cwd:" + medium_ + "/tools\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCLASSPATH=" + medium_ + "/jurt.jar:" + medium_ + "/juh.jar:"), std::string::npos) << text;
  EXPECT_NE(text.find("\nOO_JAVA_PROPERTIES=RuntimeLib=/opt/jre/lib/libjvm.so\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nHOME=" + home_ + "\n"), std::string::npos) << text;

  fs::remove_all(dest_);
  fs::remove(record);
  std::string program = root_ + "/after", other = root_ + "/after.txt";
  harness::WriteText(program, "#!/bin/sh\necho \"args:$*\" > \"" + other + ".tmp\" && mv \"" + other + ".tmp\" \"" + other + "\"\n");
  ::chmod(program.c_str(), 0755);
  r = Install({"-f:" + program}, {{"FOLLOW_RECORD", record}});
  ASSERT_EQ(r.code, 0) << r.err;
  WaitFor(other);
  EXPECT_EQ(harness::ReadText(other), "args:\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace
