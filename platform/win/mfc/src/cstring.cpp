#include "mfc/cstring.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using mfc::CharBytes;

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Does `set` hold the character `ch` (`n` bytes) as one of its own characters?
bool SetHolds(const char* set, int setLength, const char* ch, int n) {
  for (int i = 0; i < setLength;) {
    const int m = CharBytes(set, setLength, i);
    if (m == n && set[i] == ch[0] && (n == 1 || set[i + 1] == ch[1])) return true;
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

namespace {

// The first position at or after `from` where `needle` occurs in `text`, byte for byte.
size_t SearchBytes(std::string_view text, size_t from, std::string_view needle) {
  const size_t n = text.size(), k = needle.size();
  if (from > n || n - from < k) return std::string_view::npos;
  if (k == 0) return from;
  const char* s = text.data();
  if (k == 1) {
    const void* hit = std::memchr(s + from, needle[0], n - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : std::string_view::npos;
  }
  size_t i = from;
#ifdef __SSE2__
  // Sixteen places at a time: only where the needle's first byte and its last two all match is
  // the rest compared. The dictionary's needles begin with the marker that begins every entry
  // and end with the separator that follows every headword, so the first byte alone, or the
  // first and the last, would send many entries to the comparison.
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i beforeLast = _mm_set1_epi8(needle[k - 2]);
  const __m128i last = _mm_set1_epi8(needle[k - 1]);
  auto load = [s](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at)); };
  for (; i + k - 1 + 16 <= n; i += 16) {
    __m128i match = _mm_cmpeq_epi8(load(i + k - 1), last);
    match = _mm_and_si128(match, _mm_cmpeq_epi8(load(i + k - 2), beforeLast));
    match = _mm_and_si128(match, _mm_cmpeq_epi8(load(i), first));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(match)); mask; mask &= mask - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
      // A loop of its own rather than a call, which would cost the registers above.
      size_t j = 1;
      while (j < k - 2 && s[at + j] == needle[j]) ++j;
      if (j >= k - 2) return at;
    }
  }
#endif
  return text.find(needle, i);
}

}  // namespace

namespace mfc {

int FindText(std::string_view text, int start, std::string_view sub) {
  const int length = static_cast<int>(text.size());
  if (start < 0 || start > length) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  // The byte search finds candidates fast; a candidate counts only where a character begins.
  // The bytes just before it tell: a byte that cannot lead a double-byte character ends a
  // character, and from there on the lead-range bytes pair off, so the candidate begins one
  // when an even number of them precede it. The look back stops at the last place known to
  // begin a character (at first `start`), so no byte is looked at twice however far apart the
  // candidates lie.
  int boundary = start;
  for (;;) {
    const size_t at = SearchBytes(text, static_cast<size_t>(boundary), sub);
    if (at == std::string_view::npos) return -1;
    const int candidate = static_cast<int>(at);
    int run = candidate;
    while (run > boundary && IsLeadByte(p[run - 1])) --run;
    if ((candidate - run) % 2 == 0) return candidate;
    boundary = candidate + 1;  // the candidate is the trail of the character before it
  }
}

int FindChar(std::string_view text, int start, char ch) {
  const int length = static_cast<int>(text.size());
  if (start < 0) return -1;
  const char* p = text.data();
  for (int i = start; i < length; i += CharBytes(p, length, i)) {
    if (p[i] == ch) return i;
  }
  return -1;
}

int LeadingCharsIn(std::string_view text, std::string_view set) {
  const int length = static_cast<int>(text.size());
  const char* p = text.data();
  int i = 0;
  while (i < length) {
    const int n = CharBytes(p, length, i);
    if (!SetHolds(set.data(), static_cast<int>(set.size()), p + i, n)) break;
    i += n;
  }
  return i;
}

}  // namespace mfc

int CString::Find(const char* sub, int start) const { return mfc::FindText(m_s, start, sub ? sub : ""); }

int CString::Find(char ch, int start) const { return mfc::FindChar(m_s, start, ch); }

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
  m_s.erase(0, static_cast<size_t>(mfc::LeadingCharsIn(m_s, set ? set : "")));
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
