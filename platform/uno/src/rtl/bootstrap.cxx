// Bootstrap variables and their macros. Ini files are read afresh for every look-up, so a
// file that changes while the program runs is seen as it is now.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "osl/file.h"
#include "osl/process.h"
#include "rtl/bootstrap.h"
#include "rtl/ustrbuf.hxx"

#if defined(_WIN32)
#include <windows.h>
#endif

using rtl::OUString;

struct rtlBootstrapHandleImpl {
    OUString iniUrl;
};

namespace {

const int maxDepth = 32;

std::mutex& globalMutex() {
    static std::mutex m;
    return m;
}
std::map<OUString, OUString>& setValues() {
    static std::map<OUString, OUString> v;
    return v;
}
OUString& iniOverride() {
    static OUString v;
    return v;
}

// Bootstrap files are small. Anything that is no plain file, or too big to be one, reads as
// missing: a macro may name any path, "/dev/zero" included. Links are followed, since an
// installation may link its ini files.
const std::uintmax_t maxIniSize = 1 << 20;

bool readFile(const OUString& url, std::string& out) {
    OUString path;
    if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) return false;
#if defined(_WIN32)
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path.getStr()), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeHigh || data.nFileSizeLow > maxIniSize)
        return false;
#else
    std::error_code error;
    std::filesystem::path file(path.toUtf8());
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > maxIniSize) return false;
#endif
#if defined(_WIN32)
    FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(path.getStr()), L"rb");
#else
    FILE* f = std::fopen(path.toUtf8().c_str(), "rb");
#endif
    if (!f) return false;
    // The size checked above is not binding: files under /proc claim none and then stream
    // without end, and a file may grow while it is read.
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() <= maxIniSize) out.append(buf, n);
    std::fclose(f);
    if (out.size() > maxIniSize) {
        out.clear();
        return false;
    }
    return true;
}

struct IniEntry {
    OUString section, key, value;
};

std::vector<IniEntry> readIni(const OUString& url) {
    std::vector<IniEntry> entries;
    std::string bytes;
    if (!readFile(url, bytes)) return entries;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    OUString text = OUString::fromUtf8(bytes);
    OUString section;
    sal_Int32 index = 0;
    while (index >= 0) {
        OUString line = text.getToken(0, u'\n', index).trim();
        if (line.isEmpty() || line[0] == u';' || line[0] == u'#') continue;
        if (line[0] == u'[') {
            sal_Int32 close = line.indexOf(u']');
            section = line.copy(1, (close < 0 ? line.getLength() : close) - 1).trim();
            continue;
        }
        sal_Int32 eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        entries.push_back({section, line.copy(0, eq).trim(), line.copy(eq + 1).trim()});
    }
    return entries;
}

OUString folderOf(const OUString& url) {
    sal_Int32 slash = url.lastIndexOf(u'/');
    return slash < 0 ? url : url.copy(0, slash);
}

OUString defaultIniUrl() {
    {
        std::lock_guard<std::mutex> g(globalMutex());
        if (!iniOverride().isEmpty()) return iniOverride();
    }
    OUString exe;
    if (osl_getExecutableFile(&exe) != osl_File_E_None) return OUString();
    sal_Int32 slash = exe.lastIndexOf(u'/');
    sal_Int32 dot = exe.lastIndexOf(u'.');
#if defined(_WIN32)
    if (dot > slash) exe = exe.copy(0, dot);
    return exe + OUString(u".ini");
#else
    if (dot > slash) exe = exe.copy(0, dot);
    return exe + OUString(u"rc");
#endif
}

OUString iniOf(rtlBootstrapHandle handle) { return handle ? handle->iniUrl : defaultIniUrl(); }

bool fromCommandLine(const OUString& name, OUString& value) {
    OUString prefix = OUString(u"-env:") + name + OUString(u"=");
    sal_uInt32 n = osl_getCommandArgCount();
    for (sal_uInt32 i = 0; i < n; ++i) {
        OUString arg;
        if (osl_getCommandArg(i, &arg) == osl_Process_E_None && arg.startsWith(prefix)) {
            value = arg.copy(prefix.getLength());
            return true;
        }
    }
    return false;
}

bool fromEnvironment(const OUString& name, OUString& value) {
#if defined(_WIN32)
    std::wstring w(reinterpret_cast<const wchar_t*>(name.getStr()), size_t(name.getLength()));
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(w.c_str(), buf, 32768);
    if (n == 0 || n >= 32768) return false;
    value = OUString(reinterpret_cast<const sal_Unicode*>(buf), sal_Int32(n));
    return true;
#else
    const char* v = std::getenv(name.toUtf8().c_str());
    if (!v) return false;
    value = OUString::fromUtf8(v);
    return true;
#endif
}

