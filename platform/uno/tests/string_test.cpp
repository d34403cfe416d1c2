// String behaviour that callers lean on: clamped copies, token walking, ASCII-only case
// folding, replacement that terminates, number parsing limits, buffers, URIs, MD5, random.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "osl/thread.h"
#include "rtl/digest.h"
#include "rtl/random.h"
#include "rtl/uri.hxx"
#include "rtl/ustrbuf.hxx"

using rtl::OString;
using rtl::OUString;
using rtl::OUStringBuffer;

TEST(OUStringTest, EmbeddedNulCountsInLengthAndEquality) {
    // The length is given explicitly because a constructor with only a pointer would stop at the
    // NUL. The strings differ only behind it, so a comparison that stopped there would call them
    // equal.
    OUString a(u"a\0b", 3), b(u"a\0c", 3);
    EXPECT_EQ(a.getLength(), 3);
    EXPECT_NE(a, b);
    EXPECT_LT(a.compareTo(b), 0);
    EXPECT_EQ(a.indexOf(u'b'), 2);
}

TEST(OUStringTest, CompareIsByCodeUnitThenLength) {
    EXPECT_LT(OUString(u"ab").compareTo(OUString(u"abc")), 0);
    // Length decides only when one string is a prefix of the other. Here the first unit already
    // differs, so the shorter string is the greater one.
    EXPECT_GT(OUString(u"b").compareTo(OUString(u"abc")), 0);
    // U+FF21 sorts after every ASCII letter by code unit.
    EXPECT_GT(OUString(u"\xFF21").compareTo(OUString(u"z")), 0);
    EXPECT_EQ(OUString(u"abc").compareToAscii("abc"), 0);
    EXPECT_LT(OUString(u"abc").compareToAscii("abd"), 0);
}

TEST(OUStringTest, CaseInsensitivityFoldsAsciiOnly) {
    EXPECT_TRUE(OUString(u"Hello").equalsIgnoreAsciiCase(OUString(u"hELLO")));
    // The two letters are a case pair outside ASCII and must stay different.
    EXPECT_FALSE(OUString(u"\u00e9").equalsIgnoreAsciiCase(OUString(u"\u00c9")));
    EXPECT_TRUE(OUString(u"-HeadLess").equalsIgnoreAsciiCaseAscii("-headless"));
    EXPECT_FALSE(OUString(u"-headles").equalsIgnoreAsciiCaseAscii("-headless"));
    // After folding, the first difference is 'c' against 'd', 99 - 100 = -1. The exact value is
    // checked, not just the sign.
    EXPECT_EQ(OUString(u"ABC").compareToIgnoreAsciiCase(OUString(u"abd")), -1);
    EXPECT_TRUE(OUString(u"FILE:///x").matchIgnoreAsciiCaseAsciiL(RTL_CONSTASCII_STRINGPARAM("file:")));
    EXPECT_EQ(OUString(u"\u00c9A").toAsciiLowerCase(), OUString(u"\u00c9a"));
}

TEST(OUStringTest, CopyAndReplaceAtClampOutOfRange) {
    OUString s(u"abcdef");
    EXPECT_EQ(s.copy(4), OUString(u"ef"));
    EXPECT_EQ(s.copy(4, 100), OUString(u"ef"));
    EXPECT_EQ(s.copy(10), OUString());
    // The negative start moves to 0 and the count stays 2, giving "ab"; the count is not shortened
    // by the part before the string.
    EXPECT_EQ(s.copy(-3, 2), OUString(u"ab"));
    // Only four characters follow position 2, so the count of 100 is cut to 4.
    EXPECT_EQ(s.replaceAt(2, 100, OUString(u"X")), OUString(u"abX"));
}

