// Our converters against glibc's iconv over every code point and every double-byte pair.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>

#include "rtl/ustring.hxx"

using rtl::OString;
using rtl::OUString;

namespace {

// The whole input or nothing: iconv as the reference for well-formed text.
std::optional<std::string> iconvAll(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return std::nullopt;
    // Four output bytes per input byte leave room in both directions used here: an ASCII byte
    // grows to two bytes in UTF-16LE, and a two-byte unit to at most three in UTF-8. The 8 extra
    // bytes keep the buffer non-empty for empty input.
    std::string out(in.size() * 4 + 8, '\0');
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size(), ol = out.size();
    char* op = out.data();
    // iconv reports an invalid sequence and a sequence cut off at the end both as -1, so either
    // one yields nullopt. The descriptor is closed before the result is looked at, so the failing
    // path releases it too.
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1)) return std::nullopt;
    // ol now holds the bytes left unused. For "A" to UTF-16LE the buffer has 12 bytes, 10 remain,
    // and the result is 2 bytes long.
    out.resize(out.size() - ol);
    return out;
}

// Takes the units as they lie in memory, which is UTF-16LE only on a little-endian host.
std::string le(const OUString& s) { return std::string(reinterpret_cast<const char*>(s.getStr()), s.getLength() * 2); }
std::string str(const OString& s) { return std::string(s.getStr(), s.getLength()); }
OUString fromLe(const std::string& b) { return OUString(b.data(), sal_Int32(b.size()), RTL_TEXTENCODING_UTF16LE); }

}  // namespace

TEST(EncodingOracleTest, Utf8EveryCodePointBothWays) {
    // Covers the whole BMP one by one, then samples every 61st code point from 0x10000 up.
    for (sal_uInt32 cp = 1; cp <= 0x10FFFF; cp += (cp < 0x10000 ? 1 : 61)) {
        // Surrogate code points have no well-formed UTF-8 or UTF-16 form, so iconv could give no
        // reference for them.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        OUString u = OUString(u"").concat([&] {
            rtl::OUString one;
            char16_t units[2];
            // The comma expression stores the unit and then yields 1 as the length.
            if (cp < 0x10000) return OUString(units, (units[0] = char16_t(cp), 1));
            // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            units[0] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            units[1] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            return OUString(units, 2);
        }());
        auto want = iconvAll("UTF-8", "UTF-16LE", le(u));
        ASSERT_TRUE(want) << cp;
        std::string got = str(rtl::OUStringToOString(u, RTL_TEXTENCODING_UTF8));
        ASSERT_EQ(got, *want) << std::hex << cp;
        ASSERT_EQ(OUString(got.data(), sal_Int32(got.size()), RTL_TEXTENCODING_UTF8), u) << std::hex << cp;
    }
}

// Random bytes: where iconv takes the whole input, we give the same text; everywhere our
// output is well-formed and ends in UTF-8 that iconv accepts.
TEST(EncodingOracleTest, Utf8RandomBytesAgreeWhereWellFormed) {
    // The seed is fixed and the standard defines mt19937's sequence, so a failing input comes up
    // again on the next run.
    std::mt19937 rng(12345);
    // Drawing from a few chosen bytes instead of all 256 makes sequences that are well-formed, or
    // nearly so, turn up often.
    const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE2, 0xED,
                                         0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90, 0x8F};
    int agreed = 0;
    for (int n = 0; n < 40000; ++n) {
        std::string in(rng() % 8, '\0');
        for (char& c : in) c = char(interesting[rng() % sizeof interesting]);
        OUString u(in.data(), sal_Int32(in.size()), RTL_TEXTENCODING_UTF8);
        std::string back = str(rtl::OUStringToOString(u, RTL_TEXTENCODING_UTF8));
        // Holds for malformed input as well: whatever was replaced while decoding must come out as
        // ordinary UTF-8.
        ASSERT_TRUE(iconvAll("UTF-16LE", "UTF-8", back)) << testing::PrintToString(in);
        if (auto ref = iconvAll("UTF-16LE", "UTF-8", in)) {
            ASSERT_EQ(le(u), *ref) << testing::PrintToString(in);
            ++agreed;
        }
    }
    // Without this floor the test would also pass if iconv refused every input and nothing was
    // compared.
    EXPECT_GT(agreed, 1000);
}

