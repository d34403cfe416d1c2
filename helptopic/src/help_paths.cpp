/*
 * Scans text by character width from mfc::CharBytes and hands only single-byte characters to the
 * caller's test, so the folder and page checks share one loop and differ in what they refuse.
 */
#include "help_paths.h"

#include <cstring>

namespace {

// Calls `bad(ch, position)` for each single-byte character; true when none is bad.
template <class Bad>
bool NoBadCharacter(const char* text, int length, Bad bad) {
  for (int i = 0; i < length;) {
    const int n = mfc::CharBytes(text, length, i);
    if (n == 1 && bad(static_cast<unsigned char>(text[i]), i)) return false;
    i += n;
  }
  return true;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool IsPlainFolderPath(const char* folder) {
  if (!folder || !*folder) return false;
  const int length = static_cast<int>(std::strlen(folder));
  return NoBadCharacter(folder, length, [&](unsigned char c, int i) {
    if (IsControl(c)) return true;
    // Setting bit 0x20 folds case: "C:" gives 'c' and passes, "1:" stays '1' and is refused,
    // "help:" fails as its colon is at index 4.
    if (c == ':') return !(i == 1 && ((folder[0] | 0x20) >= 'a' && (folder[0] | 0x20) <= 'z'));
    return std::strchr("\"<>|*?", c) != nullptr;
  });
}

bool IsHelpPagePath(const CString& page) {
  return NoBadCharacter(page.GetString(), page.GetLength(),
                        [](unsigned char c, int) { return IsControl(c) || c == ':' || c == '>'; });
}
