// The remover's passes and timer, in process: messages go straight to its hidden window.
#include "purger.h"

#include <gtest/gtest.h>

#include "purge_list.h"
#include "wintest.h"

using purgewait::PurgeListFile;
using purgewait::PurgeSettings;
using wintest::Exists;
using wintest::ScratchFolder;
using wintest::WriteFile;

namespace {

// Dispatches what the window posted to itself (the pass command, WM_CLOSE), so one call
// plays out everything a timer tick starts.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageW(&message);
  }
}

class PurgerTest : public ::testing::Test {
 protected:
  void SetUp() override { Pump(); }
  void TearDown() override { Pump(); }

  // A list file in the scratch folder, opened, with its window; the timer interval is long,
  // so only the ticks the test sends count.
  std::unique_ptr<PurgeListFile> MakeList(const std::string& bytes) {
    std::wstring path = scratch_.Make(L"purge.lst");
    WriteFile(path, bytes);
    PurgeSettings settings;
    settings.intervalMs = 600000;
    auto list = std::make_unique<PurgeListFile>(path, settings);
    EXPECT_TRUE(list->Open());
    EXPECT_TRUE(list->CreatePurgeWindow(GetModuleHandleW(nullptr)));
    return list;
  }

  std::wstring File(const std::wstring& relative, const std::string& content = "x") {
    std::wstring path = scratch_.Make(relative);
    WriteFile(path, content);
    return path;
  }

  std::string Line(const std::wstring& path) { return wintest::ToAnsi(path); }

  ScratchFolder scratch_;
};

class Holder {
 public:
  explicit Holder(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
  }
  ~Holder() { Release(); }
  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

TEST_F(PurgerTest, PassDeletesExactlyTheListedFilesWhateverTheLineEnds) {
  for (std::string end : {"\r\n", "\n", "\r"}) {
    std::wstring a = File(L"a.txt"), b = File(L"b.txt"), kept = File(L"kept.txt");
    auto list = MakeList(end + Line(a) + end + end + Line(b) + end + end);
    EXPECT_TRUE(list->RunPass());
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_TRUE(Exists(kept));
  }
}

TEST_F(PurgerTest, ReadOnlyFileIsDeleted) {
  std::wstring file = File(L"ro.txt");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  auto list = MakeList(Line(file));
  EXPECT_TRUE(list->RunPass());
  EXPECT_FALSE(Exists(file));
}

TEST_F(PurgerTest, EmptiedFolderGoesButNotItsParentNorAFolderStillHoldingFiles) {
  std::wstring alone = File(L"parent\\emptied\\only.txt");
  std::wstring shared = File(L"parent\\shared\\listed.txt");
  std::wstring neighbour = File(L"parent\\shared\\neighbour.txt");
  auto list = MakeList(Line(alone) + "\r\n" + Line(shared));
  EXPECT_TRUE(list->RunPass());
  EXPECT_FALSE(Exists(scratch_.path() + L"\\parent\\emptied"));
  EXPECT_TRUE(Exists(scratch_.path() + L"\\parent"));
  EXPECT_FALSE(Exists(shared));
  EXPECT_TRUE(Exists(neighbour));
}

TEST_F(PurgerTest, MissingFilesImpossibleNamesAndFoldersCountAsDone) {
  std::wstring folder = scratch_.path() + L"\\a folder";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  auto list = MakeList(Line(scratch_.path() + L"\\missing.txt") + "\n" +
                       Line(scratch_.path() + L"\\no such folder\\missing.txt") + "\n" +
                       Line(scratch_.path() + L"\\bad<name>.txt") + "\n" +
                       Line(scratch_.path() + L"\\a folder") + "\n");
  EXPECT_TRUE(list->RunPass());
  EXPECT_TRUE(Exists(folder)) << "a listed folder is not the remover's to remove";
}

TEST_F(PurgerTest, FileInUseIsRetriedAndKeepsItsReadOnlyFlagMeanwhile) {
  std::wstring busy = File(L"busy.txt");
  std::wstring free = File(L"free.txt");
  ASSERT_TRUE(SetFileAttributesW(busy.c_str(), FILE_ATTRIBUTE_READONLY));
  auto list = MakeList(Line(busy) + "\n" + Line(free));
  Holder holder(busy);

  EXPECT_FALSE(list->RunPass());
  EXPECT_TRUE(Exists(busy));
  EXPECT_FALSE(Exists(free)) << "one busy file must not hold up the others";
  EXPECT_TRUE(GetFileAttributesW(busy.c_str()) & FILE_ATTRIBUTE_READONLY);

  holder.Release();
  EXPECT_TRUE(list->RunPass());
  EXPECT_FALSE(Exists(busy));
}

TEST_F(PurgerTest, RelativeLinesResolveAgainstTheStartFolderWhateverWasDeleted) {
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(scratch_.path().c_str()));

  std::wstring deep = File(L"sub\\deeper\\x.txt");
  std::wstring top = File(L"x.txt");
  std::wstring sameNameElsewhere = File(L"sub\\x.txt");
  auto list = MakeList("sub\\deeper\\x.txt\r\nx.txt\r\n");
  EXPECT_TRUE(list->RunPass());

  wchar_t after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, after);
  SetCurrentDirectoryW(before);
  EXPECT_FALSE(Exists(deep));
  EXPECT_FALSE(Exists(top));
  EXPECT_TRUE(Exists(sameNameElsewhere));
  EXPECT_EQ(std::wstring(after), scratch_.path());
}

TEST_F(PurgerTest, OverLongLineIsSkippedAndItsTailNamesNothing) {
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(scratch_.path().c_str()));
  std::wstring victim = File(L"victim.txt");
  auto list = MakeList(std::string(purgewait::kMaxPathLength, 'x') + "victim.txt\r\n");
  EXPECT_TRUE(list->RunPass());
  SetCurrentDirectoryW(before);
  EXPECT_TRUE(Exists(victim));
}

TEST_F(PurgerTest, TimerRunsAtMostFiftyPassesThenCloses) {
  std::wstring busy = File(L"busy.txt");
  Holder holder(busy);
  auto list = MakeList(Line(busy));
  HWND window = list->window();

  SendMessageW(window, WM_TIMER, 2, 0);  // not the pass timer
  Pump();
  EXPECT_EQ(list->passes(), 0);

  for (int tick = 1; tick <= 50; ++tick) {
    SendMessageW(window, WM_TIMER, purgewait::kPassTimer, 0);
    Pump();
    ASSERT_EQ(list->passes(), tick);
    ASSERT_TRUE(IsWindow(window)) << "closed after " << tick << " passes";
  }
  SendMessageW(window, WM_TIMER, purgewait::kPassTimer, 0);
  Pump();
  EXPECT_EQ(list->passes(), 50);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(list->window(), nullptr);
  EXPECT_TRUE(Exists(busy));
}

TEST_F(PurgerTest, PassThatFindsEverythingGoneClosesTheWindow) {
  std::wstring file = File(L"a.txt");
  auto list = MakeList(Line(file));
  HWND window = list->window();
  SendMessageW(window, WM_TIMER, purgewait::kPassTimer, 0);
  Pump();
  EXPECT_EQ(list->passes(), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(Exists(file));
}

TEST_F(PurgerTest, ListThatCannotBeOpenedIsReported) {
  PurgeListFile list(scratch_.path() + L"\\absent.lst");
  EXPECT_FALSE(list.Open());
}
