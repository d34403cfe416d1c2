/*
 * Wraps GDI handles in objects that own them and keeps a running count of the live ones. Bitmap
 * and brush creation goes through CGdiObject::Attach, which drops the former handle and counts the
 * new one; DeleteObject and Detach count down. Device contexts come in two kinds:
 * CreateCompatibleDC makes an owned one that DeleteDC destroys, while CClientDC and CPaintDC
 * borrow one through AttachCounted and give it back in their destructors. Each handle must be
 * counted up once and down once, or g_live drifts.
 */
#include "mfc/gdi.h"

#include "mfc/modulestate.h"

#include <atomic>

namespace {
std::atomic<long> g_live{0};
}  // namespace

long AfxGdiLiveCount() { return g_live.load(); }
void AfxGdiCountCreated(bool created) {
  if (created) ++g_live;
}
void AfxGdiCountDeleted() { --g_live; }

HINSTANCE AfxGetResourceHandle() {
  // The module state names it once the module's entry point filled it in; else the module that
  // holds this code (the library is linked statically into each module).
  if (HINSTANCE set = AfxGetModuleState()->m_hCurrentResourceHandle) return set;
  HMODULE module = nullptr;
  // Finds the module by an address inside it. The reference count stays unchanged, so no
  // FreeLibrary is owed for the result.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&AfxGetResourceHandle), &module);
  return module;
}

BOOL CString::LoadString(UINT id) {
  // Resources hold UTF-16; the class library's strings are in the ANSI code page.
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource itself in text and
  // returns its length. That text is read-only and need not end in a zero, so units goes along to
  // both conversions.
  const int units = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (units <= 0 || !text) {
    Empty();
    return FALSE;
  }
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
  char* buffer = GetBuffer(bytes);
  WideCharToMultiByte(CP_ACP, 0, text, units, buffer, bytes, nullptr, nullptr);
  ReleaseBuffer(bytes);
  return TRUE;
}

// Null is refused before the old handle is deleted, so a failed load or create leaves the former
// object in place.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  ++g_live;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (object) --g_live;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const BOOL ok = ::DeleteObject(m_hObject);
  m_hObject = nullptr;
  --g_live;
  return ok;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

BOOL CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
}

int CBitmap::GetBitmap(BITMAP* info) const {
  return m_hObject ? ::GetObjectW(m_hObject, sizeof(BITMAP), info) : 0;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(HDC dc) {
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(dc);
  if (!m_hDC) return FALSE;
  m_owned = true;
  ++g_live;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  // A borrowed context stays counted here; the destructor that gives it back counts it down.
  if (dc && m_owned) --g_live;
  m_hDC = nullptr;
  m_owned = false;
  return dc;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  BOOL ok = TRUE;
  if (m_owned) {
    ok = ::DeleteDC(m_hDC);
    --g_live;
  }
  m_hDC = nullptr;
  m_owned = false;
  return ok;
}

int CPalette::GetEntryCount() const {
  WORD count = 0;
  // For a palette GetObjectW writes only a 16-bit entry count, so another returned size means
  // failure.
  if (!m_hObject || ::GetObjectW(m_hObject, sizeof count, &count) != sizeof count) return 0;
  return count;
}

void CDC::AttachCounted(HDC dc) {
  m_hDC = dc;
  // Not owned, so DeleteDC forgets the handle without destroying it.
  m_owned = false;
  if (dc) ++g_live;
}

CClientDC::CClientDC(HWND wnd) : m_hWnd(wnd) { AttachCounted(::GetDC(wnd)); }

CClientDC::~CClientDC() {
  // Detach leaves m_hDC null, so the base destructor that runs next finds nothing to delete.
  if (HDC dc = Detach()) {
    ::ReleaseDC(m_hWnd, dc);
    --g_live;
  }
}

CPaintDC::CPaintDC(HWND wnd) : m_ps{}, m_hWnd(wnd) { AttachCounted(::BeginPaint(wnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  if (Detach()) {
    ::EndPaint(m_hWnd, &m_ps);
    --g_live;
  }
}