// One top-level look-up or expansion: the files it read (each read once), the variables
// being expanded right now (a variable met again inside itself expands to nothing), and a
// budget of look-ups, so that a file whose values refer to each other many times over
// cannot keep the caller busy for ever. A text that grows past maxExpandedLength spends the
// whole budget: a short value naming a long one a few thousand times would otherwise make
// gigabytes within the budget.
const sal_Int32 maxExpandedLength = 1 << 20;
struct Expansion {
    std::map<OUString, std::vector<IniEntry>> files;
    std::vector<std::pair<OUString, OUString>> active;
    int budget = 4096;
    const std::vector<IniEntry>& ini(const OUString& url) {
        auto it = files.find(url);
        if (it == files.end()) it = files.emplace(url, readIni(url)).first;
        return it->second;
    }
};

OUString expand(Expansion& x, const OUString& text, const OUString& iniUrl, int depth);

// `iniUrl` is the file whose values are looked up (and against whose ORIGIN they expand).
bool lookup(Expansion& x, const OUString& name, const OUString& iniUrl, int depth, OUString& value) {
    if (depth > maxDepth || --x.budget < 0) return false;
    std::pair<OUString, OUString> key(name, iniUrl);
    for (auto& a : x.active)
        if (a == key) return false;
    OUString raw;
    bool found = false;
    {
        std::lock_guard<std::mutex> g(globalMutex());
        auto it = setValues().find(name);
        if (it != setValues().end()) raw = it->second, found = true;
    }
    if (!found) found = fromCommandLine(name, raw);
    if (!found)
        for (const IniEntry& e : x.ini(iniUrl))
            if (e.key == name) {
                raw = e.value;
                found = true;
                break;
            }
    if (!found) found = fromEnvironment(name, raw);
    if (found) {
        x.active.push_back(key);
        value = expand(x, raw, iniUrl, depth + 1);
        x.active.pop_back();
        return true;
    }
    if (name.equalsAscii("SYSBINDIR")) {
        OUString exe;
        if (osl_getExecutableFile(&exe) != osl_File_E_None) return false;
        value = folderOf(exe);
        return true;
    }
    if (name.equalsAscii("ORIGIN")) {
        value = folderOf(iniUrl);
        return true;
    }
    return false;
}

bool lookupInFile(Expansion& x, const OUString& file, const OUString* section, const OUString& key, int depth,
                  OUString& value) {
    if (depth > maxDepth || --x.budget < 0) return false;
    OUString url = file;
    if (!url.matchIgnoreAsciiCaseAsciiL("file:", 5) && osl_getFileURLFromSystemPath(file, &url) != osl_File_E_None) return false;
    if (!section) return lookup(x, key, url, depth, value);
    std::pair<OUString, OUString> id(*section + OUString(u":") + key, url);
    for (auto& a : x.active)
        if (a == id) return false;
    for (const IniEntry& e : x.ini(url))
        if (e.section == *section && e.key == key) {
            x.active.push_back(id);
            value = expand(x, e.value, url, depth + 1);
            x.active.pop_back();
            return true;
        }
    return false;
}

bool isNameChar(sal_Unicode c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the "${" that starts at `open` (the index of its "}"), or -1.
sal_Int32 matchingBrace(const OUString& text, sal_Int32 open) {
    int level = 0;
    for (sal_Int32 i = open; i < text.getLength(); ++i) {
        sal_Unicode c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'{') {
            ++level;
        } else if (c == u'}') {
            if (--level == 0) return i;
        }
    }
    return -1;
}

