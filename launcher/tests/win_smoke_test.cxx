// suitehost.exe under Windows: the program from a folder with a space in its name, its
// command line read by the system's rules, a whole start and end over the null office.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "wintest.h"

namespace {

std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// "file:///C:/a%20b/c" for "C:\a b\c".
std::string FileUrl(const std::wstring& path) {
  std::string url = "file:///";
  for (char c : Utf8(path)) {
    if (c == '\\') {
      url += '/';
    } else if (c == ' ') {
      url += "%20";
    } else {
      url += c;
    }
  }
  return url;
}

std::string Read(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// <scratch>\Program Files\suite\program\suitehost.exe with its texts, its bootstrap file
// (`extra` lines added) and a user installation; the null office writes to office.log.
struct StagedSuite {
  explicit StagedSuite(const std::string& extra = std::string()) {
    // Make() makes the folders before the last backslash.
    scratch.Make(L"Program Files\\suite\\program\\resource\\");
    scratch.Make(L"Program Files\\suite\\user\\");
    scratch.Make(L"Program Files\\suite\\share\\registry\\");
    program = scratch.path() + L"\\Program Files\\suite\\program";
    user = scratch.path() + L"\\Program Files\\suite\\user";
    std::wstring share = scratch.path() + L"\\Program Files\\suite\\share\\registry";
    CopyFileW(wintest::BuiltProgram(L"suitehost.exe").c_str(), (program + L"\\suitehost.exe").c_str(), FALSE);
    for (const wchar_t* file : {L"dkt64501.res", L"dkt64586.res", L"iso64501.res", L"iso64586.res"}) {
      CopyFileW((wintest::ProgramFolder() + L"\\resource\\" + file).c_str(), (program + L"\\resource\\" + file).c_str(), FALSE);
    }
    log = scratch.path() + L"\\office.log";
    wintest::WriteFile(program + L"\\suitehost.ini",
                       "[Bootstrap]\r\nProductKey=Suite 1.1\r\nUserInstallation=$ORIGIN/../user\r\n"
                       "UNO_COMPONENTS=" + FileUrl(wintest::BuiltProgram(L"nulloffice.uno.dll")) + "\r\n"
                       "NULLOFFICE_LOG=" + FileUrl(log) + "\r\n" + extra);
    wintest::WriteFile(share + L"\\office.ini", "[org.zudidedire.Setup/Office/Modules]\r\nWriter=true\r\n");
  }
  std::wstring Suitehost() const { return program + L"\\suitehost.exe"; }
  std::string Log() const { return Read(log); }
  bool WaitForLog(const std::string& line, DWORD ms) const {
    for (DWORD waited = 0; waited < ms; waited += 50) {
      if (Log().find(line) != std::string::npos) return true;
      Sleep(50);
    }
    return false;
  }

  wintest::ScratchFolder scratch;
  std::wstring program, user, log;
};

TEST(SuitehostOnWindows, StartsAndEndsOverTheNullOffice) {
  StagedSuite suite("NULLOFFICE_REFUSE_LOAD=*\r\n");
  // The document's name has a space and a quote-free Chinese part: one argument, whole.
  wintest::RunResult run = wintest::Run(suite.Suitehost(), L"-nologo \"my 信.sxw\"", 60000);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  std::string trace = suite.Log();
  EXPECT_NE(trace.find("create dez.ada.vivu.office.OfficeWrapper"), std::string::npos) << trace;
  EXPECT_NE(trace.find("/my%20%E4%BF%A1.sxw _default"), std::string::npos) << trace;
  // The refused document ends the office: no default document instead.
  EXPECT_EQ(trace.find("private:factory/swriter"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Desktop terminate -> true"), std::string::npos) << trace;
  EXPECT_FALSE(wintest::Exists(suite.user + L"\\.lock"));  // made at start, removed at the end
}

TEST(SuitehostOnWindows, ASecondStartHandsItsCommandLineOver) {
  StagedSuite suite;
  HANDLE first = wintest::Start(suite.Suitehost(), L"-nologo -nodefault");
  ASSERT_TRUE(first);
  ASSERT_TRUE(suite.WaitForLog("create dez.ada.vivu.comp.ole.EmbedServer", 60000)) << suite.Log();

  // From a folder of its own, a document with a Chinese name for a printer with one: the
  // printer's name crosses the pipe in code page 936.
  std::wstring docs = suite.scratch.path() + L"\\文档";
  CreateDirectoryW(docs.c_str(), nullptr);
  wintest::WriteFile(docs + L"\\信.sxw", "x");
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(docs.c_str());
  wintest::RunResult second = wintest::Run(suite.Suitehost(), L"-pt 打印机 信.sxw", 60000);
  SetCurrentDirectoryW(previous);
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0u);

  // Printing left no window: the first office ends by itself.
  EXPECT_EQ(WaitForSingleObject(first, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(first, &code);
  CloseHandle(first);
  EXPECT_EQ(code, 0u);
  std::string trace = suite.Log();
  EXPECT_NE(trace.find("setPrinter [Name=打印机]"), std::string::npos) << trace;
  EXPECT_NE(trace.find("/%E6%96%87%E6%A1%A3/%E4%BF%A1.sxw _blank"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Desktop terminate -> true"), std::string::npos) << trace;
}

}  // namespace
