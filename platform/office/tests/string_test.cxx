// The tools strings: what callers rely on beyond plain std::string behaviour.
#include <tools/string.hxx>

#include <gtest/gtest.h>

namespace {
// Compares tools strings with fixed expected values for tokens, replacement, searches, length
// limits, encodings and number parsing, with most ASCII literals turned into strings by one small
// helper.
String U(const char* ascii) { return String::CreateFromAscii(ascii); }
}  // namespace

TEST(ToolsString, TokensCountAsTheOfficeCoreCountsThem) {
  struct Case {
    const char* text;
    StringLength count;
    const char* second;
  } cases[] = {
      {"", 0, ""}, {"a", 1, ""}, {"a;", 2, ""}, {"a;b", 2, "b"}, {";b;", 3, "b"}, {"a;;c", 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(c.text).GetTokenCount(';'), c.count) << c.text;
    // Index 1 is the second token. Where there is none, as in "a", the result is an empty string,
    // the same as for the empty token in "a;;c".
    EXPECT_EQ(U(c.text).GetToken(1, ';'), U(c.second)) << c.text;
  }
  EXPECT_EQ(U("a;b").GetToken(5, ';'), String());
}

TEST(ToolsString, ReplaceAllDoesNotRescanWhatItInserted) {
  String text = U("a.b.c");
  // The replacement contains the search text, so a search that looked again at inserted text would
  // find it without end.
  text.SearchAndReplaceAll(U("."), U(".."));
  EXPECT_EQ(text, U("a..b..c"));
  String same = U("abc");
  same.SearchAndReplaceAll(String(), U("x"));
  EXPECT_EQ(same, U("abc"));
}

TEST(ToolsString, SearchesReportNotFoundAndBackwardSearchStopsBeforeTheGivenPosition) {
  String path = U("/a/b/c");
  EXPECT_EQ(path.SearchBackward('/'), 4);
  // The slash at 4 is passed over because only positions before the given one are searched, so the
  // one at 2 is found.
  EXPECT_EQ(path.SearchBackward('/', 4), 2);
  EXPECT_EQ(path.SearchBackward('/', 0), STRING_NOT_FOUND);
  EXPECT_EQ(path.SearchAscii("x"), STRING_NOT_FOUND);
  EXPECT_EQ(path.Copy(100), String());
}

TEST(ToolsString, LengthsStayWithinSixteenBits) {
  String big(std::u16string(70000, u'x').c_str());
  EXPECT_EQ(big.Len(), STRING_LONGEST);
  big.Append(U("more"));
  EXPECT_EQ(big.Len(), STRING_LONGEST);
}

TEST(ToolsString, ByteStringsConvertInTheNamedEncoding) {
  const sal_Unicode chinese[] = {0x4e34, 0x65f6, 0};  // 临时
  ByteString gbk(String(chinese), RTL_TEXTENCODING_GBK);
  EXPECT_EQ(gbk.str(), "\xc1\xd9\xca\xb1");
  EXPECT_EQ(String(gbk, RTL_TEXTENCODING_GBK), String(chinese));
  // US-ASCII has neither character, so each becomes one question mark.
  EXPECT_EQ(ByteString(String(chinese), RTL_TEXTENCODING_ASCII_US).str(), "??");
}

TEST(ToolsString, NumbersReadLikeTheOfficeCoreReadsThem) {
  struct Case {
    const char* text;
    sal_Int32 value;
  } cases[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3}, {"", 0}, {"abc", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  // Reading skips leading blanks, stops at the first character that is no digit and clamps values
  // out of range, so "  -7x" gives -7.
  for (const Case& c : cases) EXPECT_EQ(U(c.text).ToInt32(), c.value) << c.text;
  EXPECT_EQ(String::CreateFromInt32(-12), U("-12"));
}
