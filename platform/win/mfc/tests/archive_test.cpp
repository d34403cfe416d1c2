/*
 * Checks the byte layout that CArchive reads and writes for strings, counts, integers, lists and
 * maps. Store runs a callback on a writing archive and returns the resulting bytes; Load puts
 * given bytes in a scratch file, runs a callback on a reading archive and reports how it ended.
 * Expected bytes are built by hand with Le16 and Le32, so a mistake shared by reader and writer
 * can't cancel out. Cut-off input has to end in endOfFile.
 */
#include "mfc/archive.h"
#include "mfc/collections.h"

#include <gtest/gtest.h>

#include <functional>

#include "scratch.h"

namespace {

std::string Le16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Low half first: 0x10000 becomes 00 00 01 00.
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// Loads `bytes` through an archive; returns the cause of an archive error, or 0.
int Load(const std::string& bytes, const std::function<void(CArchive&)>& read) {
  // Declared first, so it is destroyed last, after the archive and file that use its path.
  mfctest::Scratch scratch;
  const std::string path = scratch.Write("in.bin", bytes);
  CFile file;
  EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  CArchive ar(&file, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    // Copied out first, because Delete may free the exception.
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return 0;
}

std::string Store(const std::function<void(CArchive&)>& write) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Path("out.bin");
  {
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store, 64);  // small buffer: several flushes
    write(ar);
    // Flushes what is still buffered while the file is open; the block's end then destroys the
    // file object before the bytes are read back.
    ar.Close();
  }
  return scratch.Read("out.bin");
}

}  // namespace

TEST(ArchiveString, LengthFormsAtTheirBoundaries) {
  struct Case {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, "\x00"},
      {1, "\x01"},
      {0xFE, "\xFE"},
      {0xFF, "\xFF" + Le16(0xFF)},
      {0xFFFD, "\xFF" + Le16(0xFFFD)},
      {0xFFFE, "\xFF" + Le16(0xFFFF) + Le32(0xFFFE)},  // 0xFFFE as a 16-bit length means UTF-16
      {0x10000, "\xFF" + Le16(0xFFFF) + Le32(0x10000)},
  };
  for (const Case& c : cases) {
    std::string prefix = c.prefix;
    // The table's "\x00" converts to an empty string, since a C string stops at its first zero, so
    // the one-byte prefix is rebuilt here.
    if (c.length == 0) prefix = std::string(1, '\0');
    const CString text(std::string(c.length, 'x'));
    const std::string stored = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(stored, prefix + std::string(c.length, 'x')) << c.length;
    CString back("old");
    // The extra "tail" shows that reading stops at the stored length, and "old" shows that even a
    // zero length replaces the previous text.
    EXPECT_EQ(Load(stored + "tail", [&](CArchive& ar) { ar >> back; }), 0);
    EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
  }
}

TEST(ArchiveString, Utf16IsConvertedToGbk) {
  struct Case {
    std::string utf16;
    // Counts 16-bit units, not bytes: four bytes of text have the prefix 2.
    std::string units;  // the inner length prefix
    const char* gbk;
  } cases[] = {
      {std::string("\x2D\x4E\x87\x65", 4), "\x02", "\xD6\xD0\xCE\xC4"},  // 中文
      {std::string("a\0b\0", 4), "\x02", "ab"},
      {std::string("", 0), std::string(1, '\0'), ""},
      {std::string("\x00\xD8" "a\0", 4), "\x02", "?a"},  // a lone surrogate
      // 0xFFFE inside the UTF-16 prefix is just a length, not another marker.
      {[] { std::string u; for (int i = 0; i < 0xFFFE; ++i) u += std::string("a\0", 2); return u; }(),
       "\xFF" + Le16(0xFFFE), nullptr},
  };
  for (const Case& c : cases) {
    CString s;
    ASSERT_EQ(Load("\xFF" + Le16(0xFFFE) + c.units + c.utf16, [&](CArchive& ar) { ar >> s; }), 0);
    if (c.gbk) {
      EXPECT_EQ(s, c.gbk);
    } else {
      EXPECT_EQ(s, CString(std::string(0xFFFE, 'a')));
    }
  }
}

