// The remover as a real program: started with an exact command line, against real files,
// with another process holding a file open.
#include <gtest/gtest.h>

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

class HeldFile {
 public:
  HeldFile(const std::wstring& path, DWORD ms)
      : process_(wintest::Start(BuiltProgram(L"holdfile.exe"), Quoted(path) + L" " + std::to_wstring(ms))) {
    EXPECT_NE(process_, nullptr);
    EXPECT_TRUE(wintest::WaitUntilHeld(path, 10000)) << "holdfile never opened the file";
  }
  ~HeldFile() {
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
  }

 private:
  HANDLE process_;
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

  HeldFile holder(held, 800);
  auto run = wintest::Run(Fast(), Quoted(list), 30000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(Exists(held));
  EXPECT_FALSE(Exists(list));
  EXPECT_GE(run.elapsedMs, 500u) << "it cannot have deleted the file while it was held";
}

TEST(PurgewaitProgram, AfterFiftyFailedPassesTheListGoesAndTheHeldFileStays) {
  ScratchFolder scratch;
  std::wstring held = scratch.Make(L"held.dat");
  WriteFile(held, "in use");
  std::wstring list = scratch.Make(L"list.txt");
  WriteFile(list, ToAnsi(held));

  HeldFile holder(held, 120000);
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
