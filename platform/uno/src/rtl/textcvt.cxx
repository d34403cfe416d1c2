// The converters that need no platform help: UTF-8, ASCII, Latin-1, Windows-1252, raw UTF-16LE
// and GBK (from our table). The system's code page 936 goes to the platform backend (iconv or
// the Win32 code-page calls).
#include "textcvt_backend.hxx"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "osl/thread.h"

namespace {

constexpr sal_Unicode kReplacement = 0xFFFD;

inline bool isHigh(sal_uInt32 u) { return u >= 0xD800 && u < 0xDC00; }
inline bool isLow(sal_uInt32 u) { return u >= 0xDC00 && u < 0xE000; }

// Markup and most text are ASCII: these copy the ASCII units at the start of a run, sixteen
// or eight at a time where the processor has SSE2, and return how many there were. Each may
// write a little past the run, never past the room a conversion has.
inline sal_Int32 widenAscii(const unsigned char* s, sal_Int32 n, sal_Unicode* out) {
    sal_Int32 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        if (int high = _mm_movemask_epi8(v)) return i + __builtin_ctz(unsigned(high));
    }
#endif
    for (; i < n && s[i] < 0x80; ++i) out[i] = s[i];
    return i;
}
inline sal_Int32 narrowAscii(const sal_Unicode* s, sal_Int32 n, unsigned char* out) {
    sal_Int32 i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
        unsigned ascii = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)));
        if (ascii != 0xFFFF) return i + __builtin_ctz(~ascii) / 2;
    }
#endif
    for (; i < n && s[i] < 0x80; ++i) out[i] = (unsigned char)s[i];
    return i;
}

