// TBSetup as a real program, started from a folder whose path has a space and hanzi (one of
// them with a backslash as its second byte), beside a stub setup program that writes down how
// it was started. The test presses keys through the system's input queue, as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen.h"
#include "wintest.h"

namespace {

const wchar_t kFolderName[] = L"安装 誠";
const wchar_t kInstallCaption[] = L"安装(&S)";

std::wstring FromUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(n, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

std::vector<std::wstring> Lines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(FromUtf8(bytes.substr(start, end - start)));
  return lines;
}

struct Found {
  DWORD pid;
  const wchar_t* childText;  // a control the window must hold
  HWND exclude;
  HWND hwnd;
};

BOOL CALLBACK HasText(HWND child, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  wchar_t text[256] = {};
  ::GetWindowTextW(child, text, 256);
  if (::lstrcmpW(text, found->childText) != 0) return TRUE;
  found->hwnd = child;
  return FALSE;
}

BOOL CALLBACK VisitTop(HWND top, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(top, &pid);
  if (pid != found->pid || top == found->exclude || !::IsWindowVisible(top)) return TRUE;
  Found inner{pid, found->childText, nullptr, nullptr};
  ::EnumChildWindows(top, HasText, reinterpret_cast<LPARAM>(&inner));
  if (!inner.hwnd) return TRUE;
  found->hwnd = top;
  return FALSE;
}

// A visible window of process `pid` holding a control with `text`.
HWND WindowWith(DWORD pid, const wchar_t* text, HWND exclude = nullptr, DWORD ms = 15000) {
  Found found{pid, text, exclude, nullptr};
  wintest::WaitFor(
      [&] {
        found.hwnd = nullptr;
        ::EnumWindows(VisitTop, reinterpret_cast<LPARAM>(&found));
        return found.hwnd != nullptr;
      },
      ms);
  return found.hwnd;
}

// A key pressed for `window`: brought to the front first, since the system's input goes to
// whichever window is there (other tests' windows come and go on the same display).
void Press(HWND window, WORD vk) {
  wintest::WaitFor(
      [&] {
        if (::GetForegroundWindow() == window) return true;
        ::SetForegroundWindow(window);
        return false;
      });
  wintest::Key(vk);
  ::Sleep(150);
}

// The launcher in its folder, the stub as Tollaby\setup.exe, and the picture beside them.
class LauncherFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratch_.Make(std::wstring(kFolderName) + L"\\");
    ASSERT_TRUE(::CopyFileW(wintest::BuiltProgram(L"TBSetup.exe").c_str(), Path(L"TBSetup.exe").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(wintest::BuiltProgram(L"setupstub.exe").c_str(), scratch_.Make(std::wstring(kFolderName) + L"\\Tollaby\\setup.exe").c_str(), FALSE));
    const std::string picture = TBSETUP_PICTURES "/tollintro.bmp";
    std::wstring from = L"Z:" + std::wstring(picture.begin(), picture.end());
    for (wchar_t& c : from) c = c == L'/' ? L'\\' : c;
    ASSERT_TRUE(::CopyFileW(from.c_str(), Path(L"tollintro.bmp").c_str(), FALSE));
    elsewhere_ = scratch_.Make(L"elsewhere\\");
  }
  void TearDown() override {
    wintest::WriteFile(Path(L"Tollaby\\finish"), "");
    for (HANDLE h : {launcher_, stub_}) {
      if (!h) continue;
      if (::WaitForSingleObject(h, 5000) != WAIT_OBJECT_0) ::TerminateProcess(h, 1);
      ::CloseHandle(h);
    }
  }
  std::wstring Path(const std::wstring& relative) const { return folder_ + relative; }

  // Starts the launcher with another folder as its current one, and waits for its window.
  HWND Start() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring program = Path(L"TBSetup.exe"), commandLine = L"\"" + program + L"\"";
    EXPECT_TRUE(::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 elsewhere_.c_str(), &startup, &process));
    if (!process.hProcess) return nullptr;
    ::CloseHandle(process.hThread);
    launcher_ = process.hProcess;
    pid_ = process.dwProcessId;
    dialog_ = WindowWith(pid_, kInstallCaption);
    // Above the windows of other tests on the same display, for the screenshots.
    if (dialog_) ::SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return dialog_;
  }
  bool LauncherEnds(DWORD ms = 10000) { return ::WaitForSingleObject(launcher_, ms) == WAIT_OBJECT_0; }
  std::wstring Record() const { return Path(L"Tollaby\\started.txt"); }

  wintest::ScratchFolder scratch_;
  std::wstring folder_, elsewhere_;
  HANDLE launcher_ = nullptr, stub_ = nullptr;
  DWORD pid_ = 0;
  HWND dialog_ = nullptr;
};

