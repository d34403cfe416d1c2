// chmtopic.dll through its export, with the tests' recording help control registered in the
// prefix in place of the real one, so each case sees exactly what HTML Help was asked for.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "map_bytes.h"
#include "window_watch.h"
#include "wintest.h"

using namespace maptest;

namespace {

using StartHelpByIDProc = int(__cdecl*)(const char* helpDir, DWORD helpId);

constexpr wchar_t kControlKey[] = L"Software\\Classes\\CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

// Registers `server` as the help control's in-process server for the life of the object, and
// puts back what was registered before.
class ControlRegistration {
 public:
  ControlRegistration(const std::wstring& server, DWORD type = REG_SZ) {
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kControlKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
    DWORD size = sizeof old_;
    hadOld_ = RegQueryValueExW(key_, nullptr, nullptr, &oldType_, reinterpret_cast<BYTE*>(old_), &size) == ERROR_SUCCESS;
    oldSize_ = size;
    RegSetValueExW(key_, nullptr, 0, type, reinterpret_cast<const BYTE*>(server.c_str()),
                   static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
  }
  ~ControlRegistration() {
    if (hadOld_) RegSetValueExW(key_, nullptr, 0, oldType_, reinterpret_cast<const BYTE*>(old_), oldSize_);
    else RegDeleteValueW(key_, nullptr);
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  bool hadOld_ = false;
  DWORD oldType_ = 0, oldSize_ = 0;
  wchar_t old_[1024] = {};
};

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

DWORD FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0xFFFFFFFF;
  return data.nFileSizeLow;
}

class ChmTopic : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(wintest::BuiltProgram(L"chmtopic.dll").c_str());
    ASSERT_NE(module_, nullptr);
    start_ = reinterpret_cast<StartHelpByIDProc>(reinterpret_cast<void*>(GetProcAddress(module_, MAKEINTRESOURCEA(1))));
    ASSERT_NE(start_, nullptr);
    record_ = scratch_.path() + L"\\hh-calls.txt";
    SetEnvironmentVariableW(L"CHMTOPIC_HH_RECORD", record_.c_str());
    // A help folder with a space and Chinese characters, as installations have.
    helpDir_ = scratch_.Make(L"\u5e2e\u52a9 files");
    CreateDirectoryW(helpDir_.c_str(), nullptr);
    helpDirAnsi_ = wintest::ToAnsi(helpDir_);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"CHMTOPIC_HH_RECORD", nullptr);
    if (module_) FreeLibrary(module_);
  }

  void WriteMap(const std::string& bytes) { wintest::WriteFile(helpDir_ + L"\\tbHelpId.map", bytes); }
  std::wstring MapPath() const { return helpDir_ + L"\\tbHelpId.map"; }
  // The calls the recording control saw, one line each, and forgets them.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(record_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    DeleteFileW(record_.c_str());
    return lines;
  }
  std::string Expected(const std::string& page) const {
    return "desktop\t" + helpDirAnsi_ + "\\tollaby.chm::" + page + "\t0\t0";
  }

  wintest::ScratchFolder scratch_;
  HMODULE module_ = nullptr;
  StartHelpByIDProc start_ = nullptr;
  std::wstring record_, helpDir_;
  std::string helpDirAnsi_;
};

TEST_F(ChmTopic, ExportedByNameAndOrdinal) {
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module_, "StartHelpByID")), reinterpret_cast<void*>(start_));
}

TEST_F(ChmTopic, OpensThePageOfEachId) {
  ControlRegistration recorder(wintest::BuiltProgram(L"hhrecord.dll"));
  WriteMap(Count(4) + Str("0") + Str("/zero.htm") + Str("4294967295") + Str("/max.htm") + Str("42") +
           Str("topics/start.htm") + Str("43") + Utf16(u"/\u4e2d\u6587.htm"));
  struct Case {
    DWORD id;
    std::string page;
  };
  const Case cases[] = {
      {0, "/zero.htm"},
      {4294967295u, "/max.htm"},
      {42, "topics/start.htm"},              // passed on without its slash
      {43, "/\xD6\xD0\xCE\xC4.htm"},         // UTF-16 in the map, GBK to HTML Help
      {7, "/synopsis/1.htm"},                // not in the map
  };
  chmtest::BoxAnswerer boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), c.id), 0);
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Expected(c.page));
  }
  EXPECT_TRUE(boxes.Stop().empty());
}

