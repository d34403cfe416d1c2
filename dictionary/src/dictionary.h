// The dictionary engine: one CDictionary per direction, each owning an index file (an archive
// with the data file's name, the entry marker, the field separator, the read sizes and a map
// from word prefixes to data-file offsets) and the plain-text data file it names. All text is
// GBK. The data file is opened for each operation and closed again; only the index lives in
// memory.
#pragma once

#include <memory>
#include <string_view>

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
  // the next call of its kind of operation asks for (an entry after a look-up's find or a
  // step, a word list after typing's find), so that call costs no second trip to the file;
  // the windows the calls work on are the same as when each reads for itself. Calls outside
  // an operation open, read and close the file themselves. An operation inside another on
  // the same dictionary joins the outer one.
  class Operation {
   public:
    enum Kind { kLookup, kTyping, kStep };
    Operation(CDictionary& dictionary, Kind kind);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    friend class CDictionary;
    // A single call's own operation, when no other is under way: it reads nothing ahead.
    explicit Operation(CDictionary& dictionary);
    // The data file, opened by the first call that needs it; false when it cannot be opened.
    bool Open();
    // `count` bytes at `position` of the open data file (fewer at its end), from what this
    // operation read before when that holds them, else read together with the bytes ahead.
    // The view lasts until the next read.
    std::string_view Read(ULONGLONG position, ULONGLONG count);
    void Drop();  // closes the file and forgets what was read

    CDictionary& m_dictionary;
    bool m_bJoined;
    ULONGLONG m_nAhead = 0;
    CFile m_file;
    ULONGLONG m_nReadAt = 0;      // where the bytes read lie in the file
    ULONGLONG m_nReadLength = 0;  // how many there are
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
  // The index folder, a backslash and the data file's name, once an index is loaded.
  const CString& GetDataPath() const { return m_strDataPath; }

 private:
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
  CString m_strDataPath;
  Operation* m_pOperation = nullptr;
  // Room for what an operation reads, kept for the next one (its bytes are not: each
  // operation reads afresh).
  std::unique_ptr<char[]> m_pReadBuffer;
  size_t m_nReadBufferSize = 0;
};
