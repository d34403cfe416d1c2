// The byte forms of exchange files: UTF-8, GBK (Windows code page 936, from a committed table
// so every platform writes the same bytes) and raw UTF-16LE without a byte-order mark, which
// the files label "GB13000".
#pragma once

#include <string>
#include <string_view>

#include "rtl/ustring.hxx"

namespace xmlexchange {

enum class FileEncoding { Utf8, Gbk, Utf16le };

// Type 1 is UTF-8, type 2 GBK, every other value UTF-16LE.
FileEncoding encodingForType(sal_Int32 type);
const char* encodingLabel(FileEncoding enc);

// GBK: what it cannot hold becomes one "?" per code point (a surrogate pair is one).
std::string encodeGbk(const sal_Unicode* s, sal_Int32 len);
// A lead byte without a valid trail decodes to U+FFFD and the next byte is read afresh, so a
// broken pair never swallows the "<" after it.
rtl::OUString decodeGbk(const char* s, size_t len);

std::string encodeText(const rtl::OUString& text, FileEncoding enc);
// Drops a leading byte-order mark (EF BB BF for UTF-8, FF FE otherwise); an odd last byte of
// UTF-16 is dropped.
rtl::OUString decodeText(std::string_view bytes, FileEncoding enc);

}  // namespace xmlexchange
