// The DLL's two entry points.

#include "dictionary_dlg.h"
#include "exports.h"

namespace {
// The window's caption, looked up in UTF-16 so that callers in any code page find it.
const wchar_t kCaption[] = L"\x82F1\x6C49\x53CC\x5411\x5C0F\x8F9E\x5178";
// Taken around looking for an open window and opening one, by every caller in this logon
// session (the windows that FindWindow sees), so that two at the same moment cannot both find
// none and both open one.
const wchar_t kWindowLock[] = L"Local\\lexidict.DictionaryWindow";
// How long a caller waits for another's window to come up. A first caller that hangs before
// its window exists must not keep every later one waiting for ever: they then go on as if
// there were no lock.
const DWORD kWindowLockWaitMs = 10000;

class WindowLock {
 public:
  WindowLock() : m_hMutex(::CreateMutexW(nullptr, FALSE, kWindowLock)) {
    // An abandoned lock (its holder ended without letting go) is ours now all the same.
    const DWORD got = m_hMutex ? ::WaitForSingleObject(m_hMutex, kWindowLockWaitMs) : WAIT_FAILED;
    m_bHeld = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  ~WindowLock() {
    Release();
    if (m_hMutex) ::CloseHandle(m_hMutex);
  }
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

  // Once the window exists (or will not), a later caller may look for it.
  void Release() {
    if (m_bHeld) ::ReleaseMutex(m_hMutex);
    m_bHeld = false;
  }

 private:
  HANDLE m_hMutex;
  bool m_bHeld = false;
};

// The dialog that lets the lock go as soon as its window exists: it is found by its caption
// from then on, while the rest of its start (the view, the dictionaries, a first look-up or
// a box about a missing view) may take a while.
class CLockedDictionaryDlg : public CDictionaryDlg {
 public:
  CLockedDictionaryDlg(const CString& baseFolder, WindowLock& lock) : CDictionaryDlg(baseFolder, nullptr), m_lock(lock) {}

 protected:
  BOOL OnInitDialog() override {
    m_lock.Release();
    return CDictionaryDlg::OnInitDialog();
  }

 private:
  WindowLock& m_lock;
};
}  // namespace

extern "C" int TbStartThesaurus(const char* baseFolder, const char* word) {
  WindowLock lock;
  if (HWND open = ::FindWindowW(nullptr, kCaption)) {
    lock.Release();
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
    CLockedDictionaryDlg dialog(folder, lock);
    dialog.SetWord(word);
    dialog.DoModal();
  } catch (CException* e) {
    lock.Release();
    AfxReportException(e);
  } catch (...) {
    lock.Release();
    AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONERROR);
  }
  lock.Release();
  if (SUCCEEDED(ole)) ::OleUninitialize();
  return 1;
}

extern "C" int TbWinDeleteFile(const char* path) {
  if (!path) return 0;
  return ::DeleteFileA(path) ? 1 : 0;
}
