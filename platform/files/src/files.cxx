/*
 * Replaces and reads whole files, with one implementation of each function for Windows and one for
 * POSIX systems. A replacement writes a temporary file beside the target, closes it and renames it
 * over the target, so the order of these steps is what protects the old contents. Reading opens
 * first, then checks type and size on the open file, then collects the bytes up to the limit.
 * Failures go through one helper that fills in the optional message.
 */
#include "files/files.hxx"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// Copies the char8_t units one by one into a plain string, so messages carry the path in UTF-8 on
// either platform.
std::string Utf8(const std::filesystem::path& path) {
    std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Makes temporary names differ within the process, also between threads, while the process id
// separates processes. The first replacement of "a.ini" in process 4711 uses "a.ini.4711-0.tmp".
std::atomic<unsigned> serial{0};

#ifdef _WIN32

// System messages end in a full stop and a line break, which are cut because the text closes a
// longer message. A code without a text gives, for example, "error 5".
std::string Reason(DWORD code) {
    char text[256] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) text[--n] = 0;
    return n ? std::string(text) : "error " + std::to_string(code);
}

#endif

}  // namespace

#ifdef _WIN32

bool ReplaceContents(const std::filesystem::path& path, std::string_view bytes, Sync sync, std::string* error) {
    const bool toDisk = sync == Sync::ToDisk;
    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path;
        temporary += L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++) + L".tmp";
        // CREATE_NEW refuses a name that exists, perhaps left by an earlier process with the same
        // id; the loop then takes the next serial number. Any other error ends the search at once.
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | (toDisk ? FILE_FLAG_WRITE_THROUGH : 0), nullptr);
        DWORD e = GetLastError();
        if (file == INVALID_HANDLE_VALUE && e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS)
            return Fail(error, "cannot create " + Utf8(temporary) + ": " + Reason(e));
    }
    if (file == INVALID_HANDLE_VALUE) return Fail(error, "no fresh temporary name beside " + Utf8(path));
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        // WriteFile takes a 32-bit count, so larger contents go out in pieces of at most 1 GiB:
        // 2.5 GiB takes at least three calls. Empty contents skip the loop and leave an empty
        // file.
        DWORD piece = DWORD(std::min<size_t>(bytes.size() - done, size_t(1) << 30)), written = 0;
        ok = WriteFile(file, bytes.data() + done, piece, &written, nullptr) && written > 0;
        done += written;
    }
    if (ok && toDisk) ok = FlushFileBuffers(file);
    // Saved before CloseHandle, which may overwrite the last error. A failing close counts only
    // when nothing failed earlier, so the first cause is reported.
    DWORD code = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        code = GetLastError();
    }
    // A reader that has the old file open (a browser showing it, a virus scanner) holds the
    // rename off for a moment: try again for a while before giving up.
    for (int attempt = 0; ok; ++attempt) {
        if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | (toDisk ? MOVEFILE_WRITE_THROUGH : 0)))
            break;
        code = GetLastError();
        // Only the two codes that an open reader can cause are retried. Attempts 0 to 49 each
        // sleep 10 ms, so the call gives up after about half a second.
        if ((code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED) || attempt == 50) ok = false;
        else Sleep(10);
    }
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return Fail(error, "cannot write " + Utf8(path) + ": " + Reason(code));
    }
    return true;
}

bool ReadContents(const std::filesystem::path& path, std::size_t limit, std::string* bytes, std::string* error) {
    // The sharing flags let other programs write, rename or delete the file during the read, so
    // its size can change after it is measured.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(error, "cannot open " + Utf8(path) + ": " + Reason(GetLastError()));
    // Closes the handle on every return below.
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{file};
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(error, Utf8(path) + " is not a regular file");
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return Fail(error, "cannot read " + Utf8(path) + ": " + Reason(GetLastError()));
    if (size_t(size.QuadPart) > limit) return Fail(error, Utf8(path) + " is larger than " + std::to_string(limit) + " bytes");
    // Gathered here and moved to `*bytes` only at the end, so a failed read leaves the caller's
    // string as it was.
    std::string contents;
    contents.reserve(size_t(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return Fail(error, "cannot read " + Utf8(path) + ": " + Reason(GetLastError()));
        if (got == 0) break;
        // Catches growth after the measurement: with a limit of 10, a file measured at 8 bytes
        // that now yields 12 is refused.
        if (contents.size() + got > limit) return Fail(error, Utf8(path) + " is larger than " + std::to_string(limit) + " bytes");
        contents.append(buffer, got);
    }
    *bytes = std::move(contents);
    return true;
}

#else

bool ReplaceContents(const std::filesystem::path& path, std::string_view bytes, Sync sync, std::string* error) {
    const bool toDisk = sync == Sync::ToDisk;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path;
        temporary += "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        // O_EXCL makes an existing name fail with EEXIST, even a symbolic link, and the loop tries
        // the next number. The process's umask narrows 0666, which gives a new file its usual
        // permissions.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(error, "cannot create " + Utf8(temporary) + ": " + std::strerror(errno));
    }
    if (fd < 0) return Fail(error, "no fresh temporary name beside " + Utf8(path));
    int code = 0;
    // Keeps the first failure's errno, since the cleanup calls that follow may change it; EIO
    // stands in when errno is 0.
    auto check = [&](bool good) {
        if (!good && !code) code = errno ? errno : EIO;
        return good;
    };
    // The old file's permissions, so a private settings file stays private.
    struct stat old {};
    // When stat fails there is no old mode to copy and the one from open stays. The mask drops the
    // file type bits from st_mode.
    bool ok = stat(path.c_str(), &old) != 0 || check(fchmod(fd, old.st_mode & 07777) == 0);
    for (size_t done = 0; ok && done < bytes.size();) {
        // A write may take fewer bytes than asked, so `done` advances by what was taken. An
        // interrupted call is repeated before `check` can record it as a failure.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = check(n > 0);
        if (n > 0) done += size_t(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name on a file whose
    // bytes never reached the disk.
    if (ok && toDisk) ok = check(fsync(fd) == 0);
    // `check(close(fd))` stands first so that the descriptor is closed even when an earlier step
    // failed.
    ok = check(close(fd) == 0) && ok;
    // Atomic because the temporary file lies in the same folder, hence normally on the same file
    // system.
    if (ok) ok = check(rename(temporary.c_str(), path.c_str()) == 0);
    if (!ok) {
        unlink(temporary.c_str());
        return Fail(error, "cannot write " + Utf8(path) + ": " + std::strerror(code));
    }
    if (toDisk) {
        // The rename lasts only once the folder that holds the name is on the disk too.
        std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return true;
}

bool ReadContents(const std::filesystem::path& path, std::size_t limit, std::string* bytes, std::string* error) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer. O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open " + Utf8(path) + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the descriptor rather than the path, so the file that is checked is the file that is
    // read, even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Fail(error, Utf8(path) + " is not a regular file");
    if (size_t(st.st_size) > limit) return Fail(error, Utf8(path) + " is larger than " + std::to_string(limit) + " bytes");
    // Non-blocking mode was needed only for the open, so it is taken off again before reading.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string contents;
    contents.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(error, "cannot read " + Utf8(path) + ": " + std::strerror(errno));
        if (n == 0) break;
        // It may have grown since it was measured.
        if (contents.size() + size_t(n) > limit) return Fail(error, Utf8(path) + " is larger than " + std::to_string(limit) + " bytes");
        contents.append(buffer, size_t(n));
    }
    *bytes = std::move(contents);
    return true;
}

#endif

}  // namespace files
