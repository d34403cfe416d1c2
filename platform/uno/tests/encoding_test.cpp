// Conversions with fixed expected bytes; these run natively and under Wine, where the
// system's code page 936 comes from the Win32 code-page functions instead of iconv, and GBK
// from the runtime's own table on both.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rtl/digest.h"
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

// The MD5 of an encoding's whole mapping: every BMP character encoded, then every two-byte
// sequence decoded, with strictness.
std::string mappingDigest(rtl_TextEncoding e) {
    rtlDigest md5 = rtl_digest_createMD5();
    for (sal_uInt32 cp = 1; cp < 0x10000; ++cp) {
        sal_Unicode unit = sal_Unicode(cp);
        OString out = encode(OUString(&unit, 1), e);
        rtl_digest_updateMD5(md5, out.getStr(), sal_uInt32(out.getLength()) + 1);
    }
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead)
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            OUString text = decode(std::string_view(pair, 2), e), exact;
            bool valid = rtl::decodeExactly(pair, 2, e, &exact);
            rtl_digest_updateMD5(md5, text.getStr(), sal_uInt32(text.getLength()) * 2);
            rtl_digest_updateMD5(md5, &valid, 1);
        }
    sal_uInt8 sum[RTL_DIGEST_LENGTH_MD5];
    rtl_digest_getMD5(md5, sum, sizeof sum);
    rtl_digest_destroyMD5(md5);
    std::string hex;
    for (sal_uInt8 b : sum) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

TEST(EncodingTest, GbkConvertsToTheSameBytesOnEveryPlatform) {
    // The digest of glibc's CP936, from which the runtime's table was made.
    EXPECT_EQ(mappingDigest(RTL_TEXTENCODING_GBK), "70a3cccb15ca53e911bc7eec557923a2");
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

TEST(EncodingTest, ExactDecodingRefusesWhatTheConstructorReplaces) {
    struct Case { rtl_TextEncoding enc; std::string_view in; bool exact; } cases[] = {
        {RTL_TEXTENCODING_UTF8, "\xE4\xB8\xAD<a/>", true},
        {RTL_TEXTENCODING_UTF8, "\xEF\xBF\xBD", true},  // U+FFFD written out is a character
        {RTL_TEXTENCODING_UTF8, "\xE2\x82", false},
        {RTL_TEXTENCODING_UTF8, "\xC0\x80", false},
        {RTL_TEXTENCODING_GBK, "\xD6\xD0\x80", true},
        {RTL_TEXTENCODING_GBK, "\x81<", false},
        {RTL_TEXTENCODING_GBK, "\xAA\xA1", false},
        {RTL_TEXTENCODING_MS_936, "\xD6\xD0", true},
        {RTL_TEXTENCODING_MS_936, "\xD6", false},
        {RTL_TEXTENCODING_UTF16LE, std::string_view("a\0\x00\xD8", 4), true},
        {RTL_TEXTENCODING_UTF16LE, std::string_view("a\0b", 3), false},
        {RTL_TEXTENCODING_ASCII_US, "a\xE9", false},
        {RTL_TEXTENCODING_ISO_8859_1, "a\xE9", true},
        {RTL_TEXTENCODING_MS_1252, "\x80", true},
        {RTL_TEXTENCODING_MS_1252, "\x81", false},
    };
    for (auto& c : cases) {
        OUString target(u"before");
        EXPECT_EQ(rtl::decodeExactly(c.in.data(), sal_Int32(c.in.size()), c.enc, &target), c.exact)
            << c.enc << " " << testing::PrintToString(std::string(c.in));
        EXPECT_EQ(target, c.exact ? decode(c.in, c.enc) : OUString(u"before"));
    }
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
