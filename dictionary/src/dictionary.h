// The dictionary engine: one CDictionary per direction, each owning an index file (an archive
// with the data file's name, the entry marker, the field separator, the read sizes and a map
// from word prefixes to data-file offsets) and the plain-text data file it names. All text is
// GBK. The data file is opened for each operation and closed again; only the index lives in
// memory.
#pragma once

#include "mfc/core.h"

// Part-of-speech abbreviations by the code byte (0x01-0x1F) that precedes a meaning.
extern const char* const PosAbbreviations[32];

class CDictSense : public CObject {
  DECLARE_SERIAL(CDictSense)
 public:
  CDictSense() = default;
  CDictSense(const CString& abbreviation, const CString& meaning) : m_strPos(abbreviation), m_strMeaning(meaning) {}
  void Serialize(CArchive& ar) override;
  CString RenderHtml() const;
  const CString& GetPos() const { return m_strPos; }
  const CString& GetMeaning() const { return m_strMeaning; }

 private:
  CString m_strPos;
  CString m_strMeaning;
};

class CDictEntry : public CObject {
  DECLARE_DYNAMIC(CDictEntry)
 public:
  CDictEntry() = default;
  ~CDictEntry() override;
  CDictEntry(const CDictEntry&) = delete;
  CDictEntry& operator=(const CDictEntry&) = delete;

  void SetHeadword(const CString& headword) { m_strHeadword = headword; }
  void SetExtraText(const CString& text) { m_strExtra = text; }
  void AddSense(CDictSense* sense) { m_senses.Add(sense); }  // takes ownership
  const CString& GetHeadword() const { return m_strHeadword; }
  const CString& GetExtraText() const { return m_strExtra; }
  int GetSenseCount() const { return m_senses.GetSize(); }
  const CDictSense* GetSense(int i) const { return static_cast<const CDictSense*>(m_senses[i]); }
  CString RenderHtml() const;

 private:
  CString m_strHeadword;
  CString m_strExtra;
  CObArray m_senses;
};

// The tokenizer: splits its text at its separator, one token per NextToken.
class TbNode : public CObject {
  DECLARE_SERIAL(TbNode)
 public:
  TbNode() = default;
  TbNode(const CString& text, const CString& separator, int start);
  void Serialize(CArchive& ar) override;
  // The next token as a new node (owned by the caller) whose separator is `separator`, or
  // this node's own when that is empty.
  TbNode* NextToken(const CString& separator);
  CString GetText() const { return m_strText; }
  BOOL IsEnd() const { return m_bEnd; }

 private:
  CString m_strText;
  CString m_strSeparator;
  int m_nPos = 0;
  BOOL m_bEnd = FALSE;
};

class CDictionary {
 public:
  // Bytes read for one entry, for one step, and for the word list.
  static constexpr DWORD kEntryWindow = 128;
  static constexpr DWORD kNeighbourWindow = 3200;
  static constexpr int kMaxNeighbours = 25;

  // One operation on the data file: a look-up (FindWord, ReadEntry), typing (FindWord,
  // ListNeighbours) or a step (MoveBy, ReadEntry). While it lasts, the calls share one open of
  // the data file, taken (exclusively, as every open here) by the first call that reads and
  // released when the operation ends; a failed open is tried again by the next call, with its
  // own message, as when each call opens by itself. A find or a step also reads the bytes that
  // the next call can ask for (it starts inside the window just read and takes at most a word
  // list's worth after a find, an entry's after a step), so that read costs no second trip to
  // the file; the windows the calls work on are the same as when each reads for itself. Calls outside an
  // operation open, read and close the file themselves. An operation inside another on the
  // same dictionary joins the outer one.
  class Operation {
   public:
    explicit Operation(CDictionary& dictionary);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    friend class CDictionary;
    void Drop();  // closes the file and forgets what was read

    CDictionary& m_dictionary;
    CFile m_file;
    bool m_bJoined;
    CString m_strRead;       // the bytes of the last read from the file
    ULONGLONG m_nReadAt = 0;  // where they lie in it
    bool m_bHaveRead = false;
    bool m_bReadToEnd = false;  // the read was short: the file ends after them
  };

  CDictionary() = default;
  ~CDictionary();
  CDictionary(const CDictionary&) = delete;
  CDictionary& operator=(const CDictionary&) = delete;

  void SetIndexPath(const CString& path) { m_strIndexPath = path; }
  void SetLogo(const CString& path) { m_strLogo = path; }
  // 1 when the index was read; 0 when there is no path or the file cannot be opened. A damaged
  // index throws the archive's CArchiveException* and leaves the loaded index as it was.
  int LoadIndex();
  void FindWord(const CString& word);
  // Mode 0 takes any entry at the current offset; any other mode only one that begins with
  // the current word.
  void ReadEntry(int mode);
  void MoveBy(DWORD count, int forward);
  int ListNeighbours(int unused);
  CString KeyPrefix(const CString& word) const;
  void ParseEntry(const CString& text);
  CString RenderHtml() const;

  BOOL IsFound() const { return m_bFound; }
  const CString& GetWord() const { return m_strWord; }
  int GetOffset() const { return m_nOffset; }
  const CDictEntry* GetEntry() const { return m_pEntry; }
  const CStringArray& GetNeighbours() const { return m_neighbours; }
  const CString& GetIndexFolder() const { return m_strIndexFolder; }
  const CString& GetDataFileName() const { return m_strDataFile; }
  const CString& GetMarker() const { return m_strMarker; }
  const CString& GetSeparator() const { return m_strSeparator; }
  DWORD GetBlockSize() const { return m_nBlockSize; }
  DWORD GetKeyLength() const { return m_nKeyLength; }
  int GetKeyCount() const { return m_keys.GetCount(); }
  const CStringArray& GetStringList() const { return m_strings; }
  CString GetDataPath() const { return m_strIndexFolder + "\\" + m_strDataFile; }

 private:
  BOOL OpenData(CFile& file) const;
  // The open data file for one read, or null when it cannot be opened: the operation's when
  // one is under way, else `own`, which the caller closes after its read.
  CFile* DataFile(CFile& own);
  // `count` bytes at `position` of the data file through `file` (fewer at its end), from what
  // the operation already read when that holds them. A read from the file inside an operation
  // brings in `ahead` bytes more, for the operation's next call.
  CString ReadData(CFile& file, ULONGLONG position, ULONGLONG count, ULONGLONG ahead);
  void DropEntry();

  CString m_strIndexPath;
  CString m_strLogo;
  CString m_strIndexFolder;
  BOOL m_bFound = FALSE;
  CMap<CString, const char*, DWORD, DWORD> m_keys;
  CStringArray m_strings;
  CString m_strDataFile;
  CString m_strMarker;
  CString m_strSeparator;
  DWORD m_nBlockSize = 0;
  DWORD m_nKeyLength = 0;
  CString m_strWord;
  int m_nOffset = 0;
  CDictEntry* m_pEntry = nullptr;
  CStringArray m_neighbours;
  Operation* m_pOperation = nullptr;
};

// Reads up to `count` bytes at `position` of an open file: only what is there, so a size
// or position from a damaged index allocates no more than the file holds.
CString ReadWindow(CFile& file, ULONGLONG position, ULONGLONG count);
