// Painting a CDib and its palette (Windows only).
#include "dib.h"

#include <vector>

namespace {

// The picture's palette in the context for the length of a paint, as foreground palette;
// without a palette nothing changes, the stretch mode included.
class PaletteInUse {
 public:
  PaletteInUse(HDC dc, CDibPalette* palette) : m_dc(dc), m_palette(palette) {
    if (!m_palette) return;
    m_old = ::SelectPalette(dc, static_cast<HPALETTE>(*m_palette), FALSE);
    ::RealizePalette(dc);
    ::SetStretchBltMode(dc, COLORONCOLOR);
  }
  ~PaletteInUse() {
    if (m_palette) ::SelectPalette(m_dc, m_old, FALSE);
  }
  PaletteInUse(const PaletteInUse&) = delete;
  PaletteInUse& operator=(const PaletteInUse&) = delete;

 private:
  HDC m_dc;
  CDibPalette* m_palette;
  HPALETTE m_old = nullptr;
};

}  // namespace

CDibPalette::CDibPalette(const CDib& dib) {
  const ULONGLONG size = CDib::PaletteSizeOf(&dib.GetInfo()->bmiHeader);
  const WORD entries = static_cast<WORD>(size < 256 ? size : 256);
  std::vector<BYTE> block(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = entries;
  const RGBQUAD* table = dib.GetColorTable();
  for (WORD i = 0; i < entries; ++i) {
    palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  CreatePalette(palette);
}

BOOL CDib::MakePalette() {
  delete m_pPalette;
  m_pPalette = nullptr;
  if (!m_pInfo || GetBitCount() > 8) return FALSE;
  m_pPalette = new CDibPalette(*this);
  if (!m_pPalette->GetSafeHandle()) {
    delete m_pPalette;
    m_pPalette = nullptr;
  }
  return m_pPalette != nullptr;
}

void CDib::StretchTo(HDC dc, int x, int y, int width, int height) {
  PaletteInUse palette(dc, m_pPalette);
  if (!IsLoaded()) return;
  ::StretchDIBits(dc, x, y, width, height, 0, 0, GetWidth(), GetHeight(), m_pBits, GetInfo(), DIB_RGB_COLORS, SRCCOPY);
}

void CDib::PaintAt(HDC dc, int x, int y) { StretchTo(dc, x, y, GetWidth(), GetHeight()); }

int CDib::PaintRect(HDC dc, const RECT& destination, const RECT& source) {
  PaletteInUse palette(dc, m_pPalette);
  if (!IsLoaded()) return 0;
  // The system counts source rows from the picture's bottom edge, whichever way it is stored.
  const int y = GetHeight() - source.bottom;
  return ::SetDIBitsToDevice(dc, destination.left, destination.top, destination.right - destination.left,
                             destination.bottom - destination.top, source.left, y, 0, GetHeight(), m_pBits, GetInfo(),
                             DIB_RGB_COLORS);
}
