/*
 * Stores a string array as a count followed by its strings, and loads it back the same way.
 */
#include "mfc/collections.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)

void CStringArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD>(m_items.size()));
    for (const CString& s : m_items) ar << s;
    return;
  }
  const DWORD n = ar.ReadCount();
  ar.RequireBytes(n);  // every string takes at least its one-byte length
  std::vector<CString> loaded;
  for (DWORD i = 0; i < n; ++i) {
    CString s;
    ar >> s;
    loaded.push_back(s);
  }
  // Swapped in last, so a read that throws leaves the old items.
  m_items.swap(loaded);
}
