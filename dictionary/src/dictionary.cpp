#include "dictionary.h"

#include <algorithm>
#include <memory>

const char* const PosAbbreviations[32] = {
    "",     "",      "",     "a.",   "ad.",  "art.", "conj.", "int.", "n.",   "",    "",
    "num.", "prep.", " ",    "pron.", "v.",  "aux.", "vi.",   "vt.",  "vbl.", "",    "st.",
    "pr.",  "pp.",   "pl.",  "ing.", " ",    "adj.", "adv.",  "pla.", "pn.",  ""};

IMPLEMENT_SERIAL(CDictSense, CObject, 1)
IMPLEMENT_DYNAMIC(CDictEntry, CObject)
IMPLEMENT_SERIAL(TbNode, CObject, 1)

void CDictSense::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_strPos << m_strMeaning;
  else ar >> m_strPos >> m_strMeaning;
}

CDictEntry::~CDictEntry() {
  for (int i = 0; i < m_senses.GetSize(); ++i) delete m_senses[i];
  m_senses.RemoveAll();
}

TbNode::TbNode(const CString& text, const CString& separator, int start)
    : m_strText(text), m_strSeparator(separator), m_nPos(start), m_bEnd(text.IsEmpty()) {}

void TbNode::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strText << m_strSeparator;
  } else {
    ar >> m_strText >> m_strSeparator;
    m_nPos = 0;
    m_bEnd = FALSE;
  }
}

TbNode* TbNode::NextToken(const CString& separator) {
  // An empty separator would be found at every position and never move on: the rest of the
  // text is then the one remaining token.
  int end = m_strSeparator.IsEmpty() ? -1 : m_strText.Find(m_strSeparator, m_nPos);
  if (end < 0) {
    m_bEnd = TRUE;
    end = m_strText.GetLength();
  }
  const int start = std::min(m_nPos, end);
  TbNode* token = new TbNode(m_strText.Mid(start, end - start), separator.IsEmpty() ? m_strSeparator : separator, 0);
  m_nPos = end + m_strSeparator.GetLength();
  return token;
}

CString ReadWindow(CFile& file, ULONGLONG position, ULONGLONG count) {
  if (count == 0) return CString();
  // The engine's own windows are small and simply read short at the end. Only a larger count
  // (a block size from the index) asks the file for its length first, so that the buffer is
  // never bigger than what the file holds.
  constexpr ULONGLONG kAskLengthAbove = 64 * 1024;
  ULONGLONG n = count;
  if (count > kAskLengthAbove) {
    const ULONGLONG length = file.GetLength();
    if (position >= length) return CString();
    n = std::min(count, length - position);
  }
  file.Seek(static_cast<LONGLONG>(position), CFile::begin);
  CString window;
  char* buffer = window.GetBuffer(static_cast<int>(n));
  const UINT got = file.Read(buffer, static_cast<UINT>(n));
  window.ReleaseBuffer(static_cast<int>(got));
  return window;
}

namespace {
// Offsets are 32-bit in the index; positions in the file are taken as unsigned, so an offset
// of 2^31 or more from a damaged index reads past the end (nothing) instead of seeking before
// the start.
ULONGLONG FilePosition(int offset) { return static_cast<DWORD>(offset); }

bool BeginsWith(const CString& text, const CString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.str().compare(0, prefix.str().size(), prefix.str()) == 0;
}
}  // namespace

CDictionary::~CDictionary() {
  DropEntry();
  m_keys.RemoveAll();
  m_strings.RemoveAll();
  m_neighbours.RemoveAll();
}

void CDictionary::DropEntry() {
  delete m_pEntry;
  m_pEntry = nullptr;
}

int CDictionary::LoadIndex() {
  if (m_strIndexPath.IsEmpty()) {
    m_strings.RemoveAll();
    m_keys.RemoveAll();
    return 0;
  }
  CFile file;
  if (!file.Open(m_strIndexPath, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary)) {
    m_strings.RemoveAll();
    m_keys.RemoveAll();
    return 0;
  }
  // Everything is read into locals first: an index that breaks off half way must not leave
  // this dictionary with a mix of the old index and part of the new one.
  CString dataFile, marker, separator;
  DWORD blockSize = 0, keyLength = 0;
  CStringArray strings;
  CMap<CString, const char*, DWORD, DWORD> keys;
  {
    CArchive ar(&file, CArchive::load, 4096);
    ar >> dataFile >> marker >> separator >> blockSize >> keyLength;
    strings.Serialize(ar);
    keys.Serialize(ar);
    ar.Close();
  }
  file.Close();
  m_strDataFile = dataFile;
  m_strMarker = marker;
  m_strSeparator = separator;
  m_nBlockSize = blockSize;
  m_nKeyLength = keyLength;
  m_strings.RemoveAll();
  for (int i = 0; i < strings.GetSize(); ++i) m_strings.Add(strings[i]);
  m_keys.Swap(keys);
  const int slash = m_strIndexPath.ReverseFind('\\');
  m_strIndexFolder = slash >= 0 ? m_strIndexPath.Left(slash) : CString();
  return 1;
}

CString CDictionary::KeyPrefix(const CString& word) const {
  if (static_cast<ULONGLONG>(word.GetLength()) <= m_nKeyLength) return word;
  return word.Left(static_cast<int>(m_nKeyLength));
}

