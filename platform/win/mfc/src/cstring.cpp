#include "mfc/cstring.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

using mfc::CharBytes;

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Does `set` hold the character `ch` (`n` bytes) as one of its own characters?
bool SetHolds(const char* set, int setLength, const char* ch, int n) {
  for (int i = 0; i < setLength;) {
    const int m = CharBytes(set, setLength, i);
    if (m == n && std::memcmp(set + i, ch, static_cast<size_t>(n)) == 0) return true;
    i += m;
  }
  return false;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int CString::Compare(const char* other) const {
  const int r = std::strcmp(m_s.c_str(), other ? other : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
  const char* a = m_s.c_str();
  const char* b = other ? other : "";
  for (;; ++a, ++b) {
    const char x = FoldAscii(*a), y = FoldAscii(*b);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    if (x == 0) return 0;
  }
}

int CString::Find(const char* sub, int start) const {
  const int length = GetLength();
  if (start < 0 || start > length) return -1;
  const std::string_view needle(sub ? sub : "");
  const std::string_view text(m_s);
  const char* p = m_s.data();
  // The byte search finds candidates fast; a candidate counts only where a character begins,
  // so the walk over the characters runs alongside and never matches from a trail byte.
  int boundary = start;
  for (;;) {
    const size_t at = text.find(needle, static_cast<size_t>(boundary));
    if (at == std::string_view::npos) return -1;
    const int candidate = static_cast<int>(at);
    while (boundary < candidate) boundary += CharBytes(p, length, boundary);
    if (boundary == candidate) return candidate;
  }
}

int CString::Find(char ch, int start) const {
  const int length = GetLength();
  if (start < 0) return -1;
  const char* p = m_s.data();
  for (int i = start; i < length; i += CharBytes(p, length, i)) {
    if (p[i] == ch) return i;
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  const int length = GetLength();
  const char* p = m_s.data();
  int last = -1;
  for (int i = 0; i < length; i += CharBytes(p, length, i)) {
    if (p[i] == ch) last = i;
  }
  return last;
}

int CString::FindOneOf(const char* set) const {
  const int length = GetLength();
  const int setLength = set ? static_cast<int>(std::strlen(set)) : 0;
  const char* p = m_s.data();
  for (int i = 0; i < length;) {
    const int n = CharBytes(p, length, i);
    if (SetHolds(set, setLength, p + i, n)) return i;
    i += n;
  }
  return -1;
}

CString CString::Left(int count) const {
  if (count < 0) count = 0;
  return CString(std::string_view(m_s).substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  return CString(std::string_view(m_s).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  if (count >= GetLength()) return *this;
  return CString(std::string_view(m_s).substr(m_s.size() - static_cast<size_t>(count)));
}

template <class Pred>
void CString::TrimLeftIf(Pred inSet) {
  const int length = GetLength();
  const char* p = m_s.data();
  int i = 0;
  while (i < length) {
    const int n = CharBytes(p, length, i);
    if (!inSet(p + i, n)) break;
    i += n;
  }
  m_s.erase(0, static_cast<size_t>(i));
}

template <class Pred>
void CString::TrimRightIf(Pred inSet) {
  // Walk forward so that a trail byte is never taken for a character of its own.
  const int length = GetLength();
  const char* p = m_s.data();
  int keep = 0;
  for (int i = 0; i < length;) {
    const int n = CharBytes(p, length, i);
    if (!inSet(p + i, n)) keep = i + n;
    i += n;
  }
  m_s.resize(static_cast<size_t>(keep));
}

CString& CString::TrimLeft() {
  TrimLeftIf([](const char* c, int n) { return n == 1 && IsSpace(static_cast<unsigned char>(*c)); });
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  const int setLength = set ? static_cast<int>(std::strlen(set)) : 0;
  TrimLeftIf([&](const char* c, int n) { return SetHolds(set, setLength, c, n); });
  return *this;
}

CString& CString::TrimLeft(char ch) {
  TrimLeftIf([&](const char* c, int n) { return n == 1 && *c == ch; });
  return *this;
}

CString& CString::TrimRight() {
  TrimRightIf([](const char* c, int n) { return n == 1 && IsSpace(static_cast<unsigned char>(*c)); });
  return *this;
}

CString& CString::TrimRight(const char* set) {
  const int setLength = set ? static_cast<int>(std::strlen(set)) : 0;
  TrimRightIf([&](const char* c, int n) { return SetHolds(set, setLength, c, n); });
  return *this;
}

CString& CString::MakeReverse() {
  const int length = GetLength();
  std::string out(m_s.size(), '\0');
  const char* p = m_s.data();
  int at = length;
  for (int i = 0; i < length;) {
    const int n = CharBytes(p, length, i);
    at -= n;
    std::memcpy(&out[static_cast<size_t>(at)], p + i, static_cast<size_t>(n));
    i += n;
  }
  m_s.swap(out);
  return *this;
}

CString& CString::MakeUpper() {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    const int n = CharBytes(m_s.data(), length, i);
    if (n == 1 && m_s[i] >= 'a' && m_s[i] <= 'z') m_s[i] = static_cast<char>(m_s[i] - 'a' + 'A');
    i += n;
  }
  return *this;
}

CString& CString::MakeLower() {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    const int n = CharBytes(m_s.data(), length, i);
    if (n == 1) m_s[i] = FoldAscii(m_s[i]);
    i += n;
  }
  return *this;
}

int CString::Replace(const char* oldText, const char* newText) {
  const int n = oldText ? static_cast<int>(std::strlen(oldText)) : 0;
  if (n == 0) return 0;
  const char* with = newText ? newText : "";
  std::string out;
  int count = 0;
  int from = 0;
  for (int at = Find(oldText, 0); at >= 0; at = Find(oldText, from)) {
    out.append(m_s, static_cast<size_t>(from), static_cast<size_t>(at - from));
    out += with;
    from = at + n;
    ++count;
  }
  if (count) {
    out.append(m_s, static_cast<size_t>(from), std::string::npos);
    m_s.swap(out);
  }
  return count;
}

int CString::Replace(char oldCh, char newCh) {
  const int length = GetLength();
  int count = 0;
  for (int i = 0; i < length;) {
    const int n = CharBytes(m_s.data(), length, i);
    if (n == 1 && m_s[i] == oldCh) {
      m_s[i] = newCh;
      ++count;
    }
    i += n;
  }
  return count;
}

int CString::Remove(char ch) {
  const int length = GetLength();
  std::string out;
  int count = 0;
  for (int i = 0; i < length;) {
    const int n = CharBytes(m_s.data(), length, i);
    if (n == 1 && m_s[i] == ch) ++count;
    else out.append(m_s, static_cast<size_t>(i), static_cast<size_t>(n));
    i += n;
  }
  m_s.swap(out);
  return count;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    m_s.clear();
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_s.assign(buffer.data(), static_cast<size_t>(n));
}

char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
  m_s.resize(static_cast<size_t>(newLength));
}
