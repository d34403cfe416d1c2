// The DLL's two entry points.

#include "dictionary_dlg.h"
#include "exports.h"

namespace {
// The window's caption, looked up in UTF-16 so that callers in any code page find it.
const wchar_t kCaption[] = L"\x82F1\x6C49\x53CC\x5411\x5C0F\x8F9E\x5178";
}  // namespace

extern "C" int TbStartThesaurus(const char* baseFolder, const char* word) {
  if (HWND open = ::FindWindowW(nullptr, kCaption)) {
    // Another process's window can only be brought forward, not made active from here.
    ::SetForegroundWindow(open);
    ::ShowWindow(open, SW_SHOW);
    ::UpdateWindow(open);
    return 1;
  }
  // Without a base folder there is nothing to open: no dictionaries and no pages, and an empty
  // one would send the dialog to the root of the current drive.
  if (!baseFolder) return 1;
  CString folder(baseFolder);
  folder.Replace('/', '\\');
  // The result view needs OLE on this thread. A thread already in the multithreaded apartment
  // keeps it: the view then fails as it would without a browser.
  const HRESULT ole = ::OleInitialize(nullptr);
  try {
    CDictionaryDlg dialog(folder, nullptr);
    dialog.SetWord(word);
    dialog.DoModal();
  } catch (CException* e) {
    AfxReportException(e);
  } catch (...) {
    AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONERROR);
  }
  if (SUCCEEDED(ole)) ::OleUninitialize();
  return 1;
}

extern "C" int TbWinDeleteFile(const char* path) {
  if (!path) return 0;
  return ::DeleteFileA(path) ? 1 : 0;
}