// Decodes UTF-8 with the "maximal subpart" rule: each maximal prefix of a well-formed
// sequence that breaks off becomes one U+FFFD, and decoding resumes at the breaking byte.
sal_Int32 decodeUtf8(const unsigned char* s, sal_Int32 len, sal_Unicode* d, bool* invalid) {
    sal_Unicode* out = d;
    sal_Int32 i = 0;
    while (i < len) {
        sal_Int32 ascii = widenAscii(s + i, len - i, out);
        out += ascii;
        i += ascii;
        if (i >= len) break;
        unsigned b = s[i];
        // The well-formed two- and three-byte forms (all of Chinese) without the general steps.
        if (b >= 0xE1 && b <= 0xEC && i + 2 < len && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            *out++ = sal_Unicode(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < len && (s[i + 1] & 0xC0) == 0x80) {
            *out++ = sal_Unicode(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        int need;
        sal_uInt32 cp;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            need = 2; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            *out++ = kReplacement;
            if (invalid) *invalid = true;
            ++i;
            continue;
        }
        sal_Int32 j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= len) { ok = false; break; }
            unsigned c = s[j];
            unsigned l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
            if (c < l || c > h) { ok = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            *out++ = kReplacement;
            if (invalid) *invalid = true;
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = sal_Unicode(0xD800 + (cp >> 10));
            *out++ = sal_Unicode(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = sal_Unicode(cp);
        }
        i = j;
    }
    return sal_Int32(out - d);
}

// A lone surrogate has no UTF-8 form and is written as U+FFFD.
sal_Int32 encodeUtf8(const sal_Unicode* s, sal_Int32 len, unsigned char* d, bool* substituted) {
    unsigned char* out = d;
    for (sal_Int32 i = 0; i < len; ++i) {
        sal_Int32 ascii = narrowAscii(s + i, len - i, out);
        out += ascii;
        i += ascii;
        if (i >= len) break;
        sal_uInt32 c = s[i];
        if (c >= 0x800 && !isHigh(c) && !isLow(c)) {
            out[0] = (unsigned char)(0xE0 | (c >> 12));
            out[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            out[2] = (unsigned char)(0x80 | (c & 0x3F));
            out += 3;
            continue;
        }
        if (c < 0x800) {
            *out++ = (unsigned char)(0xC0 | (c >> 6));
            *out++ = (unsigned char)(0x80 | (c & 0x3F));
            continue;
        }
        if (isHigh(c) && i + 1 < len && isLow(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            *out++ = (unsigned char)(0xF0 | (c >> 18));
            *out++ = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
            *out++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            *out++ = (unsigned char)(0x80 | (c & 0x3F));
            continue;
        }
        if (isHigh(c) || isLow(c)) {
            c = kReplacement;
            if (substituted) *substituted = true;
        }
        *out++ = (unsigned char)(0xE0 | (c >> 12));
        *out++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (unsigned char)(0x80 | (c & 0x3F));
    }
    return sal_Int32(out - d);
}

// The 0x80..0x9F row of Windows-1252; 0 marks its five holes.
const sal_Unicode k1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// One 8-bit code per code point; a surrogate pair is one character and gets one '?'.
template <class Map>
sal_Int32 encodeSingleByte(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted, Map map) {
    char* out = d;
    for (sal_Int32 i = 0; i < len; ++i) {
        int b = map(s[i]);
        if (b < 0) {
            if (isHigh(s[i]) && i + 1 < len && isLow(s[i + 1])) ++i;
            if (substituted) *substituted = true;
            b = '?';
        }
        *out++ = char(b);
    }
    return sal_Int32(out - d);
}

}  // namespace

namespace rtl::backend {

sal_Int32 encodeBmpRunsWith(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted,
                            sal_Int32 (*encodeRun)(const sal_Unicode*, sal_Int32, char*, bool*)) {
    char* out = d;
    sal_Int32 start = 0;
    for (sal_Int32 i = 0; i <= len; ++i) {
        if (i < len && !isHigh(s[i]) && !isLow(s[i])) continue;
        if (i > start) out += encodeRun(s + start, i - start, out, substituted);
        if (i == len) break;
        // Neither a pair nor a lone surrogate has a code in the double-byte code pages.
        if (isHigh(s[i]) && i + 1 < len && isLow(s[i + 1])) ++i;
        *out++ = '?';
        if (substituted) *substituted = true;
        start = i + 1;
    }
    return sal_Int32(out - d);
}

}  // namespace rtl::backend

sal_Int32 rtl_textDecode(const char* src, sal_Int32 len, rtl_TextEncoding enc, sal_Unicode* dst, bool* invalid) {
    if (len <= 0) return 0;
    auto* s = reinterpret_cast<const unsigned char*>(src);
    auto mark = [&](bool bad) {
        if (bad && invalid) *invalid = true;
    };
    switch (enc) {
    case RTL_TEXTENCODING_UTF8:
        return decodeUtf8(s, len, dst, invalid);
    case RTL_TEXTENCODING_ASCII_US:
        for (sal_Int32 i = 0; i < len; ++i) {
            dst[i] = s[i] < 0x80 ? s[i] : kReplacement;
            mark(s[i] >= 0x80);
        }
        return len;
    case RTL_TEXTENCODING_ISO_8859_1:
        for (sal_Int32 i = 0; i < len; ++i) dst[i] = s[i];
        return len;
    case RTL_TEXTENCODING_MS_1252:
        for (sal_Int32 i = 0; i < len; ++i) {
            sal_Unicode c = s[i];
            if (c >= 0x80 && c < 0xA0) {
                mark(!k1252[c - 0x80]);
                c = k1252[c - 0x80] ? k1252[c - 0x80] : kReplacement;
            }
            dst[i] = c;
        }
        return len;
    case RTL_TEXTENCODING_UTF16LE: {
        sal_Int32 n = len / 2;
        for (sal_Int32 i = 0; i < n; ++i) dst[i] = sal_Unicode(s[2 * i] | (s[2 * i + 1] << 8));
        if (len % 2) {
            dst[n++] = kReplacement;  // a cut-off last unit
            mark(true);
        }
        return n;
    }
    case RTL_TEXTENCODING_GBK:
        return rtl::backend::decodeGbk(s, len, dst, invalid);
    case RTL_TEXTENCODING_MS_936: {
        // The code page has no character that reads as U+FFFD: each one stands for bad bytes.
        sal_Int32 n = rtl::backend::decode936(s, len, dst);
        for (sal_Int32 i = 0; i < n; ++i) mark(dst[i] == kReplacement);
        return n;
    }
    default:
        // An encoding this runtime does not know: keep ASCII and mark the rest.
        return rtl_textDecode(src, len, RTL_TEXTENCODING_ASCII_US, dst, invalid);
    }
}

sal_Int32 rtl_textEncode(const sal_Unicode* src, sal_Int32 len, rtl_TextEncoding enc, char* dst, bool* substituted) {
    if (len <= 0) return 0;
    switch (enc) {
    case RTL_TEXTENCODING_UTF8:
        return encodeUtf8(src, len, reinterpret_cast<unsigned char*>(dst), substituted);
    case RTL_TEXTENCODING_ASCII_US:
        return encodeSingleByte(src, len, dst, substituted, [](sal_Unicode c) { return c < 0x80 ? int(c) : -1; });
    case RTL_TEXTENCODING_ISO_8859_1:
        return encodeSingleByte(src, len, dst, substituted, [](sal_Unicode c) { return c < 0x100 ? int(c) : -1; });
    case RTL_TEXTENCODING_MS_1252:
        return encodeSingleByte(src, len, dst, substituted, [](sal_Unicode c) {
            if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return int(c);
            for (int i = 0; i < 32; ++i)
                if (k1252[i] && k1252[i] == c) return 0x80 + i;
            return -1;
        });
    case RTL_TEXTENCODING_UTF16LE:
        for (sal_Int32 i = 0; i < len; ++i) {
            dst[2 * i] = char(src[i] & 0xFF);
            dst[2 * i + 1] = char(src[i] >> 8);
        }
        return 2 * len;
    case RTL_TEXTENCODING_GBK:
        return rtl::backend::encodeBmpRunsWith(src, len, dst, substituted, &rtl::backend::encodeGbkRun);
    case RTL_TEXTENCODING_MS_936:
        return rtl::backend::encodeBmpRunsWith(src, len, dst, substituted, &rtl::backend::encode936Run);
    default:
        // An encoding this runtime does not know: keep ASCII and mark the rest.
        return rtl_textEncode(src, len, RTL_TEXTENCODING_ASCII_US, dst, substituted);
    }
}

bool rtl_isKnownTextEncoding(rtl_TextEncoding enc) {
    switch (enc) {
    case RTL_TEXTENCODING_UTF8: case RTL_TEXTENCODING_ASCII_US: case RTL_TEXTENCODING_ISO_8859_1:
    case RTL_TEXTENCODING_MS_1252: case RTL_TEXTENCODING_UTF16LE: case RTL_TEXTENCODING_MS_936:
    case RTL_TEXTENCODING_GBK:
        return true;
    default:
        return false;
    }
}

rtl_TextEncoding rtl_getSystemTextEncoding() {
    static const rtl_TextEncoding enc = rtl::backend::systemEncoding();
    return enc;
}

namespace {
thread_local rtl_TextEncoding tThreadEncoding = RTL_TEXTENCODING_DONTKNOW;
}

rtl_TextEncoding osl_getThreadTextEncoding() {
    if (tThreadEncoding == RTL_TEXTENCODING_DONTKNOW) tThreadEncoding = rtl_getSystemTextEncoding();
    return tThreadEncoding;
}

rtl_TextEncoding osl_setThreadTextEncoding(rtl_TextEncoding enc) {
    rtl_TextEncoding old = osl_getThreadTextEncoding();
    tThreadEncoding = enc;
    return old;
}