// Splits the inside of "${...}" at the colons outside nested macros, and puts back the
// colons that belong to a file URL ("file:///x" and a drive letter in "file:///C:/x").
std::vector<OUString> splitParts(const OUString& inner) {
    std::vector<OUString> parts;
    int level = 0;
    sal_Int32 start = 0;
    for (sal_Int32 i = 0; i < inner.getLength(); ++i) {
        sal_Unicode c = inner[i];
        if (c == u'\\') ++i;
        else if (c == u'{') ++level;
        else if (c == u'}') --level;
        else if (c == u':' && level == 0) {
            parts.push_back(inner.copy(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(inner.copy(start));
    auto allLetters = [](const OUString& s) {
        if (s.isEmpty()) return false;
        for (sal_Int32 i = 0; i < s.getLength(); ++i)
            if (!((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) return false;
        return true;
    };
    if (parts.size() >= 3 && allLetters(parts[0]) && parts[1].startsWithAscii("//")) {
        parts[1] = parts[0] + OUString(u":") + parts[1];
        parts.erase(parts.begin());
    }
    if (parts.size() >= 3 && parts[0].getLength() >= 2 && parts[0][parts[0].getLength() - 2] == u'/' &&
        allLetters(parts[0].copy(parts[0].getLength() - 1)) && parts[1].startsWithAscii("/")) {
        parts[1] = parts[0] + OUString(u":") + parts[1];
        parts.erase(parts.begin());
    }
    return parts;
}

OUString expand(Expansion& x, const OUString& text, const OUString& iniUrl, int depth) {
    if (depth > maxDepth || x.budget < 0) return OUString();
    rtl::OUStringBuffer out;
    for (sal_Int32 i = 0; i < text.getLength(); ++i) {
        sal_Unicode c = text[i];
        if (c == u'\\' && i + 1 < text.getLength()) {
            out.append(text[++i]);
            continue;
        }
        if (c != u'$') {
            out.append(c);
            continue;
        }
        if (i + 1 < text.getLength() && text[i + 1] == u'{') {
            sal_Int32 close = matchingBrace(text, i + 1);
            if (close < 0) {  // unclosed: the rest is text
                out.append(text.copy(i));
                break;
            }
            std::vector<OUString> parts = splitParts(text.copy(i + 2, close - i - 2));
            for (OUString& p : parts) p = expand(x, p, iniUrl, depth + 1);
            OUString value;
            if (parts.size() == 1) lookup(x, parts[0], iniUrl, depth + 1, value);
            else if (parts.size() == 2) lookupInFile(x, parts[0], nullptr, parts[1], depth + 1, value);
            else if (parts.size() == 3) lookupInFile(x, parts[0], &parts[1], parts[2], depth + 1, value);
            out.append(value);
            i = close;
            if (out.getLength() > maxExpandedLength) {
                x.budget = -1;
                break;
            }
            continue;
        }
        sal_Int32 end = i + 1;
        while (end < text.getLength() && isNameChar(text[end])) ++end;
        if (end == i + 1) {
            out.append(c);
            continue;
        }
        OUString value;
        lookup(x, text.copy(i + 1, end - i - 1), iniUrl, depth + 1, value);
        out.append(value);
        i = end - 1;
        if (out.getLength() > maxExpandedLength) {
            x.budget = -1;
            break;
        }
    }
    return out.makeStringAndClear();
}

}  // namespace

rtlBootstrapHandle rtl_bootstrap_args_open(const OUString& iniName) {
    OUString url = iniName;
    if (!url.matchIgnoreAsciiCaseAsciiL("file:", 5)) {
        if (osl_getFileURLFromSystemPath(iniName, &url) != osl_File_E_None || !url.startsWithAscii("file:")) return nullptr;
    }
    OUString check;
    if (osl_getSystemPathFromFileURL(url, &check) != osl_File_E_None) return nullptr;
    return new rtlBootstrapHandleImpl{url};
}

void rtl_bootstrap_args_close(rtlBootstrapHandle handle) { delete handle; }

sal_Bool rtl_bootstrap_get_from_handle(rtlBootstrapHandle handle, const OUString& name, OUString* value,
                                       const OUString* defaultValue) {
    if (!value) return false;
    OUString found;
    Expansion x;
    if (lookup(x, name, iniOf(handle), 0, found)) {
        *value = found;
        return true;
    }
    // A default stands in for a value of the file and is expanded like one: callers pass
    // macros such as "${$SYSBINDIR/bootstraprc:UserInstallation}" as defaults.
    if (defaultValue) *value = expand(x, *defaultValue, iniOf(handle), 0);
    return false;
}

void rtl_bootstrap_get_iniName_from_handle(rtlBootstrapHandle handle, OUString* iniName) {
    if (iniName) *iniName = iniOf(handle);
}

void rtl_bootstrap_expandMacros_from_handle(rtlBootstrapHandle handle, OUString* macro) {
    Expansion x;
    if (macro) *macro = expand(x, *macro, iniOf(handle), 0);
}

sal_Bool rtl_bootstrap_get(const OUString& name, OUString* value, const OUString* defaultValue) {
    return rtl_bootstrap_get_from_handle(nullptr, name, value, defaultValue);
}

void rtl_bootstrap_setIniFileName(const OUString& iniName) {
    OUString url = iniName;
    if (!url.isEmpty() && !url.matchIgnoreAsciiCaseAsciiL("file:", 5)) osl_getFileURLFromSystemPath(iniName, &url);
    std::lock_guard<std::mutex> g(globalMutex());
    iniOverride() = url;
}

void rtl_bootstrap_expandMacros(OUString* macro) { rtl_bootstrap_expandMacros_from_handle(nullptr, macro); }

void rtl_bootstrap_set(const OUString& name, const OUString& value) {
    std::lock_guard<std::mutex> g(globalMutex());
    setValues()[name] = value;
}
