// Presses keys in another program's window through the system's input queue, as a user at the
// keyboard would: for the demonstrations, where no test drives the program.
//
//   presskey TEXT [KEY...]
//
// It waits (up to 15 seconds) for a visible top-level window with a control whose text is
// TEXT, brings that window to the front, and presses each KEY (RETURN, TAB, ESCAPE, SPACE) in
// turn; without keys it only waits for the window. Exit code 0 when the window came (and the keys
// went), 1 when it did not, 2 for a wrong command line.
#include <windows.h>

#include <string>

namespace {

struct Search {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK HasControl(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t text[256] = {};
  GetWindowTextW(child, text, 256);
  if (lstrcmpW(text, search->text) != 0) return TRUE;
  search->found = child;
  return FALSE;
}

BOOL CALLBACK Visit(HWND top, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(top)) return TRUE;
  Search inner{search->text, nullptr};
  EnumChildWindows(top, HasControl, reinterpret_cast<LPARAM>(&inner));
  if (!inner.found) return TRUE;
  search->found = top;
  return FALSE;
}

WORD KeyOf(const std::wstring& name) {
  if (name == L"RETURN") return VK_RETURN;
  if (name == L"TAB") return VK_TAB;
  if (name == L"ESCAPE") return VK_ESCAPE;
  if (name == L"SPACE") return VK_SPACE;
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  for (int i = 2; i < argc; ++i) {
    if (!KeyOf(argv[i])) return 2;
  }
  Search search{argv[1], nullptr};
  for (int waited = 0; waited < 15000 && !search.found; waited += 50) {
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(50);
  }
  if (!search.found) return 1;
  SetForegroundWindow(search.found);
  Sleep(200);
  for (int i = 2; i < argc; ++i) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = KeyOf(argv[i]);
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
    Sleep(100);
  }
  return 0;
}