TEST(OUStringTest, SearchFromPositions) {
    OUString s(u"a/b/c");
    EXPECT_EQ(s.indexOf(u'/'), 1);
    EXPECT_EQ(s.indexOf(u'/', 2), 3);
    EXPECT_EQ(s.indexOf(u'/', 4), -1);
    EXPECT_EQ(s.lastIndexOf(u'/'), 3);
    // The position is an exclusive end: the slash at 3 itself is not considered, so the one at 1
    // is found. The start position of indexOf is inclusive.
    EXPECT_EQ(s.lastIndexOf(u'/', 3), 1);
    EXPECT_EQ(s.indexOf(OUString(u"b/c")), 2);
    EXPECT_EQ(s.lastIndexOf(OUString(u"/")), 3);
    EXPECT_EQ(s.indexOf(OUString(u"c/")), -1);
    EXPECT_EQ(s.indexOfAsciiL(RTL_CONSTASCII_STRINGPARAM("/c")), 3);
    EXPECT_TRUE(s.endsWithAsciiL(RTL_CONSTASCII_STRINGPARAM("/c")));
    EXPECT_TRUE(s.match(OUString(u"b"), 2));
    // The pattern would run past the end of the text, which is a mismatch even though its first
    // character fits.
    EXPECT_FALSE(s.match(OUString(u"c/d"), 4));
}

TEST(OUStringTest, ReplaceAllTerminatesAndDoesNotRescan) {
    // Matches are taken from left to right and the inserted text is not searched again: "aaa"
    // loses its first two letters to "b" and keeps the third, and "a" to "aa" ends after two
    // replacements. An empty pattern leaves the text alone.
    struct Case { const char16_t *text, *from, *to, *want; } cases[] = {
        {u"aaa", u"aa", u"b", u"ba"},
        {u"aXa", u"a", u"aa", u"aaXaa"},
        {u"abc", u"", u"x", u"abc"},
        {u"", u"a", u"b", u""},
        {u"a.b.c", u".", u"", u"abc"},
    };
    for (auto& c : cases)
        EXPECT_EQ(OUString(c.text).replaceAll(OUString(c.from), OUString(c.to)), OUString(c.want)) << OUString(c.text);
    // Start position on the way in, position of the match on the way out. The search begins at the
    // second "a", so the first one stays, and the match is found right at 2.
    sal_Int32 idx = 2;
    EXPECT_EQ(OUString(u"a-a-a").replaceFirst(OUString(u"a"), OUString(u"b"), &idx), OUString(u"a-b-a"));
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(OUString(u"a-a").replace(u'-', u'+'), OUString(u"a+a"));
}

TEST(OUStringTest, TokensWalkAndEndWithMinusOne) {
    OUString s(u"x;;y");
    sal_Int32 i = 0;
    EXPECT_EQ(s.getToken(0, u';', i), OUString(u"x"));
    // The index moves behind the separator, from the token at 0 past the ';' at 1 to 2. The next
    // call finds an empty token there, and the last token sets -1, the signal for a loop to stop.
    EXPECT_EQ(i, 2);
    EXPECT_EQ(s.getToken(0, u';', i), OUString());
    EXPECT_EQ(s.getToken(0, u';', i), OUString(u"y"));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(s.getToken(0, u';', i), OUString());
    EXPECT_EQ(s.getToken(2, u';'), OUString(u"y"));
    EXPECT_EQ(s.getToken(5, u';'), OUString());
    EXPECT_EQ(s.getTokenCount(u';'), 3);
    // An empty string has no tokens, whereas an empty stretch between two separators counts as
    // one.
    EXPECT_EQ(OUString().getTokenCount(u';'), 0);
}

TEST(OUStringTest, Trim) {
    EXPECT_EQ(OUString(u" \t a b \r\n").trim(), OUString(u"a b"));
    EXPECT_EQ(OUString(u"   ").trim(), OUString());
    EXPECT_EQ(OUString(u"\u3000x").trim(), OUString(u"\u3000x"));  // not an ASCII blank
}

