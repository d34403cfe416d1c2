/*
 * Paints picture buttons in which black shows as the system's button face. CDibImage pairs a GDI
 * bitmap with a heap block describing it; creating and cropping both end in Attach, which takes
 * over the pair. For each picture it draws, CImageButton makes a temporary CDibImage copy,
 * replaces the black and stretches the result onto the button. Hover is tracked by holding the
 * mouse capture, so that moves outside the button still arrive and show that the pointer has left.
 */
#include "image_button.h"

#include <dib/dibsize.hxx>

#include <algorithm>
#include <cstdlib>
#include <cstring>

DWORD CDibImage::ImageSize(const BITMAPINFOHEADER* h) {
  // The images come from bitmaps the system made, so their size fits the header's field.
  return static_cast<DWORD>(dib::ImageBytes(h->biWidth, h->biHeight, h->biBitCount));
}

DWORD CDibImage::ColorCount(const BITMAPINFOHEADER* h) {
  // An explicit count wins over the depth: 8 bits with biClrUsed 16 gives 16, not 256. Depths
  // above 8 have no table unless the header says so.
  if (h->biClrUsed) return h->biClrUsed;
  switch (h->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

DWORD CDibImage::PaletteBytes(const BITMAPINFOHEADER* h) {
  // Goes by depth alone, matching the two depths for which CreateFromBitmap chooses BI_BITFIELDS.
  // 32 bits gives 12 bytes, 8 bits with a full table 256 * 4 = 1024, and 24 bits normally 0.
  if (h->biBitCount == 16 || h->biBitCount == 32) return 3 * sizeof(DWORD);
  return ColorCount(h) * sizeof(RGBQUAD);
}

BITMAPINFO* CDibImage::AllocCopy(const BITMAPINFO* source, DWORD length, DWORD* size) {
  DWORD sourceSize = 0;
  if (source) sourceSize = source->bmiHeader.biSize + PaletteBytes(&source->bmiHeader);
  if (length == 0) length = sourceSize;
  if (length == 0) return nullptr;
  auto* block = static_cast<BITMAPINFO*>(std::calloc(1, length));
  if (!block) return nullptr;
  // Copies the shorter of the two sizes: a longer block keeps its zeroed tail, a shorter one cuts
  // the colour table off.
  if (source) std::memcpy(block, source, std::min(length, sourceSize));
  if (size) *size = length;
  return block;
}

int CDibImage::CreateFromBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || ::GetObjectW(bitmap, sizeof bm, &bm) != sizeof bm) return 0;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  // A device bitmap has its depth either in planes or in bits per pixel, so the larger is the
  // depth: 4 planes of 1 bit give 4.
  h.biBitCount = static_cast<WORD>(std::max<int>(bm.bmPlanes, bm.bmBitsPixel));
  h.biCompression = (h.biBitCount == 16 || h.biBitCount == 32) ? BI_BITFIELDS : BI_RGB;
  HDC screen = ::GetDC(nullptr);
  const int hmm = ::GetDeviceCaps(screen, HORZSIZE), vmm = ::GetDeviceCaps(screen, VERTSIZE);
  // Pixels per metre from the screen's width in pixels and millimetres: 1920 over 508 mm gives
  // 1920 * 1000 / 508 = 3779. A reported size of 0 would divide by zero, so it gives 0.
  h.biXPelsPerMeter = hmm ? ::GetDeviceCaps(screen, HORZRES) * 1000 / hmm : 0;
  h.biYPelsPerMeter = vmm ? ::GetDeviceCaps(screen, VERTRES) * 1000 / vmm : 0;
  h.biSizeImage = ImageSize(&h);
  DWORD size = 0;
  BITMAPINFO* block = AllocCopy(nullptr, sizeof h + PaletteBytes(&h), &size);
  if (!block) {
    ::ReleaseDC(nullptr, screen);
    return 0;
  }
  block->bmiHeader = h;
  // Only the colour table (or the masks) is wanted: no bits buffer.
  const int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(std::abs(h.biHeight)), nullptr, block, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // The system may rewrite the header; keep ours.
  block->bmiHeader = h;
  // Until Attach succeeds the block belongs to this method, which must free it; the bitmap stays
  // with the caller.
  if (lines == 0 || !Attach(3, 0, CString(), block, bitmap)) {
    std::free(block);
    return 0;
  }
  m_nInfoSize = size;
  return 1;
}