BOOL CDictionary::OpenData(CFile& file) const {
  return file.Open(GetDataPath(), CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
}

void CDictionary::FindWord(const CString& word) {
  m_bFound = FALSE;
  m_strWord.Empty();
  DWORD offset = 0;
  if (!m_keys.Lookup(KeyPrefix(word), offset)) return;
  m_nOffset = static_cast<int>(offset);
  m_strWord = word;
  CFile file;
  if (!OpenData(file)) {
    DropEntry();
    AfxMessageBox("Open failed", MB_OK);
    return;
  }
  const CString window = ReadWindow(file, FilePosition(m_nOffset), m_nBlockSize);
  file.Close();
  if (!BeginsWith(window, word)) {
    const int p = window.Find(m_strMarker + word + m_strSeparator);
    if (p >= 0) m_nOffset += p + m_strMarker.GetLength();
  }
  m_bFound = TRUE;
}

void CDictionary::ReadEntry(int mode) {
  if (!m_bFound) return;
  DropEntry();
  CFile file;
  if (!OpenData(file)) {
    AfxMessageBox("Open failed", MB_OK);
    m_bFound = FALSE;
    return;
  }
  const CString window = ReadWindow(file, FilePosition(m_nOffset), kEntryWindow);
  file.Close();
  if (mode != 0 && !BeginsWith(window, m_strWord)) {
    m_bFound = FALSE;
    m_nOffset = 0;
    return;
  }
  const int end = window.Find(m_strMarker);
  ParseEntry(end >= 0 ? window.Left(end) : CString());
}

void CDictionary::ParseEntry(const CString& text) {
  TbNode node(text, m_strSeparator, 0);
  std::unique_ptr<TbNode> first(node.NextToken(""));
  const CString headword = first->GetText();
  m_bFound = TRUE;
  m_strWord = headword;
  DropEntry();
  m_pEntry = new CDictEntry;
  m_pEntry->SetHeadword(headword);
  int steps = 0;  // sense-splitting steps so far, over all fields
  while (!node.IsEnd()) {
    std::unique_ptr<TbNode> next(node.NextToken(""));
    CString token = next->GetText();
    token.Trim();
    if (token.IsEmpty()) continue;
    if (node.IsEnd() && steps != 0) {
      m_pEntry->SetExtraText(token);
      continue;
    }
    CString abbreviation;
    bool codeFound = true;
    while (!token.IsEmpty() && codeFound) {
      int code = -1;
      for (int i = 0; i < token.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c >= 0x01 && c <= 0x1F) {
          code = i;
          break;
        }
      }
      if (code != 0) m_pEntry->AddSense(new CDictSense(abbreviation, code > 0 ? token.Left(code) : token));
      if (code >= 0) {
        abbreviation = PosAbbreviations[static_cast<unsigned char>(token[code])];
        token = token.Mid(code + 1);
      } else {
        codeFound = false;
      }
      ++steps;
    }
  }
}

void CDictionary::MoveBy(DWORD count, int forward) {
  if (!m_bFound) return;
  const ULONGLONG span = static_cast<ULONGLONG>(count) * kEntryWindow;
  CFile file;
  if (!OpenData(file)) {
    AfxMessageBox("DB failed", MB_OK);
    return;
  }
  const ULONGLONG offset = FilePosition(m_nOffset);
  CString window;
  if (forward) {
    window = ReadWindow(file, offset, span);
  } else {
    // Near the start of the file the window begins at its first byte and holds only what lies
    // before the offset; reaching back before it is no error.
    const ULONGLONG start = offset > span ? offset - span : 0;
    window = ReadWindow(file, start, offset - start);
  }
  file.Close();
  CString marker = m_strMarker;
  if (!forward) {
    window.MakeReverse();
    marker.MakeReverse();
  }
  window.TrimLeft(m_strMarker);
  int position = 0;
  for (DWORD i = 0; i < count; ++i) {
    const int hit = window.Find(marker, position);
    if (hit < 0) {
      m_bFound = FALSE;
      return;
    }
    position = hit + marker.GetLength();
  }
  m_nOffset = forward ? m_nOffset + position : m_nOffset - position;
}

int CDictionary::ListNeighbours(int) {
  if (!m_bFound) return 0;
  CFile file;
  if (!OpenData(file)) return 0;
  const CString window = ReadWindow(file, FilePosition(m_nOffset), kNeighbourWindow);
  file.Close();
  m_neighbours.RemoveAll();
  int p = 0;
  for (int n = 0; n < kMaxNeighbours; ++n) {
    // The next marker after the character at p (a search never starts on a trail byte).
    const int from = p < window.GetLength() ? p + mfc::CharBytes(window, window.GetLength(), p) : p + 1;
    const int next = window.Find(m_strMarker, from);
    if (next < 0) break;
    const int separator = window.Find(m_strSeparator, p);
    CString word = separator >= 0 ? window.Mid(p, separator - p) : CString();
    word.TrimLeft(m_strMarker);
    const int bracket = word.Find('[');
    if (bracket >= 0) word = word.Left(bracket);
    m_neighbours.Add(word);
    p = next;
  }
  return 1;
}
