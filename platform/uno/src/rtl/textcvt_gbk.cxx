// GBK from the committed table (code page 936 as glibc's iconv has it, the euro sign at 0x80,
// the user-defined areas unmapped), so GBK text converts to the same bytes on every platform.
#include <vector>

#include "textcvt_backend.hxx"

namespace rtl::backend {

namespace {

#include "gbk_table.inc"

constexpr sal_Int32 kTrailCount = 191;  // 0x40 .. 0xFE

const std::vector<sal_uInt16>& encodeTable() {
    static const std::vector<sal_uInt16> table = [] {
        std::vector<sal_uInt16> t(0x10000, 0);
        for (sal_Int32 i = 0; i < sal_Int32(sizeof kGbkDecode / sizeof kGbkDecode[0]); ++i) {
            sal_uInt16 u = kGbkDecode[i];
            if (u && !t[u]) t[u] = sal_uInt16(((0x81 + i / kTrailCount) << 8) | (0x40 + i % kTrailCount));
        }
        for (auto* e = kGbkEncodeExtra; e[0][0]; ++e) t[e[0][0]] = e[0][1];
        if (!t[0x20AC]) t[0x20AC] = 0x80;
        return t;
    }();
    return table;
}

}  // namespace

sal_Int32 decodeGbk(const unsigned char* s, sal_Int32 len, sal_Unicode* d, bool* invalid) {
    sal_Unicode* out = d;
    for (sal_Int32 i = 0; i < len;) {
        unsigned c = s[i];
        if (c < 0x80) {
            *out++ = sal_Unicode(c);
            ++i;
        } else if (c == 0x80) {
            *out++ = 0x20AC;
            ++i;
        } else if (!is936Lead(c) || i + 1 >= len || !is936Trail(s[i + 1])) {
            *out++ = 0xFFFD;  // the next byte is read afresh: a broken pair never swallows "<"
            if (invalid) *invalid = true;
            ++i;
        } else {
            sal_uInt16 u = kGbkDecode[(c - 0x81) * kTrailCount + (s[i + 1] - 0x40)];
            if (!u && invalid) *invalid = true;
            *out++ = u ? u : 0xFFFD;
            i += 2;
        }
    }
    return sal_Int32(out - d);
}

sal_Int32 encodeGbkRun(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted) {
    const auto& table = encodeTable();
    char* out = d;
    for (sal_Int32 i = 0; i < len; ++i) {
        sal_Unicode c = s[i];
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        sal_uInt16 code = table[c];
        if (!code) {
            *out++ = '?';
            if (substituted) *substituted = true;
        } else if (code < 0x100) {
            *out++ = char(code);
        } else {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
    }
    return sal_Int32(out - d);
}

}  // namespace rtl::backend
