/*
 * Implements one file class twice, over Win32 handles and over POSIX descriptors, and maps system
 * errors to CFileException causes. On Windows a seek to an absolute place is only noted in
 * m_bSeekNoted and m_nNotedPos, and the next Read or Write carries it to the system. On POSIX
 * m_pos is the whole position and the descriptor's own offset is not used. Open reports failure by
 * its result and an optional error object, while reading, writing and seeking throw.
 */
#include "mfc/file.h"

#include <climits>
#include <string>

#include "files/files.hxx"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::~CFile() { Abort(); }

// Replace steps by whole characters, so a double-byte character whose trail byte is 0x5C, the
// backslash, keeps it.
CString CFile::SystemPath(const char* path) {
  CString p(path);
#ifndef _WIN32
  p.Replace('\\', '/');
#endif
  return p;
}

#ifdef _WIN32

namespace {
int CauseOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return CFileException::badPath;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_NEGATIVE_SEEK: return CFileException::badSeek;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return CFileException::diskFull;
    default: return CFileException::genericException;
  }
}
}  // namespace

bool CFile::IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

void CFile::ThrowOsError(int cause) const {
  // Read first, before another call can change it. A cause of 0 asks CauseOf to derive one from
  // the code.
  const DWORD error = GetLastError();
  AfxThrowFileException(cause ? cause : CauseOf(error), static_cast<long>(error), m_strFileName);
}

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
  // Reopening drops the old handle and ignores any error from closing it.
  Abort();
  m_strFileName = path;
  m_bSeekNoted = false;
  DWORD access = GENERIC_READ;
  // The low two flag bits choose the access; anything but write or read-write stays read-only.
  if ((flags & 3) == modeWrite) access = GENERIC_WRITE;
  if ((flags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (flags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  DWORD disposition = OPEN_EXISTING;
  // modeCreate empties an existing file unless modeNoTruncate is given, which keeps its contents
  // and creates the file only when it is missing.
  if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  m_hFile = CreateFileA(path ? path : "", access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    if (error) {
      const DWORD e = GetLastError();
      error->m_cause = CauseOf(e);
      error->m_lOsError = static_cast<long>(e);
      error->m_strFileName = m_strFileName;
    }
    return FALSE;
  }
  return TRUE;
}

namespace {
// Splits a 64-bit place into the two halves OVERLAPPED takes: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED At(ULONGLONG position) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  return at;
}
}  // namespace

UINT CFile::Read(void* buffer, UINT count) {
  // An empty read makes no system call and leaves a noted seek pending.
  if (count == 0) return 0;
  DWORD got = 0;
  if (m_bSeekNoted) {
    // On a synchronous handle the read leaves the pointer after what it read. Past the end it
    // reads nothing and reports the end, and the pointer stays where it was: the place stays
    // noted.
    OVERLAPPED at = At(m_nNotedPos);
    if (!ReadFile(m_hFile, buffer, count, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      ThrowOsError(CFileException::hardIO);
    }
    // Cleared only after success: from here the handle's own pointer is right, and the next read
    // can go on without a place.
    m_bSeekNoted = false;
    return got;
  }
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) ThrowOsError(CFileException::hardIO);
  return got;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD put = 0;
  if (m_bSeekNoted) {
    OVERLAPPED at = At(m_nNotedPos);
    if (!WriteFile(m_hFile, buffer, count, &put, &at)) ThrowOsError(0);
    // A failed write throws above this line, so the noted place survives it.
    m_bSeekNoted = false;
  } else if (!WriteFile(m_hFile, buffer, count, &put, nullptr)) {
    ThrowOsError(0);
  }
  // A write that succeeds but takes fewer bytes is reported as a full disk, with -1 in place of a
  // system code.
  if (put != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (from == current && m_bSeekNoted) {
    // Relative to the noted place, which the handle's pointer does not hold yet.
    if (offset < 0 && static_cast<ULONGLONG>(-offset) > m_nNotedPos) {
      SetLastError(ERROR_NEGATIVE_SEEK);
      ThrowOsError(CFileException::badSeek);
    }
    // With 100 noted, an offset of -30 becomes an absolute seek to 70, handled below.
    offset += static_cast<LONGLONG>(m_nNotedPos);
    from = begin;
  }
  if (from == begin) {
    // No system call is made on this path, so a closed file and a negative place have to be caught
    // by hand, with the error code set for ThrowOsError to pick up.
    if (m_hFile == INVALID_HANDLE_VALUE) {
      SetLastError(ERROR_INVALID_HANDLE);
      ThrowOsError(CFileException::badSeek);
    }
    if (offset < 0) {
      SetLastError(ERROR_NEGATIVE_SEEK);
      ThrowOsError(CFileException::badSeek);
    }
    m_bSeekNoted = true;
    m_nNotedPos = static_cast<ULONGLONG>(offset);
    return m_nNotedPos;
  }
  // Reached for a seek from the end, or from the current place when nothing is noted; both need
  // the handle's real pointer.
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  const DWORD method = from == current ? FILE_CURRENT : (from == end ? FILE_END : FILE_BEGIN);
  if (!SetFilePointerEx(m_hFile, distance, &result, method)) ThrowOsError(CFileException::badSeek);
  m_bSeekNoted = false;  // from the end: the pointer now holds the place
  return static_cast<ULONGLONG>(result.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  if (m_bSeekNoted) return m_nNotedPos;
  LARGE_INTEGER zero, result;
  zero.QuadPart = 0;
  // A move by zero from the current place reports the pointer without changing it.
  if (!SetFilePointerEx(m_hFile, zero, &result, FILE_CURRENT)) ThrowOsError(CFileException::badSeek);
  return static_cast<ULONGLONG>(result.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowOsError(0);
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close() {
  m_bSeekNoted = false;
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  const BOOL ok = CloseHandle(m_hFile);
  // Marked closed before the throw, so the destructor does not close the same handle again.
  m_hFile = INVALID_HANDLE_VALUE;
  if (!ok) ThrowOsError(0);
}

// Ignores the result of closing and throws nothing, which is what the destructor needs.
void CFile::Abort() {
  m_bSeekNoted = false;
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CFile::Remove(const char* path) { return DeleteFileA(path ? path : ""); }

BOOL CFile::ReplaceContents(const char* path, const void* data, UINT count, bool durable) {
  // The path is ANSI text, as CreateFileA takes it; the replacement names files in UTF-16.
  const int n = path ? MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0) : 0;
  // The count includes the terminating zero: 1 is an empty path, and 0 a null path or one that is
  // not valid ANSI text.
  if (n <= 1) return FALSE;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide.data(), n);
  // Drops the terminating zero, which would otherwise count as part of the name.
  wide.resize(static_cast<size_t>(n - 1));
  return files::ReplaceContents(wide, std::string_view(static_cast<const char*>(data), count),
                                durable ? files::Sync::ToDisk : files::Sync::None);
}

#else  // POSIX

namespace {
int CauseOf(int error) {
  switch (error) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CFileException::accessDenied;
    // This is what flock gives when another opener holds a conflicting lock.
    case EWOULDBLOCK: return CFileException::sharingViolation;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EINVAL: return CFileException::badSeek;
    case ENOSPC: return CFileException::diskFull;
    default: return CFileException::genericException;
  }
}
}  // namespace

bool CFile::IsOpen() const { return m_fd >= 0; }

void CFile::ThrowOsError(int cause) const {
  const int error = errno;
  AfxThrowFileException(cause ? cause : CauseOf(error), error, m_strFileName);
}

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
  Abort();
  m_strFileName = path;
  int oflags = O_RDONLY;
  if ((flags & 3) == modeWrite) oflags = O_WRONLY;
  if ((flags & 3) == modeReadWrite) oflags = O_RDWR;
  if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
  // Keeps the descriptor from passing to a program started with exec.
  oflags |= O_CLOEXEC;
  const CString systemPath = SystemPath(path);
  int fd = ::open(systemPath, oflags, 0666);
  // Saved at once, because the calls below can change errno.
  int e = errno;
  if (fd >= 0) {
    struct stat st;
    // POSIX open accepts a directory for reading, so it is refused here with the error that
    // opening one for writing gives.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      e = EISDIR;
    }
  }
  // Sharing is what Windows enforces for every opener; the nearest POSIX has is an advisory
  // lock, which binds every opener that goes through this class.
  const UINT share = flags & 0x70;
  if (fd >= 0 && share != shareDenyNone && share != shareCompat) {
    // Exclusive use takes the exclusive lock; the other modes that reach this line share one.
    // LOCK_NB makes a conflict fail at once instead of waiting.
    const int kind = share == shareExclusive ? LOCK_EX : LOCK_SH;
    if (flock(fd, kind | LOCK_NB) != 0) {
      e = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    if (error) {
      error->m_cause = CauseOf(e);
      error->m_lOsError = e;
      error->m_strFileName = m_strFileName;
    }
    return FALSE;
  }
  m_fd = fd;
  m_pos = 0;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  UINT total = 0;
  while (total < count) {
    // pread may return less than asked, so the loop goes on until the count is met or a zero marks
    // the end. m_pos moves only after the loop, so a read that throws leaves the position where it
    // was.
    const ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + total, count - total, static_cast<off_t>(m_pos + total));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOsError(CFileException::hardIO);
    }
    if (n == 0) break;
    total += static_cast<UINT>(n);
  }
  m_pos += total;
  return total;
}

