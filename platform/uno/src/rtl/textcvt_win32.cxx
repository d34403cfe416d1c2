// Code page 936 through the Win32 code-page functions.
#include <windows.h>

#include "textcvt_backend.hxx"

namespace rtl::backend {

namespace {
// Windows maps the user-defined areas of code page 936 to private-use characters; glibc
// leaves them unmapped. Both platforms treat them as no character, so a file converts the
// same way on each.
inline bool isPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Converts one character of 1 or 2 bytes; false when code page 936 has none for it.
bool decodeOne(const unsigned char* s, int n, sal_Unicode* out) {
    wchar_t w[2];
    int got = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(s), n, w, 2);
    if (got != 1 || isPrivateUse(w[0])) return false;
    *out = sal_Unicode(w[0]);
    return true;
}
}  // namespace

sal_Int32 decode936(const unsigned char* s, sal_Int32 len, sal_Unicode* d) {
    sal_Unicode* out = d;
    sal_Int32 i = 0;
    while (i < len) {
        unsigned b = s[i];
        if (b < 0x80) {
            *out++ = sal_Unicode(b);
            ++i;
            continue;
        }
        int n = (i + 1 < len && is936Lead(b) && is936Trail(s[i + 1])) ? 2 : 1;
        if (!decodeOne(s + i, n, out)) *out = 0xFFFD;
        ++out;
        i += n;
    }
    return sal_Int32(out - d);
}

sal_Int32 encode936Run(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted) {
    for (sal_Int32 i = 0; i < len; ++i)
        if (isPrivateUse(wchar_t(s[i]))) {
            sal_Int32 n = i ? encode936Run(s, i, d, substituted) : 0;
            d[n++] = '?';
            if (substituted) *substituted = true;
            return n + encode936Run(s + i + 1, len - i - 1, d + n, substituted);
        }
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(s), len, d, len * 2,
                                "?", &usedDefault);
    if (usedDefault && substituted) *substituted = true;
    return n;
}

rtl_TextEncoding systemEncoding() {
    switch (GetACP()) {
    case 936: return RTL_TEXTENCODING_MS_936;
    case 1252: return RTL_TEXTENCODING_MS_1252;
    case 65001: return RTL_TEXTENCODING_UTF8;
    case 28591: return RTL_TEXTENCODING_ISO_8859_1;
    default: return RTL_TEXTENCODING_ASCII_US;
    }
}

}  // namespace rtl::backend
