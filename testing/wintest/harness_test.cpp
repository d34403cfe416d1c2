// The Wine test environment itself: what the Windows tests of every deliverable assume.
#include <windows.h>

#include <gtest/gtest.h>

#include "wintest.h"

TEST(WineHarness, AnsiCodePageIsGbk) {
  // The 8-bit interfaces assume GBK; only LC_ALL=zh_CN.UTF-8 gives it under Wine.
  EXPECT_EQ(GetACP(), 936u);
}

TEST(WineHarness, HiddenWindowsNeedAndHaveADisplay) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr) << "no display: run the tests under xvfb-run";
  DestroyWindow(window);
}

TEST(WineHarness, SongTiIsReplacedByACjkFont) {
  wchar_t value[128] = {};
  DWORD size = sizeof value;
  LONG status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", L"\u5b8b\u4f53",
                             RRF_RT_REG_SZ, nullptr, value, &size);
  ASSERT_EQ(status, ERROR_SUCCESS);
  EXPECT_STREQ(value, L"WenQuanYi Zen Hei Sharp");
}

TEST(WineHarness, GbkRoundTrip) {
  const std::wstring text = L"\u4e34\u65f6\u6587\u4ef6";  // 临时文件
  EXPECT_EQ(wintest::ToAnsi(text), "\xc1\xd9\xca\xb1\xce\xc4\xbc\xfe");
}