int CDibImage::Attach(int kind, int tag, const CString& name, BITMAPINFO* info, HBITMAP bitmap) {
  if (!bitmap || !info) return 0;
  // Whatever the image held is freed first, so the bitmap and block passed in must not be the ones
  // it already holds.
  Release();
  if (!CGdiObject::Attach(bitmap)) return 0;
  m_nKind = kind;
  m_nTag = tag;
  m_strName = name;
  m_pInfo = info;
  m_nInfoSize = info->bmiHeader.biSize + PaletteBytes(&info->bmiHeader);
  m_bValid = TRUE;
  return 1;
}

HBITMAP CDibImage::Detach() {
  HBITMAP bitmap = static_cast<HBITMAP>(CGdiObject::Detach());
  // Only the description is freed; the returned bitmap is the caller's to delete.
  std::free(m_pInfo);
  m_pInfo = nullptr;
  m_nInfoSize = 0;
  m_strName.Empty();
  m_nTag = m_nKind = 0;
  m_bValid = FALSE;
  return bitmap;
}

void CDibImage::Release() {
  // Kind 0 marks an empty image, so a second Release, such as the destructor's after PaintBitmap's
  // own, does nothing.
  if (m_nKind >= 1 && m_nKind <= 5) {
    DeleteObject();
    std::free(m_pInfo);
    m_pInfo = nullptr;
    m_nInfoSize = 0;
    m_strName.Empty();
    m_nTag = m_nKind = 0;
    m_bValid = FALSE;
  }
}

int CDibImage::CropFrom(const CDibImage& source, const RECT* rect) {
  if (!source.IsValid()) return 0;
  const RECT whole = source.GetRect();
  RECT r = rect ? *rect : whole;
  if (rect) {
    // A top left corner outside the image moves the whole rectangle to the origin, keeping its
    // size: in a 16 by 16 image, (20,0)-(30,10) becomes (0,0)-(10,10).
    if (!::PtInRect(&whole, POINT{r.left, r.top})) ::OffsetRect(&r, -r.left, -r.top);
    // PtInRect leaves out the right and bottom edges, so a rectangle ending exactly there comes in
    // too and is left unchanged. (8,8)-(24,24) in a 16 by 16 image is cut to (8,8)-(16,16).
    if (!::PtInRect(&whole, POINT{r.right, r.bottom})) {
      r.right = std::min(r.right, whole.right);
      r.bottom = std::min(r.bottom, whole.bottom);
    }
  }
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return 0;
  DWORD size = 0;
  BITMAPINFO* block = AllocCopy(source.m_pInfo, 0, &size);
  if (!block) return 0;
  block->bmiHeader.biWidth = width;
  block->bmiHeader.biHeight = height;
  block->bmiHeader.biSizeImage = ImageSize(&block->bmiHeader);

  HDC screen = ::GetDC(nullptr);
  CBitmap copy;
  // The pixels take the screen's format, while the description keeps the source's depth and colour
  // table.
  bool ok = copy.CreateCompatibleBitmap(screen, width, height);
  if (ok) {
    CDC from, to;
    from.CreateCompatibleDC(screen);
    to.CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = from.SelectObject(source.GetSafeHandle());
    HGDIOBJ oldTo = to.SelectObject(copy.GetSafeHandle());
    ok = ::BitBlt(to, 0, 0, width, height, from, r.left, r.top, SRCCOPY) != 0;
    // Both bitmaps must be out of the device contexts before they are used again, since a bitmap
    // can be selected into only one at a time.
    from.SelectObject(oldFrom);
    to.SelectObject(oldTo);
  }
  ::ReleaseDC(nullptr, screen);
  // Detached so that the local object's destructor does not delete the bitmap the image is about
  // to own.
  HBITMAP bitmap = ok ? static_cast<HBITMAP>(copy.Detach()) : nullptr;
  if (!bitmap) {
    std::free(block);
    return 0;
  }
  // Everything needed from the source has been read by now, so an image can be cropped from itself
  // although Attach frees its old contents.
  if (!Attach(3, 0, CString(), block, bitmap)) {
    ::DeleteObject(bitmap);
    std::free(block);
    return 0;
  }
  m_nInfoSize = size;
  return 1;
}

int CDibImage::CropFromBitmap(HBITMAP bitmap, const RECT* rect) {
  CDibImage wrapper;
  if (!wrapper.CreateFromBitmap(bitmap)) return 0;
  // The result is held until the wrapper has let go: returning early on failure would let its
  // destructor delete the caller's bitmap.
  const int ok = CropFrom(wrapper, rect);
  wrapper.Detach();  // the caller's bitmap stays the caller's
  return ok;
}

