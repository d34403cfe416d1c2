// Files and folders by file URL, and the conversion between file URLs and system paths.
#pragma once

#include <vector>

#include "rtl/ustring.hxx"

enum oslFileError {
    osl_File_E_None,
    osl_File_E_PERM,
    osl_File_E_NOENT,
    osl_File_E_IO,
    osl_File_E_ACCES,
    osl_File_E_EXIST,
    osl_File_E_NOTDIR,
    osl_File_E_ISDIR,
    osl_File_E_INVAL,
    osl_File_E_NOSPC,
    osl_File_E_NAMETOOLONG,
    osl_File_E_NOTEMPTY,
    osl_File_E_NOSYS,
    osl_File_E_invalidError,
};

// "/a b/c" becomes "file:///a%20b/c"; on Windows "C:\a" becomes "file:///C:/a" and
// "\\host\share" "file://host/share". Names are percent-encoded as UTF-8.
oslFileError osl_getFileURLFromSystemPath(const rtl::OUString& systemPath, rtl::OUString* fileURL);
// The reverse. Only "file:" URLs of this machine are accepted; an escape that would put a
// separator or a NUL into a name, or bytes that are no UTF-8, give osl_File_E_INVAL.
oslFileError osl_getSystemPathFromFileURL(const rtl::OUString& fileURL, rtl::OUString* systemPath);
// `relative` (a file URL, or a relative reference) resolved against the folder URL `base`,
// with "." and ".." segments removed. Does not look at the disk.
oslFileError osl_getAbsoluteFileURL(const rtl::OUString& base, const rtl::OUString& relative, rtl::OUString* absolute);

// The working folder of the process as a file URL.
oslFileError osl_getProcessWorkingDir(rtl::OUString* url);
// The system's temporary folder (TMPDIR, TMP or TEMP, else /tmp; on Windows GetTempPath),
// as a file URL without a trailing slash.
oslFileError osl_getTempDirURL(rtl::OUString* url);
// The running program as a file URL. Tests may point it elsewhere with
// osl_setExecutableFileForTesting, so that "the program folder" can be a scratch folder.
oslFileError osl_getExecutableFile(rtl::OUString* url);
void osl_setExecutableFileForTesting(const rtl::OUString& url);

enum oslFileType { osl_File_Type_Directory, osl_File_Type_Regular, osl_File_Type_Link, osl_File_Type_Special, osl_File_Type_Unknown };

#define osl_FileStatus_Mask_Type 0x00000001u
#define osl_FileStatus_Mask_FileSize 0x00000004u
#define osl_FileStatus_Mask_ModifyTime 0x00000020u
#define osl_FileStatus_Mask_FileName 0x00000100u
#define osl_FileStatus_Mask_FileURL 0x00000200u
#define osl_FileStatus_Mask_All 0x7FFFFFFFu

struct oslFileStatus {
    sal_uInt32 uValidFields = 0;
    oslFileType eType = osl_File_Type_Unknown;
    sal_uInt64 uFileSize = 0;
    sal_Int64 nModifySeconds = 0;  // since 1970, UTC
    rtl::OUString ustrFileName;
    rtl::OUString ustrFileURL;
};

// The status of what the URL names, without following a final symbolic link (a link
// reports osl_File_Type_Link). osl_File_E_NOENT when nothing is there.
oslFileError osl_getFileStatus(const rtl::OUString& fileURL, oslFileStatus* status, sal_uInt32 mask);
// Existence test in the shape callers know: E_None when something is at the URL.
oslFileError osl_getDirectoryItem(const rtl::OUString& fileURL);

// One folder; osl_File_E_EXIST when it is already there.
oslFileError osl_createDirectory(const rtl::OUString& url);
// The folder and every missing parent; E_EXIST when the folder was there already.
oslFileError osl_createDirectoryPath(const rtl::OUString& url);
oslFileError osl_removeDirectory(const rtl::OUString& url);
oslFileError osl_removeFile(const rtl::OUString& url);
// Renames within one file system, replacing a file at the target.
oslFileError osl_moveFile(const rtl::OUString& from, const rtl::OUString& to);
// The entries of a folder as file URLs, without "." and "..", in no particular order.
oslFileError osl_listDirectory(const rtl::OUString& url, std::vector<rtl::OUString>* entries);

namespace osl {

struct FileBase {
    enum RC {
        E_None = osl_File_E_None, E_PERM = osl_File_E_PERM, E_NOENT = osl_File_E_NOENT, E_IO = osl_File_E_IO,
        E_ACCES = osl_File_E_ACCES, E_EXIST = osl_File_E_EXIST, E_NOTDIR = osl_File_E_NOTDIR,
        E_ISDIR = osl_File_E_ISDIR, E_INVAL = osl_File_E_INVAL, E_NOSPC = osl_File_E_NOSPC,
        E_NAMETOOLONG = osl_File_E_NAMETOOLONG, E_NOTEMPTY = osl_File_E_NOTEMPTY, E_NOSYS = osl_File_E_NOSYS,
    };
    static RC getFileURLFromSystemPath(const rtl::OUString& path, rtl::OUString& url) {
        return RC(osl_getFileURLFromSystemPath(path, &url));
    }
    static RC getSystemPathFromFileURL(const rtl::OUString& url, rtl::OUString& path) {
        return RC(osl_getSystemPathFromFileURL(url, &path));
    }
    static RC getAbsoluteFileURL(const rtl::OUString& base, const rtl::OUString& rel, rtl::OUString& abs) {
        return RC(osl_getAbsoluteFileURL(base, rel, &abs));
    }
    static RC getTempDirURL(rtl::OUString& url) { return RC(osl_getTempDirURL(&url)); }
};

struct Directory {
    static FileBase::RC create(const rtl::OUString& url) { return FileBase::RC(osl_createDirectory(url)); }
    static FileBase::RC createPath(const rtl::OUString& url) { return FileBase::RC(osl_createDirectoryPath(url)); }
    static FileBase::RC remove(const rtl::OUString& url) { return FileBase::RC(osl_removeDirectory(url)); }
};

struct File {
    static FileBase::RC remove(const rtl::OUString& url) { return FileBase::RC(osl_removeFile(url)); }
    static FileBase::RC move(const rtl::OUString& from, const rtl::OUString& to) { return FileBase::RC(osl_moveFile(from, to)); }
};

}  // namespace osl
