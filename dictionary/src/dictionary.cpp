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

namespace {
// Offsets are 32-bit in the index; positions in the file are taken as unsigned, so an offset
// of 2^31 or more from a damaged index reads past the end (nothing) instead of seeking before
// the start.
ULONGLONG FilePosition(int offset) { return static_cast<DWORD>(offset); }

bool BeginsWith(std::string_view text, const CString& prefix) { return text.substr(0, prefix.str().size()) == prefix.str(); }

// A marker, separator or word as the searches take it: up to its first zero byte.
std::string_view Needle(const CString& text) { return text.GetString(); }

// The engine's own windows are small and simply read short at the end of the file. Only a
// larger read (a block size from the index) asks the file for its length first, so that the
// buffer is never bigger than what the file holds.
constexpr ULONGLONG kAskLengthAbove = 64 * 1024;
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
  // An operation under way holds the data file the old index named.
  if (m_pOperation) m_pOperation->Drop();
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
  m_strDataPath = m_strIndexFolder + "\\" + m_strDataFile;
  return 1;
}

CString CDictionary::KeyPrefix(const CString& word) const {
  if (static_cast<ULONGLONG>(word.GetLength()) <= m_nKeyLength) return word;
  return word.Left(static_cast<int>(m_nKeyLength));
}

CDictionary::Operation::Operation(CDictionary& dictionary, Kind kind) : Operation(dictionary) {
  // What the call after a find or a step reads: a word list while typing, else an entry.
  m_nAhead = kind == kTyping ? kNeighbourWindow : kEntryWindow;
}

CDictionary::Operation::Operation(CDictionary& dictionary)
    : m_dictionary(dictionary), m_bJoined(dictionary.m_pOperation != nullptr) {
  if (!m_bJoined) m_dictionary.m_pOperation = this;
}

CDictionary::Operation::~Operation() {
  if (m_bJoined) return;
  m_dictionary.m_pOperation = nullptr;
  m_file.Abort();
  // A block size from a damaged index may have asked for much: that room is not kept.
  if (m_dictionary.m_nReadBufferSize > kAskLengthAbove) {
    m_dictionary.m_pReadBuffer.reset();
    m_dictionary.m_nReadBufferSize = 0;
  }
}