int CDibImage::CopyFrom(const CDibImage& source) {
  if (&source == this) return m_bValid ? 1 : 0;
  if (!CropFrom(source, nullptr)) return 0;
  // The description comes across unchanged.
  DWORD size = 0;
  BITMAPINFO* block = AllocCopy(source.m_pInfo, source.m_nInfoSize, &size);
  // If this allocation fails, the description made by CropFrom stays and the copy still counts as
  // done.
  if (block) {
    std::free(m_pInfo);
    m_pInfo = block;
    m_nInfoSize = size;
  }
  return 1;
}

int CDibImage::Fill(COLORREF colour, const RECT* rect) {
  if (!m_bValid) return 0;
  const RECT r = rect ? *rect : GetRect();
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = dc.SelectObject(m_hObject);
  CBrush brush;
  brush.CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  dc.SelectObject(old);
  return 1;
}

int CDibImage::DrawTransparent(HDC target, COLORREF key, const RECT* destination, const RECT* source,
                               BOOL invert) const {
  if (!m_bValid || !target) return 0;
  const RECT d = destination ? *destination : GetRect();
  const RECT s = source ? *source : GetRect();
  // A target area wholly clipped away also returns 0, so 0 does not always mean an error.
  if (!::RectVisible(target, &d)) return 0;
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  if (sw <= 0 || sh <= 0) return 0;
  // These colours decide how the one-bit mask is expanded on the target: 1 takes the background
  // colour, 0 the text colour. Normally key pixels become white and the rest black; invert swaps
  // them, so that only key pixels are drawn.
  const COLORREF oldBack = ::SetBkColor(target, invert ? RGB(0, 0, 0) : RGB(255, 255, 255));
  const COLORREF oldText = ::SetTextColor(target, invert ? RGB(255, 255, 255) : RGB(0, 0, 0));

  CDC image, maskDc;
  image.CreateCompatibleDC(target);
  maskDc.CreateCompatibleDC(target);
  HGDIOBJ oldImage = image.SelectObject(m_hObject);
  CBitmap mask;
  mask.CreateBitmap(sw, sh, 1, 1, nullptr);
  HGDIOBJ oldMask = maskDc.SelectObject(mask.GetSafeHandle());
  // Key pixels become 1 in the mask, all others 0.
  const COLORREF oldImageBack = ::SetBkColor(image, key);
  ::BitBlt(maskDc, 0, 0, sw, sh, image, s.left, s.top, SRCCOPY);
  ::SetBkColor(image, oldImageBack);

  // XOR, AND, XOR leaves the target where the mask is white and the image where it is black. With
  // target 0F and image 33, the first step gives 3C; white keeps 3C and the last step returns 0F,
  // while black clears it to 00 and the last step gives 33. All three stretches need the same
  // mode, so that image and mask drop the same lines.
  const int oldMode = ::SetStretchBltMode(target, COLORONCOLOR);
  ::StretchBlt(target, d.left, d.top, dw, dh, image, s.left, s.top, sw, sh, SRCINVERT);
  ::StretchBlt(target, d.left, d.top, dw, dh, maskDc, 0, 0, sw, sh, SRCAND);
  ::StretchBlt(target, d.left, d.top, dw, dh, image, s.left, s.top, sw, sh, SRCINVERT);
  ::SetStretchBltMode(target, oldMode);

  // The mask must be deselected before its destructor runs, as GDI does not delete a selected
  // bitmap.
  maskDc.SelectObject(oldMask);
  image.SelectObject(oldImage);
  ::SetBkColor(target, oldBack);
  ::SetTextColor(target, oldText);
  return 1;
}

int CDibImage::OverlayTransparent(const CDibImage& source, COLORREF key, const RECT* destination,
                                  const RECT* sourceRect, BOOL invert) {
  // The source must be a different image from this one, because both bitmaps are selected at the
  // same time.
  if (!m_bValid || !source.IsValid()) return 0;
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = dc.SelectObject(m_hObject);
  const int ok = source.DrawTransparent(dc, key, destination, sourceRect, invert);
  dc.SelectObject(old);
  return ok;
}

int CDibImage::FillTransparent(COLORREF key, COLORREF background, const RECT* rect) {
  if (!m_bValid) return 0;
  // The original pixels are saved first, then the area is filled and the copy drawn back without
  // its key pixels, which leaves the background showing there.
  CDibImage copy;
  if (!copy.CopyFrom(*this)) return 0;
  Fill(background, rect);
  return OverlayTransparent(copy, key, rect, rect, FALSE);
}

// --- the button ------------------------------------------------------------------------------

CImageButton::~CImageButton() {
  if (m_hCursor) ::DestroyCursor(m_hCursor);
}

