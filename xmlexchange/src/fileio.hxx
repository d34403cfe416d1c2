// Exchange files on disk, named exactly as the caller wrote them.
#pragma once

#include <string>
#include <string_view>

#include "rtl/ustring.hxx"

namespace xmlexchange {

// Larger imports are refused: an exchange file is a document's worth of text.
constexpr size_t kMaxImportBytes = size_t(64) << 20;

// Replaces the file with `bytes` atomically and durably (through a temporary file beside it
// that is synced and renamed over it): a failure anywhere leaves the old file as it was.
// False on any failure, and for a path that cannot name a file exactly (U+0000, a lone
// surrogate).
bool replaceFile(const rtl::OUString& path, std::string_view bytes);
// The whole file, or false: missing, no regular file (a pipe is refused without waiting for
// a writer), unreadable, or larger than kMaxImportBytes.
bool readWholeFile(const rtl::OUString& path, std::string& bytes);

}  // namespace xmlexchange
