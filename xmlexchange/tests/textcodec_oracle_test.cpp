// The committed GBK table against the system's iconv, exhaustively.
#include "textcodec.hxx"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace xmlexchange;

namespace {

// Owns one conversion descriptor for one direction, from construction to destruction.
struct Iconv {
    iconv_t cd;
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd); }
    // The converted bytes, or false when iconv refuses the input.
    bool run(const std::string& in, std::string& out) {
        // The call with null buffers puts the descriptor back in its initial state, so a refused
        // input leaves nothing behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* ip = const_cast<char*>(in.data());
        size_t il = in.size(), ol = sizeof buf;
        char* op = buf;
        // Input left unconsumed counts as a refusal too. The callers pass two bytes at a time, so
        // 16 bytes of output are ample.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il) return false;
        out.assign(buf, sizeof buf - ol);
        return true;
    }
};

// Covers 126 lead bytes times 190 trail bytes, 23940 pairs. Those without a character must give a
// single U+FFFD for the pair, not one for each byte.
TEST(GbkOracle, EveryPairDecodesAsIconvDoes) {
    Iconv cd("UTF-16LE", "CP936");
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            std::string in{char(lead), char(trail)}, out;
            rtl::OUString ours = decodeGbk(in.data(), 2);
            if (cd.run(in, out) && out.size() == 2) {
                ++mapped;
                // Low byte first: 2D 4E becomes 0x4E2D. The casts to unsigned char keep bytes from
                // 0x80 up from being sign-extended into the high half.
                char16_t want = char16_t((unsigned char)out[0] | ((unsigned char)out[1] << 8));
                ASSERT_EQ(ours.getLength(), 1) << std::hex << lead << trail;
                ASSERT_EQ(ours[0], want) << std::hex << lead << " " << trail;
            } else {
                ASSERT_EQ(ours.getLength(), 1);
                ASSERT_EQ(ours[0], 0xFFFD) << std::hex << lead << " " << trail;
            }
        }
    // Fixes the number of mapped pairs, so the test can't pass by having iconv refuse everything;
    // the other 2149 pairs are the unmapped ones.
    EXPECT_EQ(mapped, 21791);
}

TEST(GbkOracle, EveryBmpCodePointEncodesAsIconvDoes) {
    Iconv cd("CP936", "UTF-16LE");
    for (sal_uInt32 cp = 1; cp < 0x10000; ++cp) {
        // Surrogates are no characters on their own, so iconv has no answer to compare with.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        sal_Unicode u = sal_Unicode(cp);
        std::string in{char(cp & 0xFF), char(cp >> 8)}, want;
        // What iconv refuses, our encoder has to write as one question mark.
        if (!cd.run(in, want)) want = "?";
        ASSERT_EQ(encodeGbk(&u, 1), want) << std::hex << cp;
    }
}

}  // namespace