BOOL CImageButton::SetBitmaps(UINT normal, UINT pressed, UINT hover) {
  m_normal.DeleteObject();
  m_pressed.DeleteObject();
  m_hover.DeleteObject();
  BOOL ok = TRUE;
  // An id of 0 leaves that picture empty, and PaintBitmap skips it. A failed load does not stop
  // the others from being tried.
  if (normal) ok &= m_normal.LoadBitmap(normal);
  if (pressed) ok &= m_pressed.LoadBitmap(pressed);
  if (hover) ok &= m_hover.LoadBitmap(hover);
  return ok;
}

int CImageButton::SetCursorId(int id) {
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = nullptr;
  // -1 means no cursor of its own; OnSetCursor then falls back to the default handling.
  if (id == -1) return 1;
  // Loaded without LR_SHARED, so the button owns the cursor and has to destroy it.
  m_hCursor = static_cast<HCURSOR>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, 0));
  return m_hCursor ? 1 : 0;
}

void CImageButton::PaintBitmap(HDC dc, HBITMAP bitmap, const RECT& rect) {
  if (!bitmap) return;
  CDibImage image;
  // Works on a copy, so the loaded picture keeps its black and each paint picks up the current
  // button face colour.
  if (!image.CropFromBitmap(bitmap, nullptr)) return;
  image.FillTransparent(RGB(0, 0, 0), ::GetSysColor(COLOR_BTNFACE), nullptr);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  HGDIOBJ old = memory.SelectObject(image.GetSafeHandle());
  ::StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
               image.GetWidth(), image.GetHeight(), SRCCOPY);
  memory.SelectObject(old);
  image.Release();
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT item) {
  PaintBitmap(item->hDC, static_cast<HBITMAP>(m_normal.GetSafeHandle()), item->rcItem);
  // Each picture is opaque once its black is replaced, so the last one drawn wins: pressed over
  // hover over normal.
  if (m_bHover) PaintBitmap(item->hDC, static_cast<HBITMAP>(m_hover.GetSafeHandle()), item->rcItem);
  if (item->itemState & ODS_SELECTED) PaintBitmap(item->hDC, static_cast<HBITMAP>(m_pressed.GetSafeHandle()), item->rcItem);
}

// Sets the owner-draw type as the object is attached to its window, so DrawItem is called whether
// or not the dialog template asked for it.
void CImageButton::PreSubclassWindow() {
  ::SendMessageW(m_hWnd, BM_SETSTYLE, (GetStyle() & 0xFF) | BS_OWNERDRAW, TRUE);
}

BOOL CImageButton::PreTranslateMessage(MSG* msg) {
  // The tip is created with the first message, when the button's window exists, and starts
  // inactive.
  if (!m_tip.m_hWnd) {
    m_tip.Create(this);
    m_tip.Activate(FALSE);
  }
  if (m_tip.m_hWnd) m_tip.RelayEvent(msg);
  return CButton::PreTranslateMessage(msg);
}

LRESULT CImageButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Two fast clicks are two clicks, not a click and a double click.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CImageButton::OnMouseMove(UINT flags, POINT point) {
  DefWindowProc(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
  // A drag with the left button down does not start a hover.
  if ((flags & MK_LBUTTON) && !m_bHover) return;
  // The capture is taken on the first move, and again if it was lost in between, but only while
  // this thread has an active window.
  if (::GetCapture() != m_hWnd && ::GetActiveWindow() && (::GetParent(m_hWnd) || ::GetWindow(m_hWnd, GW_OWNER))) {
    m_bHover = TRUE;
    ::SetCapture(m_hWnd);
    Invalidate(TRUE);
    return;
  }
  ::ClientToScreen(m_hWnd, &point);
  if (::WindowFromPoint(point) != m_hWnd) {
    if (m_bHover) {
      // Cleared before the capture is released, because OnCaptureChanged acts on a hover that is
      // still set.
      m_bHover = FALSE;
      Invalidate(TRUE);
    }
    // While the left button is down the capture stays, since the button's own press tracking
    // relies on it.
    if (!(flags & MK_LBUTTON)) ::ReleaseCapture();
  }
}

BEGIN_MESSAGE_MAP(CImageButton, CButton)
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CImageButton::OnSetCursor(HWND, UINT, UINT) {
  if (!m_hCursor) {
    Default();
    return FALSE;
  }
  ::SetCursor(m_hCursor);
  return TRUE;
}

void CImageButton::OnKillFocus(HWND next) {
  DefWindowProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  // Focus can leave without any mouse move, by the Tab key for example, so the hover picture is
  // dropped here as well.
  if (m_bHover) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

void CImageButton::OnCaptureChanged(HWND to) {
  if (m_bHover) {
    ::ReleaseCapture();
    Invalidate(TRUE);
  }
  DefWindowProc(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(to));
}
