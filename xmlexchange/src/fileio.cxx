#include "fileio.hxx"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <cwchar>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace xmlexchange {

namespace {

// The system's form of the path, or false when no file has exactly that name.
bool systemPath(const rtl::OUString& path, std::string& out) {
    if (path.isEmpty()) return false;
    for (sal_Int32 i = 0; i < path.getLength(); ++i) {
        sal_Unicode c = path[i];
        if (c == 0) return false;
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= path.getLength() || path[i + 1] < 0xDC00 || path[i + 1] >= 0xE000) return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
    out = path.toUtf8();
    return true;
}

}  // namespace

#ifdef _WIN32

bool replaceFile(const rtl::OUString& path, const std::string& bytes) {
    std::string check;
    if (!systemPath(path, check)) return false;
    std::wstring target(reinterpret_cast<const wchar_t*>(path.getStr()), size_t(path.getLength()));
    // A name beside the target that nothing else has: a file that is already there (the
    // user's, or another export's to the same target) is never opened.
    static std::atomic<unsigned> serial{0};
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[40];
        swprintf(suffix, 40, L".%lx-%x.tmp~", GetCurrentProcessId(), serial++);
        temp = target + suffix;
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size());
    ok = CloseHandle(h) && ok;
    if (ok) ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

bool readWholeFile(const rtl::OUString& path, std::string& bytes) {
    std::string check;
    if (!systemPath(path, check)) return false;
    std::wstring name(reinterpret_cast<const wchar_t*>(path.getStr()), size_t(path.getLength()));
    FILE* f = _wfopen(name.c_str(), L"rb");
    if (!f) return false;
    bytes.clear();
    char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() + n > kMaxImportBytes) {
            ok = false;
            break;
        }
        bytes.append(buf, n);
    }
    ok = ok && !ferror(f);
    fclose(f);
    return ok;
}

#else

bool replaceFile(const rtl::OUString& path, const std::string& bytes) {
    std::string target;
    if (!systemPath(path, target)) return false;
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // The new file keeps the old one's permissions; a new one gets the usual ones.
    struct stat old;
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool readWholeFile(const rtl::OUString& path, std::string& bytes) {
    std::string name;
    if (!systemPath(path, name)) return false;
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxImportBytes;
    bytes.clear();
    char buf[65536];
    while (ok) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        else if (n == 0) break;
        else if (bytes.size() + size_t(n) > kMaxImportBytes) ok = false;
        else bytes.append(buf, size_t(n));
    }
    close(fd);
    return ok;
}

#endif

}  // namespace xmlexchange
