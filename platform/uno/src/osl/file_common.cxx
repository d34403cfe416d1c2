// The parts of the file layer that are the same on every system.
#include <mutex>

#include "osl/file.h"
#include "osl_internal.hxx"

using rtl::OUString;

namespace {
// Guards executableOverride, which one thread may set while another reads it.
std::mutex executableMutex;
OUString executableOverride;
}  // namespace

// Both branches refuse a NUL character, so callers may hand the result to system calls as a
// terminated string without its being cut short.
bool osl::detail::toSystemPath(const OUString& urlOrPath, OUString& path) {
    if (urlOrPath.matchIgnoreAsciiCaseAsciiL("file:", 5))
        return osl_getSystemPathFromFileURL(urlOrPath, &path) == osl_File_E_None;
    if (urlOrPath.indexOf(u'\0') >= 0 || urlOrPath.isEmpty()) return false;
    path = urlOrPath;
    return true;
}

void osl_setExecutableFileForTesting(const OUString& url) {
    std::lock_guard<std::mutex> g(executableMutex);
    executableOverride = url;
}

oslFileError osl_getExecutableFile(OUString* url) {
    if (!url) return osl_File_E_INVAL;
    {
        std::lock_guard<std::mutex> g(executableMutex);
        // An empty override means none is set, so setting an empty URL brings the system's answer
        // back.
        if (!executableOverride.isEmpty()) {
            *url = executableOverride;
            return osl_File_E_None;
        }
    }
    return osl::detail::systemExecutableFile(url);
}

oslFileError osl_getDirectoryItem(const OUString& fileURL) {
    oslFileStatus st;
    return osl_getFileStatus(fileURL, &st, osl_FileStatus_Mask_Type);
}

// Works from the deepest folder upwards: each call first makes its parent by recursion, then its
// own folder. A folder that was there from the start gives osl_File_E_EXIST, anything else in its
// place osl_File_E_NOTDIR.
oslFileError osl_createDirectoryPath(const OUString& url) {
    oslFileStatus st;
    if (osl_getFileStatus(url, &st, osl_FileStatus_Mask_Type) == osl_File_E_None)
        return st.eType == osl_File_Type_Directory ? osl_File_E_EXIST : osl_File_E_NOTDIR;
    OUString u = url;
    while (u.getLength() > 1 && u.endsWithAsciiL("/", 1)) u = u.copy(0, u.getLength() - 1);
    sal_Int32 slash = u.lastIndexOf(u'/');
    if (slash > 0 && slash > sal_Int32(sizeof("file://")) - 2) {
        OUString parent = u.copy(0, slash);
        oslFileError e = osl_createDirectoryPath(parent);
        if (e != osl_File_E_None && e != osl_File_E_EXIST) return e;
    }
    oslFileError e = osl_createDirectory(u);
    return e;
}
