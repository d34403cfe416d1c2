// rtl::OString, the immutable 8-bit string. Its encoding is whatever the caller says it is.
#pragma once

#include <string>

#include "rtl/stringbase.hxx"
#include "rtl/textenc.h"

namespace rtl {

class OUString;

class OString : public StringBase<char, OString> {
public:
    using StringBase::StringBase;
    OString() = default;
    OString(const char* s) : StringBase(s, sal_Int32(std::strlen(s))) {}
    OString(const char* s, sal_Int32 len) : StringBase(s, len) {}
    explicit OString(std::string_view s) : StringBase(s.data(), sal_Int32(s.size())) {}
    // Encodes `s`; what `enc` cannot hold becomes its default character.
    OString(const sal_Unicode* s, sal_Int32 len, rtl_TextEncoding enc,
            sal_uInt32 flags = OUSTRING_TO_OSTRING_CVTFLAGS);

    bool equalsL(const char* s, sal_Int32 len) const { return view() == std::string_view(s, len); }
    bool equals(const OString& o) const { return StringBase::equals(o); }
    std::string toStdString() const { return std::string(getStr(), getLength()); }
};

inline bool operator==(const OString& a, const char* b) { return a.view() == std::string_view(b); }
inline bool operator!=(const OString& a, const char* b) { return !(a == b); }

}  // namespace rtl