void CFile::Write(const void* buffer, UINT count) {
  UINT total = 0;
  while (total < count) {
    const ssize_t n = ::pwrite(m_fd, static_cast<const char*>(buffer) + total, count - total, static_cast<off_t>(m_pos + total));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Unlike in Read, the bytes already transferred are counted before the throw, so the
      // position matches what reached the file.
      m_pos += total;
      ThrowOsError(0);
    }
    total += static_cast<UINT>(n);
  }
  m_pos += total;
}

// The position is kept here and every transfer names it (pread, pwrite): a seek then costs no
// system call, which counts for the dictionary, whose every operation opens, seeks and reads.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) {
    errno = EBADF;
    ThrowOsError(CFileException::badSeek);
  }
  LONGLONG base = 0;
  if (from == current) base = static_cast<LONGLONG>(m_pos);
  if (from == end) base = static_cast<LONGLONG>(GetLength());
  // Tested before adding: base 10 with offset -11 is refused because 10 < 11, and a sum above
  // LLONG_MAX is refused too. A place past the end is accepted; a read there returns 0 and a write
  // extends the file.
  if ((offset < 0 && base < -offset) || (offset > 0 && base > LLONG_MAX - offset)) {
    errno = EINVAL;
    ThrowOsError(CFileException::badSeek);
  }
  m_pos = static_cast<ULONGLONG>(base + offset);
  return m_pos;
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) {
    errno = EBADF;
    ThrowOsError(CFileException::badSeek);
  }
  return m_pos;
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fstat(m_fd, &st) != 0) ThrowOsError(0);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Close() {
  if (m_fd < 0) return;
  const int r = ::close(m_fd);
  // Cleared even when close fails, since the number may soon belong to another file and must not
  // be closed twice.
  m_fd = -1;
  if (r != 0) ThrowOsError(0);
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

BOOL CFile::Remove(const char* path) { return ::unlink(SystemPath(path)) == 0; }

BOOL CFile::ReplaceContents(const char* path, const void* data, UINT count, bool durable) {
  // A null or empty path is refused before anything is touched.
  if (!path || !*path) return FALSE;
  return files::ReplaceContents(std::string(SystemPath(path).GetString()),
                                std::string_view(static_cast<const char*>(data), count),
                                durable ? files::Sync::ToDisk : files::Sync::None);
}

#endif