TEST(OUStringTest, NumberParsing) {
    // Leading blanks and a sign are accepted, parsing ends at the first character that is no digit
    // of the radix, and no digits at all give 0. Values beyond 64 bits stop at the nearest limit
    // and do not wrap.
    struct Case { const char16_t* text; sal_Int16 radix; sal_Int64 want; } cases[] = {
        {u"42", 10, 42},           {u"  -12x", 10, -12},     {u"+7", 10, 7},
        {u"ff", 16, 255},          {u"FF", 16, 255},         {u"777", 8, 511},
        {u"", 10, 0},              {u"x1", 10, 0},           {u"\xFF11", 10, 0},  // a fullwidth digit is no digit
        {u"9223372036854775807", 10, INT64_MAX},
        {u"99999999999999999999", 10, INT64_MAX},
        {u"-9223372036854775808", 10, INT64_MIN},
        {u"-99999999999999999999", 10, INT64_MIN},
    };
    for (auto& c : cases) EXPECT_EQ(OUString(c.text).toInt64(c.radix), c.want) << OUString(c.text);
    // This is 2^32, whose low 32 bits are all zero. Cutting down a 64-bit result would give 0, so
    // the limit has to be applied to the 32-bit range itself.
    EXPECT_EQ(OUString(u"4294967296").toInt32(), INT32_MAX);
    EXPECT_EQ(OUString(u"-4294967296").toInt32(), INT32_MIN);
    EXPECT_DOUBLE_EQ(OUString(u" 2.5e3").toDouble(), 2500.0);
    EXPECT_DOUBLE_EQ(OUString(u"junk").toDouble(), 0.0);
    EXPECT_TRUE(OUString(u" TRUE ").toBoolean());
    EXPECT_TRUE(OUString(u"1").toBoolean());
    EXPECT_FALSE(OUString(u"yes").toBoolean());
}

TEST(OUStringTest, NumberFormattingRoundTrips) {
    EXPECT_EQ(OUString::number(sal_Int32(-45)), OUString(u"-45"));
    EXPECT_EQ(OUString::number(sal_Int64(255), 16), OUString(u"ff"));
    EXPECT_EQ(OUString::valueOf(true), OUString(u"true"));
    // Compared exactly, so the text must carry enough digits to lead back to the same double, even
    // for 0.1, which has no exact binary form.
    for (double d : {0.1, 1e300, -3.25, 123456789.0}) EXPECT_EQ(OUString::number(d).toDouble(), d);
    EXPECT_EQ(OString::number(sal_Int32(7)), OString("7"));
}

TEST(OUStringBufferTest, BuildsInsertsRemovesAndHandsOver) {
    OUStringBuffer b;
    for (int i = 0; i < 100; ++i) b.append(u'x');
    // 100 x's, "yz" and "12" make 104 characters, and "<" in front makes 105. Removing 99 from
    // position 1 leaves one x: "<xyz12".
    b.appendAscii("yz").append(sal_Int32(12)).insert(0, OUString(u"<")).remove(1, 99);
    OUString s = b.makeStringAndClear();
    EXPECT_EQ(s, OUString(u"<xyz12"));
    EXPECT_EQ(b.getLength(), 0);
    b.append(OUString(u"again"));
    EXPECT_EQ(b.toString(), OUString(u"again"));
    EXPECT_EQ(s, OUString(u"<xyz12"));  // the handed-over string is not the buffer's any more
    b.setLength(2);
    // Above U+FFFF, so this appends a surrogate pair, two code units behind the "ag" that
    // setLength left.
    b.appendUtf32(0x1F600);
    EXPECT_EQ(b.makeStringAndClear(), OUString(u"ag\U0001F600"));
}

TEST(OUStringTest, SharedStringsSurviveConcurrentCopies) {
    OUString shared(u"shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // The copy shares the text and only changes the reference count, so eight threads
                // raise and lower the same counter.
                OUString copy = shared;
                OUString longer = copy + OUString(u"!");
                ASSERT_EQ(longer.getLength(), 12);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared, OUString(u"shared text"));
    // Only the local variable is left as owner. A lost increment or decrement in the threads would
    // leave another number here.
    EXPECT_EQ(shared.pData->refCount.load(), 1);
}

