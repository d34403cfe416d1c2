// One run against the system's real help control: a compiled help file made by chmcmd at
// build time opens in a help window of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include "map_bytes.h"
#include "window_watch.h"
#include "wintest.h"

using namespace maptest;

namespace {

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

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
  for (int i = 0; i < 100 && !help; ++i) {
    PumpFor(100);
    help = chmtest::FindOwnWindow(nullptr, L"Tollaby Help Smoke");
  }
  ASSERT_NE(help, nullptr) << "no help window within 10 s";
  PumpFor(500);
  chmtest::SaveScreenshot(help, L"help-window");
  PostMessageW(help, WM_CLOSE, 0, 0);
  PumpFor(300);
  EXPECT_TRUE(boxes.Stop().empty());
}

}  // namespace