TEST_F(ChmTopic, MissingMapIsCreatedWithABoxOnce) {
  ControlRegistration recorder(wintest::BuiltProgram(L"hhrecord.dll"));
  {
    chmtest::BoxAnswerer boxes(L"missing-map-box");
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), 42), 0);
    const auto& seen = boxes.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "No such file [" + helpDirAnsi_ + "\\tbHelpId.map]!\n System will create it!");
  }
  EXPECT_EQ(FileSize(MapPath()), 0u);
  auto calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Expected("/synopsis/1.htm"));

  // The empty file now exists: no box, the start page again.
  chmtest::BoxAnswerer boxes;
  EXPECT_EQ(start_(helpDirAnsi_.c_str(), 42), 0);
  EXPECT_TRUE(boxes.Stop().empty());
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Expected("/synopsis/1.htm"));
}

TEST_F(ChmTopic, DamagedMapGivesTheStartPageSilently) {
  ControlRegistration recorder(wintest::BuiltProgram(L"hhrecord.dll"));
  chmtest::BoxAnswerer boxes;
  const std::string cases[] = {Count(2) + Str("1") + Str("/a.htm"), LongCount(0xFFFFFFFFu), "\x01",
                               Count(1) + Str("1") + Str("/a.htm::/b.htm")};
  for (const std::string& bytes : cases) {
    WriteMap(bytes);
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), 1), 0);
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Expected("/synopsis/1.htm"));
  }
  EXPECT_TRUE(boxes.Stop().empty());
}

TEST_F(ChmTopic, RefusedFoldersOpenNothingAndCreateNothing) {
  ControlRegistration recorder(wintest::BuiltProgram(L"hhrecord.dll"));
  chmtest::BoxAnswerer boxes;
  const std::string hostile[] = {"", helpDirAnsi_ + "\\x.chm::/evil.htm>", helpDirAnsi_ + "\" /x", helpDirAnsi_ + "\r\n"};
  EXPECT_EQ(start_(nullptr, 1), 0);
  for (const std::string& dir : hostile) EXPECT_EQ(start_(dir.c_str(), 1), 0);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(wintest::Exists(MapPath()));
  EXPECT_TRUE(boxes.Stop().empty());
}

TEST_F(ChmTopic, ControlComesFromItsRegisteredPathOnly) {
  WriteMap(Count(1) + Str("1") + Str("/a.htm"));
  chmtest::BoxAnswerer boxes;
  {
    // An environment reference in the registration is expanded.
    SetEnvironmentVariableW(L"CHMTOPIC_TEST_BIN", wintest::ProgramFolder().c_str());
    ControlRegistration expanded(L"%CHMTOPIC_TEST_BIN%\\hhrecord.dll", REG_EXPAND_SZ);
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), 1), 0);
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Expected("/a.htm"));
  }
  {
    // A bare name would be found beside the calling program, where the recorder lies; it must
    // not be: the system's own control is used instead.
    ControlRegistration bare(L"hhrecord.dll");
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), 1), 0);
    EXPECT_TRUE(TakeCalls().empty());
  }
  {
    // A registered file that is not there: the system's control as well.
    ControlRegistration missing(scratch_.path() + L"\\gone\\hhctrl.ocx");
    EXPECT_EQ(start_(helpDirAnsi_.c_str(), 1), 0);
    EXPECT_TRUE(TakeCalls().empty());
  }
  EXPECT_TRUE(boxes.Stop().empty());
}

}  // namespace
