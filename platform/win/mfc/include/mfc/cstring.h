// CString: an 8-bit string in the ANSI code page of the suite's Chinese users (GBK, code page
// 936). Lengths and positions count bytes; searching, trimming and reversing step over a
// double-byte character as one, so a search never matches from a trail byte. The lead bytes
// are decided here, not by the running system, so the same text behaves alike on Linux and
// under any Windows code page.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "mfc/types.h"

namespace mfc {
// 0x81-0xFE begins a double-byte character in code page 936.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// Bytes of the character at `pos` of `text` (of `length` bytes): 2 for a lead byte with its
// trail inside the text, else 1 (a lead byte at the very end stands alone).
inline int CharBytes(const char* text, int length, int pos) {
  return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < length) ? 2 : 1;
}

// The searches and the trim of CString over bytes held elsewhere (a window read from a file),
// so that they need no copy into a CString first. `start` must begin a character.
// Position of the first `sub` at or after `start` that begins on a character, or -1.
int FindText(std::string_view text, int start, std::string_view sub);
// Position of the first character `ch` at or after `start`, or -1.
int FindChar(std::string_view text, int start, char ch);
// Bytes of the leading characters of `text` that each occur in `set` as a whole character.
int LeadingCharsIn(std::string_view text, std::string_view set);
}  // namespace mfc

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_s(text ? text : "") {}  // NULL is the empty string
  CString(const char* text, int length) : m_s(text ? std::string(text, length > 0 ? length : 0) : std::string()) {}
  CString(char ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
  explicit CString(std::string_view bytes) : m_s(bytes) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  const char* GetString() const { return m_s.c_str(); }
  operator const char*() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  char operator[](int i) const { return GetAt(i); }
  void SetAt(int i, char ch) { m_s.at(static_cast<size_t>(i)) = ch; }

  CString& operator=(const char* text) { m_s = text ? text : ""; return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char ch) { m_s += ch; return *this; }
  friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

  // Byte comparison; CompareNoCase folds ASCII letters only, as the code page does.
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;

  // Position of the first occurrence at or after `start` that begins on a character, or -1.
  int Find(const char* sub, int start = 0) const;
  int Find(char ch, int start = 0) const;
  int FindOneOf(const char* set) const;
  // Position of the last `ch` that is a character of its own, or -1.
  int ReverseFind(char ch) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Without an argument white space (space, tab, CR, LF, VT, FF) goes; with a set, every
  // leading (trailing) character that occurs in the set as a whole character.
  CString& TrimLeft();
  CString& TrimLeft(const char* set);
  CString& TrimLeft(char ch);
  CString& TrimRight();
  CString& TrimRight(const char* set);
  CString& Trim() { TrimRight(); return TrimLeft(); }

  // Reverses the order of the characters; a double-byte character keeps its byte order.
  CString& MakeReverse();
  CString& MakeUpper();
  CString& MakeLower();

  // Replaces every non-overlapping occurrence; returns how many. An empty `old` replaces
  // nothing.
  int Replace(const char* oldText, const char* newText);
  int Replace(char oldCh, char newCh);
  int Remove(char ch);

  void Format(const char* format, ...);
  void FormatV(const char* format, va_list args);

  // Room for `minLength` bytes to be written through the pointer; ReleaseBuffer then takes the
  // length up to the first zero byte (or `newLength`).
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

#ifdef _WIN32
  // A string resource of the module that holds this code; false when there is none.
  BOOL LoadString(UINT id);
#endif

 private:
  template <class Pred>
  void TrimLeftIf(Pred inSet);
  template <class Pred>
  void TrimRightIf(Pred inSet);
  std::string m_s;
};