TEST_F(LauncherFolder, EnterRightAfterStartRunsTheSetupProgramAndTheLauncherEnds) {
  ASSERT_TRUE(Start());
  Press(dialog_, VK_RETURN);
  std::vector<std::wstring> lines;
  ASSERT_TRUE(wintest::WaitFor([&] { return (lines = Lines(wintest::ReadFile(Record()))).size() == 3; }, 15000))
      << "the setup program never ran";
  stub_ = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, std::stoul(lines[0]));
  ASSERT_NE(stub_, nullptr);
  // No arguments: an empty command line, or the one Wine makes of the program's own path.
  const std::wstring program = Path(L"Tollaby\\setup.exe");
  EXPECT_TRUE(lines[1].empty() || lines[1] == L"\"" + program + L"\"" || lines[1] == program) << lines[1].size();
  std::wstring current = lines[2];
  if (!current.empty() && current.back() != L'\\') current += L'\\';
  EXPECT_EQ(current, elsewhere_) << "the launcher's own current folder";

  EXPECT_TRUE(LauncherEnds()) << "the launcher waits for nothing";
  DWORD code = 1;
  ::GetExitCodeProcess(launcher_, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(::WaitForSingleObject(stub_, 0), DWORD(WAIT_TIMEOUT)) << "while the setup program still runs";
}

TEST_F(LauncherFolder, TabThenEnterPressesExitAndStartsNothing) {
  ASSERT_TRUE(Start());
  Press(dialog_, VK_TAB);
  Press(dialog_, VK_RETURN);
  EXPECT_TRUE(LauncherEnds());
  ::Sleep(300);
  EXPECT_FALSE(wintest::Exists(Record()));
}

TEST_F(LauncherFolder, EscapeCloses) {
  ASSERT_TRUE(Start());
  Press(dialog_, VK_ESCAPE);
  EXPECT_TRUE(LauncherEnds());
  EXPECT_FALSE(wintest::Exists(Record()));
}

TEST_F(LauncherFolder, AMissingSetupProgramIsToldAndTheWindowStays) {
  ASSERT_TRUE(::DeleteFileW(Path(L"Tollaby\\setup.exe").c_str()));
  HWND dialog = Start();
  ASSERT_TRUE(dialog);
  Press(dialog, VK_RETURN);
  HWND box = WindowWith(pid_, L"打开安装文件失败！", dialog);
  ASSERT_TRUE(box) << "no box";
  EXPECT_EQ(::GetWindow(box, GW_OWNER), dialog) << "modal to the launcher";
  EXPECT_FALSE(LauncherEnds(300));
  Press(box, VK_RETURN);
  EXPECT_TRUE(wintest::WaitFor([&] { return !::IsWindow(box); }));
  EXPECT_TRUE(::IsWindowVisible(dialog)) << "the user may try again or leave";
  Press(dialog, VK_ESCAPE);
  EXPECT_TRUE(LauncherEnds());
}

TEST_F(LauncherFolder, ABrokenPictureLeavesAPlainWindowThatWorks) {
  wintest::WriteFile(Path(L"tollintro.bmp"), "BM this is not a picture");
  HWND dialog = Start();
  ASSERT_TRUE(dialog);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const wintest::Picture shot = wintest::CaptureWindowWhen(
      dialog, [&](const wintest::Picture& p) { return p.At(2, 2) == face && p.At(p.width - 3, p.height - 3) == face; });
  EXPECT_EQ(shot.At(2, 2), face);
  EXPECT_EQ(shot.At(shot.width - 3, shot.height - 3), face);
  Press(dialog, VK_TAB);
  Press(dialog, VK_RETURN);
  EXPECT_TRUE(LauncherEnds());
}

TEST_F(LauncherFolder, TheScreenShowsThePictureWithTheChineseCaptions) {
  HWND dialog = Start();
  ASSERT_TRUE(dialog);
  // The captions: dark glyph pixels on the picture's light panel, inside each button.
  RECT window;
  ::GetWindowRect(dialog, &window);
  std::vector<RECT> buttons;
  for (int id : {1000, 1001}) {
    RECT r;
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::OffsetRect(&r, -window.left, -window.top);
    buttons.push_back(r);
  }
  const COLORREF blue = RGB(20, 60, 140), text = ::GetSysColor(COLOR_BTNTEXT);
  const wintest::Picture shot = wintest::CaptureWindowWhen(dialog, [&](const wintest::Picture& p) {
    return p.At(0, 0) == blue && p.At(p.width - 1, 0) == blue && p.Count(buttons[0], text) > 30 && p.Count(buttons[1], text) > 30;
  });
  const std::string where = TBSETUP_SCREENSHOTS "/tbsetup.png";
  std::wstring png = L"Z:" + std::wstring(where.begin(), where.end());
  for (wchar_t& c : png) c = c == L'/' ? L'\\' : c;
  EXPECT_TRUE(shot.SavePng(png));
  // The picture's corners, stretched over the whole window.
  EXPECT_EQ(shot.At(0, 0), blue);
  EXPECT_EQ(shot.At(shot.width - 1, 0), blue);
  for (const RECT& r : buttons) EXPECT_GT(shot.Count(r, text), 30) << r.left;
  Press(dialog, VK_ESCAPE);
  EXPECT_TRUE(LauncherEnds());
}

}  // namespace
