// File URLs and system paths. Names travel as UTF-8 inside URLs on every platform, so a
// URL made here names the same file wherever it is read back.
#include <string>
#include <vector>

#include "osl/file.h"
#include "rtl/ustrbuf.hxx"
#include "osl_internal.hxx"
#include "rtl/hex_internal.hxx"

using rtl::OUString;

namespace {

// Tells which bytes stand for themselves in a URL. "/" is kept so that separators survive, while
// "%" is not, so a percent sign in a name becomes "%25" and can't be taken for an escape. Bytes
// from 0x80 up are always escaped.
bool keepInURL(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=': case ':': case '@': case '/':
        return true;
    default:
        return false;
    }
}

// Decoding and encoding again must give back the same bytes, which malformed input does not; the
// search for U+FFFD catches a replacement character put in by the decoder.
bool validUtf8(const std::string& s) {
    OUString u = OUString::fromUtf8(s);
    return u.toUtf8() == s && u.indexOf(u'\xFFFD') < 0;
}

// Splits "file://authority/path" into its authority and path ("/..."); false for other schemes.
bool splitFileURL(const OUString& url, OUString& authority, OUString& path) {
    // All failing returns come before the outputs are written, so authority and path are untouched
    // when the result is false.
    if (!url.matchIgnoreAsciiCaseAsciiL("file:", 5)) return false;
    OUString rest = url.copy(5);
    if (rest.startsWithAscii("//")) {
        sal_Int32 slash = rest.indexOf(u'/', 2);
        authority = rest.copy(2, (slash < 0 ? rest.getLength() : slash) - 2);
        path = slash < 0 ? OUString(u"/") : rest.copy(slash);
    } else if (rest.startsWithAscii("/")) {
        authority = OUString();
        path = rest;
    } else {
        // Something like "file:a" has no rooted path and is not accepted as a file URL.
        return false;
    }
    return true;
}

// "." and ".." segments removed; ".." at the top stays at the top.
OUString normalizeSegments(const OUString& path) {
    // Works as a stack: a name is pushed and ".." pops the one before it. "/a/./b/../c" goes
    // through [a], [a, b] and [a] to [a, c], which gives "/a/c".
    std::vector<OUString> segs;
    sal_Int32 i = 1;  // path starts with "/"
    for (;;) {
        sal_Int32 next = path.indexOf(u'/', i);
        bool last = next < 0;
        OUString seg = path.copy(i, (last ? path.getLength() : next) - i);
        if (seg.equalsAscii("..")) {
            if (!segs.empty()) segs.pop_back();
            // A final ".." or "." names a folder, so an empty last segment is kept to give a
            // closing slash: "/a/b/.." becomes "/a/".
            if (last) segs.emplace_back();
        } else if (seg.equalsAscii(".")) {
            if (last) segs.emplace_back();
        } else if (!seg.isEmpty() || last) {
            segs.push_back(seg);
        }
        if (last) break;
        i = next + 1;
    }
    rtl::OUStringBuffer out;
    for (size_t k = 0; k < segs.size(); ++k) {
        out.append(u'/');
        out.append(segs[k]);
    }
    if (segs.empty()) out.append(u'/');
    return out.makeStringAndClear();
}

}  // namespace

// A rooted path becomes a file URL; a relative one is only escaped and gets no scheme, so
// osl_getAbsoluteFileURL can later join it to a base.
oslFileError osl_getFileURLFromSystemPath(const OUString& systemPath, OUString* fileURL) {
    if (!fileURL) return osl_File_E_INVAL;
    if (systemPath.isEmpty() || systemPath.indexOf(u'\0') >= 0) return osl_File_E_INVAL;
    OUString path = systemPath;
    OUString prefix;
#if defined(_WIN32)
    path = path.replace(u'\\', u'/');
    if (path.startsWithAscii("//")) {  // UNC: the host becomes the authority
        prefix = OUString(u"file:");
    } else if (path.getLength() >= 2 && path[1] == u':') {
        prefix = OUString(u"file:///");
    } else if (path.startsWithAscii("/")) {
        return osl_File_E_INVAL;  // rooted, but on which drive?
    }
#else
    if (path.startsWithAscii("/")) prefix = OUString(u"file://");
#endif
    // Escaping works on UTF-8 bytes and not on characters: a space becomes "%20", and U+00E9
    // becomes "%C3%A9".
    std::string bytes = path.toUtf8();
    rtl::OUStringBuffer out(prefix);
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        if (keepInURL(c)) {
            out.append(sal_Unicode(c));
        } else {
            out.append(u'%');
            out.append(sal_Unicode(hex[c >> 4]));
            out.append(sal_Unicode(hex[c & 15]));
        }
    }
    *fileURL = out.makeStringAndClear();
    return osl_File_E_None;
}

