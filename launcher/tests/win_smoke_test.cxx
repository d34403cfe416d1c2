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

TEST(SuitehostOnWindows, StartsAndEndsOverTheNullOffice) {
  wintest::ScratchFolder scratch;
  // Make() makes the folders before the last backslash.
  scratch.Make(L"Program Files\\suite\\program\\resource\\");
  scratch.Make(L"Program Files\\suite\\user\\");
  scratch.Make(L"Program Files\\suite\\share\\registry\\");
  std::wstring program = scratch.path() + L"\\Program Files\\suite\\program";
  std::wstring user = scratch.path() + L"\\Program Files\\suite\\user";
  std::wstring share = scratch.path() + L"\\Program Files\\suite\\share\\registry";
  ASSERT_TRUE(CopyFileW(wintest::BuiltProgram(L"suitehost.exe").c_str(), (program + L"\\suitehost.exe").c_str(), FALSE));
  for (const wchar_t* file : {L"dkt64501.res", L"dkt64586.res", L"iso64501.res", L"iso64586.res"}) {
    CopyFileW((wintest::ProgramFolder() + L"\\resource\\" + file).c_str(), (program + L"\\resource\\" + file).c_str(), FALSE);
  }
  std::wstring log = scratch.path() + L"\\office.log";
  wintest::WriteFile(program + L"\\suitehost.ini",
                     "[Bootstrap]\r\nProductKey=Suite 1.1\r\nUserInstallation=$ORIGIN/../user\r\n"
                     "UNO_COMPONENTS=" + FileUrl(wintest::BuiltProgram(L"nulloffice.uno.dll")) + "\r\n"
                     "NULLOFFICE_LOG=" + FileUrl(log) + "\r\nNULLOFFICE_REFUSE_LOAD=*\r\n");
  wintest::WriteFile(share + L"\\office.ini", "[org.zudidedire.Setup/Office/Modules]\r\nWriter=true\r\n");

  // The document's name has a space and a quote-free Chinese part: one argument, whole.
  wintest::RunResult run = wintest::Run(program + L"\\suitehost.exe", L"-nologo \"my 信.odt\"", 60000);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  std::string trace = Read(log);
  EXPECT_NE(trace.find("create dez.ada.vivu.office.OfficeWrapper"), std::string::npos) << trace;
  EXPECT_NE(trace.find("/my%20%E4%BF%A1.odt _default"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Desktop loadComponentFromURL private:factory/swriter"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Desktop terminate -> true"), std::string::npos) << trace;
  EXPECT_FALSE(wintest::Exists(user + L"\\.lock"));  // made at start, removed at the end
}

}  // namespace
