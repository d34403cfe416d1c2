#include "dib.h"

#include <cstdlib>
#include <cstring>
#include <dib/dibsize.hxx>

namespace {

// Why a file is refused: raised inside the load and caught by it, which only answers FALSE.
struct Refusal {
  const char* text;
};

const WORD kFileType = 0x4D42;  // "BM"
const UINT kFileHeaderBytes = 14;
const UINT kHeaderBytes = 40;

DWORD Le32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
void PutLe32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

void ReadExactly(CFile& file, void* buffer, UINT count, const char* text) {
  if (file.Read(buffer, count) != count) throw Refusal{text};
}

}  // namespace

CDib::~CDib() { Free(); }

void CDib::Free() {
  std::free(m_pInfo);
  std::free(m_pBits);
  m_pInfo = nullptr;
  m_pBits = nullptr;
  m_bPadded = FALSE;
#ifdef _WIN32
  delete m_pPalette;
  m_pPalette = nullptr;
#endif
}

BOOL CDib::LoadFromPath(const char* path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
  return LoadFromFile(file);
}

BOOL CDib::LoadFromFile(CFile& file) {
  Free();
  try {
    const ULONGLONG start = file.GetPosition();
    BYTE fileHeader[kFileHeaderBytes];
    ReadExactly(file, fileHeader, sizeof fileHeader, "Error:Unexpected file type, not a DIB\n");
    if ((fileHeader[0] | fileHeader[1] << 8) != kFileType) throw Refusal{"Error:Unexpected file type, not a DIB\n"};
    const DWORD fileSize = Le32(fileHeader + 2);
    const DWORD offset = Le32(fileHeader + 10);

    BITMAPINFOHEADER header{};
    ReadExactly(file, &header, sizeof header, "Error:OS2 PM BMP Format not supported\n");
    if (header.biSize != kHeaderBytes) throw Refusal{"Error:OS2 PM BMP Format not supported\n"};
    if (!dib::IsSaneHeader(header.biWidth, header.biHeight, header.biBitCount, header.biClrUsed))
      throw Refusal{"Error:Not a picture this program can show\n"};
    // The size check below counts plain rows, which is what compressed data is not.
    const bool bitFields = header.biCompression == BI_BITFIELDS && (header.biBitCount == 16 || header.biBitCount == 32);
    if (header.biCompression != BI_RGB && !bitFields) throw Refusal{"Error:Compressed BMP not supported\n"};

    // The colour table area always takes the 1024 bytes after the header that the file has;
    // a small picture's file may hold fewer.
    m_pInfo = static_cast<BYTE*>(std::calloc(1, kInfoBytes));
    if (!m_pInfo) throw Refusal{"Error:Out of memory\n"};
    std::memcpy(m_pInfo, &header, sizeof header);
    file.Read(m_pInfo + kHeaderBytes, kInfoBytes - kHeaderBytes);

    // The pixels run from the offset to the end the header names, but never past the file's end.
    if (fileSize <= offset) throw Refusal{"Error:No pixels\n"};
    const ULONGLONG length = file.GetLength();
    const ULONGLONG at = start + offset;
    const ULONGLONG held = length > at ? length - at : 0;
    const ULONGLONG named = ULONGLONG(fileSize) - offset;
    const ULONGLONG size = named < held ? named : held;
    if (size < dib::ImageBytes(header.biWidth, header.biHeight, header.biBitCount)) throw Refusal{"Error:Pixels short\n"};
    m_pBits = static_cast<BYTE*>(std::malloc(static_cast<size_t>(size)));
    if (!m_pBits) throw Refusal{"Error:Out of memory\n"};
    file.Seek(static_cast<LONGLONG>(at), CFile::begin);
    ReadExactly(file, m_pBits, static_cast<UINT>(size), "Error:Pixels short\n");
  } catch (const Refusal&) {
    Free();
    return FALSE;
  } catch (CFileException* e) {
    e->Delete();
    Free();
    return FALSE;
  }
#ifdef _WIN32
  MakePalette();
#endif
  m_bPadded = TRUE;
  return TRUE;
}

BOOL CDib::SaveToPath(const char* path) {
  // Nothing to write leaves the file alone; a write that fails leaves no half picture.
  if (!IsLoaded()) return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) return FALSE;
  BOOL saved = SaveToFile(file);
  try {
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    saved = FALSE;
  }
  if (!saved) CFile::Remove(path);
  return saved;
}

BOOL CDib::SaveToFile(CFile& file) {
  if (!IsLoaded()) return FALSE;
  const BITMAPINFOHEADER* h = Header();
  const std::int64_t table = dib::ColorTableBytes(h->biBitCount, h->biCompression, h->biClrUsed);
  const ULONGLONG image = dib::ImageBytes(h->biWidth, h->biHeight, h->biBitCount);
  const ULONGLONG offset = kFileHeaderBytes + kHeaderBytes + ULONGLONG(table);
  if (table < 0 || offset + image > 0xFFFFFFFFu) return FALSE;
  BYTE fileHeader[kFileHeaderBytes] = {'B', 'M'};
  PutLe32(fileHeader + 2, static_cast<DWORD>(offset + image));
  PutLe32(fileHeader + 10, static_cast<DWORD>(offset));
  BITMAPINFOHEADER header = *h;
  header.biSizeImage = 0;
  try {
    file.Write(fileHeader, sizeof fileHeader);
    file.Write(&header, sizeof header);
    file.Write(m_pInfo + kHeaderBytes, static_cast<UINT>(table));
    file.Write(m_pBits, static_cast<UINT>(image));
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

const RGBQUAD* CDib::GetColorTable() const {
  return m_pInfo ? reinterpret_cast<const RGBQUAD*>(m_pInfo + kHeaderBytes) : nullptr;
}

int CDib::GetWidth() const { return m_pInfo ? Header()->biWidth : 0; }
int CDib::GetHeight() const { return m_pInfo ? static_cast<int>(dib::Magnitude(Header()->biHeight)) : 0; }
BOOL CDib::IsTopDown() const { return m_pInfo && Header()->biHeight < 0; }
int CDib::GetBitCount() const { return m_pInfo ? Header()->biBitCount : 0; }

int CDib::GetColorCount() const {
  switch (GetBitCount()) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

ULONGLONG CDib::PaletteSizeOf(const BITMAPINFOHEADER* header) {
  if (header->biClrUsed) return header->biClrUsed;
  return header->biBitCount < 64 ? ULONGLONG(1) << header->biBitCount : 0;
}

ULONGLONG CDib::GetPaletteSize() const { return m_pInfo ? PaletteSizeOf(Header()) : 0; }
ULONGLONG CDib::RowBytes() const { return m_pInfo ? dib::RowBytes(Header()->biWidth, Header()->biBitCount) : 0; }
ULONGLONG CDib::PaddedRowBytes() const {
  return m_pInfo ? dib::PaddedRowBytes(Header()->biWidth, Header()->biBitCount) : 0;
}