// GBK comes from our table, the system's code page 936 from iconv here: both agree with
// iconv on every pair and every character, and strict decoding refuses exactly what iconv does.
TEST(EncodingOracleTest, Cp936EveryDoubleBytePair) {
    for (rtl_TextEncoding enc : {RTL_TEXTENCODING_GBK, RTL_TEXTENCODING_MS_936})
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                // 0x7F is not a trail byte in GBK.
                if (trail == 0x7F) continue;
                char pair[2] = {char(lead), char(trail)};
                // The marker text shows below whether a refused strict decode left its target
                // alone.
                OUString got(pair, 2, enc), exact(u"unset");
                bool accepted = rtl::decodeExactly(pair, 2, enc, &exact);
                auto ref = iconvAll("UTF-16LE", "CP936", std::string_view(pair, 2));
                ASSERT_EQ(accepted, ref.has_value()) << enc << std::hex << " " << lead << " " << trail;
                if (ref) {
                    ASSERT_EQ(le(got), *ref) << enc << std::hex << " " << lead << " " << trail;
                    ASSERT_EQ(exact, got);
                } else {
                    // The lenient constructor gives one replacement for the whole pair, not one
                    // for each byte.
                    ASSERT_EQ(got, OUString(u"\uFFFD")) << enc << std::hex << " " << lead << " " << trail;
                    ASSERT_EQ(exact, OUString(u"unset"));
                }
            }
}

TEST(EncodingOracleTest, Cp936EveryBmpCharacter) {
    for (rtl_TextEncoding enc : {RTL_TEXTENCODING_GBK, RTL_TEXTENCODING_MS_936}) {
        int mapped = 0;
        for (sal_uInt32 cp = 1; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp < 0xE000) continue;
            char16_t unit = char16_t(cp);
            OUString u(&unit, 1);
            OString out;
            // The return value tells whether every character could be held; out is filled either
            // way, with '?' for what could not.
            bool exact = u.convertToString(&out, enc);
            auto ref = iconvAll("CP936", "UTF-16LE", le(u));
            if (ref) {
                ASSERT_TRUE(exact) << enc << std::hex << " " << cp;
                ASSERT_EQ(str(out), *ref) << enc << std::hex << " " << cp;
                ++mapped;
            } else {
                ASSERT_FALSE(exact) << enc << std::hex << " " << cp;
                ASSERT_EQ(str(out), "?") << enc << std::hex << " " << cp;
            }
        }
        // Makes sure that the comparison with iconv's bytes really ran for the bulk of the table,
        // and not just the '?' branch.
        EXPECT_GT(mapped, 21000);
    }
}

TEST(EncodingOracleTest, Cp936MixedTextMatchesIconv) {
    // The literal is split after \x80 because a, b and c are hex digits and would be read as part
    // of the escape. The lone 0x80 is the euro sign, a single byte amid two-byte characters.
    std::string text = "<a>\xD6\xD0\xCE\xC4</a>\x80" "abc\xA1\xEF";
    auto ref = iconvAll("UTF-16LE", "CP936", text);
    ASSERT_TRUE(ref);
    OUString u(text.data(), sal_Int32(text.size()), RTL_TEXTENCODING_GBK);
    EXPECT_EQ(le(u), *ref);
    EXPECT_EQ(str(rtl::OUStringToOString(u, RTL_TEXTENCODING_GBK)), text);
    // Checks the UTF-16LE decoder on the same text, with iconv's bytes as its input.
    EXPECT_EQ(fromLe(*ref), u);
}
