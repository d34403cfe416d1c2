// Code page 936 through glibc's iconv, whose "CP936" is GBK plus the euro sign at 0x80.
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <bit>
#include <cstring>

#include "textcvt_backend.hxx"

namespace rtl::backend {

namespace {

// The byte order is spelled out because glibc's plain "UTF-16" would put a byte order mark in
// front of the output.
const char* const kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// iconv descriptors carry state and are not shareable between threads.
struct Converters {
    // iconv_open takes the target encoding first, then the source. It gives iconv_t(-1) on
    // failure, which the destructor and both converters test for.
    iconv_t toUnicode = iconv_open(kUtf16, "CP936");
    iconv_t fromUnicode = iconv_open("CP936", kUtf16);
    ~Converters() {
        if (toUnicode != iconv_t(-1)) iconv_close(toUnicode);
        if (fromUnicode != iconv_t(-1)) iconv_close(fromUnicode);
    }
};
Converters& converters() {
    // Each thread opens its own pair on first use, and the destructor closes it when the thread
    // ends.
    thread_local Converters c;
    return c;
}

}  // namespace

sal_Int32 decode936(const unsigned char* s, sal_Int32 len, sal_Unicode* d) {
    iconv_t cd = converters().toUnicode;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(s));
    size_t inLeft = size_t(len);
    char* out = reinterpret_cast<char*>(d);
    // No byte yields more than one UTF-16 unit, so d must have room for len units.
    size_t outLeft = size_t(len) * sizeof(sal_Unicode);
    while (inLeft > 0) {
        // When iconv fails it has already moved the pointers past what it converted, so `in`
        // stands at the offending bytes and the loop goes on after replacing them.
        if (cd != iconv_t(-1) && iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        unsigned b = static_cast<unsigned char>(*in);
        // For 0x81 0x20 the skip is 1, since 0x20 is no trail byte; the next round then reads it
        // as a space.
        size_t skip = (inLeft >= 2 && is936Lead(b) && is936Trail(static_cast<unsigned char>(in[1]))) ? 2 : 1;
        sal_Unicode r = 0xFFFD;
        std::memcpy(out, &r, sizeof r);
        out += sizeof r;
        outLeft -= sizeof r;
        in += skip;
        inLeft -= skip;
    }
    return sal_Int32((out - reinterpret_cast<char*>(d)) / sizeof(sal_Unicode));
}

sal_Int32 encode936Run(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted) {
    iconv_t cd = converters().fromUnicode;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(s));
    size_t inLeft = size_t(len) * sizeof(sal_Unicode);
    char* out = d;
    size_t outLeft = size_t(len) * 2;
    while (inLeft > 0) {
        if (cd != iconv_t(-1) && iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        *out++ = '?';
        // The '?' takes one of the two bytes reserved for this unit, so the room left still covers
        // the rest.
        --outLeft;
        in += sizeof(sal_Unicode);
        inLeft -= sizeof(sal_Unicode);
        if (substituted) *substituted = true;
    }
    return sal_Int32(out - d);
}

rtl_TextEncoding systemEncoding() {
    // The program may not have called setlocale; look at the environment's locale then.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    const char* cs = loc ? nl_langinfo_l(CODESET, loc) : "ANSI_X3.4-1968";
    rtl_TextEncoding enc = RTL_TEXTENCODING_ASCII_US;
    if (!strcasecmp(cs, "UTF-8") || !strcasecmp(cs, "utf8")) enc = RTL_TEXTENCODING_UTF8;
    else if (!strcasecmp(cs, "GBK") || !strcasecmp(cs, "GB2312") || !strcasecmp(cs, "CP936") ||
             !strcasecmp(cs, "GB18030"))
        enc = RTL_TEXTENCODING_MS_936;
    else if (!strcasecmp(cs, "ISO-8859-1")) enc = RTL_TEXTENCODING_ISO_8859_1;
    // cs points into the locale's own data, so loc is freed only after the last comparison.
    if (loc) freelocale(loc);
    return enc;
}

}  // namespace rtl::backend
