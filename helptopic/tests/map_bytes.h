// Builders for map files written by hand, byte by byte, in the archive form the suite's
// help tools write: counts, strings in each length form, and UTF-16 strings.
#pragma once

#include <cstdint>
#include <string>

namespace maptest {

inline std::string Word(uint16_t w) { return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)}; }
inline std::string Dword(uint32_t d) { return Word(static_cast<uint16_t>(d)) + Word(static_cast<uint16_t>(d >> 16)); }

// A count in its short (16-bit) or long (0xFFFF, then 32-bit) form.
inline std::string Count(uint32_t n) { return n < 0xFFFF ? Word(static_cast<uint16_t>(n)) : Word(0xFFFF) + Dword(n); }
inline std::string LongCount(uint32_t n) { return Word(0xFFFF) + Dword(n); }

// A length prefix in the smallest form, or forced into the 16- or 32-bit form.
inline std::string Length(uint32_t n) {
  if (n < 0xFF) return std::string(1, static_cast<char>(n));
  if (n < 0xFFFE) return "\xFF" + Word(static_cast<uint16_t>(n));
  return "\xFF" + Word(0xFFFF) + Dword(n);
}
inline std::string Length16(uint16_t n) { return "\xFF" + Word(n); }
inline std::string Length32(uint32_t n) { return "\xFF" + Word(0xFFFF) + Dword(n); }

inline std::string Str(const std::string& s) { return Length(static_cast<uint32_t>(s.size())) + s; }
// A string of UTF-16LE units: the marker 0xFF 0xFFFE, then the unit count in the same forms.
inline std::string Utf16(const std::u16string& s) {
  std::string out = "\xFF" + Word(0xFFFE) + Length(static_cast<uint32_t>(s.size()));
  for (char16_t c : s) out += Word(static_cast<uint16_t>(c));
  return out;
}

}  // namespace maptest