TEST(OUStringTest, EmptyStringsShareOneRepresentationThatNoCopyCounts) {
    // The temporary is gone after this line. The pointer stays usable only because the empty
    // representation is shared and outlives each string that uses it.
    const auto* empty16 = OUString().pData;
    const auto* empty8 = rtl::OString().pData;
    const sal_Int32 count16 = empty16->refCount.load(), count8 = empty8->refCount.load();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 10000; ++i) {
                // Different ways to become empty: default, copy, empty literal, a copy from the
                // end and a move. None of them may change the shared count, which is compared
                // after the joins.
                OUString a, b = a, c(u""), d = OUString(u"x").copy(1), e = std::move(b);
                rtl::OString f, g = f;
                ASSERT_TRUE(a.isEmpty() && c.isEmpty() && d.isEmpty() && e.isEmpty() && g.isEmpty());
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(OUString(u"").pData, empty16);
    EXPECT_EQ(OUString(u"abc").copy(3).pData, empty16);
    EXPECT_EQ(rtl::OString("").pData, empty8);
    EXPECT_EQ(empty16->refCount.load(), count16);
    EXPECT_EQ(empty8->refCount.load(), count8);
    rtl::OUStringBuffer from;
    rtl::OUStringBuffer copied(from);  // a buffer of its own even when the source is empty
    copied.append(u'y');
    EXPECT_EQ(copied.toString(), OUString(u"y"));
    // Had the append above written into the shared empty representation, a new empty string would
    // no longer have length 0.
    EXPECT_EQ(OUString().getLength(), 0);
}

TEST(UriTest, EncodeByClass) {
    OUString text(u"a b/\u4e2d%");
    EXPECT_EQ(rtl::Uri::encode(text, rtl_UriCharClassPchar, rtl_UriEncodeIgnoreEscapes, RTL_TEXTENCODING_UTF8),
              OUString(u"a%20b%2F%E4%B8%AD%25"));
    EXPECT_EQ(rtl::Uri::encode(text, rtl_UriCharClassUric, rtl_UriEncodeIgnoreEscapes, RTL_TEXTENCODING_UTF8),
              OUString(u"a%20b/%E4%B8%AD%25"));
    // With escapes kept, "%41" is well formed and stays, while the percent sign of "%zz" begins no
    // escape and becomes "%25".
    EXPECT_EQ(rtl::Uri::encode(OUString(u"%41%zz"), rtl_UriCharClassPchar, rtl_UriEncodeKeepEscapes,
                               RTL_TEXTENCODING_UTF8),
              OUString(u"%41%25zz"));
    // The charset decides the bytes: two for this character here, three in UTF-8 above.
    EXPECT_EQ(rtl::Uri::encode(OUString(u"\u4e2d"), rtl_UriCharClassPchar, rtl_UriEncodeIgnoreEscapes,
                               RTL_TEXTENCODING_MS_936),
              OUString(u"%D6%D0"));
    // Stored as two surrogates, which must be joined into one code point before conversion to give
    // these four bytes.
    EXPECT_EQ(rtl::Uri::encode(OUString(u"\U0001F600"), rtl_UriCharClassPchar, rtl_UriEncodeIgnoreEscapes,
                               RTL_TEXTENCODING_UTF8),
              OUString(u"%F0%9F%98%80"));
}

