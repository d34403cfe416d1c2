/*
 * Checks the file codec in both directions against fixed tables of bytes and text. Encoding never
 * fails: a character the target can't hold is replaced. Decoding is strict and gives an empty
 * optional for malformed or unmapped input. Bytes are compared or printed as hex, so that a
 * failure can be read whatever the encoding.
 */
#include "textcodec.hxx"

#include <gtest/gtest.h>

using namespace xmlexchange;

namespace {

std::string hex(std::string_view b) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // The element type has to be unsigned: 0xE9 gives the indexes 14 and 9, "E9", where a signed
    // char would give a negative index.
    for (unsigned char c : b) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// 通知, ★, ：, €, an emoji, a lone surrogate and "A" in every file form.
TEST(FileCodec, ExactBytes) {
    // The emoji is two UTF-16 units but one character, hence a single 3F in GBK. A lone surrogate
    // turns into U+FFFD in UTF-8 and a question mark in GBK, yet passes unchanged through UTF-16.
    struct Row { std::u16string text; const char* utf8; const char* gbk; const char* utf16; };
    const Row rows[] = {
        {u"通知", "E9 80 9A E7 9F A5", "CD A8 D6 AA", "1A 90 E5 77"},
        {u"★", "E2 98 85", "A1 EF", "05 26"},
        {u"：", "EF BC 9A", "A3 BA", "1A FF"},
        {u"€", "E2 82 AC", "80", "AC 20"},
        {u"\U0001F600", "F0 9F 98 80", "3F", "3D D8 00 DE"},
        {u"\xD800", "EF BF BD", "3F", "00 D8"},
        {u"A", "41", "41", "41 00"},
    };
    for (const auto& r : rows) {
        rtl::OUString s(r.text.data(), sal_Int32(r.text.size()));
        EXPECT_EQ(hex(encodeText(s, FileEncoding::Utf8).view()), r.utf8);
        EXPECT_EQ(hex(encodeText(s, FileEncoding::Gbk).view()), r.gbk);
        EXPECT_EQ(hex(encodeText(s, FileEncoding::Utf16le).view()), r.utf16);
    }
    EXPECT_EQ(encodingForType(1), FileEncoding::Utf8);
    EXPECT_EQ(encodingForType(2), FileEncoding::Gbk);
    // Types other than 1 and 2, zero and negative ones included, fall back to UTF-16LE, whose
    // label is "GB13000".
    for (sal_Int32 t : {0, 3, 7, -1}) EXPECT_EQ(encodingForType(t), FileEncoding::Utf16le);
    EXPECT_STREQ(encodingLabel(FileEncoding::Utf16le), "GB13000");
}

TEST(FileCodec, DecodingStripsTheMarkAndRefusesBrokenBytes) {
    // The UTF-16 rows give a length because their bytes contain zeros. In the GBK rows "<" (3C)
    // lies below the trail range that starts at 40, so CD before it is stray; E9 80 9A pairs its
    // first two bytes and leaves 9A without a trail.
    struct Row { FileEncoding enc; std::string bytes; const char16_t* text; };  // null: refused
    const Row rows[] = {
        {FileEncoding::Utf8, "\xEF\xBB\xBF<a/>", u"<a/>"},
        {FileEncoding::Utf8, "<a/>", u"<a/>"},
        {FileEncoding::Utf8, "\xEF\xBF\xBD", u"\xFFFD"},          // U+FFFD itself is a character
        {FileEncoding::Utf8, "\xE9\x80<a/>", nullptr},             // a truncated sequence
        {FileEncoding::Utf8, "\xC0\xAF", nullptr},                 // overlong "/"
        {FileEncoding::Utf8, "\xED\xA0\x80", nullptr},             // an encoded surrogate
        {FileEncoding::Utf8, "\xD6\xD0\xCE\xC4", nullptr},          // GBK read as UTF-8
        {FileEncoding::Gbk, "\xFF\xFE<a/>", u"<a/>"},
        {FileEncoding::Gbk, "\xCD\xA8\xD6\xAA\x80", u"通知€"},
        {FileEncoding::Gbk, "\xCD<a/>", nullptr},                  // a stray lead byte
        {FileEncoding::Gbk, "\xAA\xA1", nullptr},                  // a user-defined pair, no character
        {FileEncoding::Gbk, "\xE9\x80\x9A", nullptr},              // UTF-8 read as GBK
        {FileEncoding::Utf16le, std::string("\xFF\xFE<\0a\0", 6), u"<a"},
        {FileEncoding::Utf16le, std::string("\x00\xD8", 2), u"\xD800"},  // what a lone surrogate exports as
        {FileEncoding::Utf16le, std::string("<\0a\0/", 5), nullptr},      // cut inside a unit
        {FileEncoding::Utf8, "", u""},
    };
    for (const auto& r : rows) {
        std::optional<rtl::OUString> s = decodeText(r.bytes, r.enc);
        // An assertion, so a wrong refusal ends the test here. Empty input is not a refusal: it
        // decodes to an empty string.
        ASSERT_EQ(s.has_value(), r.text != nullptr) << hex(r.bytes);
        if (s) EXPECT_EQ(std::u16string(s->getStr(), size_t(s->getLength())), r.text) << hex(r.bytes);
    }
}

}  // namespace
