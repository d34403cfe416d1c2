// CFile: a binary file over the system's own handles (Win32) or descriptors (POSIX).
// Paths are ANSI text with "\" separators as the suite's Windows code writes them; on POSIX
// each "\" that is a character of its own (not the trail byte of a double-byte character)
// becomes "/". Reads may be short at the end of the file; errors throw CFileException*.
#pragma once

#include "mfc/object.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // False when the file cannot be opened; `error` (optional) then holds the cause.
  BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // A position before the start of the file throws CFileException::badSeek.
  ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToBegin() { return Seek(0, begin); }
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  void Close();
  // Closes without throwing.
  void Abort();
  bool IsOpen() const;
  const CString& GetFilePath() const { return m_strFileName; }

  static BOOL Remove(const char* path);
  // Replaces the file at `path` with `count` bytes as a whole: through a temporary file beside
  // it that is renamed over it, and, when `durable`, synced to the disk first, so the old file
  // or the new one is there at every moment and never a part. FALSE, with the old file
  // untouched, on any failure.
  static BOOL ReplaceContents(const char* path, const void* data, UINT count, bool durable = true);
  // The path as the operating system takes it (see above).
  static CString SystemPath(const char* path);

 private:
  [[noreturn]] void ThrowOsError(int cause) const;
#ifdef _WIN32
  // A seek from the start is only noted; the next read or write names the place (a
  // positioned transfer, which also moves the handle's pointer), so it costs no call of its own.
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  bool m_bSeekNoted = false;
  ULONGLONG m_nNotedPos = 0;
#else
  int m_fd = -1;
  ULONGLONG m_pos = 0;  // where the next read or write goes
#endif
  CString m_strFileName;
};