TEST(ArchiveCount, BothForms) {
  struct Case {
    DWORD count;
    std::string bytes;
  } cases[] = {
      {0, Le16(0)},
      {0xFFFE, Le16(0xFFFE)},
      {0xFFFF, Le16(0xFFFF) + Le32(0xFFFF)},
      {0x12345678, Le16(0xFFFF) + Le32(0x12345678)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
    // Starts nonzero so that the zero case fails if nothing is assigned.
    DWORD back = 1;
    EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { back = ar.ReadCount(); }), 0);
    EXPECT_EQ(back, c.count);
  }
}

TEST(ArchiveLoad, HugeLengthsFailFastWithEndOfFile) {
  // Each length promises more than follows. In the second, 0x80000000 units need 0x100000000
  // bytes, which wraps to 0 in 32 bits; the last stops halfway through its 16-bit length.
  const std::string cases[] = {
      "\xFF" + Le16(0xFFFF) + Le32(0xFFFFFFFFu) + "abc",
      "\xFF" + Le16(0xFFFE) + "\xFF" + Le16(0xFFFF) + Le32(0x80000000u) + "abc",
      "\x05" "abc",
      "\xFF\x01",
  };
  for (const std::string& bytes : cases) {
    CString s("kept");
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
    EXPECT_EQ(s, "kept");
  }
  CStringArray list;
  list.Add("kept");
  EXPECT_EQ(Load(Le16(0xFFFF) + Le32(0xFFFFFFFFu) + "\x01" "a", [&](CArchive& ar) { list.Serialize(ar); }),
            CArchiveException::endOfFile);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0], "kept");
}

TEST(ArchiveMap, LastDuplicateWinsAndDamageKeepsTheOldMap) {
  // The literals are split because "\x01a" would be read as the single byte 0x1A.
  const std::string pairs = Le16(3) + "\x01" "a" + Le32(1) + "\x01" "b" + Le32(2) + "\x01" "a" + Le32(3);
  CMap<CString, const char*, DWORD, DWORD> map;
  ASSERT_EQ(Load(pairs, [&](CArchive& ar) { map.Serialize(ar); }), 0);
  DWORD v = 0;
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.Lookup("a", v));
  EXPECT_EQ(v, 3u);
  // Tries each proper prefix of the 20 bytes, from no count at all to a last value one byte short.
  for (size_t cut = 0; cut < pairs.size(); ++cut) {
    EXPECT_EQ(Load(pairs.substr(0, cut), [&](CArchive& ar) { map.Serialize(ar); }), CArchiveException::endOfFile)
        << cut;
    EXPECT_EQ(map.GetCount(), 2) << cut;
  }

  // A single pair keeps the expected bytes independent of the map's iteration order.
  CMapStringToString names;
  names.SetAt("k", "v");
  const std::string stored = Store([&](CArchive& ar) { names.Serialize(ar); });
  EXPECT_EQ(stored, Le16(1) + "\x01k\x01v");
  CMapStringToString back;
  ASSERT_EQ(Load(stored, [&](CArchive& ar) { back.Serialize(ar); }), 0);
  CString value;
  EXPECT_TRUE(back.Lookup("k", value));
  EXPECT_EQ(value, "v");
}

TEST(ArchiveLoad, IntegersAreLittleEndianAndShortOnesEndTheFile) {
  DWORD d = 0;
  WORD w = 0;
  BYTE b = 0;
  EXPECT_EQ(Load("\x01\x02\x03\x04\x05\x06\x07", [&](CArchive& ar) { ar >> d >> w >> b; }), 0);
  EXPECT_EQ(d, 0x04030201u);
  EXPECT_EQ(w, 0x0605);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(Load("\x01\x02\x03", [&](CArchive& ar) { ar >> d; }), CArchiveException::endOfFile);
}
