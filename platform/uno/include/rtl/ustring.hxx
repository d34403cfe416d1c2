// rtl::OUString, the immutable UTF-16 string of the component runtime. U+0000 may occur
// inside; the length is what counts. Conversions from and to 8-bit text take an encoding.
#pragma once

#include <ostream>
#include <string>

#include "rtl/string.hxx"

namespace rtl {

class OUString : public StringBase<sal_Unicode, OUString> {
public:
    using StringBase::StringBase;
    OUString() = default;
    OUString(const sal_Unicode* s) : StringBase(s, sal_Int32(std::char_traits<char16_t>::length(s))) {}
    OUString(const sal_Unicode* s, sal_Int32 len) : StringBase(s, len) {}
    explicit OUString(sal_Unicode c) : StringBase(&c, 1) {}
    explicit OUString(std::u16string_view s) : StringBase(s.data(), sal_Int32(s.size())) {}
    // Decodes `len` bytes of `s`; bytes that are not a character in `enc` become U+FFFD.
    OUString(const char* s, sal_Int32 len, rtl_TextEncoding enc,
             sal_uInt32 flags = OSTRING_TO_OUSTRING_CVTFLAGS);

    // For literals and text that is plain ASCII by construction.
    static OUString createFromAscii(const char* s) { return OUString(s, sal_Int32(std::strlen(s)), RTL_TEXTENCODING_ASCII_US); }
    static OUString fromUtf8(std::string_view s) { return OUString(s.data(), sal_Int32(s.size()), RTL_TEXTENCODING_UTF8); }
    std::string toUtf8() const;

    bool equalsAscii(const char* s) const { return equalsAsciiL(s, sal_Int32(std::strlen(s))); }
    bool equalsAsciiL(const char* s, sal_Int32 len) const {
        return getLength() == len && compareUnits(s, len, false) == 0;
    }
    bool equalsIgnoreAsciiCaseAscii(const char* s) const {
        sal_Int32 len = sal_Int32(std::strlen(s));
        return getLength() == len && compareUnits(s, len, true) == 0;
    }
    sal_Int32 compareToAscii(const char* s) const { return compareUnits(s, sal_Int32(std::strlen(s)), false); }
    bool matchAsciiL(const char* s, sal_Int32 len, sal_Int32 from = 0) const { return matchUnits(s, len, from, false); }
    bool matchIgnoreAsciiCaseAsciiL(const char* s, sal_Int32 len, sal_Int32 from = 0) const {
        return matchUnits(s, len, from, true);
    }
    bool startsWithAscii(const char* s) const { return matchAsciiL(s, sal_Int32(std::strlen(s))); }
    bool endsWithAsciiL(const char* s, sal_Int32 len) const {
        return len <= getLength() && matchUnits(s, len, getLength() - len, false);
    }
    sal_Int32 indexOfAsciiL(const char* s, sal_Int32 len, sal_Int32 from = 0) const { return findUnits(s, len, from); }

    // Encodes into `*target`; false when a default character had to stand in for something.
    bool convertToString(OString* target, rtl_TextEncoding enc,
                         sal_uInt32 flags = OUSTRING_TO_OSTRING_CVTFLAGS) const;

    // The next code point from `*index` (a lone surrogate is returned as itself).
    sal_uInt32 iterateCodePoints(sal_Int32* index) const;
};

inline OUString OStringToOUString(const OString& s, rtl_TextEncoding enc,
                                  sal_uInt32 flags = OSTRING_TO_OUSTRING_CVTFLAGS) {
    return OUString(s.getStr(), s.getLength(), enc, flags);
}
// Decodes `len` bytes of `s` into `*target`; false, with `*target` left as it was, when some
// bytes are no character of `enc` (where the decoding constructor puts U+FFFD).
bool decodeExactly(const char* s, sal_Int32 len, rtl_TextEncoding enc, OUString* target);
inline OString OUStringToOString(const OUString& s, rtl_TextEncoding enc,
                                 sal_uInt32 flags = OUSTRING_TO_OSTRING_CVTFLAGS) {
    return OString(s.getStr(), s.getLength(), enc, flags);
}

// For test failure messages and logs: the text as UTF-8.
inline std::ostream& operator<<(std::ostream& os, const OUString& s) { return os << s.toUtf8(); }
inline std::ostream& operator<<(std::ostream& os, const OString& s) { return os.write(s.getStr(), s.getLength()); }

}  // namespace rtl

namespace std {
template <> struct hash<rtl::OUString> {
    size_t operator()(const rtl::OUString& s) const { return size_t(sal_uInt32(s.hashCode())); }
};
template <> struct hash<rtl::OString> {
    size_t operator()(const rtl::OString& s) const { return size_t(sal_uInt32(s.hashCode())); }
};
}  // namespace std
