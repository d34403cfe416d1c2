// The control as a page's script meets it (the system's JScript through cscript), and with
// the office in a process of its own.
#include <gtest/gtest.h>

#include "comhost.h"
#include "docembed.h"
#include "fixture.h"
#include "wintest.h"

namespace {

std::wstring SystemProgram(const wchar_t* name) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  return std::wstring(system) + L"\\" + name;
}

TEST(Script, CreatedByProgIdAndCalledLateBound) {
  wintest::ScratchFolder scratch;
  const std::wstring script = scratch.Make(L"page.js");
  // Exit codes tell the steps apart: an uncaught script error ends cscript with another one.
  wintest::WriteFile(script,
                     "var c = new ActiveXObject(\"docembed.SOActiveX\");\r\n"
                     "c.load(\"file:///c:/a.sxw\");\r\n"
                     "var rgb = c.RGBColor(1, 2, 3);\r\n"
                     "c.PostSave(\"host\", 80, \"/save\", \"doc\", true);\r\n"
                     "c.modified = true;\r\n"
                     "var m = c.modified;\r\n"
                     "c.closeDoc();\r\n"
                     // Office-wide services need no frame; the page calls the service by name.
                     "var paths = c.createUnoService(\"dez.ada.vivu.util.PathSettings\", true);\r\n"
                     "var temp = paths.getPropertyValue(\"Temp\");\r\n"
                     "var none = c.createUnoService(\"dez.ada.vivu.NoSuchService\", true);\r\n"
                     "var unknownFails = false;\r\n"
                     "try { c.noSuchMethod(); } catch (e) { unknownFails = true; }\r\n"
                     "if (!unknownFails) WScript.Quit(8);\r\n"
                     "if (rgb != 197121) WScript.Quit(9);\r\n"
                     "if (temp.indexOf(\"file:///\") != 0) WScript.Quit(10);\r\n"
                     "if (none !== null) WScript.Quit(11);\r\n"
                     "WScript.Quit(7);\r\n");
  auto run = wintest::Run(SystemProgram(L"cscript.exe"), L"//nologo \"" + script + L"\"", 60000);
  ASSERT_TRUE(run.finished);
  // 8: an unknown name raised no error; 9: a wrong colour; 10, 11: a wrong service. A call
  // that raised an error would end the script with another code.
  EXPECT_EQ(run.exitCode, 7u) << "every call of the control returns S_OK to the script, with its values";
}

// The office as a local server: activation, the frame built across processes, the office's
// window inside the control's, and nothing left over in the office afterwards.
TEST(CrossProcess, ActivatesWithTheOfficeInAnotherProcess) {
  fixture::UseOffice(fixture::Office::kLocalServer);
  HANDLE server = nullptr;
  {
    auto office = fixture::OfficeManager();
    ASSERT_TRUE(office) << "the fake office's server did not start";
    fixture::ResetOffice();
    {
      comhost::Container host;
      ASSERT_EQ(host.Create(CLSID_SOActiveX), S_OK);
      ASSERT_EQ(host.Load({{L"DocUrl", L"file:///c:/remote.sxw"}}), S_OK);
      ASSERT_EQ(host.Activate(), S_OK);
      EXPECT_EQ(host.events(), std::vector<DISPID>{1});
      EXPECT_EQ(fixture::Lines(fixture::Dispatches()), L"file:///c:/remote.sxw [ReadOnly=VT_BOOL 0]\n");
      HWND officeWindow = fixture::OfficeWindow();
      ASSERT_TRUE(IsWindow(officeWindow));
      DWORD officeProcess = 0;
      GetWindowThreadProcessId(officeWindow, &officeProcess);
      EXPECT_NE(officeProcess, GetCurrentProcessId());
      server = OpenProcess(SYNCHRONIZE, FALSE, officeProcess);
      HWND container = FindWindowExA(host.controlWindow(), nullptr, "SOParentWindow", "OfficeContainer");
      EXPECT_EQ(GetParent(officeWindow), container);
      host.Close();
    }
    EXPECT_EQ(fixture::LiveObjects(), 0) << fixture::OfficeLog();
  }
  fixture::UseOffice(fixture::Office::kInProcess);
  // Once nobody holds anything of it the server ends. Until then COM would still hand out its
  // service manager, whatever the registry says, to the tests that follow.
  ASSERT_TRUE(server);
  EXPECT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0) << "the office's server keeps running";
  CloseHandle(server);
}

}  // namespace
