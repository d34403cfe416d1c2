/*
 * Moves typed values between memory and a CFile through one buffer, in little-endian byte order
 * whatever the machine. When storing, m_max counts the bytes waiting and Flush hands them to the
 * file; when loading, FillBuffer refills the buffer and the bytes from m_cur to m_max are still
 * unread. Multi-byte integers are read through ReadRaw, so a short read surfaces as an endOfFile
 * exception. Strings and counts carry a length prefix that widens with the value.
 */
#include "mfc/archive.h"

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <string>

#include "rtl/ustring.hxx"
#endif

// The floor of 16 also catches zero and negative sizes. With an empty buffer the loop in Write
// would make no progress.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_buffer(static_cast<size_t>(std::max(bufferSize, 16))) {}

CArchive::~CArchive() {
  // An exception leaving a destructor would end the program, so a CException from this last flush
  // is dropped; call Close first to learn of a failure.
  if (m_file && !m_loading) {
    try {
      Flush();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

void CArchive::Close() {
  if (m_file && !m_loading) Flush();
  m_file = nullptr;
}

// Forgets buffered bytes without writing them; with m_file null, a later Close or destructor does
// nothing.
void CArchive::Abort() {
  m_file = nullptr;
  m_cur = m_max = 0;
}

void CArchive::Flush() {
  if (!m_file) return;
  // When loading, the buffer holds bytes that came from the file, which must not be written back.
  if (m_loading) return;
  if (m_max) m_file->Write(m_buffer.data(), static_cast<UINT>(m_max));
  m_max = 0;
}

void CArchive::FillBuffer() {
  m_cur = 0;
  m_max = m_file ? m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size())) : 0;
}

ULONGLONG CArchive::BytesLeft() const {
  if (!m_file) return 0;
  const ULONGLONG length = m_file->GetLength();
  const ULONGLONG position = m_file->GetPosition();
  // The file's position is already past what was buffered. With 100 bytes, 64 buffered and 10
  // consumed, 54 + 36 = 90 are left.
  return (m_max - m_cur) + (length > position ? length - position : 0);
}

// Lets a loader test a length taken from the file before it allocates or loops on it.
void CArchive::RequireBytes(ULONGLONG bytes) const {
  // What the buffer still holds needs no question to the file.
  if (bytes <= m_max - m_cur) return;
  if (bytes > BytesLeft()) AfxThrowArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : nullptr);
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!m_loading) AfxThrowArchiveException(CArchiveException::writeOnly);
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_cur == m_max) {
      FillBuffer();
      // An empty refill means the end of the file; the caller gets the shorter count.
      if (m_max == 0) break;
    }
    const size_t n = std::min<size_t>(m_max - m_cur, count - done);
    std::memcpy(out + done, m_buffer.data() + m_cur, n);
    m_cur += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (m_loading) AfxThrowArchiveException(CArchiveException::readOnly);
  const BYTE* in = static_cast<const BYTE*>(buffer);
  while (count) {
    // Flushes only when more bytes need room, so a buffer filled exactly stays pending.
    if (m_max == m_buffer.size()) Flush();
    const size_t n = std::min<size_t>(m_buffer.size() - m_max, count);
    std::memcpy(m_buffer.data() + m_max, in, n);
    m_max += n;
    in += n;
    count -= static_cast<UINT>(n);
  }
}

CArchive& CArchive::ReadRaw(void* p, UINT n) {
  if (Read(p, n) != n) AfxThrowArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : nullptr);
  return *this;
}

CArchive& CArchive::operator<<(WORD v) {
  const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
  return WriteRaw(b, 2);
}

CArchive& CArchive::operator<<(DWORD v) {
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  return WriteRaw(b, 4);
}

CArchive& CArchive::operator>>(WORD& v) {
  BYTE b[2];
  ReadRaw(b, 2);
  v = static_cast<WORD>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(DWORD& v) {
  BYTE b[4];
  ReadRaw(b, 4);
  // Each byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
  v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
      (static_cast<DWORD>(b[3]) << 24);
  return *this;
}

CArchive& CArchive::operator>>(int& v) {
  DWORD d;
  *this >> d;
  v = static_cast<int>(d);
  return *this;
}

// The prefix takes one, three or seven bytes: length 200 gives C8, 300 gives FF 2C 01, and 70000
// gives FF FF FF 70 11 01 00. Length 0xFFFE takes the longest form, because that word is the
// UTF-16 marker.
CArchive& CArchive::operator<<(const CString& s) {
  const DWORD n = static_cast<DWORD>(s.GetLength());
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
  }
  Write(s.GetString(), n);
  return *this;
}

// The caller starts *utf16 at false. The bytes FF FE FF 03 set it to true and return 3, a count of
// units, not bytes. Once it is set the marker is not recognised again, so the recursion goes one
// level at most.
DWORD CArchive::ReadStringLength(bool* utf16) {
  BYTE b;
  *this >> b;
  if (b < 0xFF) return b;
  WORD w;
  *this >> w;
  if (w == 0xFFFE && !*utf16) {
    // The UTF-16 marker; the real length follows in the same forms, where 0xFFFE is then
    // just a length.
    *utf16 = true;
    return ReadStringLength(utf16);
  }
  if (w < 0xFFFF) return w;
  DWORD d;
  *this >> d;
  return d;
}

CArchive& CArchive::operator>>(CString& s) {
  bool utf16 = false;
  const DWORD n = ReadStringLength(&utf16);
  // Multiplied in 64 bits, so 0x80000000 units do not wrap to zero bytes before the check.
  const ULONGLONG bytes = utf16 ? 2ull * n : n;
  RequireBytes(bytes);
  std::vector<BYTE> data(static_cast<size_t>(bytes));
  if (bytes) ReadRaw(data.data(), static_cast<UINT>(bytes));
  if (utf16) {
    s = AfxUtf16ToAnsi(data.data(), n);
  } else {
    s = CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(n));
  }
  return *this;
}

DWORD CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d;
  *this >> d;
  return d;
}

// The word 0xFFFF announces a DWORD, so 65535 itself takes the long form: FF FF FF FF 00 00.
void CArchive::WriteCount(DWORD count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF) << count;
  }
}

CString AfxUtf16ToAnsi(const BYTE* utf16le, size_t units) {
  if (units == 0) return CString();
#ifdef _WIN32
  std::vector<wchar_t> wide(units);
  for (size_t i = 0; i < units; ++i) wide[i] = static_cast<wchar_t>(utf16le[2 * i] | (utf16le[2 * i + 1] << 8));
  // The first call only measures; the second fills a buffer of that size.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(units), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return CString();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(units), out.data(), n, nullptr, nullptr);
  return CString(std::string_view(out));
#else
  // Off Windows the suite's ANSI code page is GBK: the runtime's, the bytes Windows writes.
  std::u16string text(units, u'\0');
  for (size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(utf16le[2 * i] | (utf16le[2 * i + 1] << 8));
  const rtl::OString gbk = rtl::OUStringToOString(rtl::OUString(text.data(), static_cast<sal_Int32>(units)),
                                                  RTL_TEXTENCODING_GBK);
  return CString(gbk.getStr(), gbk.getLength());
#endif
}
