/*
 * Turns the caller's path into the system's form and hands reading and writing to the files
 * library. A path that fails the conversion ends the call with false before the disk is touched.
 */
#include "fileio.hxx"

#include <filesystem>

#include "files/files.hxx"

namespace xmlexchange {

namespace {

// The system's form of the path (UTF-16 on Windows, UTF-8 elsewhere), or false when no file
// has exactly that name.
bool systemPath(const rtl::OUString& path, std::filesystem::path& out) {
    if (path.isEmpty()) return false;
    for (sal_Int32 i = 0; i < path.getLength(); ++i) {
        sal_Unicode c = path[i];
        if (c == 0) return false;
        // A high surrogate counts only with a low one right after it, and the pair is stepped over
        // together. A lone half has no UTF-8 form, so converting it would name a different file.
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= path.getLength() || path[i + 1] < 0xDC00 || path[i + 1] >= 0xE000) return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
#ifdef _WIN32
    // The cast relies on wchar_t being 16 bits wide on Windows, like sal_Unicode.
    out = std::filesystem::path(std::wstring(reinterpret_cast<const wchar_t*>(path.getStr()), size_t(path.getLength())));
#else
    out = std::filesystem::path(path.toUtf8());
#endif
    return true;
}

}  // namespace

bool replaceFile(const rtl::OUString& path, std::string_view bytes) {
    std::filesystem::path target;
    return systemPath(path, target) && files::ReplaceContents(target, bytes, files::Sync::ToDisk);
}

bool readWholeFile(const rtl::OUString& path, std::string& bytes) {
    std::filesystem::path source;
    return systemPath(path, source) && files::ReadContents(source, kMaxImportBytes, &bytes);
}

}  // namespace xmlexchange
