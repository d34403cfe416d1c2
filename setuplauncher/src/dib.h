// CDib: a BMP picture held in memory as a device-independent bitmap (information header,
// colour table, pixel rows), painted onto a device context stretched or at its own size, with
// a palette of its own for displays of 256 colours or fewer (CDibPalette).
//
// Loading and saving are portable (they also build natively, for tests and the fuzzer); the
// painting and the palette are Windows only. A picture is trusted no further than its file:
// sizes are computed in 64 bits, nothing is allocated beyond what the file holds, and a picture
// whose rows the file does not hold is refused, so painting never reads past the pixels.
#pragma once

#include "mfc/file.h"

#ifdef _WIN32
#include "mfc/gdi.h"
class CDibPalette;
#endif

class CDib {
 public:
  CDib() = default;
  virtual ~CDib();
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

#ifdef _WIN32
  // Copies the source rectangle of the picture, unscaled, to the destination's top-left corner
  // with the destination's size; the number of scan lines the system set.
  virtual int PaintRect(HDC dc, const RECT& destination, const RECT& source);
  // The whole picture stretched into the rectangle.
  virtual void StretchTo(HDC dc, int x, int y, int width, int height);
  virtual void PaintAt(HDC dc, int x, int y);
#endif
  // FALSE when the file cannot be opened or holds no usable picture.
  virtual BOOL LoadFromPath(const char* path);
  // Reads a picture that starts at the file's current position; FALSE, with no picture
  // loaded (the one held before is gone too), when it is none this class can show.
  virtual BOOL LoadFromFile(CFile& file);
  virtual BOOL SaveToPath(const char* path);
  // Writes the picture as a BMP file: the used colours up to 8 bits per pixel, the three masks
  // of a bit-field picture, no table otherwise. FALSE without a picture.
  virtual BOOL SaveToFile(CFile& file);

  BOOL IsLoaded() const { return m_pBits != nullptr; }
  // The information block: the header followed by room for 256 colours; null until loaded.
  const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(m_pInfo); }
  const RGBQUAD* GetColorTable() const;
  const BYTE* GetBits() const { return m_pBits; }
  int GetWidth() const;
  // The number of rows, whichever way they are stored.
  int GetHeight() const;
  BOOL IsTopDown() const;
  int GetBitCount() const;
  // 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
  int GetColorCount() const;
  // A header's used-colour count when it has one, else 2 to the power of its bits per pixel.
  static ULONGLONG PaletteSizeOf(const BITMAPINFOHEADER* header);
  ULONGLONG GetPaletteSize() const;
  ULONGLONG RowBytes() const;
  ULONGLONG PaddedRowBytes() const;
  BOOL IsPadded() const { return m_bPadded; }

#ifdef _WIN32
  // Builds the palette anew: one for pictures of 8 bits per pixel or fewer, else none. TRUE when
  // a palette exists afterwards.
  BOOL MakePalette();
  CDibPalette* GetPalette() const { return m_pPalette; }
#endif

  // The header and colour-table bytes the information block has room for.
  static constexpr UINT kInfoBytes = 40 + 256 * 4;

 private:
  void Free();
  const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_pInfo); }
  BYTE* m_pInfo = nullptr;
  BYTE* m_pBits = nullptr;
#ifdef _WIN32
  CDibPalette* m_pPalette = nullptr;
#endif
  BOOL m_bPadded = FALSE;
};

#ifdef _WIN32
// The palette of a picture's colour table.
class CDibPalette : public CPalette {
 public:
  explicit CDibPalette(const CDib& dib);
  ~CDibPalette() override { DeleteObject(); }
};
#endif
