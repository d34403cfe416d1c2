// The dictionary window's picture buttons, and the bitmap object they paint through.
#pragma once

#include "mfc/wnd.h"

// A bitmap with its device-independent description (header and colour table) beside it. It can
// copy, crop and fill itself, and draw with one colour left transparent.
class CDibImage : public CBitmap {
 public:
  CDibImage() = default;
  ~CDibImage() override { Release(); }

  BOOL IsValid() const { return m_bValid; }
  int CreateFromBitmap(HBITMAP bitmap);
  // Gives the bitmap back and forgets it without deleting it.
  HBITMAP Detach();
  // Takes the block (from malloc) and the bitmap; 0 leaves the image as it was.
  int Attach(int kind, int tag, const CString& name, BITMAPINFO* info, HBITMAP bitmap);
  void Release();
  int CopyFrom(const CDibImage& source);
  int CropFrom(const CDibImage& source, const RECT* rect);
  int CropFromBitmap(HBITMAP bitmap, const RECT* rect);
  int Fill(COLORREF colour, const RECT* rect);
  int DrawTransparent(HDC dc, COLORREF key, const RECT* destination, const RECT* source, BOOL invert) const;
  int OverlayTransparent(const CDibImage& source, COLORREF key, const RECT* destination, const RECT* sourceRect,
                         BOOL invert);
  int FillTransparent(COLORREF key, COLORREF background, const RECT* rect);

  int GetWidth() const { return m_bValid ? InfoWidth(&m_pInfo->bmiHeader) : 0; }
  int GetHeight() const { return m_bValid ? InfoHeight(&m_pInfo->bmiHeader) : 0; }
  SIZE GetSize() const { return SIZE{GetWidth(), GetHeight()}; }
  RECT GetRect() const { return RECT{0, 0, GetWidth(), GetHeight()}; }
  const BITMAPINFO* GetInfo() const { return m_pInfo; }
  DWORD GetInfoSize() const { return m_nInfoSize; }
  int GetKind() const { return m_nKind; }

  static DWORD ImageSize(const BITMAPINFOHEADER* h);
  static DWORD ColorCount(const BITMAPINFOHEADER* h);
  // Bytes after the header: three masks for bit fields, else four per colour.
  static DWORD PaletteBytes(const BITMAPINFOHEADER* h);
  static int InfoWidth(const BITMAPINFOHEADER* h) { return h->biWidth; }
  static int InfoHeight(const BITMAPINFOHEADER* h) { return h->biHeight; }
  static int InfoBitCount(const BITMAPINFOHEADER* h) { return h->biBitCount; }
  // A zero-filled block of `length` bytes (0: the source's size) holding as much of the source
  // as fits; free() it.
  static BITMAPINFO* AllocCopy(const BITMAPINFO* source, DWORD length, DWORD* size);

 private:
  BOOL m_bValid = FALSE;
  int m_nKind = 0;
  int m_nTag = 0;
  CString m_strName;
  BITMAPINFO* m_pInfo = nullptr;
  DWORD m_nInfoSize = 0;
};

// An owner-drawn push button showing a normal, a hover and a pressed picture, with a cursor of
// its own. Pure black in the pictures shows as the system's button face.
class CImageButton : public CButton {
 public:
  CImageButton() = default;
  ~CImageButton() override;

  BOOL SetBitmaps(UINT normal, UINT pressed, UINT hover);
  int SetCursorId(int id);
  void PaintBitmap(HDC dc, HBITMAP bitmap, const RECT& rect);
  BOOL IsHovering() const { return m_bHover; }
  HCURSOR GetCursor() const { return m_hCursor; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void OnMouseMove(UINT flags, POINT point);
  BOOL OnSetCursor(HWND wnd, UINT hitTest, UINT message);
  void OnKillFocus(HWND next);
  void OnCaptureChanged(HWND to);
  HCURSOR m_hCursor = nullptr;
  BOOL m_bHover = FALSE;
  CToolTipCtrl m_tip;
  CBitmap m_normal;
  CBitmap m_pressed;
  CBitmap m_hover;
};
