// The remover as a real program: started with an exact command line, against real files,
// with another process holding a file open.
#include <gtest/gtest.h>

#include <string>

#include "purge_list.h"
#include "wintest.h"

using wintest::BuiltProgram;
using wintest::Exists;
using wintest::ScratchFolder;
using wintest::ToAnsi;
using wintest::WriteFile;

namespace {

// purgewait_fast is the same program with a 100 ms pass interval.
const std::wstring& Fast() {
  static const std::wstring path = BuiltProgram(L"purgewait_fast.exe");
  return path;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// A file held open, without sharing, by another process (holdfile) until Release. The holder
// says through an event when it has the file; nothing here opens the file to find out, since
// such a probe, open at the moment the holder opens, would make the holder's open fail.
class HeldFile {
 public:
  explicit HeldFile(const std::wstring& path) {
    static int count = 0;
    const std::wstring name = L"Local\\purgewait-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count);
    held_ = CreateEventW(nullptr, TRUE, FALSE, (name + L".held").c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, (name + L".release").c_str());
    process_ = wintest::Start(BuiltProgram(L"holdfile.exe"), Quoted(path) + L" " + name);
  }
  ~HeldFile() {
    Release();
    if (held_) CloseHandle(held_);
    if (release_) CloseHandle(release_);
  }
  // Whether the holder has the file open; it may take long to start on a busy machine.
  bool Held() {
    if (!process_ || !held_) return false;
    HANDLE either[] = {held_, process_};
    return WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0;
  }
  // Lets the file go: returns once the holder has closed it and ended.
  void Release() {
    if (!process_) return;
    if (release_) SetEvent(release_);
    if (WaitForSingleObject(process_, 30000) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, INFINITE);
    }
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  HANDLE held_ = nullptr;
  HANDLE release_ = nullptr;
  HANDLE process_ = nullptr;
};

}  // namespace

TEST(PurgewaitProgram, ShippedProgramWaitsThreeSecondsThenFindsEverythingGone) {
  ScratchFolder scratch;
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, ToAnsi(scratch.path() + L"\\never-there.txt") + "\r\n");
  auto run = wintest::Run(BuiltProgram(L"purgewait.exe"), Quoted(list), 30000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_GE(run.elapsedMs, 2900u);
  EXPECT_LT(run.elapsedMs, 15000u);
  EXPECT_FALSE(Exists(list));
}

TEST(PurgewaitProgram, FileHeldByAnotherProgramIsDeletedOnceReleased) {
  ScratchFolder scratch;
  std::wstring held = scratch.Make(L"held.dat");
  WriteFile(held, "in use");
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, ToAnsi(held) + "\n");

  HeldFile holder(held);
  ASSERT_TRUE(holder.Held()) << "holdfile never opened the file";
  HANDLE purge = wintest::Start(Fast(), Quoted(list));
  ASSERT_NE(purge, nullptr);
  // Once its window waits for messages its passes come every 100 ms; a second of them finds
  // the file still in use each time, and it keeps trying.
  EXPECT_EQ(WaitForInputIdle(purge, 30000), 0u);
  Sleep(1000);
  EXPECT_EQ(WaitForSingleObject(purge, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it ended while the file was held";
  EXPECT_TRUE(Exists(held));
  EXPECT_TRUE(Exists(list));

  holder.Release();
  EXPECT_EQ(WaitForSingleObject(purge, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD exitCode = 1;
  GetExitCodeProcess(purge, &exitCode);
  CloseHandle(purge);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(Exists(held));
  EXPECT_FALSE(Exists(list));
}

TEST(PurgewaitProgram, AfterFiftyFailedPassesTheListGoesAndTheHeldFileStays) {
  ScratchFolder scratch;
  std::wstring held = scratch.Make(L"held.dat");
  WriteFile(held, "in use");
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, ToAnsi(held));

  HeldFile holder(held);
  ASSERT_TRUE(holder.Held()) << "holdfile never opened the file";
  auto run = wintest::Run(Fast(), Quoted(list), 60000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_GE(run.elapsedMs, 50 * 100u);
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(list));
}

TEST(PurgewaitProgram, QuotedCommandLineWithSpacesAndAChineseFolder) {
  ScratchFolder scratch;
  std::wstring file = scratch.Make(L"\u4e34\u65f6 \u6587\u4ef6\\a b.txt");  // 临时 文件
  WriteFile(file, "x");
  std::wstring list = scratch.Make(L"list folder\\\u6e05\u5355.txt");  // 清单
  WriteFile(list, ToAnsi(file) + "\r\n");

  auto run = wintest::Run(Fast(), Quoted(list), 30000);
  ASSERT_TRUE(run.finished);
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(Exists(scratch.path() + L"\\\u4e34\u65f6 \u6587\u4ef6"));
  EXPECT_FALSE(Exists(list));
  EXPECT_FALSE(Exists(scratch.path() + L"\\list folder")) << "the list's folder goes when left empty";
}

TEST(PurgewaitProgram, EmptyListIsDeletedAfterTheFirstPass) {
  ScratchFolder scratch;
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, "");
  auto run = wintest::Run(Fast(), list, 30000);
  ASSERT_TRUE(run.finished);
  EXPECT_FALSE(Exists(list));
}

TEST(PurgewaitProgram, UnusableCommandLinesEndAtOnceAndDeleteNothing) {
  ScratchFolder scratch;
  std::wstring listed = scratch.Make(L"listed.txt");
  WriteFile(listed, "x");
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, ToAnsi(listed));

  // Cut to 259 characters, the padded line would open `list`: it must not be read at all.
  std::wstring padded = list + std::wstring(purgewait::kMaxPathLength + 10 - list.size(), L' ');
  for (const std::wstring& arguments : {std::wstring(), Quoted(scratch.path() + L"\\absent.txt"), padded}) {
    auto run = wintest::Run(Fast(), arguments, 30000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_LT(run.elapsedMs, 3000u);
    EXPECT_TRUE(Exists(list));
    EXPECT_TRUE(Exists(listed));
  }
}
