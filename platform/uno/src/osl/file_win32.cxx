// Files and folders on Windows, through the wide-character functions so that every name
// reaches the file system exactly.
#include <windows.h>

#include "osl/file.h"
#include "osl_internal.hxx"

using rtl::OUString;

// Several Win32 codes share one result, for instance a missing file, a missing folder and an
// invalid drive. Codes not listed come out as osl_File_E_IO.
oslFileError osl::detail::fileErrorOf(int code) {
    switch (code) {
    case ERROR_SUCCESS: return osl_File_E_None;
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE: return osl_File_E_NOENT;
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return osl_File_E_ACCES;
    case ERROR_ALREADY_EXISTS: case ERROR_FILE_EXISTS: return osl_File_E_EXIST;
    case ERROR_DIRECTORY: return osl_File_E_NOTDIR;
    case ERROR_INVALID_NAME: case ERROR_INVALID_PARAMETER: return osl_File_E_INVAL;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return osl_File_E_NOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return osl_File_E_NAMETOOLONG;
    case ERROR_DIR_NOT_EMPTY: return osl_File_E_NOTEMPTY;
    default: return osl_File_E_IO;
    }
}

namespace {

bool wideOf(const OUString& url, std::wstring& out) {
    OUString path;
    if (!osl::detail::toSystemPath(url, path)) return false;
    // The cast works because wchar_t on Windows is a 16-bit UTF-16 unit, the same as sal_Unicode.
    out.assign(reinterpret_cast<const wchar_t*>(path.getStr()), size_t(path.getLength()));
    return true;
}

// If the path can't be made into a URL, the result is empty, as the error code is not passed on.
OUString urlOfWide(const std::wstring& w) {
    OUString url;
    osl_getFileURLFromSystemPath(OUString(reinterpret_cast<const sal_Unicode*>(w.c_str()), sal_Int32(w.size())), &url);
    return url;
}

// Must be called straight after the function that failed, because a later system call on the same
// thread may overwrite the stored code.
oslFileError lastError() { return osl::detail::fileErrorOf(int(GetLastError())); }

}  // namespace

oslFileError osl::detail::systemExecutableFile(OUString* url) {
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    // A result as long as the buffer means the path was cut off, so it is treated like a failure.
    if (n == 0 || n >= 32768) return lastError();
    *url = urlOfWide(std::wstring(buf, n));
    return osl_File_E_None;
}

oslFileError osl_getProcessWorkingDir(OUString* url) {
    if (!url) return osl_File_E_INVAL;
    wchar_t buf[32768];
    DWORD n = GetCurrentDirectoryW(32768, buf);
    // When the buffer is too small the call returns the size it needs and not a length, hence the
    // upper limit.
    if (n == 0 || n >= 32768) return lastError();
    *url = urlOfWide(std::wstring(buf, n));
    return osl_File_E_None;
}

oslFileError osl_getTempDirURL(OUString* url) {
    if (!url) return osl_File_E_INVAL;
    wchar_t buf[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    if (n == 0 || n > MAX_PATH + 1) return lastError();
    // The system gives the folder with a closing backslash, which the loop takes off: "C:\Temp\"
    // becomes "C:\Temp". Stopping at three characters keeps "C:\" whole, since "C:" would no
    // longer name the root.
    std::wstring w(buf, n);
    while (w.size() > 3 && (w.back() == L'\\' || w.back() == L'/')) w.pop_back();
    *url = urlOfWide(w);
    return osl_File_E_None;
}

oslFileError osl_getFileStatus(const OUString& fileURL, oslFileStatus* status, sal_uInt32 mask) {
    std::wstring p;
    if (!status || !wideOf(fileURL, p)) return osl_File_E_INVAL;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(p.c_str(), GetFileExInfoStandard, &data)) return lastError();
    *status = oslFileStatus();
    // The reparse point bit is tested first because a junction or a link to a folder carries the
    // directory bit as well, and would otherwise be reported as a plain folder.
    DWORD a = data.dwFileAttributes;
    status->eType = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? osl_File_Type_Link
                    : (a & FILE_ATTRIBUTE_DIRECTORY)    ? osl_File_Type_Directory
                                                        : osl_File_Type_Regular;
    // The size comes in two 32-bit halves. The upper one is widened before the shift, so a high
    // part of 1 and a low part of 0 give 4294967296.
    status->uFileSize = (sal_uInt64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // File times count units of 100 nanoseconds from 1601. Dividing by 10000000 gives seconds, and
    // 11644473600 is the number of seconds from 1601 to 1970, so 116444736000000000 becomes 0.
    status->nModifySeconds = sal_Int64(t.QuadPart / 10000000ull) - 11644473600ll;
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    status->ustrFileName = OUString(reinterpret_cast<const sal_Unicode*>(name.c_str()), sal_Int32(name.size()));
    status->ustrFileURL = urlOfWide(p);
    // As all fields are filled above, the mask only decides which of them are reported as valid.
    status->uValidFields = mask & osl_FileStatus_Mask_All;
    return osl_File_E_None;
}

oslFileError osl_createDirectory(const OUString& url) {
    std::wstring p;
    if (!wideOf(url, p)) return osl_File_E_INVAL;
    return CreateDirectoryW(p.c_str(), nullptr) ? osl_File_E_None : lastError();
}

oslFileError osl_removeDirectory(const OUString& url) {
    std::wstring p;
    if (!wideOf(url, p)) return osl_File_E_INVAL;
    return RemoveDirectoryW(p.c_str()) ? osl_File_E_None : lastError();
}

oslFileError osl_removeFile(const OUString& url) {
    std::wstring p;
    if (!wideOf(url, p)) return osl_File_E_INVAL;
    // Windows denies access when the name is a folder, so that case gives osl_File_E_ACCES here.
    return DeleteFileW(p.c_str()) ? osl_File_E_None : lastError();
}

oslFileError osl_moveFile(const OUString& from, const OUString& to) {
    std::wstring a, b;
    if (!wideOf(from, a) || !wideOf(to, b)) return osl_File_E_INVAL;
    // The flag lets an existing target file be replaced, as rename does on POSIX systems. Without
    // a flag that allows copying, a file can't be moved to another volume.
    return MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING) ? osl_File_E_None : lastError();
}

oslFileError osl_listDirectory(const OUString& url, std::vector<OUString>* entries) {
    std::wstring p;
    if (!entries || !wideOf(url, p)) return osl_File_E_INVAL;
    if (!p.empty() && p.back() != L'\\') p += L'\\';
    WIN32_FIND_DATAW fd;
    // The search needs a pattern, so "C:\a" is asked for as "C:\a\*". This call already fills fd
    // with the first entry, which is why the loop tests for the next one at its end.
    HANDLE h = FindFirstFileW((p + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    // Reached only after the search has opened, so a failure leaves the caller's list alone.
    entries->clear();
    do {
        std::wstring n = fd.cFileName;
        // In a do loop, continue jumps to the condition, so the search still moves on to the next
        // entry.
        if (n == L"." || n == L"..") continue;
        entries->push_back(urlOfWide(p + n));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return osl_File_E_None;
}
