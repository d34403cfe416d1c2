#include "mfc/cstring.h"

#include <gtest/gtest.h>

// GBK characters whose trail byte is also an ASCII character that the suite searches for.
#define ZHONG "\xD6\xD0"       // an ordinary hanzi
#define TRAIL_BSLASH "\x81\x5C"  // trail byte "\"
#define TRAIL_BAR "\x81\x7C"     // trail byte "|"
#define TRAIL_BRACKET "\x81\x5B" // trail byte "["

TEST(CStringFind, NeverMatchesFromATrailByte) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int expected;
  } cases[] = {
      {"a|b", "|", 0, 1},
      {TRAIL_BAR "|", "|", 0, 2},
      {TRAIL_BAR, "|", 0, -1},
      {TRAIL_BRACKET "x[", "[", 0, 3},
      {ZHONG ZHONG, "\xD0\xD6", 0, -1},  // straddles two characters
      {ZHONG ZHONG, ZHONG, 1, -1},        // from the middle of a character onward
      {ZHONG ZHONG, ZHONG, 2, 2},
      {"abc", "", 1, 1},
      {"abc", "", 3, 3},
      {"abc", "c", 4, -1},
      {"ab\x81", "\x81", 0, 2},  // a lead byte at the end is a character of its own
      {"", "a", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected) << c.text << " / " << c.sub;
  }
  EXPECT_EQ(CString(TRAIL_BAR "|").Find('|'), 2);
  EXPECT_EQ(CString(TRAIL_BAR "\x01").FindOneOf("\x01\x7C"), 2);
}

// The search against a plain walk over the characters, on seeded texts dense with lead-range
// bytes, trail bytes that are ASCII, and needles cut from the text at any byte; every third
// text is long enough for the search to take many bytes at a time.
TEST(CStringFind, AgreesWithACharacterWalk) {
  auto walk = [](const std::string& text, const std::string& sub, int start) {
    const int length = static_cast<int>(text.size());
    for (int i = start; i <= length; i += i < length ? mfc::CharBytes(text.data(), length, i) : 1) {
      if (text.compare(static_cast<size_t>(i), sub.size(), sub) == 0) return i;
    }
    return -1;
  };
  const unsigned char alphabet[] = {'a', '|', '[', 0x5C, 0x7C, 0x81, 0xB0, 0xD6, 0xD0, 0xFE, 0xFF, 0x40};
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (unsigned n = next() % (round % 3 == 0 ? 400 : 40); n > 0; --n) text += static_cast<char>(alphabet[next() % sizeof alphabet]);
    const size_t from = text.empty() ? 0 : next() % text.size();
    const std::string sub = text.substr(from, 1 + next() % 24);
    const int start = text.empty() ? 0 : static_cast<int>(next() % (text.size() + 1));
    ASSERT_EQ(CString(text.c_str()).Find(sub.c_str(), start), walk(text, sub, start)) << round;
  }
}

TEST(CStringTrim, WhiteSpaceAndSets) {
  struct Case {
    const char* text;
    const char* set;  // nullptr: white space
    const char* left;
    const char* right;
  } cases[] = {
      {" \t\r\n\v\fab \r\n", nullptr, "ab \r\n", " \t\r\n\v\fab"},
      {"\x0C" "prep", nullptr, "prep", "\x0C" "prep"},
      {"**a*", "*", "a*", "**a"},
      // A set character that is only a trail byte in the text is not taken.
      {TRAIL_BAR "x", "|", TRAIL_BAR "x", TRAIL_BAR "x"},
      {"x" TRAIL_BAR, "|", "x" TRAIL_BAR, "x" TRAIL_BAR},
      // A double-byte character of the set goes whole; half of it does not match.
      {ZHONG "a" ZHONG, ZHONG, "a" ZHONG, ZHONG "a"},
      {ZHONG "a", "\xD6", ZHONG "a", ZHONG "a"},
      {"", "*", "", ""},
  };
  for (const Case& c : cases) {
    CString l(c.text), r(c.text);
    if (c.set) {
      l.TrimLeft(c.set);
      r.TrimRight(c.set);
    } else {
      l.TrimLeft();
      r.TrimRight();
    }
    EXPECT_EQ(l, c.left) << c.text;
    EXPECT_EQ(r, c.right) << c.text;
  }
}

TEST(CStringReverse, KeepsDoubleByteCharactersWhole) {
  struct Case {
    const char* text;
    const char* reversed;
  } cases[] = {
      {"abc", "cba"},
      {"a" ZHONG "b", "b" ZHONG "a"},
      {ZHONG TRAIL_BAR, TRAIL_BAR ZHONG},
      {"ab\x81", "\x81" "ba"},  // the lone lead byte at the end is one character
      {"", ""},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    s.MakeReverse();
    EXPECT_EQ(s, c.reversed) << c.text;
  }
}

TEST(CStringReplace, WholeCharactersOnly) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
    int count;
  } cases[] = {
      {"a%20b%20", "%20", " ", "a b ", 2},
      {"file:\\\\\\c:\\x", "file:\\\\\\", "", "c:\\x", 1},
      {"aaa", "aa", "b", "ba", 1},
      {TRAIL_BSLASH "\\", "\\", "/", TRAIL_BSLASH "/", 1},
      {"abc", "", "x", "abc", 0},
      {"abc", "b", nullptr, "ac", 1},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.result) << c.text;
  }
  CString path("C:\\" TRAIL_BSLASH "\\d");
  EXPECT_EQ(path.Replace('\\', '/'), 2);
  EXPECT_EQ(path, "C:/" TRAIL_BSLASH "/d");
}

TEST(CStringBasics, NullIsEmptyAndCaseFoldsAsciiOnly) {
  const char* none = nullptr;
  EXPECT_TRUE(CString(none).IsEmpty());
  CString s("x");
  s = none;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(CString("?TBWORD'x").Left(8).CompareNoCase("?tbword'"), 0);
  EXPECT_NE(CString("\xC1").CompareNoCase("\xE1"), 0);
  CString upper("a" ZHONG "b");
  upper.MakeUpper();
  EXPECT_EQ(upper, "A" ZHONG "B");
  EXPECT_EQ(CString("abcdef").Mid(2, 2), "cd");
  EXPECT_EQ(CString("abc").Mid(5), "");
  EXPECT_EQ(CString("abc").Right(5), "abc");
  CString f;
  f.Format("%d-%s", 7, "x");
  EXPECT_EQ(f, "7-x");
}
