// Conversions with fixed expected bytes; these run natively and under Wine, where code
// page 936 comes from the Win32 code-page functions instead of iconv.
#include <gtest/gtest.h>

#include "rtl/ustring.hxx"

using rtl::OString;
using rtl::OUString;

namespace {
OString bytes(const char* s) { return OString(s, sal_Int32(strlen(s))); }
OString encode(const OUString& s, rtl_TextEncoding e) { return rtl::OUStringToOString(s, e); }
OUString decode(std::string_view b, rtl_TextEncoding e) { return OUString(b.data(), sal_Int32(b.size()), e); }
}  // namespace

TEST(EncodingTest, Utf8InvalidInputBecomesOneReplacementPerMaximalSubpart) {
    struct Case { std::string_view in; std::u16string_view want; } cases[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD"},             // overlong NUL
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},   // overlong, second byte out of range
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                   // cut off at the end
        {"\xE2\x82<", u"\uFFFD<"},                 // cut off before ASCII, which survives
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"\x80\xBF", u"\uFFFD\uFFFD"},            // lone continuation bytes
        {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4e2d\u6587"},
    };
    for (auto& c : cases)
        EXPECT_EQ(decode(c.in, RTL_TEXTENCODING_UTF8), OUString(c.want)) << testing::PrintToString(std::string(c.in));
}

TEST(EncodingTest, Utf8EncodesPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(encode(OUString(u"\U0001F600"), RTL_TEXTENCODING_UTF8), bytes("\xF0\x9F\x98\x80"));
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(encode(OUString(lone), RTL_TEXTENCODING_UTF8), bytes("a\xEF\xBF\xBD" "b\xEF\xBF\xBD"));
    OString out;
    EXPECT_FALSE(OUString(lone).convertToString(&out, RTL_TEXTENCODING_UTF8));
    EXPECT_TRUE(OUString(u"\u4e2d").convertToString(&out, RTL_TEXTENCODING_UTF8));
    EXPECT_EQ(out, bytes("\xE4\xB8\xAD"));
}

TEST(EncodingTest, Gbk) {
    struct Case { std::u16string_view text; const char* gbk; } cases[] = {
        {u"A\u4e2d", "A\xD6\xD0"},
        {u"\u901a\u77e5", "\xCD\xA8\xD6\xAA"},
        {u"\u2605", "\xA1\xEF"},
        {u"\uff1a", "\xA3\xBA"},
        {u"\u20ac", "\x80"},
    };
    for (rtl_TextEncoding e : {RTL_TEXTENCODING_GBK, RTL_TEXTENCODING_MS_936})
        for (auto& c : cases) {
            EXPECT_EQ(encode(OUString(c.text), e), bytes(c.gbk)) << OUString(c.text);
            EXPECT_EQ(decode(c.gbk, e), OUString(c.text)) << c.gbk;
        }
}

TEST(EncodingTest, GbkSubstitutesWhatItCannotHold) {
    // An emoji is one character and gets one '?'; so does a lone surrogate.
    const char16_t text[] = {u'a', 0xD83D, 0xDE00, u'b', 0xDC00, 0x00E9, 0x0E01, 0xE000, 0};
    OString out;
    EXPECT_FALSE(OUString(text).convertToString(&out, RTL_TEXTENCODING_GBK));
    EXPECT_EQ(out, bytes("a?b?\xA8\xA6??"));
}

TEST(EncodingTest, GbkBytesThatAreNoCharacter) {
    struct Case { std::string_view in; std::u16string_view want; } cases[] = {
        {"\x81<a>", u"\uFFFD<a>"},        // a stray lead byte does not swallow the '<'
        {"x\xD6", u"x\uFFFD"},            // lead byte at the end
        {"\xFF" "A", u"\uFFFDA"},         // 0xFF starts nothing
        {"\xAA\xA1" "A", u"\uFFFDA"},     // a user-defined pair: one replacement for both bytes
        {"\xD6\xD0\xD6", u"\u4e2d\uFFFD"},
    };
    for (auto& c : cases)
        EXPECT_EQ(decode(c.in, RTL_TEXTENCODING_GBK), OUString(c.want)) << testing::PrintToString(std::string(c.in));
}

TEST(EncodingTest, AsciiAndUtf16le) {
    EXPECT_EQ(encode(OUString(u"a\u00e9"), RTL_TEXTENCODING_ASCII_US), bytes("a?"));
    EXPECT_EQ(decode("a\xE9", RTL_TEXTENCODING_ASCII_US), OUString(u"a\uFFFD"));
    EXPECT_EQ(decode("a\xE9", RTL_TEXTENCODING_ISO_8859_1), OUString(u"a\u00e9"));
    EXPECT_EQ(decode("\x80\x81", RTL_TEXTENCODING_MS_1252), OUString(u"\u20ac\uFFFD"));
    EXPECT_EQ(encode(OUString(u"\u20ac\u4e2d"), RTL_TEXTENCODING_MS_1252), bytes("\x80?"));

    OString le = encode(OUString(u"A\u4e2d\U0001F600"), RTL_TEXTENCODING_UTF16LE);
    EXPECT_EQ(std::string(le.getStr(), le.getLength()), std::string("A\0\x2D\x4E\x3D\xD8\x00\xDE", 8));
    EXPECT_EQ(OStringToOUString(le, RTL_TEXTENCODING_UTF16LE), OUString(u"A\u4e2d\U0001F600"));
    EXPECT_EQ(decode(std::string_view("A\0B", 3), RTL_TEXTENCODING_UTF16LE), OUString(u"A\uFFFD"));
}

TEST(EncodingTest, SystemEncodingIsKnown) {
    EXPECT_TRUE(rtl_isKnownTextEncoding(rtl_getSystemTextEncoding()));
}
