// CArchive: the class library's binary serialisation over a CFile, little-endian, through a
// buffer. Strings carry a length prefix of growing width:
//   len < 0xFF            one byte
//   len < 0xFFFE          0xFF, then a 16-bit length
//   otherwise             0xFF, 0xFFFF, then a 32-bit length
// and, on reading, 0xFF 0xFFFE announces a UTF-16LE string whose own prefix (same forms)
// counts 16-bit units; it is converted to the ANSI code page. Counts are 16-bit, or 0xFFFF
// and a 32-bit count. A length or count that the rest of the file cannot hold raises
// CArchiveException::endOfFile at once, before anything is allocated for it.
#pragma once

#include <vector>

#include "mfc/file.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_loading; }
  bool IsStoring() const { return !m_loading; }
  CFile* GetFile() const { return m_file; }

  // Reads up to `count` bytes; fewer only at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  // Writes what is buffered (when storing) and detaches from the file; the file stays open.
  void Close();
  // Closes without writing or throwing.
  void Abort();

  // Bytes that are still to be read: the buffer's rest and the file beyond it.
  ULONGLONG BytesLeft() const;
  // Throws endOfFile unless `bytes` more can still be read.
  void RequireBytes(ULONGLONG bytes) const;

  CArchive& operator<<(BYTE v) { return WriteRaw(&v, 1); }
  CArchive& operator<<(WORD v);
  CArchive& operator<<(DWORD v);
  CArchive& operator<<(int v) { return *this << static_cast<DWORD>(v); }
  CArchive& operator<<(const CString& s);
  CArchive& operator>>(BYTE& v) { return ReadRaw(&v, 1); }
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(DWORD& v);
  CArchive& operator>>(int& v);
  CArchive& operator>>(CString& s);

  DWORD ReadCount();
  void WriteCount(DWORD count);

 private:
  CArchive& WriteRaw(const void* p, UINT n) { Write(p, n); return *this; }
  CArchive& ReadRaw(void* p, UINT n);
  DWORD ReadStringLength(bool* utf16);
  void FillBuffer();

  CFile* m_file;
  bool m_loading;
  std::vector<BYTE> m_buffer;
  size_t m_cur = 0;  // next byte of the buffer
  size_t m_max = 0;  // end of valid bytes (loading) or of written bytes (storing)
};

// UTF-16LE text in the ANSI code page (off Windows, the runtime's GBK); unmappable characters
// become "?".
CString AfxUtf16ToAnsi(const BYTE* utf16le, size_t units);