TEST(UriTest, DecodeKeepsWhatIsNotACharacter) {
    // Bytes that form no character keep their escapes, and decoding goes on behind them: "%FF"
    // stays while "%41" becomes "A". The last row is a genuine U+FFFD, so that character cannot
    // double as the sign of a failed conversion.
    struct Case { const char16_t *in, *want; } cases[] = {
        {u"a%20b", u"a b"},
        {u"%E4%B8%AD", u"\u4e2d"},
        {u"%E4%B8", u"%E4%B8"},          // cut-off sequence stays as it was
        {u"%E4%B8x", u"%E4%B8x"},
        {u"%FF%41", u"%FFA"},
        {u"%zz%4", u"%zz%4"},
        {u"100%", u"100%"},
        {u"%F0%9F%98%80", u"\U0001F600"},
        {u"%EF%BF%BD", u"\uFFFD"},
    };
    for (auto& c : cases)
        EXPECT_EQ(rtl::Uri::decode(OUString(c.in), rtl_UriDecodeWithCharset, RTL_TEXTENCODING_UTF8), OUString(c.want))
            << OUString(c.in);
    // In this mode the escaped slash stays, since decoding it would change how the URI splits into
    // parts; the escaped non-ASCII character is decoded.
    EXPECT_EQ(rtl::Uri::decode(OUString(u"%2F%E4%B8%AD"), rtl_UriDecodeToIuri, RTL_TEXTENCODING_UTF8),
              OUString(u"%2F\u4e2d"));
    EXPECT_EQ(rtl::Uri::decode(OUString(u"%20"), rtl_UriDecodeNone, RTL_TEXTENCODING_UTF8), OUString(u"%20"));
}

TEST(DigestTest, Md5KnownAnswersAndIncrementalAgree) {
    // The 56-byte input is a padding edge: one marker byte and the 8-byte length bring it to 65,
    // over the 64-byte block, so a second block is needed. The 80-byte input crosses the block
    // boundary with data.
    struct Case { std::string in; const char* hex; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto& c : cases) {
        sal_uInt8 d1[16], d2[16];
        ASSERT_EQ(rtl_digest_MD5(c.in.data(), sal_uInt32(c.in.size()), d1, 16), rtl_Digest_E_None);
        char hex[33];
        // Each call writes two digits and a terminator that the next call overwrites. The last
        // terminator lands at index 32, hence 33 characters.
        for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", d1[i]);
        EXPECT_STREQ(hex, c.hex) << c.in;
        rtlDigest h = rtl_digest_createMD5();
        // Feeding single bytes tests the buffering of partial blocks. For the empty input there is
        // no update at all between create and get.
        for (char ch : c.in) rtl_digest_updateMD5(h, &ch, 1);
        rtl_digest_getMD5(h, d2, 16);
        rtl_digest_destroyMD5(h);
        EXPECT_EQ(0, memcmp(d1, d2, 16));
    }
    sal_uInt8 small[8];
    EXPECT_EQ(rtl_digest_MD5("x", 1, small, 8), rtl_Digest_E_BufferSize);
}

TEST(RandomTest, DrawsDifferAndFillTheBuffer) {
    rtlRandomPool pool = rtl_random_createPool();
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        std::string b(32, '\0');
        ASSERT_EQ(rtl_random_getBytes(pool, b.data(), b.size()), rtl_Random_E_None);
        seen.insert(b);
    }
    rtl_random_destroyPool(pool);
    // The set drops duplicates, so 16 entries mean that all draws differed. A chance repeat of 32
    // random bytes is negligible.
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(rtl_random_getBytes(nullptr, nullptr, 1), rtl_Random_E_Argument);
}

TEST(ThreadEncodingTest, IsPerThread) {
    rtl_TextEncoding old = osl_setThreadTextEncoding(RTL_TEXTENCODING_MS_936);
    EXPECT_EQ(old, rtl_getSystemTextEncoding());
    rtl_TextEncoding other = 0;
    // The new thread must not see the value set above. The join comes before other is read, so the
    // result is complete.
    std::thread([&] { other = osl_getThreadTextEncoding(); }).join();
    EXPECT_EQ(other, rtl_getSystemTextEncoding());
    EXPECT_EQ(osl_getThreadTextEncoding(), RTL_TEXTENCODING_MS_936);
    // Later tests on this thread would otherwise inherit the changed encoding.
    osl_setThreadTextEncoding(old);
}
