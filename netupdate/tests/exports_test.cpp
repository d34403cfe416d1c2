// netupdate.dll as an outside caller uses it: loaded by path, the two exports called, and the
// DLL unloaded while its worker is still busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen.h"
#include "update_fixture.h"

using namespace netupdate_test;

namespace {

using StartFunction = int(__cdecl*)(const char*, const char*, const char*);
using StopFunction = int(__cdecl*)();

// A copy of the built DLL in a folder of its own, with the publisher pin file beside it, as an
// installation ships them.
class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Server().running());
    dllPath = inst.scratch.Make(L"bin\\netupdate.dll");
    ASSERT_TRUE(CopyFileW(wintest::BuiltProgram(L"netupdate.dll").c_str(), dllPath.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(Updaters(L"publisher.pin").c_str(), inst.scratch.Make(L"bin\\netupdate.pin").c_str(), FALSE));
    dll = LoadLibraryW(dllPath.c_str());
    ASSERT_TRUE(dll);
    start = reinterpret_cast<StartFunction>(GetProcAddress(dll, "StartTollUpgrade"));
    stop = reinterpret_cast<StopFunction>(GetProcAddress(dll, "StopTollUpgrade"));
    ASSERT_TRUE(start && stop);
  }

  void TearDown() override {
    EXPECT_TRUE(WaitUntilUnloaded()) << "a worker still holds the DLL";
  }

  // The workers each hold the DLL until they end; once all have ended it is unloaded.
  bool WaitUntilUnloaded(unsigned ms = 20000) {
    if (dll) {
      FreeLibrary(dll);
      dll = nullptr;
    }
    for (unsigned waited = 0; waited < ms; waited += 50) {
      if (!GetModuleHandleW(dllPath.c_str())) return true;
      Sleep(50);
    }
    return !GetModuleHandleW(dllPath.c_str());
  }

  int Start(const std::string& exeDir, const std::string& arg, const std::string& configDir) {
    return start(exeDir.c_str(), arg.c_str(), configDir.c_str());
  }

  Installation inst;
  std::wstring dllPath;
  HMODULE dll = nullptr;
  StartFunction start = nullptr;
  StopFunction stop = nullptr;
};

TEST_F(Exports, OrdinalsAreTheNamedFunctions) {
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(1))), reinterpret_cast<void*>(start));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(2))), reinterpret_cast<void*>(stop));
}

