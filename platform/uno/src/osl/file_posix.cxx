// Files and folders on POSIX systems. File names are UTF-8 bytes.
#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "osl/file.h"
#include "osl_internal.hxx"

using rtl::OUString;

// Codes without a counterpart here, such as EXDEV from a rename across file systems, come out as
// osl_File_E_IO.
oslFileError osl::detail::fileErrorOf(int code) {
    switch (code) {
    case 0: return osl_File_E_None;
    case EPERM: return osl_File_E_PERM;
    case ENOENT: return osl_File_E_NOENT;
    case EACCES: return osl_File_E_ACCES;
    case EEXIST: return osl_File_E_EXIST;
    case ENOTDIR: return osl_File_E_NOTDIR;
    case EISDIR: return osl_File_E_ISDIR;
    case EINVAL: return osl_File_E_INVAL;
    case ENOSPC: return osl_File_E_NOSPC;
    case ENAMETOOLONG: return osl_File_E_NAMETOOLONG;
    case ENOTEMPTY: return osl_File_E_NOTEMPTY;
    case ENOSYS: return osl_File_E_NOSYS;
    default: return osl_File_E_IO;
    }
}

namespace {

// The bytes hold no NUL, since toSystemPath refuses one; the c_str() calls below rely on that to
// pass the whole name.
bool bytesOf(const OUString& url, std::string& out) {
    OUString path;
    if (!osl::detail::toSystemPath(url, path)) return false;
    out = path.toUtf8();
    return true;
}

OUString urlOfBytes(const std::string& bytes) {
    OUString url;
    osl_getFileURLFromSystemPath(OUString::fromUtf8(bytes), &url);
    return url;
}

}  // namespace

oslFileError osl::detail::systemExecutableFile(OUString* url) {
    char buf[PATH_MAX + 1];
    // readlink writes no terminating NUL, so the string must be built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return fileErrorOf(errno);
    *url = urlOfBytes(std::string(buf, size_t(n)));
    return osl_File_E_None;
}

oslFileError osl_getProcessWorkingDir(OUString* url) {
    if (!url) return osl_File_E_INVAL;
    char buf[PATH_MAX + 1];
    if (!getcwd(buf, sizeof buf)) return osl::detail::fileErrorOf(errno);
    *url = urlOfBytes(buf);
    return osl_File_E_None;
}

oslFileError osl_getTempDirURL(OUString* url) {
    if (!url) return osl_File_E_INVAL;
    const char* dir = nullptr;
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        if ((dir = getenv(name)) && *dir) break;
    // The loop may end with dir null or pointing to an empty value, so both are tested again here.
    std::string d = dir && *dir ? dir : "/tmp";
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    // A relative folder is refused, as it would mean a different place after each change of the
    // working directory.
    if (d.empty() || d[0] != '/') return osl_File_E_NOENT;
    *url = urlOfBytes(d);
    return osl_File_E_None;
}

oslFileError osl_getFileStatus(const OUString& fileURL, oslFileStatus* status, sal_uInt32 mask) {
    std::string p;
    if (!status || !bytesOf(fileURL, p)) return osl_File_E_INVAL;
    struct stat st;
    // lstat describes a symbolic link itself and not its target, which is why osl_File_Type_Link
    // can be reported and a dangling link still has a status.
    if (lstat(p.c_str(), &st) != 0) return osl::detail::fileErrorOf(errno);
    *status = oslFileStatus();
    status->eType = S_ISDIR(st.st_mode) ? osl_File_Type_Directory
                    : S_ISREG(st.st_mode) ? osl_File_Type_Regular
                    : S_ISLNK(st.st_mode) ? osl_File_Type_Link
                                          : osl_File_Type_Special;
    status->uFileSize = sal_uInt64(st.st_size);
    status->nModifySeconds = sal_Int64(st.st_mtime);
    // The name is what follows the last slash: "/tmp/a" gives "a", a path without a slash gives
    // all of itself, and one that ends in a slash gives an empty name.
    std::string name = p.substr(p.find_last_of('/') == std::string::npos ? 0 : p.find_last_of('/') + 1);
    status->ustrFileName = OUString::fromUtf8(name);
    status->ustrFileURL = urlOfBytes(p);
    // All of these fields are filled whatever the mask says; the mask only limits which ones are
    // reported as valid.
    status->uValidFields = mask & (osl_FileStatus_Mask_Type | osl_FileStatus_Mask_FileSize |
                                   osl_FileStatus_Mask_ModifyTime | osl_FileStatus_Mask_FileName |
                                   osl_FileStatus_Mask_FileURL);
    return osl_File_E_None;
}

oslFileError osl_createDirectory(const OUString& url) {
    std::string p;
    if (!bytesOf(url, p)) return osl_File_E_INVAL;
    // The process umask takes its bits off 0777. Parents are not made here;
    // osl_createDirectoryPath does that.
    return mkdir(p.c_str(), 0777) == 0 ? osl_File_E_None : osl::detail::fileErrorOf(errno);
}

oslFileError osl_removeDirectory(const OUString& url) {
    std::string p;
    if (!bytesOf(url, p)) return osl_File_E_INVAL;
    return rmdir(p.c_str()) == 0 ? osl_File_E_None : osl::detail::fileErrorOf(errno);
}

oslFileError osl_removeFile(const OUString& url) {
    std::string p;
    if (!bytesOf(url, p)) return osl_File_E_INVAL;
    struct stat st;
    // Systems differ in what unlink reports for a folder, so the test comes first to give one
    // answer. Because of lstat, a link to a folder passes and is itself removed.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return osl_File_E_ISDIR;
    return unlink(p.c_str()) == 0 ? osl_File_E_None : osl::detail::fileErrorOf(errno);
}

oslFileError osl_moveFile(const OUString& from, const OUString& to) {
    std::string a, b;
    if (!bytesOf(from, a) || !bytesOf(to, b)) return osl_File_E_INVAL;
    // rename replaces an existing target file in one step.
    return rename(a.c_str(), b.c_str()) == 0 ? osl_File_E_None : osl::detail::fileErrorOf(errno);
}

oslFileError osl_listDirectory(const OUString& url, std::vector<OUString>* entries) {
    std::string p;
    if (!entries || !bytesOf(url, p)) return osl_File_E_INVAL;
    DIR* d = opendir(p.c_str());
    if (!d) return osl::detail::fileErrorOf(errno);
    // Emptied only once the folder is open, so a failure up to here leaves the caller's list as it
    // was.
    entries->clear();
    // The separator is needed because names are appended directly: "/tmp" and "a" give "/tmp/a".
    if (p.empty() || p.back() != '/') p += '/';
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        // Every folder lists itself and its parent; a caller walking a tree would never finish if
        // they were passed on.
        if (n == "." || n == "..") continue;
        entries->push_back(urlOfBytes(p + n));
    }
    closedir(d);
    return osl_File_E_None;
}
