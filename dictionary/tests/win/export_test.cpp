// The real lexidict.dll, loaded as its callers load it: both exports by name and by ordinal,
// the window opened by one call and brought forward by a second, also when they come at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "screen.h"
#include "wintest.h"

namespace {

using StartFn = int(__cdecl*)(const char*, const char*);
using DeleteFn = int(__cdecl*)(const char*);
const wchar_t kCaption[] = L"英汉双向小辞典";

class Library {
 public:
  Library() : module_(::LoadLibraryW(wintest::BuiltProgram(L"lexidict.dll").c_str())) {}
  ~Library() {
    if (module_) ::FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }
  template <class F>
  F ByName(const char* name) const { return reinterpret_cast<F>(::GetProcAddress(module_, name)); }
  template <class F>
  F ByOrdinal(WORD n) const { return reinterpret_cast<F>(::GetProcAddress(module_, MAKEINTRESOURCEA(n))); }

 private:
  HMODULE module_;
};

using wintest::WaitFor;

int CountWindows(const wchar_t* caption) {
  struct Ctx {
    const wchar_t* caption;
    int n;
  } ctx{caption, 0};
  ::EnumWindows(
      [](HWND hwnd, LPARAM p) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(p);
        wchar_t text[64] = {};
        ::InternalGetWindowText(hwnd, text, 64);  // sends the window's thread nothing to answer
        if (std::wstring(text) == c->caption) ++c->n;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.n;
}

// Answers the box of a failed view ("page box create fialed") if the browser is missing.
void AnswerViewBox() {
  HWND box = nullptr;
  ::EnumWindows(
      [](HWND hwnd, LPARAM p) -> BOOL {
        wchar_t cls[16] = {};
        ::GetClassNameW(hwnd, cls, 16);
        if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd)) {
          wchar_t text[64] = {};
          ::InternalGetWindowText(hwnd, text, 64);
          if (std::wstring(text) != kCaption) *reinterpret_cast<HWND*>(p) = hwnd;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (box) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The dictionary's window once its initialisation is over and it takes input: the box of a
// failed view comes during the initialisation, and is answered on the way.
HWND OpenWindow() {
  HWND open = nullptr;
  WaitFor([&] {
    AnswerViewBox();
    open = ::FindWindowW(nullptr, kCaption);
    return open && ::IsWindowVisible(open) && ::IsWindowEnabled(open);
  });
  return open;
}

TEST(Exports, ByNameAndByOrdinal) {
  Library lib;
  ASSERT_TRUE(lib.get());
  EXPECT_EQ(lib.ByName<StartFn>("TbStartThesaurus"), lib.ByOrdinal<StartFn>(1));
  EXPECT_EQ(lib.ByName<DeleteFn>("TbWinDeleteFile"), lib.ByOrdinal<DeleteFn>(2));
  ASSERT_TRUE(lib.ByName<StartFn>("TbStartThesaurus"));
}

TEST(Exports, DeleteFileWithGbkPathsAndNull) {
  Library lib;
  auto remove = lib.ByOrdinal<DeleteFn>(2);
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove(nullptr), 0);
  wintest::ScratchFolder folder;
  const std::wstring path = folder.Make(L"汉字 目录\\词典.txt");
  wintest::WriteFile(path, "x");
  EXPECT_NE(remove(wintest::ToAnsi(path).c_str()), 0);
  EXPECT_FALSE(wintest::Exists(path));
  EXPECT_EQ(remove(wintest::ToAnsi(path).c_str()), 0) << "already gone";
}

TEST(Exports, ASecondCallBringsTheOpenWindowForward) {
  Library lib;
  auto start = lib.ByName<StartFn>("TbStartThesaurus");
  ASSERT_TRUE(start);
  std::string base = lexitest::Fixture("tree");
  for (char& c : base) {
    if (c == '\\') c = '/';  // the export turns them back
  }
  std::atomic<int> first{-1};
  std::thread opener([&] { first = start(base.c_str(), "bravik"); });
  ASSERT_TRUE(OpenWindow());
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(start(base.c_str(), "other"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "returns at once";
  EXPECT_EQ(CountWindows(kCaption), 1);
  EXPECT_EQ(::GetForegroundWindow(), ::FindWindowW(nullptr, kCaption));
  EXPECT_EQ(first.load(), -1) << "the first call is still running its dialog";
  // From another process too: it finds the window by its caption and only brings it forward.
  ::SetForegroundWindow(::GetDesktopWindow());
  const auto other = wintest::Run(wintest::BuiltProgram(L"lexidict_run.exe"), L"\"C:\\nowhere\" other", 10000);
  EXPECT_TRUE(other.finished);
  EXPECT_EQ(other.exitCode, 0u) << "it returned 1";
  EXPECT_EQ(CountWindows(kCaption), 1);
  EXPECT_EQ(::GetForegroundWindow(), ::FindWindowW(nullptr, kCaption));
  ::PostMessageW(::FindWindowW(nullptr, kCaption), WM_CLOSE, 0, 0);
  opener.join();
  EXPECT_EQ(first.load(), 1);
  EXPECT_EQ(CountWindows(kCaption), 0);
}

TEST(Exports, CallersAtTheSameMomentOpenOneWindow) {
  Library lib;
  auto start = lib.ByName<StartFn>("TbStartThesaurus");
  ASSERT_TRUE(start);
  const std::string base = lexitest::Fixture("tree");
  constexpr int kCallers = 4;
  std::atomic<bool> go{false};
  std::atomic<int> returned{0};
  std::atomic<int> results[kCallers] = {};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      results[i] = start(base.c_str(), "bravik");
      ++returned;
    });
  }
  go = true;
  // One of them runs the dialog; each other one finds its window, brings it forward and
  // returns at once.
  WaitFor([&] { return returned.load() == kCallers - 1; });
  EXPECT_EQ(returned.load(), kCallers - 1);
  EXPECT_EQ(CountWindows(kCaption), 1);
  EXPECT_EQ(::GetForegroundWindow(), ::FindWindowW(nullptr, kCaption));
  // Every window that came up is closed, however many there are, so that every caller ends.
  while (returned.load() < kCallers) {
    AnswerViewBox();
    if (HWND open = ::FindWindowW(nullptr, kCaption)) ::PostMessageW(open, WM_CLOSE, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (std::thread& t : callers) t.join();
  for (const auto& r : results) EXPECT_EQ(r.load(), 1);
  EXPECT_EQ(CountWindows(kCaption), 0);
}

TEST(Exports, NullBaseOpensNothingAndNullWordCountsAsEmpty) {
  Library lib;
  auto start = lib.ByOrdinal<StartFn>(1);
  ASSERT_TRUE(start);
  for (const char* word : {"bravik", static_cast<const char*>(nullptr)}) {
    std::atomic<int> result{-1};
    std::thread caller([&] { result = start(nullptr, word); });
    const bool returned = WaitFor([&] { return result.load() != -1; });
    EXPECT_TRUE(returned) << "no dialog is run";
    EXPECT_EQ(CountWindows(kCaption), 0);
    if (!returned) {
      AnswerViewBox();
      ::PostMessageW(::FindWindowW(nullptr, kCaption), WM_CLOSE, 0, 0);
    }
    caller.join();
    EXPECT_EQ(result.load(), 1);
  }

  std::atomic<int> result{-1};
  const std::string base = lexitest::Fixture("tree");
  std::thread opener([&] { result = start(base.c_str(), nullptr); });
  const HWND open = OpenWindow();
  ASSERT_TRUE(open);
  HWND combo = ::GetDlgItem(open, 1002);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 0) << "nothing was looked up";
  EXPECT_EQ(::GetWindowTextLengthW(combo), 0);
  ::PostMessageW(::FindWindowW(nullptr, kCaption), WM_CLOSE, 0, 0);
  opener.join();
  EXPECT_EQ(result.load(), 1);
}

}  // namespace