TEST_F(Exports, NullArgumentsStartNothing) {
  Server().Script("\"reply\": \"0\\n\"");
  inst.WriteConfig("127.0.0.1", Server().port(), 312);
  std::string dir = wintest::ToAnsi(inst.configDir);
  EXPECT_EQ(start(nullptr, dir.c_str(), dir.c_str()), 0);
  EXPECT_EQ(start(dir.c_str(), nullptr, dir.c_str()), 0);
  EXPECT_EQ(start(dir.c_str(), dir.c_str(), nullptr), 0);
  EXPECT_TRUE(WaitUntilUnloaded(2000));
  EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(Exports, UnreachableServerStillStarts) {
  inst.WriteConfig("127.0.0.1", ClosedPort(), 312);
  EXPECT_EQ(Start(wintest::ToAnsi(inst.programDir), "x", wintest::ToAnsi(inst.configDir)), 1);
  EXPECT_TRUE(WaitUntilUnloaded());
  EXPECT_TRUE(Listing(inst.programDir).empty());
}

TEST_F(Exports, StopLeavesTheWorkerRunning) {
  Server().Script("\"reply\": \"0\\n\", \"hold\": true");
  inst.WriteConfig("127.0.0.1", Server().port(), 312);
  ASSERT_EQ(Start(wintest::ToAnsi(inst.programDir), "x", wintest::ToAnsi(inst.configDir)), 1);
  EXPECT_TRUE(wintest::WaitFor([] { return !Server().Requests().empty(); })) << "the worker never asked";
  EXPECT_EQ(stop(), 1);
  // The caller lets go of the DLL; the worker, waiting for its reply, keeps it.
  FreeLibrary(dll);
  dll = nullptr;
  Sleep(300);
  EXPECT_TRUE(GetModuleHandleW(dllPath.c_str()));
  Server().Release();
  EXPECT_TRUE(WaitUntilUnloaded());
  EXPECT_EQ(Server().Requests(), std::vector<std::string>{"check 312\n"});
}

// The whole update through the export, the caller unloading the DLL at once: the worker
// finishes, starts the updater with the caller's strings quoted, and then lets the DLL go.
TEST_F(Exports, NewerVersionStartsTheUpdaterAfterTheCallerUnloaded) {
  Server().Script("\"reply\": \"313\\n\", \"body_mode\": \"slow\", \"body\": " +
                  JsonString(UpdatersUnix("signed.exe")));
  inst.WriteConfig("127.0.0.1", Server().port(), 312);
  std::string arg = "C:\\a b\\";
  std::string configDir = wintest::ToAnsi(inst.configDir);
  {
    // The caller's strings are gone once the call returns.
    std::string exeDir = wintest::ToAnsi(inst.programDir), argCopy = arg, configCopy = configDir;
    ASSERT_EQ(start(exeDir.c_str(), argCopy.c_str(), configCopy.c_str()), 1);
    exeDir.assign(exeDir.size(), '#');
    argCopy.assign(argCopy.size(), '#');
    configCopy.assign(configCopy.size(), '#');
  }
  FreeLibrary(dll);
  dll = nullptr;

  auto record = inst.Record();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0], "Stepvane.exe \"C:\\a b\\\\\" \"" + configDir + "\"");
  EXPECT_EQ(record[1], arg);
  EXPECT_EQ(record[2], configDir);
  EXPECT_TRUE(WaitUntilUnloaded());
  EXPECT_EQ(Server().Requests(), (std::vector<std::string>{"check 312\n", "get 313\n"}));
  EXPECT_EQ(Listing(inst.programDir), std::vector<std::wstring>{L"Stepvane.exe"});
}

// Two starts in a row: both workers download at once, each to a file of its own, and what
// ends up under the updater's name is the whole signed program.
TEST_F(Exports, TwoWorkersAtOnce) {
  Server().Script("\"reply\": \"313\\n\", \"body_mode\": \"slow\", \"body\": " +
                  JsonString(UpdatersUnix("signed.exe")));
  inst.WriteConfig("127.0.0.1", Server().port(), 312);
  std::string exeDir = wintest::ToAnsi(inst.programDir), configDir = wintest::ToAnsi(inst.configDir);
  ASSERT_EQ(Start(exeDir, "x", configDir), 1);
  ASSERT_EQ(Start(exeDir, "x", configDir), 1);
  EXPECT_TRUE(WaitUntilUnloaded());
  auto requests = Server().Requests();
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"check 312\n", "check 312\n", "get 313\n", "get 313\n"}));
  EXPECT_EQ(Listing(inst.programDir), std::vector<std::wstring>{L"Stepvane.exe"});
  EXPECT_EQ(ReadBytes(inst.programDir + L"\\Stepvane.exe"), ReadBytes(Updaters(L"signed.exe")));
  EXPECT_FALSE(inst.Record().empty());
  Sleep(300);
}

// A tampered updater through the export: nothing is started and nothing is left.
TEST_F(Exports, TamperedUpdaterIsRefused) {
  Server().Script("\"reply\": \"313\\n\", \"body\": " + JsonString(UpdatersUnix("changed.exe")));
  inst.WriteConfig("127.0.0.1", Server().port(), 312);
  ASSERT_EQ(Start(wintest::ToAnsi(inst.programDir), "x", wintest::ToAnsi(inst.configDir)), 1);
  EXPECT_TRUE(WaitUntilUnloaded());
  EXPECT_EQ(Server().Requests().size(), 2u);
  EXPECT_TRUE(Listing(inst.programDir).empty());
  EXPECT_FALSE(wintest::Exists(inst.recordFile));
}

}  // namespace
