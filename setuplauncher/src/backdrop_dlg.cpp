#include "backdrop_dlg.h"

CBackdropDialog::CBackdropDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { Init(); }

void CBackdropDialog::Init() {
  m_nMode = kTile;
  m_brush.CreateStockObject(HOLLOW_BRUSH);
}

BEGIN_MESSAGE_MAP(CBackdropDialog, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

void CBackdropDialog::SetBackground(const CString& path, int mode) {
  m_nMode = mode;
  m_picture.LoadFromPath(path);
}

BOOL CBackdropDialog::OnEraseBkgnd(CDC* dc) {
  if (!m_picture.IsLoaded()) return CDialog::OnEraseBkgnd(dc);
  RECT client;
  GetClientRect(&client);
  const int width = m_picture.GetWidth(), height = m_picture.GetHeight();
  switch (m_nMode) {
    case kStretch: m_picture.StretchTo(*dc, 0, 0, client.right, client.bottom); break;
    case kCentre:
      CDialog::OnEraseBkgnd(dc);
      // A picture larger than the client area starts above and left of it, so its middle shows.
      m_picture.PaintAt(*dc, (client.right - width) / 2, (client.bottom - height) / 2);
      break;
    default:
      if (width <= 0 || height <= 0) break;
      for (int y = 0; y < client.bottom; y += height) {
        for (int x = 0; x < client.right; x += width) m_picture.PaintAt(*dc, x, y);
      }
      break;
  }
  return TRUE;
}

HBRUSH CBackdropDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (m_picture.IsLoaded() && wnd) {
    bool seeThrough = type == CTLCOLOR_BTN;
    if (type == CTLCOLOR_STATIC) {
      // A track bar paints its own background through this message, and keeps it.
      wchar_t name[64] = {};
      ::GetClassNameW(wnd->m_hWnd, name, 64);
      seeThrough = ::lstrcmpiW(name, L"msctls_trackbar32") != 0;
    }
    if (seeThrough) {
      dc->SetBkMode(TRANSPARENT);
      return m_brush;
    }
  }
  return CDialog::OnCtlColor(dc, wnd, type);
}

BOOL CBackdropDialog::OnQueryNewPalette() {
  CDibPalette* palette = m_picture.GetPalette();
  if (!palette || !m_hWnd) return CDialog::OnQueryNewPalette();
  CClientDC dc(m_hWnd);
  const HPALETTE old = dc.SelectPalette(*palette, FALSE);
  const UINT changed = dc.RealizePalette();
  dc.SelectPalette(old, FALSE);
  if (!changed) return FALSE;
  Invalidate(TRUE);
  return TRUE;
}

void CBackdropDialog::OnPaletteChanged(CWnd* changer) {
  CDibPalette* palette = m_picture.GetPalette();
  const HWND other = changer ? changer->m_hWnd : nullptr;
  if (!palette || !m_hWnd || other == m_hWnd || (other && ::IsChild(m_hWnd, other))) {
    CDialog::OnPaletteChanged(changer);
    return;
  }
  CClientDC dc(m_hWnd);
  const HPALETTE old = dc.SelectPalette(*palette, TRUE);
  const UINT changed = dc.RealizePalette();
  dc.SelectPalette(old, TRUE);
  if (changed) Invalidate(TRUE);
}
