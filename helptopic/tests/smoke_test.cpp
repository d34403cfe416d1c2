// One run against the system's real help control: a compiled help file made by chmcmd at
// build time opens in a help window of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "map_bytes.h"
#include "window_watch.h"
#include "wintest.h"

using namespace maptest;

namespace {

// Hands out this thread's messages until `done` holds or `ms` have passed; its last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= ms) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
  return true;
}
void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

TEST(ChmTopicSmoke, RealHelpControlOpensTheHelpWindow) {
  wintest::ScratchFolder scratch;
  const std::wstring dir = scratch.Make(L"help");
  CreateDirectoryW(dir.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(wintest::BuiltProgram(L"chmtopic-smoke\\tollaby.chm").c_str(), (dir + L"\\tollaby.chm").c_str(), FALSE));
  wintest::WriteFile(dir + L"\\tbHelpId.map", Count(1) + Str("42") + Str("/topics/start.htm"));

  HMODULE module = LoadLibraryW(wintest::BuiltProgram(L"chmtopic.dll").c_str());
  ASSERT_NE(module, nullptr);
  auto start = reinterpret_cast<int(__cdecl*)(const char*, DWORD)>(
      reinterpret_cast<void*>(GetProcAddress(module, "StartHelpByID")));
  ASSERT_NE(start, nullptr);

  chmtest::BoxAnswerer boxes;
  EXPECT_EQ(start(wintest::ToAnsi(dir).c_str(), 42), 0);
  // The caller may unload the DLL at once; the help window runs on, on the control's code,
  // which must stay loaded.
  FreeLibrary(module);
  EXPECT_NE(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
  HWND help = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (help = chmtest::FindOwnWindow(nullptr, L"Tollaby Help Smoke")) != nullptr; }, 60000))
      << "no help window within 60 s";
  PumpFor(500);
  chmtest::SaveScreenshot(help, L"help-window");
  PostMessageW(help, WM_CLOSE, 0, 0);
  PumpUntil([&] { return !IsWindow(help); }, 10000);  // closing is the help control's business: not checked
  EXPECT_TRUE(boxes.Stop().empty());
}

}  // namespace
