// The byte forms of exchange files: UTF-8, GBK (the runtime's GBK, which writes the same
// bytes on every platform) and raw UTF-16LE without a byte-order mark, which the files label
// "GB13000".
#pragma once

#include <optional>
#include <string_view>

#include "rtl/ustring.hxx"

namespace xmlexchange {

enum class FileEncoding { Utf8, Gbk, Utf16le };

// Type 1 is UTF-8, type 2 GBK, every other value UTF-16LE.
FileEncoding encodingForType(sal_Int32 type);
const char* encodingLabel(FileEncoding enc);

// What GBK cannot hold becomes one "?" per character (a surrogate pair is one); a lone
// surrogate becomes U+FFFD in UTF-8 and is written as it is in UTF-16.
rtl::OString encodeText(const rtl::OUString& text, FileEncoding enc);
// The text of a file, a leading byte-order mark dropped (EF BB BF for UTF-8, FF FE
// otherwise). Nothing when some bytes are no character of the encoding, a cut-off last unit
// of UTF-16 included: an import takes a file as it is or not at all.
std::optional<rtl::OUString> decodeText(std::string_view bytes, FileEncoding enc);

}  // namespace xmlexchange