oslFileError osl_getSystemPathFromFileURL(const OUString& fileURL, OUString* systemPath) {
    if (!systemPath) return osl_File_E_INVAL;
    OUString authority, path;
    if (!splitFileURL(fileURL, authority, path)) return osl_File_E_INVAL;
    // An empty authority and "localhost" both mean this machine.
    bool local = authority.isEmpty() || authority.equalsIgnoreAsciiCaseAscii("localhost");
    // Bytes are collected first and decoded together at the end, since one character may be spread
    // over several escapes.
    std::string bytes;
    for (sal_Int32 i = 0; i < path.getLength(); ++i) {
        sal_Unicode c = path[i];
        if (c == u'%') {
            // The bound makes sure that both digits exist, so a "%" cut off at the end of the URL
            // is an error and not a read past it.
            int hi = i + 2 < path.getLength() ? rtl::detail::hexValue(path[i + 1]) : -1;
            int lo = hi >= 0 ? rtl::detail::hexValue(path[i + 2]) : -1;
            if (lo < 0) return osl_File_E_INVAL;
            unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
            // A decoded slash would turn one name into two segments, and a NUL would cut the path
            // short in system calls.
            if (b == 0 || b == '/') return osl_File_E_INVAL;
#if defined(_WIN32)
            if (b == '\\') return osl_File_E_INVAL;
#endif
            bytes += char(b);
            i += 2;
        } else if (c == 0) {
            return osl_File_E_INVAL;
        } else if (c < 0x80) {
            bytes += char(c);
        } else {
            bytes += OUString(&c, 1).toUtf8();  // an unescaped non-ASCII character, as an IRI has it
        }
    }
    if (!validUtf8(bytes)) return osl_File_E_INVAL;
    OUString decoded = OUString::fromUtf8(bytes);
#if defined(_WIN32)
    decoded = decoded.replace(u'/', u'\\');
    if (!local) {
        *systemPath = OUString(u"\\\\") + authority + decoded;
    } else {
        // "\C:\a" -> "C:\a"
        if (decoded.getLength() >= 3 && decoded[0] == u'\\' && decoded[2] == u':') decoded = decoded.copy(1);
        else return osl_File_E_INVAL;
        // "C:" alone would mean the current folder of that drive, so the root is spelled out as
        // "C:\".
        if (decoded.getLength() == 2) decoded = decoded + OUString(u"\\");
        *systemPath = decoded;
    }
#else
    if (!local) return osl_File_E_INVAL;  // another machine's file is no path here
    *systemPath = decoded;
#endif
    return osl_File_E_None;
}

oslFileError osl_getAbsoluteFileURL(const OUString& base, const OUString& relative, OUString* absolute) {
    if (!absolute) return osl_File_E_INVAL;
    OUString authority, path;
    if (splitFileURL(relative, authority, path)) {
        // already absolute
    } else {
        if (!splitFileURL(base, authority, path)) return osl_File_E_INVAL;
        if (relative.startsWithAscii("/")) {
            // A rooted relative part replaces the whole path but keeps the authority of the base.
            path = relative;
        } else if (!relative.isEmpty()) {
            if (!path.endsWithAsciiL("/", 1)) path = path + OUString(u"/");
            path = path + relative;
        }
    }
    *absolute = OUString(u"file://") + authority + normalizeSegments(path);
    return osl_File_E_None;
}
