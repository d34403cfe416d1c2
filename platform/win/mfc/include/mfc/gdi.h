// GDI wrappers of the class library (Windows only). Every GDI object and device context that
// goes through them is counted while it lives, so tests can show that painting leaks nothing
// (Wine's own resource count is not to be relied on).
#pragma once

#include "mfc/object.h"

// CBitmap::LoadBitmap is a member of the same name in every character set.
#undef LoadBitmap

// GDI objects and device contexts created through the wrappers and not yet deleted.
long AfxGdiLiveCount();
// For code that must call GDI directly but still wants its objects counted.
void AfxGdiCountCreated(bool created);
void AfxGdiCountDeleted();

class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() override { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // Takes over a handle; it is counted (and deleted) from now on.
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // One of the system's stock objects (HOLLOW_BRUSH ...); deleting it later does nothing.
  BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

 protected:
  HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // A bitmap resource of the module that holds this code.
  BOOL LoadBitmap(UINT id);
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
  int GetBitmap(BITMAP* info) const;
};

class CBrush : public CGdiObject {
 public:
  BOOL CreateSolidBrush(COLORREF colour);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
 public:
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return m_hObject ? ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries) : 0;
  }
};

// A device context; memory contexts made here are deleted with the object, contexts handed
// in (Attach) are left to their owner.
class CDC {
 public:
  CDC() = default;
  ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }
  BOOL CreateCompatibleDC(HDC dc);
  void Attach(HDC dc) { m_hDC = dc; m_owned = false; }
  HDC Detach();
  BOOL DeleteDC();
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground) {
    return ::SelectPalette(m_hDC, palette, forceBackground);
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

 protected:
  // Counts a context that the derived class got from the system and gives back itself.
  void AttachCounted(HDC dc);

 private:
  bool m_owned = false;
};

// The client area's context of a window, given back at the end of its scope.
class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND wnd);
  ~CClientDC();

 private:
  HWND m_hWnd;
};

// The context of a window's WM_PAINT, from BeginPaint to EndPaint.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(HWND wnd);
  ~CPaintDC();
  PAINTSTRUCT m_ps;

 private:
  HWND m_hWnd;
};

// The module whose resources the class library's users load: the module state's, else the one
// that holds this code (the DLL when linked into one, else the program).
HINSTANCE AfxGetResourceHandle();