bool CDictionary::Operation::Open() {
  return m_file.IsOpen() ||
         m_file.Open(m_dictionary.m_strDataPath, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
}

void CDictionary::Operation::Drop() {
  m_file.Abort();
  m_bHaveRead = false;
}

std::string_view CDictionary::Operation::Read(ULONGLONG position, ULONGLONG count) {
  if (count == 0) return {};
  CDictionary& d = m_dictionary;
  if (m_bHaveRead && position >= m_nReadAt && position - m_nReadAt <= m_nReadLength) {
    const ULONGLONG skip = position - m_nReadAt;
    if (skip + count <= m_nReadLength || m_bReadToEnd) {
      return {d.m_pReadBuffer.get() + skip, static_cast<size_t>(std::min(count, m_nReadLength - skip))};
    }
  }
  const ULONGLONG asked = count + m_nAhead;
  ULONGLONG n = asked;
  if (asked > kAskLengthAbove) {
    const ULONGLONG length = m_file.GetLength();
    n = position < length ? std::min(asked, length - position) : 0;
  }
  if (n > d.m_nReadBufferSize) {
    d.m_pReadBuffer.reset(new char[static_cast<size_t>(n)]);
    d.m_nReadBufferSize = static_cast<size_t>(n);
  }
  m_bHaveRead = false;
  UINT got = 0;
  if (n > 0) {
    m_file.Seek(static_cast<LONGLONG>(position), CFile::begin);
    got = m_file.Read(d.m_pReadBuffer.get(), static_cast<UINT>(n));
  }
  m_nReadAt = position;
  m_nReadLength = got;
  m_bHaveRead = true;
  m_bReadToEnd = got < asked;
  return {d.m_pReadBuffer.get(), static_cast<size_t>(std::min<ULONGLONG>(count, got))};
}

void CDictionary::FindWord(const CString& word) {
  m_bFound = FALSE;
  m_strWord.Empty();
  DWORD offset = 0;
  if (!m_keys.Lookup(KeyPrefix(word), offset)) return;
  m_nOffset = static_cast<int>(offset);
  m_strWord = word;
  Operation call(*this);
  Operation& op = *m_pOperation;
  if (!op.Open()) {
    DropEntry();
    AfxMessageBox("Open failed", MB_OK);
    return;
  }
  const std::string_view window = op.Read(FilePosition(m_nOffset), m_nBlockSize);
  if (!BeginsWith(window, word)) {
    const int p = mfc::FindText(window, 0, Needle(m_strMarker + word + m_strSeparator));
    if (p >= 0) m_nOffset += p + m_strMarker.GetLength();
  }
  m_bFound = TRUE;
}

void CDictionary::ReadEntry(int mode) {
  if (!m_bFound) return;
  DropEntry();
  Operation call(*this);
  Operation& op = *m_pOperation;
  if (!op.Open()) {
    AfxMessageBox("Open failed", MB_OK);
    m_bFound = FALSE;
    return;
  }
  const std::string_view window = op.Read(FilePosition(m_nOffset), kEntryWindow);
  if (mode != 0 && !BeginsWith(window, m_strWord)) {
    m_bFound = FALSE;
    m_nOffset = 0;
    return;
  }
  const int end = mfc::FindText(window, 0, Needle(m_strMarker));
  ParseEntry(end >= 0 ? CString(window.substr(0, static_cast<size_t>(end))) : CString());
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
  Operation call(*this);
  Operation& op = *m_pOperation;
  if (!op.Open()) {
    AfxMessageBox("DB failed", MB_OK);
    return;
  }
  const ULONGLONG offset = FilePosition(m_nOffset);
  std::string_view window;
  CString reversed;
  CString marker = m_strMarker;
  if (forward) {
    window = op.Read(offset, span);
  } else {
    // Near the start of the file the window begins at its first byte and holds only what lies
    // before the offset; reaching back before it is no error.
    const ULONGLONG start = offset > span ? offset - span : 0;
    reversed = CString(op.Read(start, offset - start));
    reversed.MakeReverse();
    marker.MakeReverse();
    window = reversed.str();
  }
  // The hits are counted from the first character that is not one of the marker's.
  window.remove_prefix(static_cast<size_t>(mfc::LeadingCharsIn(window, Needle(m_strMarker))));
  int position = 0;
  for (DWORD i = 0; i < count; ++i) {
    const int hit = mfc::FindText(window, position, Needle(marker));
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
  Operation call(*this);
  Operation& op = *m_pOperation;
  if (!op.Open()) return 0;
  const std::string_view window = op.Read(FilePosition(m_nOffset), kNeighbourWindow);
  m_neighbours.RemoveAll();
  const std::string_view marker = Needle(m_strMarker);
  const std::string_view separator = Needle(m_strSeparator);
  const int length = static_cast<int>(window.size());
  // One walk from marker to marker. The separator found for one word is the first at or after
  // the next word's start too while it lies beyond that start, so it is searched for again
  // only once the walk has passed it.
  int separatorAt = -2;  // not searched yet
  int p = 0;
  for (int n = 0; n < kMaxNeighbours; ++n) {
    // The next marker after the character at p (a search never starts on a trail byte).
    const int from = p < length ? p + mfc::CharBytes(window.data(), length, p) : p + 1;
    const int next = mfc::FindText(window, from, marker);
    if (next < 0) break;
    if (separatorAt != -1 && separatorAt < p) separatorAt = mfc::FindText(window, p, separator);
    // The bytes up to the separator, without leading marker characters, cut before a "[".
    std::string_view word = separatorAt >= 0 ? window.substr(static_cast<size_t>(p), static_cast<size_t>(separatorAt - p))
                                             : std::string_view();
    word.remove_prefix(static_cast<size_t>(mfc::LeadingCharsIn(word, marker)));
    const int bracket = mfc::FindChar(word, 0, '[');
    if (bracket >= 0) word = word.substr(0, static_cast<size_t>(bracket));
    m_neighbours.Add(CString(word));
    p = next;
  }
  return 1;
}
