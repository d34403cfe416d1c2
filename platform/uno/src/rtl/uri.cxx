/*
 * Escapes and unescapes URI text through a chosen text encoding. Encoding goes character by
 * character: what the class allows is copied, the rest is converted to bytes and each byte is
 * written as %XX. Decoding goes the other way over whole runs of escapes, because one character
 * may span several of them, and puts back the original escapes wherever the bytes form no
 * character or the mechanism wants them kept.
 */
#include "rtl/uri.hxx"

#include <vector>

#include "rtl/ustrbuf.hxx"
#include "hex_internal.hxx"

namespace rtl {

namespace {

// c must be below 0x80, as inClass ensures: the cast to char would turn U+0121 into '!'. Zero is
// tested first because strchr finds the terminator.
bool isUnreserved(sal_Unicode c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c && std::strchr("-_.!~*'()", char(c)));
}

bool inClass(sal_Unicode c, rtl_UriCharClass cls) {
    if (c >= 0x80 || c < 0x20) return false;
    switch (cls) {
    case rtl_UriCharClassNone: return false;
    case rtl_UriCharClassUric: return isUnreserved(c) || std::strchr(";/?:@&=+$,[]", char(c));
    // '/' is missing here, so a slash inside a path segment becomes %2F, while Uric leaves it
    // alone.
    case rtl_UriCharClassPchar: return isUnreserved(c) || std::strchr(":@&=+$,", char(c));
    case rtl_UriCharClassRelSegment: return isUnreserved(c) || std::strchr(";@&=+$,", char(c));
    case rtl_UriCharClassUnoParamValue: return isUnreserved(c) || std::strchr(":@&=+$/?", char(c));
    }
    return false;
}

int escapeAt(const OUString& t, sal_Int32 i) {
    // The length test comes first, so i may lie at or past the end, as it does when decode reaches
    // the end of a run. "%4" gives -1, "%41" gives 65.
    if (i + 2 >= t.getLength() || t[i] != '%') return -1;
    int h = detail::hexValue(t[i + 1]), l = detail::hexValue(t[i + 2]);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

void appendEscape(OUStringBuffer& b, unsigned byte) {
    static const char kHex[] = "0123456789ABCDEF";
    b.append(sal_Unicode('%'));
    b.append(sal_Unicode(kHex[byte >> 4]));
    b.append(sal_Unicode(kHex[byte & 15]));
}

// How many bytes starting at `bytes[at]` form one character of `enc`; 0 when none do. A
// character counts when it converts back to the same bytes, so an escaped U+FFFD is one.
sal_Int32 characterLength(const std::vector<char>& bytes, size_t at, rtl_TextEncoding enc, sal_Unicode* decoded) {
    // Shortest length first: for E4 BD A0 in UTF-8, one and two bytes do not convert back to
    // themselves, and three give U+4F60.
    for (sal_Int32 n = 1; n <= 4 && at + size_t(n) <= bytes.size(); ++n) {
        sal_Unicode out[8];
        sal_Int32 got = rtl_textDecode(bytes.data() + at, n, enc, out);
        bool one = got == 1 || (got == 2 && out[0] >= 0xD800 && out[0] < 0xDC00);
        if (!one) continue;
        char again[16];
        bool substituted = false;
        sal_Int32 m = rtl_textEncode(out, got, enc, again, &substituted);
        if (!substituted && m == n && std::memcmp(again, bytes.data() + at, size_t(n)) == 0) {
            decoded[0] = out[0];
            decoded[1] = got > 1 ? out[1] : 0;
            return n;
        }
    }
    return 0;
}

}  // namespace

OUString Uri::encode(const OUString& text, rtl_UriCharClass cls, rtl_UriEncodeMechanism mech, rtl_TextEncoding enc) {
    OUStringBuffer b(text.getLength() + 16);
    for (sal_Int32 i = 0; i < text.getLength(); ++i) {
        sal_Unicode c = text[i];
        // "%41" is copied as it stands here; with IgnoreEscapes its '%' is in no class and the
        // result is "%2541".
        if (c == '%' && mech != rtl_UriEncodeIgnoreEscapes && escapeAt(text, i) >= 0) {
            b.append(text.copy(i, 3));
            i += 2;
            continue;
        }
        if (inClass(c, cls)) {
            b.append(c);
            continue;
        }
        // A high surrogate is converted together with the unit after it, since half a pair is no
        // character.
        sal_Int32 n = (c >= 0xD800 && c < 0xDC00 && i + 1 < text.getLength()) ? 2 : 1;
        OString bytes(text.getStr() + i, n, enc);
        for (sal_Int32 k = 0; k < bytes.getLength(); ++k) appendEscape(b, static_cast<unsigned char>(bytes[k]));
        i += n - 1;
    }
    return b.makeStringAndClear();
}

OUString Uri::decode(const OUString& text, rtl_UriDecodeMechanism mech, rtl_TextEncoding enc) {
    if (mech == rtl_UriDecodeNone) return text;
    OUStringBuffer b(text.getLength());
    sal_Int32 i = 0;
    while (i < text.getLength()) {
        if (escapeAt(text, i) < 0) {
            b.append(text[i++]);
            continue;
        }
        // Collect a run of escapes, then take characters from it one at a time.
        std::vector<char> bytes;
        sal_Int32 runStart = i;
        // Each escape is three units long, so byte k of the run stands at runStart + 3 * k in the
        // text.
        while (escapeAt(text, i) >= 0) {
            bytes.push_back(char(escapeAt(text, i)));
            i += 3;
        }
        size_t at = 0;
        while (at < bytes.size()) {
            sal_Unicode ch[2];
            sal_Int32 n = characterLength(bytes, at, enc, ch);
            bool keep = n == 0;
            if (!keep && mech == rtl_UriDecodeToIuri) keep = ch[0] < 0xA0;  // ASCII and controls keep their meaning as escapes
            if (keep) {
                sal_Int32 len = n == 0 ? 1 : n;
                // Copying from the text keeps the digits as written: "%c3" does not become "%C3".
                b.append(text.copy(runStart + sal_Int32(at) * 3, len * 3));
                at += size_t(len);
            } else {
                b.append(ch[0]);
                if (ch[1]) b.append(ch[1]);
                at += size_t(n);
            }
        }
    }
    return b.makeStringAndClear();
}

}  // namespace rtl
